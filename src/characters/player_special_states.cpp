// The special states that move the heroine between places: the random
// teleport, the warp cells, the return circle, the camp point and its exit;
// with her opacity, the strength of her attacks and the portrait reaction.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "characters/player_item_use.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/sound_objects.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
NamedSound goalEffect("goaleffect"), worpStart("worpstart");

constexpr int kTeleportDraws = 1000;

// Accepts the listed floor codes with no positive object code. The object grid is read without a
// bounds check, so a caller must pass cells inside the map, as FindTeleportCell does.
bool TeleportCell(const DungeonSession* s, int cx, int cy) {
    const int code = GetFloorCell(s, cx, cy);
    const bool floor = code == 100 || (code >= 104 && code <= 109) || (code >= 111 && code <= 119) ||
                       (code >= 20000 && code <= 29999);
    return floor && s->floorObjects[cx * kFloorGridSize + cy] <= 0;
}

// Up to 1000 random draws; then, unlike a blind retry every frame, the grid
// once in order: a floor with no such cell never holds her for ever.
bool FindTeleportCell(const DungeonSession* s, int& cx, int& cy) {
    // An empty map is refused first, since the random draws take a remainder by width and height.
    if (s->width <= 0 || s->height <= 0) return false;
    for (int i = 0; i < kTeleportDraws; ++i) {
        cx = static_cast<int>(NextRandom() % static_cast<uint32_t>(s->width));
        cy = static_cast<int>(NextRandom() % static_cast<uint32_t>(s->height));
        if (TeleportCell(s, cx, cy)) return true;
    }
    for (cx = 0; cx < s->width; ++cx)
        for (cy = 0; cy < s->height; ++cy)
            if (TeleportCell(s, cx, cy)) return true;
    // On failure cx and cy hold the last values tried, already off the map, so they count only
    // when the result is true.
    return false;
}

// She returns to state 1 even when no cell was found, so the state cannot repeat. The 60 frames of
// protection survive SetPosition, which raises the count to at least 40 but does not lower it.
void Teleport(DungeonSession* s, Player& p) {
    int cx = 0, cy = 0;
    const bool found = FindTeleportCell(s, cx, cy);
    p.invulnerable = 60;
    if (found) {
        // With focusFrames at 0 the forced UpdatePosition inside SetPosition moves the camera
        // straight to her.
        FieldCamera.focusFrames = 0;
        p.shakeX = p.shakeY = 0;
        p.SetPosition(s, cx + 0.5, cy + 0.5, 0.75, true);
    }
    p.state = 1;
    p.actionCode = 0;
    p.AnimCounter = 0;
}

void Warp(DungeonSession* s, Player& p) {
    // Fades her out by 14 a call and warps once the value goes below 0; from 255 that is the 19th
    // call.
    p.DrawAlpha -= 14;
    if (p.DrawAlpha >= 0) return;
    // Must be read before the state is overwritten: -3000 looks for code 200, -3099 for code 299.
    const int code = -2800 - p.state;
    p.state = 1;
    int tx = 0, ty = 0;
    if (!FindFarthestCellWithCode(s, &tx, &ty, p.useCellX, p.useCellY, code)) return;
    const int sx = p.useCellX, sy = p.useCellY;
    // Keeps her offset from the warp cell: x = 10.3 by cell 10 lands at 25.3 by cell 25. If that
    // is blocked the offset is mirrored about the centre, to 25.7, and if that is blocked too she
    // lands on the centre.
    double lx = tx + (p.x - sx), ly = ty + (p.y - sy);
    if (IsCellBlocked(s, static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly)))) {
        lx = tx + 0.5 - (p.x - (sx + 0.5));
        ly = ty + 0.5 - (p.y - (sy + 0.5));
        if (IsCellBlocked(s, static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly)))) {
            lx = tx + 0.5;
            ly = ty + 0.5;
        }
    }
    p.SetPosition(s, lx, ly, 0.75, true);
    // Written after SetPosition, whose cell events may pick another nearby cell, so the
    // destination is what remains.
    p.useCellX = tx;
    p.useCellY = ty;
}

