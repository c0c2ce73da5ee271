// The ghost's warps: the search over a ring of points round its target (or
// round itself for a short hop) and the flight that follows.
#include "enemies/ghost.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <cmath>

namespace {
// Moves the ghost by testing 40 points on a rotated ellipse and taking the first that passes the
// cell, distance and sight tests. Warp sets the state that selects the ellipse, WarpSearch finds
// the landing point, and Flight counts actionTimer before handing over to the follow-up state. A
// search without a target or a usable point sets warpFailed, state 110 and restart instead.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kRingPoints = 40;

bool WarpCellOpen(const DungeonSession* s, double px, double py) {
    // The negated test also rejects NaN, and it must precede the casts because converting an
    // out-of-range double to int is undefined. Further down, floor puts -0.5 in cell -1, which is
    // refused, where a plain cast would give cell 0.
    if (!(px > -1.0e6 && px < 1.0e6 && py > -1.0e6 && py < 1.0e6)) return false;
    const int cx = static_cast<int>(std::floor(px)), cy = static_cast<int>(std::floor(py));
    if (cx < 0 || cy < 0 || cx >= s->width || cy >= s->height || cx >= kFloorGridSize || cy >= kFloorGridSize)
        return false;
    const int code = s->cells[cx * kFloorGridSize + cy];
    return code >= 30 && code <= 299;
}
}  // namespace

void ENK_ghost::Warp(DungeonSession* session, Frame& f, int warpState) {
    // WarpSearch reads the state to choose its ellipse, so it has to be set first.
    state = warpState;
    WarpSearch(session, f);
    f.stop = true;
}

void ENK_ghost::WarpSearch(DungeonSession* session, Frame& f) {
    const EDB_ghost& db = *KindDb;
    f.stop = true;
    if (!target) AcquireTarget(session, true);
    if (!target) {
        f.warpFailed = true;
        state = 110;
        f.restart = true;
        return;
    }
    actionTimer = 0;
    ignoreWallNow = stats ? stats->ignorewall : 0;
    const double ax = GetAimX(0.0), ay = GetAimY(0.0);
    double W = f.tfRead ? f.tf : std::atan2(target->y - y, target->x - x);
    if (KindUniform() < db.RandomWarpTurnChance) W = kTwoPi * KindUniform();
    double cx = ax, cy = ay, rx = db.WarpRadiusX, ry = db.WarpRadiusY;
    const double b = std::atan2(ay - y, ax - x) / kTwoPi;
    if (state == 2006) {
        W = -kTwoPi * b;
        state = 2005;
    } else if (state == 2010) {
        // A pick of 0 keeps 2010 and the ring round the aim point; a pick of 1 gives 2020, which
        // selects the smaller ring round the ghost itself.
        state += 10 * PickAction();
    }
    if (state >= 2020) {
        W = kTwoPi * b;
        cx = x;
        cy = y;
        rx = db.WarpRadiusX / 2.5;
        ry = db.WarpRadiusY / 2.9;
    }
    // A draw of 0.5 starts the ring at -pi, opposite to direction W. The points follow in steps of
    // 9 degrees and the first good one wins, so this start decides which side is preferred.
    const double p = -kPi * (0.85 + 0.3 * KindUniform());
    double px[kRingPoints], py[kRingPoints];
    const double cw = std::cos(W), sw = std::sin(W);
    for (int k = 0; k < kRingPoints; ++k) {
        const double th = p + kTwoPi * k / kRingPoints;
        const double ex = rx * std::cos(th), ey = ry * std::sin(th);
        px[k] = cx + cw * ex - sw * ey;
        py[k] = cy + sw * ex + cw * ey;
    }
    for (int t = 0; t < 2 * kRingPoints; ++t) {
        const double qx = px[t % kRingPoints], qy = py[t % kRingPoints];
        if (!WarpCellOpen(session, qx, qy)) continue;
        // In state 2010 the first lap demands a clear line to the aim point; the second lap drops
        // that demand.
        if (t < kRingPoints && state == 2010 && !IsLineClear(session, ax, ay, qx, qy, false)) continue;
        if (std::hypot(qx - ax, qy - ay) < db.WarpMinTargetDistance) continue;
        if (std::hypot(qx - x, qy - y) > db.WarpMaxDistance) continue;
        invulnerable = 20;
        actionCode = 0x5000;
        // The effects mark the place being left, so they come before SetPosition.
        PlaceMapEffect(session, 1, 11, x, y, z - 0.4, 4, 0, false);
        PlaceMapEffect(session, 0, 2, x, y, z - 0.4, 4, 0, false);
        const CharState* heroine = session->characters[0];
        if (SeVolume > 0 && heroine && std::fabs(heroine->x - x) + std::fabs(heroine->y - y) <= 12.0)
            RequestPoolSound("worpstart", x);
        SetPosition(session, qx, qy, 2.4, true);
        Flight(session, f);
        return;
    }
    f.warpFailed = true;
    state = 110;
    f.restart = true;
}

void ENK_ghost::Flight(DungeonSession* session, Frame& f) {
    const double hb = stats ? stats->radius : 0.0;
    // Trail effects 59100, 59101 and 59102 appear at timer values 0, 4 and 8.
    if (actionTimer % 4 == 0 && actionTimer / 4 < 3)
        PlaceMapEffect(session, 1, 59100 + actionTimer / 4, x, y, z + hb, 192, 0, false);
    z = std::max(z - 0.07, KindDb->HoverHeight);
    if (actionTimer < 21) return;
    actionTimer = 0;
    // Above 2010 the subtraction maps 2020 to 560 and 2030 to 570.
    if (state < 2010) state = 105;
    else if (state == 2010) state = IsLineClear(session, GetAimX(0.0), GetAimY(0.0), x, y, false) ? 550 : 110;
    else state -= 1460;
    f.restart = true;
}
