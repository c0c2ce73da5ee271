// The Gaia's movement states: the intro and the emerging, the hub that turns
// toward the heroine and picks the next attack, the leaps, the waits under
// the floor, the death trigger and the defeat sequence.
#include "enemies/gaia.h"

#include "characters/mg_table.h"
#include "core/angle.h"
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/sound_names.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kBiteReach = 3.8;
constexpr int kLeapFrames = 110;
// Half of kLeapFrames; its square is the 3025 in StepLeap, so the three have to change together.
constexpr int kLeapPeakFrame = 55;

double Distance2(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }
}  // namespace

// While confused, the Gaia's attacks carry the owner class for both sides.
int ENK_Gaia::OwnerCode() const { return StatusRuns(kStatusConfuse) ? id + kOwnerClassBoth : id; }

// Returns 0 without a positive maxHp, which avoids the division and picks the lowest step in
// LeapPeak and UnderWait.
double ENK_Gaia::HpShare() const { return maxHp > 0 ? static_cast<double>(hp) / maxHp : 0.0; }

double ENK_Gaia::LeapPeak() const {
    const double s = HpShare();
    return s >= 0.7 ? 6.0 : (s >= 0.35 ? 3.5 : 2.0);
}

int ENK_Gaia::UnderWait() const {
    const double s = HpShare();
    return s >= 0.7 ? 50 : (s >= 0.35 ? 36 : 15);
}

// The cast relies on the parts from 1 up being bodies; part 0 is left out.
bool ENK_Gaia::AnyBodyAbove() const {
    for (int k = 1; k < kGaiaPartCount; ++k) {
        const auto* body = static_cast<const ENK_GaiaBody*>(Part(k));
        if (body && body->z > 0.0) return true;
    }
    return false;
}

// Chooses the step by number range, and a state outside the ranges does nothing. Only the leap and
// the defeat return a result of their own, since they can end the frame or the Gaia itself.
GaiaStep ENK_Gaia::StepState(DungeonSession* session) {
    if (state == 101) StepIntro(session);
    else if (state == 105) StepEmerging();
    else if (state >= 200 && state <= 299) StepHub(session);
    else if ((state >= 300 && state <= 399) || state == -240) return StepLeap(session);
    else if (state >= 401 && state <= 499) StepUnderground(session);
    else if (state == -241) return StepDefeat(session);
    else if (state >= 1000 && state <= 1015) StepVolley(session);
    else if (state == 1100 || state == 1200 || state == 1500) StepSpells(session);
    else if (state == 1300) StepSparkle(session);
    else if (state == 1400) StepBreath(session);
    else if (state >= 5000 && state <= 5099) StepBite(session);
    else if (state == 5200) StepHold(session);
    else if (state == 6000) StepSummon(session);
    return GaiaStep::Continue;
}

void ENK_Gaia::StepIntro(DungeonSession* session) {
    if (actionTimer != 120) return;
    FieldCamera.focusFrames = 200;
    FieldCamera.focusX = centre[0];
    FieldCamera.focusY = centre[1];
    kindValue1 = 79;
    // kindValue2 holds the state that is to follow, here 105 for StepEmerging; this step doesn't
    // change state itself.
    kindValue2 = 105;
    SpawnMg(session, 22020, OwnerCode(), GetAttackFactor() * 160.0, posX, posY, 0.0, 79.0, 0.0, 0.0);
}

void ENK_Gaia::StepEmerging() {
    FieldCamera.focusX += (centre[0] - FieldCamera.focusX) * 0.1;
    FieldCamera.focusY += (centre[1] - 4.2 - FieldCamera.focusY) * 0.1;
    if (actionTimer == 0) {
        actionCode = 0x1000;
        facing = 0.25;
    }
    if (actionTimer == 130) CrossFadeBgm(Bgm, 1, true, true);
    if (actionTimer == 170) {
        state = 210;
        // Steps do their setup when the timer reads 0, so a state change leaves it at -1 for the
        // next count to reach 0. State 210 falls into the hub's third branch, so the first act
        // after the intro is a leap.
        actionTimer = -1;
        attackCycle = 0;
    }
}