void ReturnCircle(DungeonSession* s, Player& p) {
    const double rx = p.useCellX + 0.5, ry = p.useCellY + 0.5;
    // A negative PoseTimer marks the first call; setting it to 0 makes this setup run once.
    if (p.PoseTimer < 0) {
        std::snprintf(EventFileName, kEventFileNameSize, "%06d", 20010);
        eventframe = -1;
        GameOverFlag = 1;
        PlaceMapEffect(s, 3, 13, p.x, p.y, p.z, 130, 0, false);
        p.PoseTimer = 0;
        p.AnimCounter = 0x5000;
        p.actionCode = 0;
        goalEffect.Request(kNoSoundPosition);
    }
    if (p.PoseTimer < 70 && p.PoseTimer % 5 == 0) PlaceMapEffect(s, 3, 3000, 60, 0, 0, 3, 0, false);
    if (p.PoseTimer == 70) {
        // She stays hidden, because StepDrawAlpha raises the opacity only from state 1 up and this
        // state is negative.
        p.DrawAlpha = 0;
        PlaceMapEffect(s, 3, 9, rx, ry, 0, 72, 0, false);
        PlaceMapEffect(s, 3, 113, p.x, p.y, p.z, 10, 0, false);
        PlaceMapEffect(s, 3, 100, p.x, p.y, p.z, 50, 0, false);
        PlaceMapEffect(s, 2, 10, rx, ry, 0, 100, 0, false);
        PlaceMapEffect(s, 3, 3000, 190, 0, 0, 20, 0, false);
        for (int delay : {6, 12, 18, 24}) PlaceMapEffect(s, 3, 2, p.x, p.y, 0, 4, delay, false);
        const double heights[] = {-0.2, 1.1, 2.4, 3.7, 5.0};
        // The five effects rise in steps of 1.3 and start one after another, at 37, 60, 83, 106
        // and 129.
        for (int i = 0; i < 5; ++i) PlaceMapEffect(s, 3, 446, p.x, p.y, heights[i], 11, 37 + 23 * i, false);
        worpStart.Request(kNoSoundPosition);
    }
    ++p.PoseTimer;
}

// Starting from PoseTimer 0, 25 calls only count up and the next one releases her.
void LeaveCampPoint(DungeonSession* s, Player& p) {
    if (p.PoseTimer < 25) {
        ++p.PoseTimer;
        return;
    }
    p.actionCode = 0;
    p.AnimCounter = 0;
    p.state = 1;
    p.invulnerable = std::max(std::abs(p.invulnerable), 30);
    UpdateUsableItemFlag(p);
    PlaceMapEffect(s, 3, 245, p.x, p.y, 0, 25, 0, false);
    PlaceMapEffect(s, 3, 220, p.x, p.y, 0, 25, 0, false);
    p.PoseTimer = 0;
}
}  // namespace

// Outside states 150 to 199 the strength recovers by 0.012 a step, so from 0.5 it is full after
// 42. States 160 to 199 cap it at 0.5, while 150 to 159 leave it as it is.
void Player::StepAttackStrength() {
    const bool channel = state >= 150 && state < 200;
    if (!channel)
        AttackStrength = std::min(AttackStrength + 0.012, 1.0);
    else if (!(state < 160) && AttackStrength > 0.5)
        AttackStrength = 0.5;
}

void Player::StepSpecialStates(DungeonSession* session) {
    if (session == nullptr) return;
    if (state == -3500) {
        // A leftover negative timer counts as 0, so the wait is 250 calls at most; the teleport
        // itself follows on the next call.
        PoseTimer = std::max(PoseTimer, 0) + 1;
        if (PoseTimer >= 250) {
            PoseTimer = -1;
            state = -3501;
        }
    } else if (state == -3501) {
        Teleport(session, *this);
    } else if (state <= -3000 && state >= -3099) {
        Warp(session, *this);
    } else if (state == -2100 || state == -2101) {
        ReturnCircle(session, *this);
    } else if (state == -2000) {
        LeaveCampPoint(session, *this);
    } else if (state == 2000) {
        ++PoseTimer;
    }
}

void Player::StepDrawAlpha() {
    if (state >= 1) DrawAlpha = std::min(DrawAlpha + 15, 255);
}

// The last three digits are a countdown and the rest names the reaction: 2030 reaches 2000 after
// 30 calls, and is dropped to -1 once the state is not negative.
void Player::StepFaceReaction() {
    if (FaceReaction < 0) return;
    if (FaceReaction % 1000 != 0)
        --FaceReaction;
    else if (state >= 0)
        FaceReaction = -1;
}
