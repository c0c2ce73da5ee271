// Sprite parts, four-corner quads and the heroine's held item.
#include "characters/status_draw.h"

#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/player_sprites.h"
#include "kit/blend.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace {
// Builds and draws the images that make up a character. PlaceHeldItem picks rod sprites and writes
// them into parts 0 and 3 through SetHeldItemSprite, and OffsetByHandTable then shifts a part;
// DrawAttachedParts transforms the list and hands each image to DrawAttachedPart. A PartQuad takes
// its own path: SetRect lays out the corners, Scale and the rotations change them in place, and
// Draw projects them to the screen without altering the quad.
constexpr double kPi = 3.14159265358979323846;
constexpr int kSpinningRod = 3;
constexpr int kRodPlain = 2;
}  // namespace

void DrawAttachedPart(const DungeonSession* session, double x, double y, const CharState& character, int alpha,
                      const SpritePart& part, int blendMode, double scale) {
    if (part.image == -1) return;
    const double px = x + part.dx, py = y + part.dy;
    // Both pivots must be kPivotCentre; if one differs, both are taken as a real point inside the
    // image.
    if (part.pivotX == kPivotCentre && part.pivotY == kPivotCentre) {
        DrawCharacterStatusRota(session, px, py, character, alpha, part.image, 1, part.mirror, blendMode, scale,
                                part.angle);
    } else {
        DrawCharacterStatusRota2(session, px, py, character, alpha, part.pivotX, part.pivotY, part.image,
                                 part.mirror, blendMode, scale, part.angle);
    }
}

void DrawAttachedParts(const DungeonSession* session, double x, double y, const CharState& character, int alpha,
                       SpritePart* parts, int count, int blendMode, double scale, double angle) {
    if (!parts) return;
    for (int i = 0; i < count; ++i) {
        SpritePart& p = parts[i];
        if (p.image < 0) continue;
        // Results are stored back and truncated towards zero, so drawing the same list twice at
        // 0.5 takes an offset of 10 to 5 and then 2.
        if (scale != 0.0) {
            p.dx = static_cast<int32_t>(p.dx * scale);
            p.dy = static_cast<int32_t>(p.dy * scale);
        }
        if (angle != 0.0) {
            const double c = std::cos(angle), s = std::sin(angle);
            // Both offsets are copied first because p.dx is overwritten before p.dy is computed
            // from it.
            const double dx = p.dx, dy = p.dy;
            p.dx = static_cast<int32_t>(dx * c - dy * s);
            p.dy = static_cast<int32_t>(dy * c + dx * s);
            p.angle += angle;
        }
        DrawAttachedPart(session, x, y, character, alpha, p, blendMode, scale);
    }
}

// Puts the image point (px, py) on the origin, about which the later scaling and turning work: 40
// by 20 with (20, 10) gives corners at ±20 and ±10.
void PartQuad::SetRect(double width, double height, double px, double py) {
    corners[0][0] = -px;
    corners[0][1] = -py;
    corners[1][0] = width - px;
    corners[1][1] = -py;
    corners[2][0] = width - px;
    corners[2][1] = height - py;
    corners[3][0] = -px;
    corners[3][1] = height - py;
}

// Changes the corners but not dx, dy or angle. After a rotation, unequal factors skew the
// rectangle.
void PartQuad::Scale(double sx, double sy) {
    for (auto& c : corners) {
        c[0] *= sx;
        c[1] *= sy;
    }
}

// Turning some of the corners bends the shape. Indices outside 0 to 3 are skipped, and one listed
// twice is turned twice.
void PartQuad::RotateCorners(double a, std::initializer_list<int> which) {
    const double c = std::cos(a), s = std::sin(a);
    for (int i : which) {
        if (i < 0 || i >= 4) continue;
        const double x = corners[i][0], y = corners[i][1];
        corners[i][0] = x * c - y * s;
        corners[i][1] = y * c + x * s;
    }
}

void PartQuad::Rotate(double a) { RotateCorners(a, {0, 1, 2, 3}); }

