// Committing an enemy's move: pushing apart, the collision step, the cell
// lists; placing it; its ground mark and its map dot.
#include "characters/enemy.h"

#include "characters/char_effects.h"
#include "characters/mg_motion.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/sound_objects.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>


namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
NamedSound g_warpEnd("worpend");

// The share of a push the heroine takes, by difficulty and heroine.
double HeroinePushShare() {
    if (GameRank <= 1) return 0.2;
    if (GameRank == 2) return NOWCHARACTER == MORINE ? 0.65 : 0.4;
    return 0.8;
}

int CellColumn(double x) { return static_cast<int>(std::floor(x)); }
// Rows are counted in halves, so y 3.6 is half row 7. Floor, unlike a plain cast, also keeps
// negative values in the right cell.
int CellHalfRow(double y) { return static_cast<int>(std::floor(2.0 * y)); }
}  // namespace

// Places the enemy without pushing or collision: UpdatePosition runs with mode 1 and teleport 1,
// which also brings the previous position along, so the jump does not count as movement later.
void Enemy::SetPosition(DungeonSession* session, double nx, double ny, double nz, bool effect) {
    x = std::clamp(nx, kEnemyPositionMin, kEnemyPositionMax);
    y = std::clamp(ny, kEnemyPositionMin, kEnemyPositionMax);
    z = nz;
    contact = -1;
    // A short grace after the move; a part that is never hurt (-1) stays so.
    if (invulnerable != -1) invulnerable = 30;
    UpdatePosition(session, 1, 1);
    CharState* heroine = session ? session->characters[0] : nullptr;
    // The heroine drops this enemy as her target, since it is no longer where she aimed.
    if (heroine && heroine->target == this) heroine->ClearTarget();
    if (!effect) return;
    PlaceMapEffect(session, 0, 100, x, y, z + (stats ? stats->radius : 0.0), 30, 0, true);
    // The distance is the sum of both axes, up to 12 cells. Without a session or a heroine there
    // is nothing to measure, and the sound plays.
    if (SeVolume > 0 &&
        (!session || !heroine || std::fabs(heroine->x - x) + std::fabs(heroine->y - y) <= 12.0))
        g_warpEnd.Request(x);
}

