// Placing the heroine and what happens when her cell changes: the floor
// object under her, the room-type cell within her reach with its hint, the
// locked-barrier message, her entry in the per-cell lists, the camera and
// the goal room once every switch is pressed.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "characters/character_effects.h"
#include "characters/mg_motion.h"
#include "characters/player_texts.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/sound_objects.h"
#include "dungeon/cell_math.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_objects.h"
#include "dungeon/map_effects.h"
#include "dungeon/minimap.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/help_texts.h"
#include "event/message_window.h"
#include "event/tutorial_events.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool Inside(const DungeonSession* s, int cx, int cy) { return cx >= 0 && cy >= 0 && cx < s->width && cy < s->height; }

// Cells off the map read as 0, no object. The grid is stored by x first with the fixed stride
// kFloorGridSize, not the floor's own width.
int ObjectAt(const DungeonSession* s, int cx, int cy) {
    return Inside(s, cx, cy) ? s->floorObjects[cx * kFloorGridSize + cy] : 0;
}

bool RoomTypeCode(int c) { return (c >= 50 && c <= 89) || (c >= 120 && c <= 299); }

// Both arrays share one index, which steps through the four cells that touch a side; diagonals are
// left out.
constexpr int kNeighbourX[4] = {-1, 0, 1, 0};
constexpr int kNeighbourY[4] = {0, -1, 0, 1};

// The pending room-cell event ("020000") is let go on other cells.
void ReleaseRoomEvent() {
    if (std::strcmp(EventFileName, "020000") != 0) return;
    std::snprintf(EventFileName, kEventFileNameSize, "%06d", -2);
    eventframe = -1;
}

// Item pickups show the item's name as a floating text.
void ShowItemName(DungeonSession* s, int code, int cx, int cy, double z, int duration) {
    char name[kItemNameTextSize];
    FormatItemName(code - 10000, name, sizeof name);
    PlaceTextEffect(s, code, name, cx + 0.5, cy + 0.5, z, duration, 0);
}
}  // namespace

// The two 10000s differ: floor codes are item codes plus 10000, while the second test is on the
// record's own id. A code without a record is not gear.
bool IsGearItemCode(int code) {
    if (code < 10000) return false;
    const ItemRecord* r = ItemRecordOf(code - 10000);
    return r != nullptr && r->id < 10000;
}

// The coordinates must be set before UpdatePosition, which compares them with prevX and prevY.
// Mode 1 with force makes it read the cell even if she lands in the one she left.
void Player::SetPosition(DungeonSession* session, double nx, double ny, double nz, bool effect) {
    RevealMiniMapAround(session, static_cast<int>(nx), static_cast<int>(ny), 2, 1);
    ClearTarget();
    x = nx;
    y = ny;
    z = nz;
    UpdatePosition(session, 1, 1);
    // The absolute value lets a negative count keep its length: -50 becomes 50, 10 becomes 40, and
    // a longer protection is not cut short.
    invulnerable = std::max(std::abs(invulnerable), 40);
    if (effect) {
        // She starts invisible, and StepDrawAlpha then fades her in by 15 a step, 17 steps to
        // full.
        DrawAlpha = 0;
        PlaceMapEffect(session, 3, 100, nx, ny, nz, 30, 0, false);
        static NamedSound worpend("worpend");
        worpend.Request(kNoSoundPosition);
    }
}

// Sets CellObjectCode, whose sign is the message to CheckCellEvents: a positive code waits to be
// handled, a zero or negative one is left alone.
void Player::ReadCellEvents(DungeonSession* s, int cx, int cy, int mode, bool force) {
    CellObjectCode = ObjectAt(s, cx, cy);
    if (state >= 0 && state < 200) {
        RevealAreaOnMiniMap(s, cx, cy, (facing + 0.5) * 8);
        if (IsGearItemCode(CellObjectCode)) {
            ShowItemName(s, CellObjectCode, cx, cy, z, 100);
            const bool zDown = (GameInput.ButtonsNow & BTN_Z) != 0;
            // With the first gear slot filled, Z reverses the pickup setting: without ManualPickup
            // holding Z leaves the item lying, with it Z must be held to take it. With that slot
            // empty the code stays positive.
            if (GearSlots[0] != -1 && zDown != (ManualPickup != 0)) CellObjectCode = -CellObjectCode;
        }
    }
    const int code = GetFloorCell(s, cx, cy);
    const bool rehint = mode == 1 || force;
    if (code == 102 || code == 103) {
        useCode = 0;
        if (MessageWindow.messageTimer < 0 && !MsgCmdInGameDenied) MessageWindow.messageTimer = 30;
    } else if (code == 110 || code == 115) {
        UpdateRoomCellsNear(s, cx, cy);
        ReleaseRoomEvent();
    } else if (code == 101 || RoomTypeCode(code)) {
        bool found = false;
        // Searches the 3 by 3 block around her and stops at the first room-type cell, lower x
        // first and then lower y, so the loop order decides between two candidates.
        for (int x2 = cx - 1; x2 <= cx + 1 && !found; ++x2) {
            for (int y2 = cy - 1; y2 <= cy + 1 && !found; ++y2) {
                const int c = GetFloorCell(s, x2, y2);
                if (!RoomTypeCode(c)) continue;
                found = true;
                // useCode holds the cell code plus 1000, which keeps 0 free for none; code 160 is
                // stored as 1160. While it is unchanged, the reveal and the effect are not
                // repeated at each step round the cell.
                const bool fresh = useCode != c + 1000;
                if (fresh) {
                    useCode = c + 1000;
                    useCellX = x2;
                    useCellY = y2;
                    RevealMiniMapAround(s, x2, y2, 2, 1);
                    if (c >= 160 && c <= 169) PlaceEffectAtCharacter(s, this, c);
                }
                if ((fresh || rehint) && DungeonFrameCounter >= 10 && state >= 0 && state < 100 &&
                    !MsgCmdInGameDenied)
                    ShowActionKeyHint(&MessageWindow, s, c);
            }
        }
        if (!found) {
            useCode = 0;
            ReleaseRoomEvent();
        }
    } else {
        useCode = 0;
        ReleaseRoomEvent();
    }
    // The barrier message waits until no room cell is in use. Codes 90 to 98 bring it up at once,
    // 99 only from switchLock 100 on.
    if (useCode == 0) {
        for (int i = 0; i < 4; ++i) {
            const int c = GetFloorCell(s, cx + kNeighbourX[i], cy + kNeighbourY[i]);
            if (c < 90 || c > 99 || (c == 99 && s->switchLock < 100) || MsgCmdInGameDenied) continue;
            MessageWindow.SetMessage(player_texts::kBarrierLine1, player_texts::kBarrierLine2, 120, -1, false);
        }
    }
    if (state >= -250) PickTutorialEvent(s, 0, 0);
}