void PartQuad::Draw(const DungeonSession* session, const CharState& character, double x, double y, double scale,
                    double turn, int transparent, int blendMode) const {
    const double a = angle + turn;
    const double c = std::cos(a), s = std::sin(a);
    // The offset turns with the quad's own angle as well as the given turn, and is cut to whole
    // pixels before the corners are added.
    const double ax = x + std::trunc((dx * c - dy * s) * scale);
    const double ay = y + std::trunc((dy * c + dx * s) * scale);
    int p[4][2];
    for (int i = 0; i < 4; ++i) {
        const double cx = corners[i][0], cy = corners[i][1];
        p[i][0] = static_cast<int>((cx * c - cy * s) * scale + ax);
        p[i][1] = static_cast<int>((cy * c + cx * s) * scale + ay);
    }
    // Swapping the left and right target points flips the image while its outline stays in place.
    if (mirror) {
        std::swap(p[0], p[1]);
        std::swap(p[2], p[3]);
    }
    DrawCharacterStatusQuad(session, character, p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], p[3][0],
                            p[3][1], image, transparent, blendMode, 255);
}

void SetHeldItemSprite(SpritePart& part, int spriteIndex, const HandPose& hand, bool mirrored) {
    const int* rods = PlayerSpriteHandles.rod;
    part.image = spriteIndex >= 0 && spriteIndex < static_cast<int>(std::size(PlayerSpriteHandles.rod))
                     ? rods[spriteIndex]
                     : -1;
    part.dx = hand.dx;
    part.dy = hand.dy;
    // The spinning rod ignores the hand's angle and makes one turn in 5.7 frames of PlayFrame.
    part.angle = spriteIndex == kSpinningRod ? -2.0 * kPi * PlayFrame / 5.7 : hand.angle;
    if (mirrored) {
        // A mirror plus a half turn equals a flip across the other axis. The flag is toggled, so
        // the result depends on what the part held before.
        part.mirror = part.mirror ? 0 : 1;
        part.angle += kPi;
    }
}

// The list needs at least four parts. Parts are drawn in index order, so part 0 lies behind part
// 3; a part that is not chosen here keeps its earlier content.
void PlaceHeldItem(SpritePart* parts, int itemCode, int side, const HandPose& hand) {
    if (!parts) return;
    if (itemCode >= 0x1000 && itemCode <= 0x1FFF) {
        SetHeldItemSprite(parts[3], kSpinningRod, hand, false);
        return;
    }
    int sprite = kRodPlain;
    bool mirrored = false;
    if (itemCode >= 0x2000 && itemCode <= 0x2FFF) {
        // Five codes share a sprite and the last one takes the rest: 0x2007 gives 7 / 5 = 1 and
        // sprite 5, and from 0x200A on it is sprite 6.
        sprite = 4 + std::min((itemCode % 0x1000) / 5, 2);
        mirrored = hand.angle >= kPi / 2 || hand.angle < -kPi / 2;
    }
    if (side == 0) {
        if (sprite == kRodPlain) {
            SetHeldItemSprite(parts[0], 0, hand, mirrored);
            SetHeldItemSprite(parts[3], 1, hand, mirrored);
        } else {
            SetHeldItemSprite(parts[3], sprite, hand, mirrored);
        }
    } else if (side >= 1 && side <= 3) {
        SetHeldItemSprite(parts[sprite == kRodPlain ? 3 : 0], sprite, hand, mirrored);
    } else {
        SetHeldItemSprite(parts[sprite == kRodPlain ? 0 : 3], sprite, hand, mirrored);
    }
}

// Adds to the offset, so it must follow SetHeldItemSprite, which assigns it. Pose 1, frame 2 is
// entry 14, (-12, 5); a mirrored part moves by +12 instead.
void OffsetByHandTable(SpritePart& part, int pose, int frame) {
    int i = pose * kHandFrameCount + frame;
    if (pose < 0 || pose >= kHandPoseCount || frame < 0 || frame >= kHandFrameCount) i = 0;
    part.dx += (part.mirror ? -1 : 1) * HandOffsetTable[i].dx;
    part.dy += HandOffsetTable[i].dy;
}