void Enemy::PushApart(DungeonSession* session, bool teleport) {
    // A contact written by another enemy's push must survive until this enemy has had its own
    // turn; that push sets resetContact to 0, and the end of this method sets it back to 1.
    if (resetContact == 1) contact = -1;
    CharState* heroine = session->characters[0];
    const bool near = heroine && std::fabs(heroine->x - x) < FieldView.ViewExtentX &&
                      std::fabs(heroine->y - y) < FieldView.ViewExtentY;
    if ((near || teleport) && !ignoreWallNow && !(stats && stats->ignorecs) && radius > 0.0) {
        // Pushing is costly, so it runs every 17 ticks of actionTimer, every 2 when the heroine is
        // within 2 cells on both axes, and on each call when teleporting.
        int n = 17;
        if (teleport) n = 1;
        else if (heroine && std::fabs(heroine->x - x) < 2.0 && std::fabs(heroine->y - y) < 2.0) n = 2;
        const bool holdsHeroine = heroine && heroine->state == -1000 - id;
        if (PositiveMod(actionTimer, n) == 0 && !holdsHeroine) {
            CharState** found[2] = {};
            const int count = session->FindCharactersInArea(found, 2, true, 1, 0, INT32_MAX, this, x, y,
                                                            z + (stats ? stats->radius : 0.0), 0.85, 0.0,
                                                            radius + 0.1, 0.0);
            for (int k = 0; k < count; ++k) {
                CharState* other = found[k] ? *found[k] : nullptr;
                if (!other || other == this || other->radius <= 0.0) continue;
                // A pair is settled once: whoever comes first enters itself as the other's
                // partner, and the other skips it on its own turn.
                if (other == pushPartner1 || other == pushPartner2) continue;
                double vx = 0.0, vy = 0.0;
                if (!other->GetVelocity(vx, vy)) continue;
                // The movement is scaled up for the ticks skipped, by at most 3, so the rare
                // pushes at n = 17 do not become jumps.
                double s = std::min(n, 3);
                if (other == heroine) s *= HeroinePushShare();
                const double ow = other->stats ? other->stats->weight : 1.0;
                const double mw = stats ? stats->weight : 1.0;
                double wo = 1.0, ws = 1.0;
                if (ow + mw != 0.0) {
                    // The heavier one has more say: at own weight 1 against 3, the other's share
                    // is 0.75 and this enemy's 0.25.
                    wo = ow / (ow + mw);
                    ws = mw / (ow + mw);
                }
                auto* otherEnemy = dynamic_cast<Enemy*>(other);
                // An enemy holding the heroine is as good as immovable, so that her grip is not
                // shaken loose by neighbours. It gets here even with ignorecs set and is not
                // marked as a partner.
                if (otherEnemy && heroine && heroine->state == -1000 - other->id) {
                    wo = 0.999999;
                    ws = 0.000001;
                } else {
                    if (other->stats && other->stats->ignorecs) continue;
                    if (otherEnemy) {
                        if (!otherEnemy->pushPartner1) otherEnemy->pushPartner1 = this;
                        else if (!otherEnemy->pushPartner2) otherEnemy->pushPartner2 = this;
                        otherEnemy->resetContact = 0;
                    }
                }
                const double dx = x - prevX, dy = y - prevY;
                vx *= s;
                vy *= s;
                // Both get a common velocity weighted by mass, and each is shifted by the
                // difference from its own. With equal weights and s = 1, a step of 0.04 into a
                // standing enemy becomes 0.02 for both.
                const double cx = ws * dx * s + wo * vx, cy = ws * dy * s + wo * vy;
                x += cx - dx * s;
                y += cy - dy * s;
                other->x += cx - vx;
                other->y += cy - vy;
                const double reach = radius + other->radius + 0.7;
                const double ex = x - other->x, ey = y - other->y;
                const double dist = std::sqrt(ex * ex + ey * ey);
                // Bodies closer than 0.7 of the reach are also moved apart. With radii of 0.3 the
                // reach is 1.3 and the limit 0.91; at distance 0.5 and equal weights each gives
                // way by about 0.15, so the gap opens over several pushes.
                const double overlap = 0.7 * reach - dist;
                if (overlap > 0.0) {
                    // The test on dist avoids a division by zero when both centres coincide.
                    const double f = dist > 0.0 ? std::min(overlap / dist, reach) : reach;
                    x += ex * wo * f * 0.73;
                    y += ey * wo * f * 0.73;
                    other->x -= ex * ws * f * 0.73;
                    other->y -= ey * ws * f * 0.73;
                }
                // A mode other than 0: the other one is moved without pushing back.
                other->UpdatePosition(session, -1, 0);
                contact = other->id;
                other->contact = id;
            }
        }
    }
    pushPartner1 = pushPartner2 = nullptr;
    resetContact = 1;
}

