// The heroine while she cannot move freely: the defeat check, the
// watch-mode exit after a fall, the struggle while held or frozen, and the
// knockback states in which she flies, bounces off walls, lands and gets up.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_loading.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/player_sprites.h"
#include "core/random.h"
#include "core/sound_objects.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "script/text_tests.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// Runs the frames in which the heroine is held, frozen, knocked back, flung or defeated. In
// StepWatchAndHolds a hold or freeze goes to HoldAndStruggle and ends the step; otherwise z moves
// by FallSpeed and the range of state picks KnockedBack or Flung. A fling keeps its phase in the
// last digit of the negative state and passes from Flying to Bounced to FallingAfterBounce if she
// hits a wall. PoseTimer times the state and StepTimer the frames since she came down. Recover is
// the common way back to state 1, and StepDefeatCheck sets the defeat going.
NamedSound hitWall("hitwall"), hitFloor("hitfloor");
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

bool Pressed(uint32_t bit) { return IsButtonPressedNow(0, bit, GameInput); }

void Shake(Player& p) {
    // Each axis gets -3, 0 or 3. The values come from a table indexed by PlayFrame, so shaking
    // uses up no draw of NextRandom.
    p.shakeX = static_cast<int8_t>(3 * (RandomTableAt(PlayFrame) % 3) - 3);
    p.shakeY = static_cast<int8_t>(3 * (RandomTableAt(PlayFrame + 50LL) % 3) - 3);
}

void Dust(DungeonSession* s, const Player& p, int delay) {
    const int facing = static_cast<int>(p.BodyFacing * 360);
    PlaceMapEffect(s, 1, 30160, p.x, p.y, p.z, facing, delay, false);
    PlaceMapEffect(s, 0, 30165, p.x, p.y, p.z, facing, delay, false);
}

int RankInvulnerability() {
    switch (GameRank) {
    case 0: case 1: return 220;
    case 2: return 85;
    case 3: return 25;
    default: return 1;
    }
}

// A falling heroine lands once she is back at the floor's height; she never
// sinks below it.
bool ReachedTheFloor(const Player& p) { return p.z <= kPlayerStandingZ && p.FallSpeed < 0.0; }

enum class Recovery { Knockback, Landed, Bounced };

// She ends up facing the way her body points, so a caller that wants her turned must change
// BodyFacing first. PoseTimer -1 also keeps StepWatchAndHolds from counting it up once the handler
// returns. A plain knockback grants no invulnerability here.
void Recover(DungeonSession* s, Player& p, Recovery kind) {
    p.facing = p.BodyFacing;
    p.z = 0.75;
    p.FallSpeed = 0.0;
    p.state = 1;
    p.PoseTimer = -1;
    p.StepTimer = 0;
    p.shakeX = p.shakeY = 0;
    p.AttackStrength = 0.2;
    if (kind == Recovery::Landed) p.invulnerable = RankInvulnerability();
    if (kind == Recovery::Bounced) p.GrantInvulnerability(1, false);
    p.UpdatePosition(s, 1, 0);
}

void Land(Player& p) {
    hitFloor.Request(kNoSoundPosition);
    p.actionCode = 0x26000;
    p.AnimCounter = 0;
    if (NOWCHARACTER == MORINE) p.BodyFacing = WrapTurn(p.BodyFacing + 0.5);
    // A StepTimer above zero means she is down, and from here it counts the frames she lies.
    p.StepTimer = 1;
    p.z = 0.75;
    p.FallSpeed = 0.0;
}

bool IsKnockedBack(int state) { return (state <= -200 && state >= -209) || (state <= -250 && state >= -259); }
bool IsFlung(int state) { return (state <= -210 && state >= -219) || (state <= -260 && state >= -269); }

