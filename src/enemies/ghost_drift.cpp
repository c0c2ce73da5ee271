// The engaged ghost: rising, the drift strokes with their re-aims and
// dodges, the casts, the crystals and the bob.
#include "enemies/ghost.h"

#include "characters/mg_object_kit.h"
#include "characters/mg_table.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kPickupSound = 6;
// Limits how often one frame may restart the engaged code, so states that keep restarting each
// other cannot hang the game.
constexpr int kMaxPasses = 4;

bool IsCrystal(int code) { return code >= 2000 && code <= 2999; }
// Floor puts -0.5 in cell -1, which FloorObjectAt rejects, where a plain cast would give cell 0.
// The clamp keeps the value within the range of int.
int Cell(double v) { return static_cast<int>(std::floor(std::clamp(v, -1.0e6, 1.0e6))); }
// The pickup of a cell; a cell outside the floor holds none.
int FloorObjectAt(const DungeonSession* s, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= s->width || cy >= s->height || cx >= kFloorGridSize || cy >= kFloorGridSize)
        return 0;
    return s->floorObjects[cx * kFloorGridSize + cy];
}
}  // namespace

bool ENK_ghost::MayWarp(const Frame& f) const {
    // The remainder 1 comes from the roll at the start of Drift, which turns 110 into 111. Later
    // steps of 5 and 10 keep it, so 116 and 121 may warp as well.
    return state % 5 == 1 && target && target->state >= 1 && !StatusRuns(kStatusFrozen) &&
           !target->StatusRuns(kStatusSleep) && !f.warpFailed;
}

void ENK_ghost::Engaged(DungeonSession* session, Frame& f) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // warpFailed is left alone here, so a failed search still blocks MayWarp in the next pass
        // of the same frame.
        f.stop = f.restart = f.castStarted = false;
        EngagedPass(session, f);
        if (!f.restart) return;
    }
}

// Runs the steps in state order, so a ghost that Rise moves to 110 starts drifting in the same
// pass. A step that sets stop ends the pass at once, since the later steps would act on a state it
// has just replaced. The warp states come last and so pick up a warp state set by Cast in this
// pass.
void ENK_ghost::EngagedPass(DungeonSession* session, Frame& f) {
    if (target) {
        f.d3 = AimDistance3();
        f.tf = target->facing * kTwoPi;
        f.tfRead = true;
        if (state < 110) Rise(session, f);
        if (f.stop) return;
        if (state >= 110 && state < 200) Drift(session, f);
        if (f.stop) return;
        CloseWarp(session, f);
        if (f.stop) return;
    }
    Bob(session, f);
    if (f.stop) return;
    if (state >= 500 && state < 600) Cast(session, f);
    if (f.stop) return;
    if (state >= 600 && state < 700) Crystal(session, f);
    if (f.stop) return;
    FacingImage(f);
    if (state >= 2000 && state < 2100) {
        if (actionTimer == 0) WarpSearch(session, f);
        else Flight(session, f);
    }
}

void ENK_ghost::Rise(DungeonSession* session, Frame& f) {
    const EDB_ghost& db = *KindDb;
    if (z < db.HoverHeight) z += 0.03;
    // State 105, entered after a cast, is above this limit and waits out its 100 frames below,
    // even when it is already at hover height.
    if (z >= db.HoverHeight && state <= 101) {
        state = 110;
        actionTimer = 0;
    }
    if (state == 105 && actionTimer >= 100) {
        state = 110;
        dodgeTimer = -1.0;
        actionTimer = 0;
    }
    if (db.HoldsGround != 1 && state < 110 && f.d3 < 2.3) Warp(session, f, state == 105 ? 2000 : 2010);
}