void ENK_Gaia::StepHub(DungeonSession*) {
    const double ax = GetAimX(0.0), ay = GetAimY(0.0);
    const double toAim = std::atan2(ay - centre[1], ax - centre[0]) / kTwoPi;
    if (actionTimer == 0) {
        // A code below 0x1000 means the Gaia is still parked under the floor: it rises already
        // facing the aim point. Above the floor it keeps a running 0x5000 pose and turns
        // gradually.
        if (actionCode < 0x1000) {
            actionCode = 0x2000;
            facing = toAim;
        } else if (actionCode < 0x5000 || actionCode > 0x5FFF) {
            actionCode = 0x5000;
        }
    }
    if (actionTimer == 20) ringArmed = 0;
    TurnTowards(facing, toAim, 0.004);
    const bool low = hp < 0.6 * maxHp, veryLow = hp < 0.34 * maxHp;
    bool restart = false;
    // Each mark lets its threshold fire once, restarting the attack round from state 200. A hit
    // that drops hp past both is handled over two frames, the lower threshold first. The timer
    // isn't reset.
    if (veryLow && !hpMark34) {
        hpMark34 = 1;
        restart = true;
    } else if (low && !hpMark60) {
        hpMark60 = 1;
        restart = true;
    }
    if (restart) {
        attackCycle = 0;
        state = 200;
    }
    // Kept before state changes, because the branches and the bite below need the hub state the
    // Gaia came from.
    const int s = state - 200;
    if (s == 0 && actionTimer >= 170) {
        // Healthy, the round is 1000, 1100, 1300; low, it is 1400, 1200, 1300. Very low, the third
        // choice is 1500 again and counts as the first of a new round, so 1500 and 1200 alternate.
        if (attackCycle == 0) state = veryLow ? 1500 : (low ? 1400 : 1000);
        else if (attackCycle == 1) state = low ? 1200 : 1100;
        else if (veryLow) {
            attackCycle = 0;
            state = 1500;
        } else {
            state = 1300;
        }
        actionTimer = -1;
        attackCycle = (attackCycle + 1) % 3;
    } else if (s == 1 && actionTimer >= 100) {
        state = 6000;
        actionTimer = -1;
    } else if (s >= 2 && actionTimer >= 70) {
        state = 300;
        actionTimer = -1;
    }
    // Only an attack chosen on this very frame can turn into a bite; states 1400 and 1500 are left
    // out. A summon chosen from state 201 becomes 5001, which keeps the way back.
    const bool biteable = (state >= 1000 && state <= 1399) || state >= 6000;
    if (biteable && Distance2(centre[0], centre[1], ax, ay) < kBiteReach) {
        state = 5000 + s;
        actionTimer = -1;
    }
}

GaiaStep ENK_Gaia::StepLeap(DungeonSession* session) {
    const bool dying = state == -240;
    const double h = LeapPeak();
    if (actionTimer == 0) {
        ringArmed = 1;
        double lx = x, ly = y;
        // A Gaia that died under the floor is parked off the map: its last
        // leap lands where it was waiting.
        if (dying && z < 0.0) {
            lx = centre[0];
            ly = centre[1];
        } else if (state == 300) {
            lx = GetAimX(0.0);
            ly = GetAimY(0.0);
        } else if (!dying) {
            // Leaps after the first don't aim at the target but at a free spot.
            FindBlockFreePosition(session, 1.5, &lx, &ly);
        }
        if (z > 0.0) {
            SetPoint3D(centre, x, y, z);
            const double z0 = std::min(z, h);
            centre[2] = z0;
            // Solves the height curve below for its rising half, so a leap begun in the air joins
            // the arc at its present height: h = 6 and z0 = 4.5 give 55 * 0.5, cut to 27.
            actionTimer = static_cast<int>((1.0 - std::sqrt(1.0 - z0 / h)) * kLeapPeakFrame);
        } else {
            SetPosition(session, centre[0], centre[1], 0.1, false);
            centre[2] = 0.1;
        }
        // Spreads the distance over the frames left. The timer is at most 55 here, so the divisor
        // stays positive.
        knockSpeed = Distance2(centre[0], centre[1], lx, ly) / (kLeapFrames - actionTimer);
        knockDirection = std::atan2(ly - centre[1], lx - centre[0]);
        actionCode = 0x6000;
        facing = knockDirection / kTwoPi;
        knockLift = 0.0;
        RequestKindSound(kGaiaSndBubble, centre[0]);
    }
    const double prev = centre[2];
    centre[0] += knockSpeed * std::cos(knockDirection);
    centre[1] += knockSpeed * std::sin(knockDirection);
    if (dying) {
        // The last leap runs at double speed: an extra count and a second sideways step per frame
        // keep the landing point and halve the time.
        ++actionTimer;
        ringArmed = 0;
        centre[0] += knockSpeed * std::cos(knockDirection);
        centre[1] += knockSpeed * std::sin(knockDirection);
    }
    const double t = actionTimer - kLeapPeakFrame;
    // A parabola that is 0 at frames 0 and 110 and h at frame 55.
    centre[2] = h - h / 3025.0 * t * t;
    // The slope of this frame's movement, which Trail uses to pitch the bodies along the arc.
    knockLift = std::atan2(centre[2] - prev, knockSpeed);
    // The timer test keeps the start of the arc, where the height is also 0, from counting as a
    // landing.
    if (centre[2] <= 0.0 && actionTimer != 0) {
        // The landing waits until the whole chain is under the floor; until then the centre goes
        // on sinking along the arc.
        if (AnyBodyAbove()) return GaiaStep::Continue;
        actionTimer = -1;
        if (dying) {
            state = -241;
            return GaiaStep::EndFrame;
        }
        // State 300 leads to 401, 301 to 402 and 302 to 403. StepUnderground sends 401 on to 301,
        // 402 to 302 and 403 to the hub at 200, which makes three leaps in a row.
        state = 401 + state % 10;
        return GaiaStep::Continue;
    }
    if (!dying)
        SpawnOwnedMg(session, 10000, id + kOwnerClassBoth, true, GetAttackFactor() * 270.0, 0.13, 0.0, 100.0, 0.88,
                     1.0, 1.0);
    return GaiaStep::Continue;
}