// Is the wall beside her cell on the side she moves toward?
bool WallBeside(const DungeonSession* s, double v, int cx, int cy, int ax, int ay) {
    // The side follows from her place in the cell, not from her direction: x = 7.8 looks at cell
    // 8, x = 7.2 at cell 6 and x = 7.5 at neither.
    const double f = v - std::floor(v);
    if (f >= 0.69) return IsCellBlocked(s, cx + ax, cy + ay);
    if (f <= 0.31) return IsCellBlocked(s, cx - ax, cy - ay);
    return false;
}

void Bounce(DungeonSession* s, Player& p) {
    // The state goes from, say, -210 to -211, so Flung calls Bounced from the next frame on and
    // Flying cannot bounce her a second time.
    p.state -= 1;
    p.PoseTimer = p.Downed == 1 ? 27 : static_cast<int>(NextRandom() % 27);
    // If she is no longer rising she loses all speed and drops at the wall; if she is rising she
    // is thrown higher and away from it.
    if (p.FallSpeed <= 0.0) {
        if (NOWCHARACTER == MORINE) p.BodyFacing = WrapTurn(p.facing + 0.5);
        p.Speed = 0.0;
        p.actionCode = 0x20000;
        p.AnimCounter = 0;
    } else {
        p.actionCode = 0x21000;
        p.AnimCounter = 0;
        p.FallSpeed *= 1.4;
        p.z += p.FallSpeed;
        if (p.Speed > 0.0) {
            const double speed = p.Speed, f = p.facing;
            const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
            // Twice the velocity component with the opposite sign turns that axis around: speed
            // 0.5 at facing 0 gives dx = -1.0. An axis without a wall beside her gets no offset.
            // Both offsets use the speed from before the damping by 0.8.
            const double dx = WallBeside(s, p.x, cx, cy, 1, 0) ? -2 * speed * std::cos(kTwoPi * f) : 0.0;
            const double dy = WallBeside(s, p.y, cx, cy, 0, 1) ? -2 * speed * std::sin(kTwoPi * f) : 0.0;
            p.Speed *= 0.8;
            MovePolarOffset(p.facing, p.Speed, dx, dy);
            p.BodyFacing = p.facing;
        }
    }
    PlaceMapEffect(s, 3, 3010, 6, 6, 0, static_cast<int>(1.5 * p.PoseTimer), 0, false);
    hitWall.Request(kNoSoundPosition);
    if (p.Downed && NextRandom() % 100 < 50) Dust(s, p, 20);
}

void KnockedBack(DungeonSession* s, Player& p, bool collided) {
    // True on the first frame only, because PoseTimer is raised after the handlers have run.
    if (p.PoseTimer == 0) {
        p.Speed /= 2.2;
        if (p.Downed) {
            const uint32_t r = NextRandom() % 100;
            if (r < 6 || (r < 50 && p.z > 0.76)) Dust(s, p, 0);
        }
    }
    if (p.PoseTimer < 10 && p.PoseTimer % 2 == 0) Shake(p);
    if (collided && p.Speed > 0.0) p.Speed *= 0.15;
    if (p.hp <= 0 || p.PoseTimer >= 9) p.Speed *= 0.95;
    // The margin of 0.01 over the resting height 0.75 decides between falling on and being set
    // down.
    if (p.z > 0.76) {
        p.FallSpeed -= 0.012;
    } else {
        p.z = 0.75;
        p.FallSpeed = 0.0;
    }
    if (p.hp > 0) {
        // State -200 lasts at least 10 frames and -201 at least 18. If she is still above 0.85 by
        // then, she recovers on the first frame that finds her low enough.
        if (p.z <= 0.85 && ((p.state == -200 && p.PoseTimer >= 10) || (p.state == -201 && p.PoseTimer >= 18)))
            Recover(s, p, Recovery::Knockback);
        return;
    }
    // Downed 2 runs the defeat 40 frames ahead: the steps at 50, 68 and 180 then come at PoseTimer
    // 10, 28 and 140.
    const int k = p.Downed == 2 ? 40 : 0;
    // While she is in the air the timer is held at 48, or 8 with the lead, so pose 0x90000 waits
    // until she is down.
    if (p.z > 0.76) p.PoseTimer = std::min(p.PoseTimer, 48 - k);
    if (p.PoseTimer + k >= 50 && p.actionCode < 0x90000) {
        p.Speed = 0.0;
        p.actionCode = 0x90000;
        p.AnimCounter = 0;
    }
    if (p.PoseTimer + k == 68) RequestSoundEffect(PlayerKoSound, true, kNoSoundPosition);
    if (p.PoseTimer + k == 180) {
        p.actionCode = 0x91000;
        p.AnimCounter = 0;
    }
}

