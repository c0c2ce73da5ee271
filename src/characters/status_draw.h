// Character sprites drawn with the character's state on them: the tint of a
// running status or a recent hit (with extra additive passes for bright
// flashes), enemies fading while the heroine is blinded, and the shake
// offset. Also the sprite-part list a character is drawn from several images
// with, four-corner quads, and the tables that place the heroine's rod.
#pragma once

#include <cstdint>
#include <initializer_list>

class CharState;
class DungeonSession;

struct StatusTint {
    int r = 255;
    int g = 255;
    int b = 255;
    int passes = 0;  // 0 tints the sprite; 1 draws it untinted; 2+ adds passes - 1 additive tinted copies
};

// The tint of the character's sprite this frame.
StatusTint GetStatusTint(const DungeonSession* session, const CharState& character);

// An image scaled and rotated about its centre at screen point (x, y).
void DrawCharacterStatusRota(const DungeonSession* session, double x, double y, const CharState& character,
                             int alpha, int image, int transparent, int mirror, int blendMode, double scale,
                             double angle);
// The same about the pivot (pivotX, pivotY) inside the image, always
// transparent; its first draw is always tinted.
void DrawCharacterStatusRota2(const DungeonSession* session, double x, double y, const CharState& character,
                              int alpha, double pivotX, double pivotY, int image, int mirror, int blendMode,
                              double scale, double angle);
// The image on the quadrilateral of the four points.
void DrawCharacterStatusQuad(const DungeonSession* session, const CharState& character, int x1, int y1, int x2,
                             int y2, int x3, int y3, int x4, int y4, int image, int transparent, int blendMode,
                             int alpha);

// One image attached to a character.
constexpr int kPivotCentre = -1000;
struct SpritePart {
    int32_t image = -1;  // -1 draws nothing
    int32_t dx = 0;      // offset from the character's screen anchor, pixels
    int32_t dy = 0;
    int32_t pivotX = kPivotCentre;  // both -1000: the image centre
    int32_t pivotY = kPivotCentre;
    uint8_t mirror = 0;
    double angle = 0.0;  // radians
};

// One part at (x + dx, y + dy); nothing for image -1.
void DrawAttachedPart(const DungeonSession* session, double x, double y, const CharState& character, int alpha,
                      const SpritePart& part, int blendMode, double scale);
// Every part with an image, each first scaled (scale != 0) and turned about
// the anchor (angle != 0) in place: the caller fills the parts anew before
// each drawing.
void DrawAttachedParts(const DungeonSession* session, double x, double y, const CharState& character, int alpha,
                       SpritePart* parts, int count, int blendMode, double scale, double angle);

// An image on a free quadrilateral: the part's offset and angle (its pivot
// unused), then corners 0 top left, 1 top right, 2 bottom right, 3 bottom
// left, in pixels from the part's anchor.
struct PartQuad : SpritePart {
    double corners[4][2] = {};

    void SetRect(double width, double height, double pivotX, double pivotY);
    void Scale(double sx, double sy);
    void RotateCorners(double angle, std::initializer_list<int> which);
    void Rotate(double angle);
    // blendMode is a kit blend number (alpha blending by default).
    void Draw(const DungeonSession* session, const CharState& character, double x, double y, double scale,
              double angle, int transparent, int blendMode = 1) const;
};

// Where the heroine's hand holds the rod in each animation frame.
struct HandPose {
    int dx = 0;  // pixels from the body anchor
    int dy = 0;
    double angle = 0.0;  // radians
};
constexpr int kRodPoseCount = 186;
// Filled once at start-up (static initialisation).
extern HandPose RodPoseTable[kRodPoseCount];
// The entry of `frame`; entry 0 outside the table.
const HandPose& RodPoseAt(int frame);

struct HandOffset {
    int dx = 0;
    int dy = 0;
};
constexpr int kHandPoseCount = 5;
constexpr int kHandFrameCount = 12;
extern const HandOffset HandOffsetTable[kHandPoseCount * kHandFrameCount];

// Sets the rod sprites (parts 0 and 3) of the heroine's part list from a
// held-item code.
void PlaceHeldItem(SpritePart* parts, int itemCode, int side, const HandPose& hand);
// One part = rod sprite `spriteIndex` at the hand; sprite 3 spins.
void SetHeldItemSprite(SpritePart& part, int spriteIndex, const HandPose& hand, bool mirrored);
// Adds the hand table's offset of (pose, frame) (entry 0 outside the table);
// x is turned for a mirrored part.
void OffsetByHandTable(SpritePart& part, int pose, int frame);
