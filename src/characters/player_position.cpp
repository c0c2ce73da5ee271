// Placing the heroine: her entry in the per-cell character lists, the
// previous position, the camera snap and the resolution of a placement made
// without collision. Her cell events come with the floor-object handling.
#include "characters/player.h"

#include "characters/mg_motion.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"

#include <cmath>
#include <cstdlib>

namespace {
int CellOf(double v) { return static_cast<int>(std::floor(v + 1024.0)) - 1024; }
}  // namespace

void Player::SetPosition(DungeonSession* session, double nx, double ny, double nz, bool) {
    ClearTarget();
    x = nx;
    y = ny;
    z = nz;
    UpdatePosition(session, 1, 1);
    invulnerable = std::max(std::abs(invulnerable), 40);
}

void Player::UpdatePosition(DungeonSession* session, int mode, int force) {
    const int px = CellOf(prevX), py = CellOf(prevY);
    const double dx = x - prevX, dy = y - prevY;
    int cx = CellOf(x);
    if (mode < 0 && session) {
        double nx = px + 0.5, ny = py + 0.5, nz = z;
        MoveAndCollide(session, BodyCodeOf(id), -1, nx, ny, nz, false, true, false, 0.0, x - px - 0.5,
                       y - py - 0.5, 0.0, 0.5);
        x = nx;
        y = ny;
        cx = CellOf(x);
    }
    const int hy = CellOf(2.0 * y), phy = CellOf(2.0 * prevY);
    if (session && (cx != px || hy != phy || mode != 0 || !listed))
        session->MoveCharacterInCells(this, px, phy, cx, hy, !listed);
    FieldCameraRecord& cam = FieldCamera;
    if (force && cam.focusFrames == 0) {
        cam.centreX = x;
        cam.centreY = y;
        cam.LeadX = cam.LeadY = 0.0;
        cam.FollowRate = 0.035;
    } else if (!force && mode < 0) {
        const double f = state >= 1 && CanAct() && AnyCounterPositive() ? 5.5 : 1.0;
        cam.LeadX = dx * -mode * f;
        cam.LeadY = dy * -mode * f;
    }
    prevX = x;
    prevY = y;
}

bool Player::CheckCellEvents(DungeonSession*, bool) { return false; }