void ENK_ghost::Drift(DungeonSession* session, Frame& f) {
    const EDB_ghost& db = *KindDb;
    const double harm = f.harm;
    if (actionTimer == 0) {
        // These three share storage with the knockback values, so leftovers from a push or a
        // crystal must be cleared before the first stroke.
        strokeReach = 0.0;
        strokeMean = 0.0;
        dodgeTimer = -1.0;
        // Up to harm 0.45 a draw of 0 or more passes and the ghost may warp from its strokes; at
        // harm 1 the draw must reach 0.55.
        if (state % 5 == 0 && KindUniform() >= harm - 0.45) state += 1;
    }
    // Frames per stroke: 41 unhurt, 81 at harm 1. States from 120 halve this to 20 and 40, so an
    // evading ghost moves in quick short strokes.
    int P = static_cast<int>(41.0 + 40.0 * harm);
    const double s = 1.0 + 0.8 * harm;
    double g = 1.0, a = 0.3;
    const int cx = Cell(x), cy = Cell(y);
    if (state >= 120) {
        if (f.d3 > 10.0 && IsRoomCell(session, cx, cy)) {
            f.result = true;
            f.stop = true;
            return;
        }
        g = 2.2;
        a = 0.12;
        P /= 2;
    }
    P = std::max(P, 1);
    // q counts finished strokes and r is the frame within the present one: with P = 41, frame 100
    // gives q = 2 and r = 18.
    int q = actionTimer / P, r = actionTimer % P;
    if (state >= 120 && q >= 7 && dodgeTimer < 0.0) {
        state -= 10;
        strokeReach /= 4.2;
    }
    // Counts whole frames down to 0, which forces a new aim below, then to -1, which means no
    // dodge is pending. The exact comparison with 0 relies on whole values.
    if (dodgeTimer >= 0.0) dodgeTimer -= 1.0;
    if ((f.d3 < 2.8 && state <= 111) || dodgeTimer == 0.0) {
        strokeMean = 0.0;
        q = 0;
        const bool loose = dodgeTimer == 0.0;
        const double C = loose ? 3.2 : 2.3;
        // The added 5 marks a re-aimed stroke. It also takes 110 and 111 out of the closeness
        // test, so a near heroine does not cause a new aim in each frame.
        state += 5;
        // Starting halfway puts the stroke at the peak of its sine, so the ghost darts off at top
        // speed.
        actionTimer = r = P / 2;
        g *= 1.0 + (C - 1.0) * (1.0 - 0.2 * harm);
        ChooseDestination(session, f, true, loose, g, s, a);
        if (f.stop) return;
    } else {
        if (db.HoldsGround != 1 && f.d3 < 1.6 && MayWarp(f)) {
            Warp(session, f, KindUniform() < harm - 0.5 ? 2000 : 2010);
            return;
        }
        if (r == 0) {
            if (state < 120 && (f.d3 > 6.0 * s || q >= 18)) {
                strokeMean = 0.0;
                actionTimer = 0;
                q = 0;
            } else if (q > 0) {
                // Running mean of the distance at the stroke starts: at q = 3, a mean of 5 and a
                // distance of 8 give (2 * 5 + 8) / 3 = 6. AfterMove uses it to decide on a cast.
                strokeMean = ((q - 1) * strokeMean + f.d3) / q;
            }
            // On success strokeMean and dodgeTimer may hold the crystal's position, so the pass
            // must stop before the code below uses them as stroke values.
            if (LooksForCrystal(session, f)) {
                f.stop = true;
                return;
            }
            ChooseDestination(session, f, false, false, g, s, a);
            if (f.stop) return;
        }
    }
    // Over a full stroke these speeds add up to about 0.42 of strokeReach, so a reach of 5 moves
    // the ghost about 2.1 cells.
    const double v = (strokeReach / P) * (0.15 + 0.425 * std::sin(kPi * r / P));
    x += v * std::cos(kTwoPi * facing);
    y += v * std::sin(kTwoPi * facing);
    if (state % 10 >= 5 && r >= P / 2 + 10) state -= 5;
    AfterMove(session, f, q, s);
}

bool ENK_ghost::OtherGhostNear(DungeonSession* session) {
    CharState** found[2] = {};
    return session->FindCharactersInArea(found, 2, false, 0, 5000, 5100, this, x, y, z, 0.0, 0.0, 4.0, 0.0) > 0;
}

