/*
 * Turns an action code, a hand pose and a direction into four sprite parts, then draws them in
 * array order so that later parts cover earlier ones. BuildHeroineParts clears the parts, picks
 * the pose frame, writes the action code back to the caller and passes the frame to one of two
 * builders, which differ in how they map directions to pictures. Both builders set the body before
 * the legs, because the legs start as a copy of it. DrawCharacterSprite adds the reflection and
 * sends each part either through the character's own drawing or straight to the kit.
 */
#include "characters/character_sprite.h"

#include "characters/char_effects.h"
#include "characters/char_state.h"
#include "characters/player_poses.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/player_sprites.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kBodyPivotX = 45, kBodyPivotY = 74;

// The handle of a table entry; -1 outside it.
template <size_t Rows, size_t Frames>
int At(const int (&table)[Rows][Frames], int row, int frame) {
    // A pose without a picture for this row or frame yields -1, which the plain drawing path
    // skips, instead of reading past the table.
    if (row < 0 || frame < 0 || row >= static_cast<int>(Rows) || frame >= static_cast<int>(Frames)) return -1;
    return table[row][frame];
}
template <size_t Frames>
int At(const int (&table)[Frames], int frame) {
    return frame >= 0 && frame < static_cast<int>(Frames) ? table[frame] : -1;
}

// A view of the caller's part array that owns nothing. It is passed by value, yet writes through
// it reach the caller's parts.
struct Sprite {
    SpritePart* parts;
    SpritePart& held0() { return parts[0]; }
    SpritePart& legs() { return parts[1]; }
    SpritePart& body() { return parts[2]; }
    SpritePart& held3() { return parts[3]; }
    void Body(int image) {
        body().image = image;
        body().pivotX = kBodyPivotX;
        body().pivotY = kBodyPivotY;
    }
    // The legs as a copy of the body with their own image.
    void LegsAsBody(int image) {
        // The copy takes the body's offset, angle and mirror as they stand now. Body changes made
        // afterwards, such as a hand pose image or a running offset, do not reach the legs.
        legs() = body();
        legs().image = image;
    }
};

// The chant (k 1) or magic (k 2) picture of a group, else -1.
int HandPoseImage(int k, int group) {
    // Each picture stays for six frames in a loop of 18: PlayFrame 27 gives 27 / 6 = 4, so picture
    // 1.
    const int frame = PositiveMod(PlayFrame / 6, 3);
    if (k == 1) return At(PlayerSpriteHandles.chant, group, frame);
    if (k == 2) return At(PlayerSpriteHandles.magic, group, frame);
    return -1;
}

int SetImage(PoseSet set, int group, int quadrant, int picture) {
    const PlayerSpriteHandleSet& t = PlayerSpriteHandles;
    // The sets are not indexed alike: Down, Flow and Wakeup go by quadrant, Ko, Ya, Fly and the
    // two waits ignore the direction, and the rest go by group.
    switch (set) {
    case PoseSet::Normal: return At(t.normal, group, picture);
    case PoseSet::WalkRun: return At(t.run, group, picture);
    case PoseSet::Damage: return At(t.damage, group, picture);
    case PoseSet::BackDamage: return At(t.backDamage, group, picture);
    case PoseSet::Down: return At(t.down, quadrant, picture);
    case PoseSet::Flow: return At(t.flow, quadrant, picture);
    case PoseSet::Wakeup: return At(t.wakeup, quadrant);
    case PoseSet::Crouch: return At(t.crouch, group, picture);
    case PoseSet::Ko: return At(t.ko, picture);
    case PoseSet::Ya: return At(t.ya, picture);
    case PoseSet::Fly: return At(t.fly, picture);
    case PoseSet::Wait0: return At(t.wait0, picture);
    case PoseSet::Wait1: return At(t.wait1, picture);
    case PoseSet::Punch: return At(t.punch, group, picture);
    case PoseSet::Attack: return At(t.attack, group, picture);
    case PoseSet::Sliding: return At(t.sliding, group, picture);
    case PoseSet::Dash: return At(t.dash, group, picture);
    }
    return -1;
}

