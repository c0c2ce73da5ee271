// The "saved" notice shown for two seconds after a save.
#pragma once

#include <cstdint>

// Draws the notice under a fading alpha and counts the timer up by one.
void DrawSavedNotice(int& timer);
// Its blending strength: opaque for timers 0 … 76, then fading to 5 at 119.
int SavedNoticeStrength(int timer);
// Its edge colour, blinking between two blues every four timer steps.
uint32_t SavedNoticeEdge(int timer);
