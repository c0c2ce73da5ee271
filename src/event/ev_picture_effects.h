// The decorative picture effects: sweat drops flying out ("SWEAT2"), a spray
// of sweat drops ("SWEAT3"), the sway of the swaying heart ("HEART"),
// thirteen bobbing hearts ("HEART2") and focus lines ("SYUTYUSEN"). Each is a
// pure function of the scene's frame count, so the same frame always draws
// the same pixels.
#pragma once

// Where and how an effect picture is drawn this frame.
struct EvEffectPlace {
    int x = 0, y = 0;      // the picture's drawn position
    double scale = 1.0;    // its drawn scale
    int strength = 255;    // trunc(255 × the fade fraction); may exceed 255
    bool flipped = false;  // the horizontal flip
    int frame = 0;         // SceneFrameCount
};

// Three drops from points right of and above the place, each on a 24-frame
// arc, shrinking over the cycle; to the left unless flipped.
void DrawSweatDrops(const EvEffectPlace& place);
// 50 drops, each living 19 frames of a 68-frame cycle, 3 frames apart.
void DrawSweatSpray(const EvEffectPlace& place);
// The swaying heart's extra rotation in turns: ±16 degrees over 46 frames.
double HeartSwayTurns(int frame);
// Thirteen hearts bobbing on both sides with periods of 90 … 102 frames.
void DrawBobbingHearts(const EvEffectPlace& place);
// The four focus-line images in turn every 3 frames, additive, stretched
// about the place out to the farthest screen edge.
void DrawFocusLines(const EvEffectPlace& place);