void Flying(DungeonSession* s, Player& p, bool collided) {
    if (p.StepTimer == 0) p.FallSpeed -= 0.012;
    if (p.PoseTimer == 0) {
        p.Speed /= 2.6;
        p.ClearTarget();
        if (p.Downed) Dust(s, p, 0);
    }
    // A wall counts only in the first 23 frames and up to height 2.3; later or higher hits leave
    // the flight as it is.
    if (p.PoseTimer <= 22 && collided && p.z <= 2.3) Bounce(s, p);
    // The floor test also wants a negative FallSpeed, otherwise a fling starting at floor height
    // would count as landed while she still rises.
    if (ReachedTheFloor(p) || p.StepTimer > 0) {
        if (p.StepTimer == 0) {
            hitFloor.Request(kNoSoundPosition);
            p.actionCode = 0x26000;
            p.AnimCounter = 0;
        }
        ++p.StepTimer;
        p.z = 0.75;
        p.FallSpeed = 0.0;
        p.Speed *= 0.88;
    }
    if (p.hp <= 0) {
        // In defeat only the pose changes; Recover is not reached, so she stays down.
        if (p.StepTimer == 128) p.actionCode = 0x91000;
    } else {
        if (p.StepTimer == 88) {
            p.actionCode = 0x27000;
            p.AnimCounter = 0;
        }
        if (p.StepTimer > 102) {
            // The half turn comes first because Recover copies BodyFacing into facing.
            p.BodyFacing = WrapTurn(p.BodyFacing + 0.5);
            Recover(s, p, Recovery::Landed);
        }
    }
}

// Off the wall she spins down until she is back at the floor's height, then
// lands and lies (the fall state after the bounce is entered lying).
void Bounced(Player& p) {
    // The spin is an eighth of a turn every third frame, in the 0x21000 poses a rising bounce
    // sets. Speed falls from 0.5 to 0.2 to 0.08 and is then left alone.
    if (p.z >= kPlayerStandingZ) {
        if (p.actionCode >= 0x21000 && p.actionCode < 0x22000 && p.Downed && p.PoseTimer % 3 == 0)
            p.BodyFacing += 0.125;
        p.FallSpeed -= 0.012;
        if (p.Speed > 0.1) p.Speed *= 0.4;
    } else {
        // Land sets StepTimer to 1, so FallingAfterBounce skips its own fall and goes on counting
        // from there.
        p.state -= 1;
        p.PoseTimer = 13;
        Land(p);
    }
}

void FallingAfterBounce(Player& p) {
    if (p.StepTimer == 0) {
        p.FallSpeed -= 0.012;
        if (p.PoseTimer == 13) p.Speed = std::max(p.Speed, 0.1);
        if (p.Speed > 0.1) p.Speed *= 0.4;
    }
    if (p.PoseTimer > 12 || p.StepTimer != 0) p.Speed = std::max(p.Speed - 0.006, 0.0);
    if (p.StepTimer > 0) {
        ++p.StepTimer;
        p.z = 0.75;
        p.FallSpeed = 0.0;
    } else if (ReachedTheFloor(p)) {
        Land(p);
    }
}

