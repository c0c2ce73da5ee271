// The Gaia's head and bodies on screen: a sprite per part, the chest with
// its wings and the joint ball to the head. Every Draw stores the part's
// screen point, drawn or not, for the bodies' turning on the next frame.
#include "enemies/gaia.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "kit/blend.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr int kFrameGuardCount = 2384;
constexpr int kTiltFrames = 70;

// Turns cells into plane pixels around the camera's centre and projects them through slot 0. The
// result is copied out at once because the next projection into that slot overwrites it.
void StoreScreenPoint(GaiaItems& p, double x, double y, double z) {
    FieldView.Project(0, FieldCamera.planeX + (x - FieldCamera.centreX) * kPlanePixelsPerCell,
                      FieldCamera.planeY + (y - FieldCamera.centreY) * kPlanePixelsPerCell, z);
    p.screenX = FieldView.slots[0].x;
    p.screenY = FieldView.slots[0].y;
    p.drawn = 1;
}

double ScaleAtCell(double x, double y, double z) {
    return FieldView.ScaleAt(FieldCamera.planeX + (x - FieldCamera.centreX) * kPlanePixelsPerCell,
                             FieldCamera.planeY + (y - FieldCamera.centreY) * kPlanePixelsPerCell, z);
}

const GaiaImageSet& ImagesOf(const CharState& c) {
    return GaiaImageTable[KindMod(EnemyIdOf(&c), kGaiaVariantCount)];
}
}  // namespace

// facing counts in turns, with 0 along +x. The half turn around +x is mirrored; the range is half
// open, so -0.25 gives 1 and 0.25 gives 0.
int GaiaMirror(double f) { return f >= -0.25 && f < 0.25 ? 1 : 0; }

// Picture 0 covers the quarter turn around +y and 3 the one around -y. What remains is split by
// sign, not by left and right: 0.05 and 0.45 both give 1, and GaiaMirror tells them apart. Exactly
// 0.0 gives 2.
int GaiaDirection(double f) {
    if (f >= 0.125 && f < 0.375) return 0;
    if (f >= -0.375 && f < -0.125) return 3;
    return f > 0.0 ? 1 : 2;
}

// Takes the action code by reference because it may also wind the frame back. Draw splits the code
// before calling, so its own frame and kind stay those of the current frame.
int GaiaHeadImage(const GaiaImageSet& t, int& actionCode, double facing) {
    const int frame = actionCode % 4096;
    const int kind = actionCode - frame;
    const int d = GaiaDirection(facing);
    if (kind == 0x1000 || kind == 0x2000) {
        // Frame 68 is also where GaiaPoseFrame::Rising starts the scream, so the two numbers
        // belong together.
        if (frame < 68) return t.headS[d][0];
        return frame < 78 ? t.headOtkb[0] : t.headOtkb[1];
    }
    // Winds the frame back well before it could overflow the low 12 bits and change the kind. Kind
    // 0x90000 returns to 10 through 19 (2384 gives 14), past its opening picture; other kinds
    // restart at 0.
    if (frame >= kFrameGuardCount) actionCode = kind + (kind == 0x90000 ? 10 + frame % 10 : 0);
    switch (kind) {
    case 0x30000: case 0x36000: case 0x50000: case 0x60000: case 0x61000: return t.headS[d][0];
    case 0x31000: case 0x33000: return t.headS[d][1];
    case 0x90000: return frame < 10 ? t.headOtkb[0] : t.headOtkb[1];
    default: return t.headDir[d];
    }
}

void ENK_Gaia::Draw(DungeonSession* session, int) {
    if (z < 0.0) {
        // Under the floor nothing is drawn, but the point is still stored from posX, posY and
        // posZ, because the bodies turn by their neighbours' screen points.
        StoreScreenPoint(*this, posX, posY, posZ);
        return;
    }
    const int frame = actionCode % 4096;
    const int kind = actionCode - frame;
    const int mirror = GaiaMirror(facing);
    const int d = GaiaDirection(facing);
    const int image = GaiaHeadImage(ImagesOf(*this), actionCode, facing);
    if (kind == 0x6000 && (d == 1 || d == 2)) {
        const double u = std::clamp(static_cast<double>(frame) / kTiltFrames, 0.0, 1.0);
        // Over 70 frames of a sideways leap the tilt eases from -0.14 to 0.12 of a turn, with the
        // sign flipped when the picture isn't mirrored.
        angle = (TableSin(u * kHalfPi) * 0.26 - 0.14) * (2 * mirror - 1) * kTwoPi;
    }
    const double scale = ScaleAtCell(x, y, z);
    StoreScreenPoint(*this, x, y, z);
    DrawCharacterStatusRota(session, EffectTrunc(screenX), EffectTrunc(screenY), *this, 255, image, 1, mirror,
                            kit::kBlendAlpha, scale, angle);
}

void ENK_GaiaBody::Draw(DungeonSession* session, int) {
    if (z < 0.0 || state <= -240) {
        StoreScreenPoint(*this, posX, posY, posZ);
        return;
    }
    const GaiaImageSet& t = ImagesOf(*this);
    const int mirror = GaiaMirror(facing);
    const int d = GaiaDirection(facing);
    const double scale = ScaleAtCell(x, y, z);
    StoreScreenPoint(*this, x, y, z);
    // The Gaia is read only while the link to it holds: a chest let go
    // draws no wings and no joint.
    ENK_Gaia* owner = parent && parent->links ? bodyHead : nullptr;
    const bool chest = index == kGaiaBodyCount;
    if (chest && owner) {
        // Drawn before the chest's own sprite so that it covers them; the joint ball comes after
        // and lies on top.
        DrawBody(0, x, y, z, *owner);
        DrawBody(1, x, y, z, *owner);
    }
    DrawCharacterStatusRota(session, EffectTrunc(screenX), EffectTrunc(screenY), *this, 255,
                            chest ? t.chest[d] : t.ball, 1, mirror, kit::kBlendAlpha, scale, angle);
    if (chest && owner) DrawPart(owner, session, t.ball, mirror, scale);
    drawn = 1;
}

// Part(1) is the chest, the body next to the head. The ball goes halfway between the two screen
// points and turns along the line joining them: chest at (100, 200) and head at (140, 160) put it
// at (120, 180).
void ENK_GaiaBody::DrawPart(ENK_Gaia* head, DungeonSession* session, int image, int mirror, double scale) {
    const GaiaItems* next = head ? head->Part(1) : nullptr;
    if (!next) return;
    const int px = EffectTrunc(next->screenX), py = EffectTrunc(next->screenY);
    const double rotation = kHalfPi - std::atan2(head->screenY - py, head->screenX - px);
    DrawCharacterStatusRota(session, EffectTrunc((px + head->screenX) / 2), EffectTrunc((py + head->screenY) / 2),
                            *head, 255, image, 1, mirror, kit::kBlendAlpha, scale, rotation);
}