bool ENK_ghost::LooksForCrystal(DungeonSession* session, const Frame& f) {
    if (state >= 120 || f.d3 < 3.5 || f.d3 >= 8.0 || ownMgCount >= 2) return false;
    const int cx = Cell(x), cy = Cell(y);
    const int here = FloorObjectAt(session, cx, cy);
    if (IsCrystal(here)) {
        // Codes ending in 1 lead to the warp state 2006 after pickup; the ghost leaves them alone
        // while another ghost is near.
        if (here % 10 == 1 && OtherGhostNear(session)) return false;
        EnterCrystal(session);
        return true;
    }
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            // Keeps a diamond of 13 cells. The scan takes the first suitable crystal in dx, dy
            // order, which need not be the nearest.
            if (std::abs(dx) + std::abs(dy) > 2) continue;
            const int code = FloorObjectAt(session, cx + dx, cy + dy);
            if (!IsCrystal(code)) continue;
            CharState** found[1] = {};
            // A crystal whose cell already has a character on it is passed over.
            if (session->FindCharactersInArea(found, 1, false, 0, 0, 65535, this, cx + dx, cy + dy, 0.0, 0.0, 0.0, 0.5,
                                              0.0) > 0)
                continue;
            if (code % 10 == 1 && OtherGhostNear(session)) continue;
            // The cell's centre goes into the two shared fields, and Crystal steers by them in
            // state 650.
            strokeMean = cx + dx + 0.5;
            dodgeTimer = cy + dy + 0.5;
            state = 650;
            actionTimer = 0;
            return true;
        }
    }
    return false;
}

bool ENK_ghost::ChooseDestination(DungeonSession* session, Frame& f, bool reaimed, bool loose, double g, double s,
                                  double a) {
    const EDB_ghost& db = *KindDb;
    double A = -kTwoPi * GetAimAngle(0.0);
    if (reaimed) {
        const double sign = NextRandom() % 2 == 0 ? 1.0 : -1.0;
        A += sign * (0.13 + 0.17 * KindUniform());
    }
    const double ax = GetAimX(0.0), ay = GetAimY(0.0);
    const bool distant = f.d3 >= 10.5;
    // A loose search skips the clear-line test. It is needed when the ghost is in a blocked cell,
    // where lines to good places could all fail.
    loose = loose || distant || IsCellBlocked(session, Cell(x), Cell(y)) || ignoreWallNow == 0;
    // Fifteen tries pick points around the aim point in a fan beside A, up to 108 degrees wide for
    // a = 0.3 and 43 for 0.12. The other 25 pick points ahead of the target, within 126 degrees of
    // its facing.
    for (int t = 0; t < 40; ++t) {
        const double u1 = KindUniform(), u2 = KindUniform();
        double px, py;
        if (t < 15) {
            const double th = A + kTwoPi * a * (u1 - 1.0);
            const double L = std::min(f.d3, db.StrokeReachMax);
            double R = db.StrokeReachMin + u2 * (db.StrokeReachMax - db.StrokeReachMin);
            // With a distance of 5 and the default reaches, a draw of 4.8 becomes 5, while a draw
            // of 6 is replaced by a fresh one. From 6.6 outward, R is 6.6.
            if (R > L) {
                R = db.StrokeReachMin + KindUniform() * (db.StrokeReachMax - db.StrokeReachMin);
            } else {
                R = L;
            }
            px = ax + R * g * s * std::cos(th);
            py = ay + R * g * s * std::sin(th);
        } else {
            const double psi = f.tf - 0.7 * kPi + 1.4 * kPi * u2;
            px = ax + 1.4 * s * g * std::cos(f.tf) + 4.0 * u1 * std::cos(psi);
            py = ay + 1.4 * s * g * std::sin(f.tf) + 4.0 * u1 * std::sin(psi);
        }
        if (px == x && py == y) continue;
        // The path must clear the target by 0.4 * 4.6 = 1.84 cells at the default reach, more as g
        // and s grow.
        if (target && DistancePointToSegment(target->x, target->y, x, y, px, py) < 0.4 * db.StrokeReachMin * g * s)
            continue;
        if (!distant && !IsRoomCell(session, Cell(px), Cell(py))) continue;
        if (!loose && !IsLineClear(session, x, y, px, py, false)) continue;
        strokeReach = std::hypot(px - x, py - y);
        facing = std::atan2(py - y, px - x) / kTwoPi;
        return true;
    }
    // After 40 misses a warp is the way out, if allowed. Otherwise facing and strokeReach keep
    // their old values and the last course goes on.
    if (MayWarp(f) && f.d3 < db.BlockedWarpRange && (dodgeTimer != 0.0 || db.BlockedWarpAlways == 1) &&
        db.HoldsGround == 0)
        Warp(session, f, KindUniform() < f.harm - 0.5 ? 2000 : 2010);
    return false;
}