// After the landing from a bounce: the defeat pose or getting up.
void AfterBounce(DungeonSession* s, Player& p) {
    if (p.hp <= 0) {
        // StepTimer passes 192 once, so the chance of one in five is drawn a single time; Downed 1
        // takes the pose whatever the draw.
        if (p.actionCode < 0x91000 && p.StepTimer == 192) {
            const uint32_t r = NextRandom();
            if (r % 5 == 0 || p.Downed == 1) {
                p.actionCode = 0x91000;
                p.AnimCounter = 0;
            }
        }
        return;
    }
    // The rising pose starts at 85 and Recover follows at 100, which leaves it 15 frames.
    if (p.StepTimer == 85) {
        p.actionCode = 0x27000;
        p.AnimCounter = 0;
    }
    if (p.StepTimer > 99) Recover(s, p, Recovery::Bounced);
}

void Flung(DungeonSession* s, Player& p, bool collided) {
    // Below rank 4 a living heroine is held at 100 or more during the fling. A negative value
    // counts by its size, so -150 becomes 150.
    if (GameRank < 4 && p.hp > 0) p.invulnerable = std::max(std::abs(p.invulnerable), 100);
    if (p.PoseTimer < 20 && p.PoseTimer % 2 == 0) Shake(p);
    const int phase = (-p.state) % 10;  // 0 flying, 1 bounced, 2 falling after the bounce
    if (phase == 0) {
        Flying(s, p, collided);
        return;
    }
    if (phase == 1) Bounced(p);
    else if (phase == 2) FallingAfterBounce(p);
    else return;
    // The digit is read again because Bounced may just have moved her from phase 1 to 2.
    if ((-p.state) % 10 == 2) AfterBounce(s, p);
}

// One frame of struggling on `counter` (the hold count, or the freeze's
// start stamp) in direction dir.
void Struggle(Player& p, int& counter, int dir) {
    const double d = std::fabs(TurnDifference(p.MoveAngle, p.facing));
    if (p.actionCode < 0x20000) {
        p.actionCode = 0x20000;
        p.AnimCounter = 0;
    }
    bool wiggle = true;
    // Angles are in turns. A change around a quarter turn is worth 18, a small one or a reversal
    // 6, and one up to 0.01 nothing.
    if (d > 0.01 && d < 0.15) counter += 6 * dir;
    else if (d >= 0.15 && d < 0.4) counter += 18 * dir;
    else if (d >= 0.4) counter += 6 * dir;
    else wiggle = false;
    // The buttons add to the turn, so a quarter turn with both pressed gives 18 + 6 + 6 = 30 in
    // one frame.
    if (NOWCHARACTER == MORINE) {
        if (Pressed(BTN_Z)) counter += 6 * dir;
        if (Pressed(BTN_X)) counter += 6 * dir;
    }
    if (p.actionCode >= 0x20000 && p.actionCode < 0x22000 && wiggle) {
        p.actionCode = 0x20004 + 0x1000 * (RandomTableAt(PlayFrame) % 2);
        p.AnimCounter = 0;
        p.BodyFacing += 0.2 * (p.MoveAngle - p.BodyFacing);
    }
    // The next frame measures against this facing, so a direction that is merely held counts once
    // and she has to keep changing it.
    p.facing = p.MoveAngle;
}