// Heroine 1: eight directions of her own, the rod in her hand.
void BuildHeroine1(const PoseFrame& pf, int handPose, int d, Sprite s) {
    const PoseRow& row = *pf.row;
    // Pairs neighbouring directions into quadrants: 7 and 0 give 0, 1 and 2 give 1, 3 and 4 give
    // 2, 5 and 6 give 3.
    const int q = ((d + 1) % 8) / 2;
    // The kind sits above the low 12 bits, so 0x2005 is kind 2. Kind 5 borrows the chant pictures
    // here, but the magic pictures for heroine 0.
    const int kind = (handPose & ~0xFFF) / 0x1000;
    const int k = kind == 5 ? 1 : kind;
    const int i = pf.index, pic = pf.picture;
    s.Body(SetImage(row.set, d, q, pic));
    if ((row.flags & kPoseMirrorD3To5) && d >= 3 && d <= 5) s.body().mirror = 1;
    switch (row.held) {
    case PoseHeld::Standing:
        s.LegsAsBody(At(PlayerSpriteHandles.legNormal, d, 0));
        if (k == 1 || k == 2) {
            s.body().image = HandPoseImage(k, d);
            // The rows follow each other by kind: 160 to 167 for k 1 and 168 to 175 for k 2,
            // ending just before the Fly rows at 176.
            PlaceHeldItem(s.parts, handPose, d, RodPoseAt(152 + d + 8 * k));
        } else {
            PlaceHeldItem(s.parts, handPose, d, RodPoseAt(d));
        }
        break;
    case PoseHeld::Running:
        s.LegsAsBody(At(PlayerSpriteHandles.legRun, d, pic));
        if (k == 1 || k == 2) {
            s.body().image = HandPoseImage(k, d);
            // The hand pose picture has no running motion of its own, so the body is shifted by
            // how far the rod moves between the standing and running poses. Twelve rows belong to
            // each direction: d 7 with index 11 reads row 127, the last before the Hit rows.
            const HandPose& run = RodPoseAt(32 + 12 * d + i);
            const HandPose& stand = RodPoseAt(d);
            s.body().dx += run.dx - stand.dx;
            s.body().dy += run.dy - stand.dy - 2;
            PlaceHeldItem(s.parts, handPose, d, RodPoseAt(152 + d + 8 * k));
        } else {
            PlaceHeldItem(s.parts, handPose, d, RodPoseAt(32 + 12 * d + i));
        }
        break;
    case PoseHeld::Distress:
        if (pic == 0) s.LegsAsBody(At(PlayerSpriteHandles.legNormal, d, 0));
        // Each direction has three rows, so later pictures are held at the third: d 7 with picture
        // 5 reads row 31, and without the limit it would run into the running rows from 32.
        PlaceHeldItem(s.parts, 0, d, RodPoseAt(8 + 3 * d + std::min(pic, 2)));
        break;
    case PoseHeld::Hit: PlaceHeldItem(s.parts, 0, d, RodPoseAt(128 + 2 * d + i)); break;
    case PoseHeld::FlungRod:
        // In quadrants 0 and 3 the rod goes behind the body, in 1 and 2 in front of it.
        SetHeldItemSprite(q == 0 || q == 3 ? s.held0() : s.held3(), 2, RodPoseAt(144 + 3 * q + pic), false);
        break;
    case PoseHeld::Voice: SetHeldItemSprite(s.held3(), 2, RodPoseAt(156 + i), false); break;
    case PoseHeld::Voice2:
        // The first five frames show no rod; frame 5 then starts at row 156, the same row Voice
        // starts with.
        if (i >= 5) SetHeldItemSprite(s.held3(), 2, RodPoseAt(156 + i - 5), false);
        break;
    case PoseHeld::Fly: SetHeldItemSprite(s.held3(), 2, RodPoseAt(176 + PositiveMod(PlayFrame, 6) / 3), false); break;
    case PoseHeld::Wait0: SetHeldItemSprite(s.held3(), 2, RodPoseAt(178 + pic), false); break;
    case PoseHeld::Wait1: SetHeldItemSprite(s.held3(), 2, RodPoseAt(182 + i), false); break;
    case PoseHeld::None: break;
    }
}

// Heroine 0: five drawn directions, the other three mirrored; no held item.
void BuildHeroine0(const PoseFrame& pf, int handPose, int d, Sprite s) {
    // Direction 3 is direction 1 mirrored, 4 is 0 mirrored and 5 is 7 mirrored. The two tables
    // must be changed together.
    static constexpr int kGroup[8] = {0, 1, 2, 1, 0, 4, 3, 4};
    static constexpr bool kMirror[8] = {false, false, false, true, true, true, false, false};
    const PoseRow& row = *pf.row;
    int j = kGroup[d];
    bool mirror = kMirror[d];
    const int q = ((d + 1) % 8) / 2;
    // Quadrant poses have only two drawn pictures, so quadrant 3 becomes picture 0 mirrored and
    // quadrant 2 picture 1 mirrored. This replaces both table values, and the no-mirror flag is
    // tested afterwards so that it overrides either choice.
    if (row.flags & kPoseQuadrant) {
        j = q >= 2 ? 3 - q : q;
        mirror = q >= 2;
    }
    if (row.flags & kPoseNoMirror) mirror = false;
    const int kind = (handPose & ~0xFFF) / 0x1000;
    const int k = kind == 5 ? 2 : kind;
    const int pic = pf.picture;
    s.Body(SetImage(row.set, j, j, pic));
    if (row.set == PoseSet::Normal) {
        s.LegsAsBody(At(PlayerSpriteHandles.legNormal, j, std::min(pic, 1)));
        if (k == 1 || k == 2) s.body().image = HandPoseImage(k, j);
    } else if (row.set == PoseSet::WalkRun) {
        s.LegsAsBody(At(PlayerSpriteHandles.legRun, j, pic));
        if (k == 1 || k == 2) {
            s.body().image = HandPoseImage(k, j);
            // Moves only the body, since the legs were copied before.
            OffsetByHandTable(s.body(), j, pic);
        }
    } else if (row.set == PoseSet::Crouch && pic == 0) {
        // The first crouch picture uses the standing legs of group 3 whatever the direction.
        s.LegsAsBody(At(PlayerSpriteHandles.legNormal, 3, 0));
    }
    // Done last so that the legs and the body flip together.
    if (mirror)
        for (int p = 0; p < kHeroinePartCount; ++p) s.parts[p].mirror = 1;
}
}  // namespace