void ENK_Gaia::StepUnderground(DungeonSession* session) {
    const bool last = state % 10 == 3;
    if (actionTimer == 0) {
        FindBlockFreePosition(session, last ? 7.5 : 2.5, &centre[0], &centre[1]);
        centre[2] = -0.2;
        actionCode = 0;
    }
    if (actionTimer == UnderWait()) {
        kindValue1 = 30;
        kindValue2 = last ? 200 : 300 + state % 10;
        SpawnOwnedMg(session, 22020, OwnerCode(), false, GetAttackFactor() * 160.0, posX, posY, 0.0, 30.0, 0.0,
                     0.0);
    }
}

void ENK_Gaia::BeginDeath(DungeonSession* session) {
    state = -240;
    actionTimer = -1;
    // Parked under the floor, the camera's last look goes to where it waited.
    if (z < 0.0) SpawnMg(session, 23999, 0, 1.0, centre[0], centre[1], 0.0, 0.0, 0.0, 0.0);
    else SpawnMg(session, 23999, 0, 1.0, x, y, z, 0.0, 0.0, 0.0);
    for (int i = 0; i < kSessionCharacterCount; ++i) {
        auto* block = dynamic_cast<Enemy*>(session->characters[i]);
        if (!block) continue;
        const int eid = EnemyIdOf(block);
        if (eid < kGaiaBlockFirstId || eid > kGaiaBlockLastId) continue;
        // The blocks die with the Gaia, and outside area 80 their drop choice is cleared.
        block->hp = -10000000;
        if (GameArea != 80) block->dropChoice = 0;
    }
    kindValue1 = 0;
    kindValue2 = -241;
}

GaiaStep ENK_Gaia::StepDefeat(DungeonSession* session) {
    if (actionTimer == 0) {
        actionCode = 0;
        centre[0] = session->goalX;
        centre[1] = session->goalY;
        facing = 0.25;
    }
    const int r = KindMod(RandomTable[KindMod(PlayFrame, 128)], 1 << 30);
    shakeX = static_cast<int8_t>(static_cast<int>((r % 13) / 13.0 * 9.0 - 5.0));
    shakeY = static_cast<int8_t>(static_cast<int>((r % 17) / 17.0 * 9.0 - 5.0));
    // The defeat runs on offset clocks: k starts at frame 70 with the scream, and j at frame 120
    // with the first explosion.
    const int k = actionTimer - 70;
    if (k == 0) {
        actionCode = 0x90000;
        ringArmed = 0;
        PlaceMapEffect(session, 3, 3020, 0.0, 0.0, 30.0, 200, 0, false);
        PlaceMapEffect(session, 3, 3010, 25.0, 25.0, 0.0, 8, 0, false);
        PlaceMapEffect(session, 3, 3010, 5.0, 5.0, 0.0, 100, 8, false);
        RequestKindSound(kGaiaSndScream0 + 3, x);
    }
    if (k >= 0 && k % 13 == 0) PlaceMapEffect(session, 3, 16, centre[0], centre[1], 6.0, 90, 0, false);
    const int j = k - 50;
    // One body bursts every 20 frames, entry 0 at frame 120 and entry 1 at frame 140. Both limits
    // keep the index within the chain.
    if (j >= 0 && j % 20 == 0 && j / 20 < kGaiaBodyCount && links && j / 20 < links->entryCount) {
        if (Enemy* body = links->entries[j / 20].part) {
            PlaceMapEffect(session, 3, 3010, 25.0, 25.0, 0.0, 8, 0, false);
            body->hp = 0;
            // From -240 down a body's Draw only stores its screen point, so it vanishes as the
            // explosion appears.
            body->state = -240;
            PlaceMapEffect(session, 3, 59051, body->x, body->y, body->z + body->radius, 4, 0, false);
            RequestPoolSound("explode01", x);
        }
    }
    // Frame 445: the bodies are finished before the head, then Finished tells the caller that the
    // Gaia is done.
    if (j == 325) {
        if (links) {
            for (int i = 0; i < links->entryCount; ++i) {
                if (Enemy* body = links->entries[i].part) {
                    body->HandleDefeat(session);
                    body->state = -250;
                }
            }
        }
        HandleDefeat(session);
        return GaiaStep::Finished;
    }
    return GaiaStep::Continue;
}