void ENK_ghost::Dodge(DungeonSession* session, Frame& f) {
    const int n = target->ListedMgCount();
    for (int i = 0; i < n; ++i) {
        const int index = target->ownMgs[i];
        if (index <= 0 || index >= kMgCount) continue;
        const MgRecord& m = session->mgs[index];
        const bool magic = (m.type >= 2000 && m.type <= 2999) || (m.type >= 4000 && m.type <= 4999);
        // Testing two exact ages makes the ghost react at those moments; a test on age ranges
        // would restart the dodge in each frame.
        if (!magic || (m.age != 1 && m.age != 31)) continue;
        // The hundreds digit decides: 2430 or 4400 gives an immediate dodge within 11 cells, with
        // the new aim on the next drift frame. Other types up to 2999 delay it by 25 to 54 frames.
        if ((m.type % 1000) / 100 == 4 && f.d3 < 11.0) {
            dodgeTimer = 1.0;
            facing = -GetAimAngle(0.0);
            if (state < 120) state += 10;
        } else if (m.type <= 2999) {
            dodgeTimer = 25 + static_cast<int>(NextRandom() % 30);
        }
    }
}

void ENK_ghost::AfterMove(DungeonSession* session, Frame& f, int q, double s) {
    Dodge(session, f);
    // No cast starts while a dodge is pending or in the evading states from 120.
    if (!(dodgeTimer < 0.0 && state < 120)) return;
    if (target->invulnerable >= 30) {
        dodgeTimer = -1.0;
        return;
    }
    if (q >= KindDb->StrokesBeforeCast && strokeMean < 6.4 * s && !IsCellBlocked(session, Cell(x), Cell(y)) &&
        IsLineClear(session, x, y, GetAimX(0.0), GetAimY(0.0), false)) {
        dodgeTimer -= 1.0;
        StartCast(session, f);
    }
}

void ENK_ghost::CloseWarp(DungeonSession* session, Frame& f) {
    if (state < 500 || state >= 800) return;
    // Below 55 percent hp the ghost stays and finishes its cast. Above it, close contact breaks a
    // cast with 2010 in 30 of 100 draws, otherwise 2000; the crystal states from 600 to 699 get
    // 2000 alone.
    if (hp >= 0.55 * maxHp && target->state >= 1 && !StatusRuns(kStatusFrozen) && !target->StatusRuns(kStatusSleep) &&
        f.d3 < 2.2 && KindDb->HoldsGround == 0) {
        const int n = static_cast<int>(NextRandom() % 100);
        Warp(session, f, n < 30 && !(state >= 600 && state < 700) ? 2010 : 2000);
    }
}

void ENK_ghost::Bob(DungeonSession* session, Frame& f) {
    const double hover = KindDb->HoverHeight;
    // Taken alone, these steps swing the height by 0.57 either way; the pull below brings it back
    // toward hover height.
    z += TableCos(PlayFrame / 58.0) * 0.57 / 58.0;
    if (z > hover + 0.8) z -= 0.025;
    else if (z > hover) z -= 0.012;
    else if (z < hover) z += 0.012;
    // Once a warp search failed this frame the ghost sinks over the next
    // frames instead of searching again.
    if (z > 5.0 && !f.warpFailed) Warp(session, f, 2000);
}

void ENK_ghost::StartCast(DungeonSession* session, Frame& f) {
    const EDB_ghost& db = *KindDb;
    // Drift may start a cast and Cast then runs in the same pass with the timer still 0. Without
    // this mark the count would rise twice and the spell would be fired twice.
    f.castStarted = true;
    ++kindValue1;
    actionTimer = 0;
    if (StatusRuns(kStatusCurse)) {
        state = 110;
        return;
    }
    // A state already between 550 and 599 names its spell and is kept; otherwise action 2 becomes
    // (2 + 55) * 10 = 570.
    if (state < 550 || state > 599) state = (PickAction() + 55) * 10;
    actionCode = 0x6000;
    const int b = std::clamp(db.CastFrames + 1, 0, 255);
    if (state == 550) {
        // Successive counts step through 2000, 2100 and on to 2500: an id of 7 with count 2 gives
        // 9 mod 6 = 3, so 2300.
        const int inner = 2000 + 100 * KindMod(static_cast<long long>(id) + kindValue1, 6);
        FireMg(session, MakeChargeType(inner, b), 0, 0, db.MagicPower, 0.0, 0.0, 0.0);
    } else {
        const int inner = state == 560 ? 19450 : 19000;
        FireMg(session, MakeChargeType(inner, b), -1, 0, db.SpellPower, 2.0, 0.0, 0.0);
    }
}