int HeroineDirection(double bodyFacing) {
    const double w = WrapTurn(bodyFacing);
    // The 0.5 moves west to direction 0, and the extra 0.0625 is half of an eighth of a turn, so
    // cutting off the fraction picks the nearest direction: facing 0 gives 4.5, so 4, and facing
    // 0.25 gives 6.5, so 6.
    return PositiveMod(static_cast<long long>((w + 0.5625) * 8), 8);
}

bool BuildHeroineParts(int heroine, int* actionCode, int handPose, int direction, SpritePart parts[kHeroinePartCount]) {
    // Cleared before the hidden test, so the caller gets blank parts even when the answer is
    // false.
    for (int p = 0; p < kHeroinePartCount; ++p) parts[p] = SpritePart{};
    if ((*actionCode & ~0xFFF) == kHiddenPose) return false;
    // Wraps the direction, -1 to 7 and 8 to 0, because the builders index eight-entry tables with
    // it unchecked.
    const int d = PositiveMod(direction, 8);
    const PoseFrame pf = SelectPoseFrame(heroine, *actionCode, PlayerStatBlock.SpeedFactor);
    *actionCode = pf.actionCode;
    if (heroine == 0)
        BuildHeroine0(pf, handPose, d, Sprite{parts});
    else
        BuildHeroine1(pf, handPose, d, Sprite{parts});
    return true;
}

void DrawCharacterSprite(int heroine, DungeonSession* session, Player* player, int* animCode, int* animCode2,
                         int direction, int strength, int flag, int* output, double x, double y, double scale) {
    SpritePart parts[kHeroinePartCount];
    const int handPose = animCode2 != nullptr ? *animCode2 : 0;
    if (animCode == nullptr || !BuildHeroineParts(heroine, animCode, handPose, direction, parts)) {
        if (output != nullptr) output[0] = output[1] = -1;
        return;
    }
    const int alpha = flag ? strength / 3 : strength;
    if (flag) {
        // A mirror plus a half turn stands the picture on its head. The angle is negated as well
        // because a tilt reverses in a reflection.
        for (int p : {1, 2}) {
            parts[p].mirror = parts[p].mirror ? 0 : 1;
            parts[p].angle = -parts[p].angle - kPi;
        }
        for (int p : {0, 3}) {
            parts[p].dy = -parts[p].dy;
            parts[p].angle = -parts[p].angle;
        }
    }
    // The plain path below does not use these; it adds the part's offset before cutting the
    // fraction, so x 10.6 with an offset of 0.5 lands on 11.
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    const bool down = player != nullptr && player->hp <= 0;
    for (int p = 0; p < kHeroinePartCount; ++p) {
        if (down && (p == 0 || p == 3)) continue;
        const SpritePart& part = parts[p];
        if (player != nullptr) {
            DrawAttachedPart(session, px, py, *player, alpha, part, kit::kBlendAlpha, scale);
            continue;
        }
        if (part.image == -1) continue;
        SetBlendMode(kit::kBlendAlpha, alpha);
        const int dx = static_cast<int>(x + part.dx), dy = static_cast<int>(y + part.dy);
        if (part.pivotX == kPivotCentre && part.pivotY == kPivotCentre)
            DrawGraphRotated(dx, dy, scale, part.angle, part.image, 1, part.mirror);
        else
            DrawGraphRotatedAbout(dx, dy, part.pivotX, part.pivotY, scale, part.angle, part.image, 1, part.mirror);
        // Restored after each part so the alpha does not carry over into whatever is drawn next.
        SetBlendMode(0, 255);
    }
    if (output != nullptr) {
        output[0] = parts[1].image;
        output[1] = parts[2].image;
    }
}