// Mode 0 reads the cell only when she has changed cells, a positive mode reads it regardless, and
// a negative mode runs the move through collision instead of reading events.
void Player::UpdatePosition(DungeonSession* session, int mode, int force) {
    bool latch = session != nullptr && session->switchLock == 1;
    const int px = CellOf(prevX), py = CellOf(prevY);
    const double dx = x - prevX, dy = y - prevY;
    int cx = CellOf(x);
    const int cy = CellOf(y);
    if (session != nullptr && !(cx == px && cy == py && mode == 0)) {
        if (mode < 0) {
            // The move is replayed from the centre of the previous cell: from cell 4 to x = 5.3 it
            // starts at 4.5 with a step of 0.8, so an unhindered move ends at 5.3 again.
            double nx = px + 0.5, ny = py + 0.5, nz = z;
            MoveAndCollide(session, BodyCodeOf(id), -1, nx, ny, nz, false, true, false, 0.0, x - px - 0.5,
                           y - py - 0.5, 0.0, 0.5);
            x = nx;
            y = ny;
            cx = CellOf(x);
        } else {
            ReadCellEvents(session, cx, cy, mode, force != 0);
        }
        latch = latch || session->switchLock == 0;
    }
    // The per-cell lists count y in half cells, so she is filed anew when she crosses the middle
    // of a cell, not just its border.
    const int hy = CellOf(2.0 * y), phy = CellOf(2.0 * prevY);
    if (session != nullptr && (cx != px || hy != phy || mode != 0 || !listed))
        session->MoveCharacterInCells(this, px, phy, cx, hy, !listed);
    FieldCameraRecord& cam = FieldCamera;
    // A forced placement centres the camera on her at once unless focusFrames is running; a
    // negative mode makes it lead her movement, scaled by the size of the mode.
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
    // Stored before the early returns below, so the next call measures from here even when the
    // goal checks are skipped. Those checks use px and py, the cell she was in before.
    prevX = x;
    prevY = y;
    if (session == nullptr || DungeonFrameCounter <= 60) return;
    // Only within 7 cells of the goal, counted along the axes, are the goal and barrier cells
    // looked at.
    if (std::abs(px - session->goalX) + std::abs(py - session->goalY) >= 7) return;
    if (latch) ClearCode101Cells(session, this, session->goalX, session->goalY);
    if (session->switchLock > 0) return;
    for (int i = 0; i < 4; ++i) {
        const int nx = px + kNeighbourX[i], ny = py + kNeighbourY[i];
        if (GetFloorCell(session, nx, ny) == 99) ClearCode101Cells(session, this, nx, ny);
    }
}

bool Player::CheckCellEvents(DungeonSession* session, bool force) {
    const int c = CellObjectCode;
    if (c <= 0 || session == nullptr) return false;
    const int cx = CellOf(x), cy = CellOf(y);
    if (!force) {
        // The reach is measured from the cell centre, slightly tighter for codes 2000 to 2999 and
        // gear; force skips the test.
        const double radius = (c >= 2000 && c <= 2999) || IsGearItemCode(c) ? 0.39 : 0.45;
        if (std::hypot(x - (cx + 0.5), y - (cy + 0.5)) >= radius) return false;
    }
    int r = PickUpCellObject(session, cx, cy);
    if (r == 0) r = HandleCellObject(session, cx, cy);
    if (state >= -250) PickTutorialEvent(session, r, 0);
    // The cell is read again because handling may have changed it, and stored negated so that what
    // remains does not fire again until ReadCellEvents sets it anew.
    CellObjectCode = -ObjectAt(session, cx, cy);
    return r != 0;
}
