// The parts of the screen-wide family (types 3000 … 4999) that
// DrawScreenEffect hands on.
#pragma once

struct EffectFrame;

// Cut-ins (3505, 3506) and scene backdrops (3600 … 3610, 3701 … 3722).
void DrawSceneEffect(EffectFrame& f);
// The dial 3550, the light show 3551, the timer 3560 and the falling
// digits 4000 … 4009.
void DrawCounterEffect(EffectFrame& f);