void ENK_ghost::Cast(DungeonSession* session, Frame& f) {
    const EDB_ghost& db = *KindDb;
    if (actionTimer == 0 && !f.castStarted) StartCast(session, f);
    // A curse makes StartCast fall back to 110, and the cast must not go on.
    if (state < 500 || state >= 600) return;
    const int frames = db.CastFrames;
    if (actionTimer < frames - 10) z += 1.36 / std::max(1, frames);
    if (actionTimer == frames - 10) {
        actionCode = 0x5000;
        // dodgeTimer now holds the height at which the descent starts. With the default 44 cast
        // frames, the last ten bring z from there to hover height.
        dodgeTimer = z;
    }
    if (actionTimer >= frames - 10) {
        const double t = std::clamp((actionTimer - 34) / 10.0, 0.0, 1.0);
        z = dodgeTimer - (dodgeTimer - db.HoverHeight) * std::sin(kPi / 2.0 * t);
    }
    if (actionTimer >= frames) {
        DetachOwnMgs(session);
        actionTimer = 0;
        // Crystal magic is followed by a warp, whose search runs at the end of this pass because
        // the timer is 0. Other spells lead to the pause in 105.
        state = state == 550 ? 2000 : 105;
    }
}

void ENK_ghost::EnterCrystal(DungeonSession*) {
    strokeMean = x;
    dodgeTimer = y;
    // Crystals share the count with ordinary casts, so taking one also shifts which spells
    // PickAction may choose next.
    ++kindValue1;
    actionTimer = 0;
    state = 600;
    actionCode = 0x6000;
    RequestKindSound(kPickupSound, x);
}

void ENK_ghost::Crystal(DungeonSession* session, Frame&) {
    const double hover = KindDb->HoverHeight;
    if (state == 650) {
        // Closes 9 percent of the remaining gap per frame unhurt and 4 percent at harm 1, slowing
        // as it nears.
        const double f = 0.09 - 0.05 * Harm();
        x += (strokeMean - x) * f;
        y += (dodgeTimer - y) * f;
        // The crystal may be taken by someone else on the way, so its cell is read again in each
        // approach frame; after 170 frames the ghost gives up and drifts.
        if (!IsCrystal(FloorObjectAt(session, Cell(strokeMean), Cell(dodgeTimer))) || actionTimer >= 170) {
            actionTimer = 0;
            state = 110;
            return;
        }
        if (std::hypot(strokeMean - x, dodgeTimer - y) < 0.4) EnterCrystal(session);
        else return;
    }
    if (state == 600) {
        if (actionTimer < 11) z += 0.11;
        if (actionTimer == 11) actionCode = 0x5000;
        // The drop gains speed, 0.021 more per frame, after a rise of 11 * 0.11 = 1.21.
        if (actionTimer >= 11) z -= (actionTimer - 11) * 0.021;
        if (z <= 0.15) {
            z = 0.15;
            actionCode = 0x4000;
            const int code = PickUpCellObject(session, Cell(strokeMean), Cell(dodgeTimer));
            if (code != 0) {
                state = code % 10 == 1 ? 602 : 601;
                actionTimer = 0;
            }
        }
        return;
    }
    if (state == 601 || state == 602) {
        // A quarter sine lifts the ghost from the floor height 0.15 to hover + 0.55 in 40 frames,
        // 1.65 by default, and Bob later lowers it.
        z = (hover + 0.4) * std::sin(kPi / 2.0 * std::min(actionTimer / 40.0, 1.0)) + 0.15;
        if (actionTimer >= 40) {
            actionTimer = 0;
            state = state == 601 ? 110 : 2006;
        }
    }
}

void ENK_ghost::FacingImage(const Frame& f) {
    if (!((state >= 100 && state < 200) || (state >= 650 && state < 700))) return;
    if (x >= f.startX) {
        // The code is replaced only when it lies in another band; rewriting it in each frame would
        // hold the animation at its first image.
        if (actionCode < 0x1000 || actionCode > 0x1FFF) actionCode = 0x1000;
    } else if (actionCode < 0 || actionCode > 0xFFF) {
        actionCode = 0;
    }
}
