// The HUD's placements, worked out apart from the drawing.
#pragma once

#include "characters/player_hud.h"

struct HudPoint {
    double x, y;
};
// The gear ring's centre while the frames swing in: the swing point
// (-42, 126), turned by b, then by a + b.
HudPoint OpeningGearRingCentre(double a, double b);

struct HudPortrait {
    int image;  // into FaceImages
    int x, y;
    double scale;
};
// The portrait and its bounce after a reaction; smaller while faded in.
HudPortrait PortraitPlacement(const HudView& view, int faceAlpha);

constexpr int kNoRingDrawn = -2;
struct HudRing {
    int x;
    int image;         // kNoRingDrawn: nothing in this place
    const char* name;  // null: no name
};
// Ring place i (0 … 4): its worn ring's name and icon, the default icon for
// an empty first place or an icon number past the icons.
HudRing RingPlacement(int slot);