// Commits x, y and z, which callers change freely, against prevX, prevY and lastZ, the last
// committed position. Mode 0 is the regular step with pushing; other modes skip it, which also
// keeps PushApart's own call on the other enemy from recursing.
void Enemy::UpdatePosition(DungeonSession* session, int mode, int teleport) {
    if (!session) return;
    if (mode == 0) PushApart(session, teleport != 0);
    // This comes after the pushing, which may have moved an enemy that stood still. Other modes go
    // on even without movement, so the cell lists are still brought up to date.
    if (x == prevX && y == prevY && z == lastZ && mode == 0) return;
    // The old cell must be read before the previous position is overwritten; the move between cell
    // lists at the end needs it.
    const int oldColumn = CellColumn(prevX), oldHalfRow = CellHalfRow(prevY);
    // A normal move is replayed from the previous position by its difference, and MoveAndCollide
    // returns the point reached in px, py and pz. A teleport takes the new position as it is.
    if (!teleport) {
        double px = prevX, py = prevY, pz = lastZ;
        const int r = MoveAndCollide(session, BodyCodeOf(id), -1, px, py, pz, ignoreWallNow != 0,
                                     !(liftCheck == 0 && state >= 0), ignoreWallNow && state >= 0, 0.5, x - prevX,
                                     y - prevY, z - lastZ, 0.0);
        // A contact found while pushing takes precedence over the one from the collision step.
        if (contact == -1) contact = r;
        prevX = px;
        prevY = py;
        lastZ = pz;
        x = prevX = std::clamp(prevX, kEnemyPositionMin, kEnemyPositionMax);
        y = prevY = std::clamp(prevY, kEnemyPositionMin, kEnemyPositionMax);
        z = lastZ;
    } else {
        x = std::clamp(x, kEnemyPositionMin, kEnemyPositionMax);
        y = std::clamp(y, kEnemyPositionMin, kEnemyPositionMax);
        prevX = x;
        prevY = y;
        lastZ = z;
    }
    session->MoveCharacterInCells(this, oldColumn, oldHalfRow, CellColumn(x), CellHalfRow(y), !listed);
}

// The mark lies on the floor whatever the enemy's height, and is left out below the floor or while
// the heroine's darkness status runs.
void Enemy::DrawShadow(DungeonSession* session) {
    CharState* heroine = session ? session->characters[0] : nullptr;
    if ((heroine && heroine->StatusRuns(kStatusDarkness)) || z < 0.0) return;
    const double cx = FieldCamera.planeX + (x - FieldCamera.centreX) * kPlanePixelsPerCell;
    const double cy = FieldCamera.planeY + (y - FieldCamera.centreY) * kPlanePixelsPerCell;
    // The half diagonal is 35 pixels for a radius up to 0.4 and grows from there. The four corners
    // lie on the axes and go round in order, as the quad needs.
    const double h = std::max(radius - 0.4, 0.0) * kPlanePixelsPerCell + 35.0;
    FieldView.Project(0, cx + h, cy, 0.0);
    FieldView.Project(1, cx, cy + h, 0.0);
    FieldView.Project(2, cx - h, cy, 0.0);
    FieldView.Project(3, cx, cy - h, 0.0);
    const FieldViewRecord& v = FieldView;
    SetBlendMode(kit::kBlendMultiply, 255);
    DrawGraphQuad(v.SlotX(0), v.SlotY(0), v.SlotX(1), v.SlotY(1), v.SlotX(2), v.SlotY(2), v.SlotX(3), v.SlotY(3),
                  ShadowImage, 1);
    SetBlendMode(kit::kBlendNone, 255);
}

void Enemy::DrawMapMarker(double x0, double y0, double scale, int alpha) {
    if (alpha <= 0) return;
    // A defeated enemy's dot pulses over 26 ticks of actionTimer, peaking at half the given alpha:
    // 200 gives 100.
    if (!IsAlive()) alpha = static_cast<int>(std::cos(actionTimer / 26.0 * kTwoPi) * (alpha / 2.0));
    SetBlendMode(kit::kBlendAlpha, alpha);
    // The dot's size stays between half a cell and one cell: at scale 8, radius 0.3 gives 4 pixels
    // and radius 1.6 gives 6.
    const int r = static_cast<int>(std::clamp(radius / 2.0, 0.5, 1.0) * scale);
    DrawEllipseShape(static_cast<int>(x0 + x * scale), static_cast<int>(y0 + y * scale), r, r,
                     EnemyMapDotColours[target ? 1 : 0], 1);
    SetBlendMode(kit::kBlendNone, 255);
}
