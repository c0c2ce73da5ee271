/*
 * Moves the tutorial on by comparing the number in EventFileName with what the heroine has just
 * done. PickTutorialEvent reads that number once, drops the cases where no guide may run and then
 * applies the rules of the current floor. A rule that fires overwrites the name through NameEvent.
 * The number read at the start does not change, so when several rules fire in one call the last
 * one wins.
 */
#include "event/tutorial_events.h"

#include "characters/char_state.h"
#include "core/game_state.h"
#include "dungeon/cell_math.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/item_handle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool InTutorialArea() {
    return (GameArea == 10 && NOWCHARACTER == 0) || (GameArea == 11 && NOWCHARACTER == 1) || GameArea == 90;
}

void NameEvent(int n) {
    std::snprintf(EventFileName, kEventFileNameSize, "%06d", n);
    eventframe = -1;
}

bool BarrierNextTo(const DungeonSession* session, const Player& heroine) {
    return RedBarrierAround(CellOf(heroine.x), CellOf(heroine.y),
                            [session](int x, int y) { return GetFloorCell(session, x, y); });
}

void FirstFloor(const DungeonSession* session, const Player& heroine, int cur) {
    if (cur >= -1 && cur < 100000) NameEvent(100000);
    // Between 100001 and 100004 the two hints can replace each other, and each test against cur
    // keeps a hint from restarting itself.
    if (cur >= 100001 && cur < 100005) {
        if (cur != 100002 && BarrierNextTo(session, heroine)) NameEvent(100002);
        if (heroine.useCode == 1050 && cur != 100003) NameEvent(100003);
    }
    // This can skip the hints: at 100000, using 1051 while switchLock is below 100 goes straight
    // to 100005.
    if (heroine.useCode == 1051 && session->switchLock < 100 && cur < 100005) NameEvent(100005);
    if (cur >= 100005 && heroine.useCode == 1121 && cur < 100006) NameEvent(100006);
}

// The event a pickup or floor-object result on the second floor names, or 0.
int SecondFloorEventOf(int code) {
    if (code >= 100 && code <= 102) return GFC[0] == 0 ? 100011 : 0;
    if (code >= 110 && code <= 112) return GFC[1] == 0 ? 100012 : 0;
    if (code == 120) return 100017;
    // The three floor objects map in order, so 1001 gives 100014.
    if (code >= 1000 && code <= 1002) return 100013 + (code - 1000);
    if (code >= 10000) {
        // Only the records read from the item file count.
        const int index = HandleRecordIndex(code - 10000);
        if (index >= ItemCount) return 0;
        // Ids 2000 to 19999 have no event and fall through to 0.
        const int id = ItemTable[index].id;
        if (id >= 0 && id <= 1999) return 100016;
        if (id >= 20000) return 100018;
    }
    return 0;
}

}  // namespace

void PickTutorialEvent(DungeonSession* session, int code, int objectCode) {
    if (session == nullptr || session->player == nullptr) return;
    const Player& heroine = *session->player;
    // A name that does not start with a number reads as 0, which counts as a step before the first
    // event.
    const int cur = std::atoi(EventFileName);
    if (heroine.state >= 2000 || (cur >= 20000 && cur <= 20999) || !InTutorialArea()) return;
    switch (GameFloor) {
    case 1:
        FirstFloor(session, heroine, cur);
        break;
    case 2:
        if (cur >= -1 && cur < 100010) NameEvent(100010);
        if (code > 0) {
            const int event = SecondFloorEventOf(code);
            if (event != 0 && cur != event) NameEvent(event);
        }
        break;
    case 3:
        if (cur >= -1 && cur < 100020) NameEvent(100020);
        if (code <= -50 && cur == 100021) NameEvent(100022);
        break;
    case 4:
        // The opening event is named only in the floor's first ten frames, unlike those of the
        // floors above.
        if (cur >= -1 && cur < 100030 && DungeonFrameCounter < 10) NameEvent(100030);
        if (heroine.useCode >= 1070 && heroine.useCode <= 1073 && cur < 100031) NameEvent(100031);
        if (objectCode >= 1070 && objectCode <= 1073 && cur < 100032) NameEvent(100032);
        break;
    case 5:
        // 100103 lies outside the tested range, so the event is not named again on the next call.
        if (cur >= 100000 && cur < 100100) NameEvent(100103);
        break;
    default:
        break;
    }
}