void HoldAndStruggle(DungeonSession* s, Player& p) {
    if (p.actionCode < 0x20000 || (p.actionCode >= 0x40000 && p.actionCode < 0x90000)) p.actionCode = 0x20000;
    if (NeedGatyaImages[0] == -1 && GFC[23] <= 2)
        LoadDividedGraphicEntry(NeedGatyaImages, "F\\needgatya.png", 2, 1, 2, 255, 64);
    if (p.IsHeld()) {
        // A hold ends a freeze, since both work with PoseTimer and GrabStrength.
        if (p.StatusRuns(kStatusFrozen)) p.statusTimers[kStatusFrozen] = kStatusOff;
        if (p.GrabStrength == 0) return;
        // State -1003 means that character 3 holds her.
        const int index = -1000 - p.state;
        const CharState* grabber = s != nullptr && index < kSessionCharacterCount ? s->characters[index] : nullptr;
        // A missing or dead grabber frees her, and so does a counter that has reached the
        // strength. Sizes are compared because PoseTimer may run on the negative side.
        if (grabber == nullptr || grabber->hp <= 0 || std::abs(p.PoseTimer) >= std::abs(p.GrabStrength)) {
            p.ReleaseGrab(s);
            return;
        }
        const int dir = p.PoseTimer >= 0 ? 1 : -1;
        // The sign of PoseTimer sets the direction and must not flip. From zero up, time alone
        // brings release nearer; below zero it creeps back and stops at -1, so progress has to
        // come from struggling: -50 becomes -49, and a quarter turn makes it -67.
        if (p.PoseTimer != -1) ++p.PoseTimer;
        if (p.hp <= 0) {
            const int strength = std::abs(p.GrabStrength);
            // In defeat, chance replaces the struggle: strength 300 gives one chance in 48 per
            // frame to gain 60, a fifth of the way.
            if (NextRandom() % static_cast<uint32_t>(strength / 10 + 18) == 0) p.PoseTimer += (strength / 5) * dir;
            return;
        }
        Struggle(p, p.PoseTimer, dir);
        return;
    }
    // Frozen: wiggling moves the freeze's start back.
    p.GrabStrength = 520;
    if (p.invulnerable > 0) --p.invulnerable;
    if (p.Speed > 0.25) p.Speed = 0.25;
    else if (p.Speed > 0.0) p.Speed = std::max(p.Speed - 0.006, 0.0);
    // Taken by reference so that Struggle changes the status timer itself.
    int& stamp = p.statusTimers[kStatusFrozen];
    Struggle(p, stamp, -1);
    // PoseTimer is derived anew each frame; it sinks as PlayFrame rises and sinks further with
    // each wiggle.
    p.PoseTimer = stamp - PlayFrame - kStatusStartOffset;
}
}  // namespace

void Player::StepDefeatCheck(DungeonSession* session) {
    if (Downed == 0 || state > -200) {
        HandleDefeat(session, false);
        // Starting at 40 passes over KnockedBack's first-frame steps and its shaking.
        PoseTimer = 40;
    }
    // On one frame in 128 the session's characters forget her, but not in watch mode, in the held
    // states -1999 to -1000 or during a freeze.
    if (!WatchMode && session != nullptr && PositiveMod(PlayFrame, 128) == 0 && (state > -1000 || state <= -2000) &&
        !StatusRuns(kStatusFrozen)) {
        for (CharState* c : session->characters)
            if (c != nullptr) c->ForgetCharacter(session, this);
    }
    LoadPlayerDamageSprites(NOWCHARACTER);
}

void Player::StepWatchAndHolds(DungeonSession* session, bool collided) {
    const bool held = IsHeld() || StatusRuns(kStatusFrozen);
    if (WatchMode && ((state > -250 && state <= -200) || held) && hp <= 0 &&
        (Pressed(BTN_Z) || Pressed(BTN_X) || Pressed(BTN_ESC)) && !KeywordEquals(EventFileName, "020011")) {
        // The format turns 20011 into "020011", the name tested above, so a further press does not
        // restart the event.
        std::snprintf(EventFileName, kEventFileNameSize, "%06d", 20011);
        eventframe = -1;
    }
    if (held) {
        HoldAndStruggle(session, *this);
        return;
    }
    if (state <= -300 || state >= -199) return;
    // Height moves before the handlers run, so they can set her back to 0.75 in the same frame if
    // she sank below it.
    z += FallSpeed;
    if (IsKnockedBack(state)) KnockedBack(session, *this, collided);
    else if (IsFlung(state)) Flung(session, *this, collided);
    if (PoseTimer >= 0) ++PoseTimer;
}
