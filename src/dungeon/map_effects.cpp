/*
 * Hands out and clears records in the session's fixed tables of map effects and floating texts. A
 * map effect takes a free slot found from its group's cursor onwards, and in layers 0-2 also an
 * entry in the list of its floor row; the record remembers that row so that freeing it finds the
 * entry again. Overlay slots have no row list. Slot, list entry and listedRow therefore have to
 * change together, and a full clear resets the cursors along with them.
 */
#include "dungeon/map_effects.h"

#include "core/game_state.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"
#include "items/item_table.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

int FieldFadeLevel = 255;

namespace {

// A cursor is advanced before it is used, so it starts one below its group: −1 leads to slot 0 and
// 299 to slot 300.
constexpr int kCursorStart[4] = {-1, 99, 199, 299};

bool IsSceneEffectType(int type) { return type >= 3000 && type <= 4999; }

// The offset maps row −20 to index 0 and row 219 to index 239. The row is not checked here, so it
// must already lie in that range.
uint16_t* RowList(DungeonSession& s, int layer, int row) {
    return s.mapEffectRows.entries[layer][row + kMapEffectRowOffset];
}

// Leaves listedRow alone, because only the caller knows whether the slot went into a row list.
void StartRecord(MapEffect& e, int type, double x, double y, double height, int parameter, int delay) {
    e.type = type;
    e.x = x;
    e.y = y;
    e.height = height;
    e.parameter = parameter;
    e.delay = delay;
    e.age = 0;
    e.startFrame = PlayFrame + delay;
    e.endFlag = 0;
}

}  // namespace

void MapEffectRowLists::Clear() {
    std::fill(&entries[0][0][0], &entries[0][0][0] + sizeof entries / sizeof entries[0][0][0],
              kMapEffectRowEmpty);
}

int PlaceMapEffect(DungeonSession* session, int group, int type, double x, double y, double height,
                   int parameter, int delay, bool skippable) {
    if (session == nullptr) return -1;
    DungeonSession& s = *session;
    group = std::clamp(group, 0, kMapEffectGroups - 1);
    if (skippable && EffectsReduced) return -1;
    // Rounds down instead of towards zero, so y = −0.5 belongs to row −1 and not to row 0.
    const double fy = std::floor(y);
    if (group < kMapEffectOverlayGroup) {
        if (!IsSceneEffectType(type) &&
            std::fabs(FieldCamera.centreX - x) + std::fabs(FieldCamera.centreY - y) >= kMapEffectCullDistance)
            return -1;
        // Also refuses NaN positions.
        if (!(fy >= -kMapEffectRowOffset && fy < kMapEffectRowCount - kMapEffectRowOffset)) return -1;
    }
    // Only groups 0-2 reach the listed layers, and their row is checked above.
    const int row = group < kMapEffectOverlayGroup ? static_cast<int>(fy) : 0;
    const int base = group * kMapEffectGroupSize;
    int& cursor = s.mapEffectCursors[group];
    int taken = -1;
    int listedRow = kMapEffectNotListed;
    // Group 1 has base 100 and tries at most 300 times: from its cursor up to slot 399, then on
    // from slot 100.
    for (int n = 0; n < kMapEffectCount - base && taken < 0; ++n) {
        if (++cursor >= kMapEffectCount) cursor = base;
        if (s.mapEffects[cursor].type != 0) continue;
        const int layer = cursor / kMapEffectGroupSize;
        if (layer == kMapEffectOverlayGroup) {
            taken = cursor;
            break;
        }
        uint16_t* list = RowList(s, layer, row);
        uint16_t* freeEntry = std::find(list, list + kMapEffectRowEntries, kMapEffectRowEmpty);
        // The list is shared by the whole layer for this row, so when it is full no other slot of
        // the layer could be listed either.
        if (freeEntry == list + kMapEffectRowEntries) {
            cursor = layer * kMapEffectGroupSize + kMapEffectGroupSize - 1;  // on to the next layer
            continue;
        }
        *freeEntry = static_cast<uint16_t>(cursor);
        taken = cursor;
        listedRow = row;
    }
    // When the slot came from a later group the cursor returns to the group's own first slot, or
    // the next search would start among the slots of another group.
    if (cursor >= base + kMapEffectGroupSize) cursor = base;
    if (taken < 0) return -1;
    MapEffect& e = s.mapEffects[taken];
    StartRecord(e, type, x, y, height, parameter, delay);
    e.listedRow = listedRow;
    return taken;
}

int PlaceUniqueOverlayEffect(DungeonSession* session, int type, double x, double y, double height,
                             int parameter, int delay) {
    if (session == nullptr) return -1;
    DungeonSession& s = *session;
    const int first = kMapEffectOverlayGroup * kMapEffectGroupSize;
    int freeSlot = -1;
    for (int i = first; i < kMapEffectCount; ++i) {
        if (s.mapEffects[i].type == type && type != 0) {
            // A restart sets the age back to 0 and clears the end flag, so a record that was about
            // to be removed runs again from its beginning.
            StartRecord(s.mapEffects[i], type, x, y, height, parameter, delay);
            return i;
        }
        if (s.mapEffects[i].type == 0 && freeSlot < 0) freeSlot = i;
    }
    if (freeSlot < 0) return -1;
    StartRecord(s.mapEffects[freeSlot], type, x, y, height, parameter, delay);
    s.mapEffects[freeSlot].listedRow = kMapEffectNotListed;
    return freeSlot;
}

int FinishOverlayEffect3721(DungeonSession* session) {
    if (session == nullptr) return -1;
    DungeonSession& s = *session;
    for (int i = kMapEffectOverlayGroup * kMapEffectGroupSize; i < kMapEffectCount; ++i) {
        if (s.mapEffects[i].type == 3721) {
            s.mapEffects[i].endFlag = 1;
            return i;
        }
    }
    return -1;
}

void FreeMapEffect(DungeonSession* session, int slot) {
    if (session == nullptr) return;
    DungeonSession& s = *session;
    if (slot < 0 || slot >= kMapEffectCount) return;
    MapEffect& e = s.mapEffects[slot];
    const int layer = slot / kMapEffectGroupSize;
    if (layer < kMapEffectOverlayGroup && e.listedRow != kMapEffectNotListed) {
        uint16_t* list = RowList(s, layer, e.listedRow);
        std::replace(list, list + kMapEffectRowEntries, static_cast<uint16_t>(slot), kMapEffectRowEmpty);
    }
    // Resets listedRow too, which is why the list entry has to be cleared first: its row is read
    // from the record.
    e = MapEffect{};
}

void ClearMapEffects(DungeonSession* session, bool keepSceneEffects) {
    if (session == nullptr) return;
    DungeonSession& s = *session;
    ShakeRequestX = ShakeRequestY = ScreenShakeX = ScreenShakeY = 0;
    FieldFadeLevel = 255;
    for (MapEffect& e : s.mapEffects) {
        if (keepSceneEffects && e.type >= 3700 && e.type <= 3999) {
            e.age = 1;
            e.startFrame = PlayFrame;
            // All row lists are emptied below, so a kept record must no longer claim a row.
            e.listedRow = kMapEffectNotListed;
        } else {
            e = MapEffect{};
        }
    }
    s.mapEffectRows.Clear();
    std::copy(std::begin(kCursorStart), std::end(kCursorStart), s.mapEffectCursors);
}

void PlaceTextEffect(DungeonSession* session, int type, const char* text, double x, double y, double height,
                     int duration, int delay) {
    if (session == nullptr) return;
    DungeonSession& s = *session;
    for (TextEffect& t : s.textEffects) {
        if (t.type != 0) continue;
        t.type = type;
        t.delay = delay;
        t.duration = duration;
        t.x = x;
        t.y = y;
        t.height = height;
        // With a delay of 2, the first update counts it to 1 and waits; the second counts it to 0
        // and in the same call raises the age from −1 to 0.
        t.age = -1;
        CopyShiftJisBounded(t.text, kTextEffectTextSize, text ? text : "");
        // Measured on the copy, so it is the length after any cut.
        t.textLength = static_cast<int32_t>(std::strlen(t.text));
        return;
    }
}

void ClearTextEffects(DungeonSession* session) {
    if (session == nullptr) return;
    DungeonSession& s = *session;
    std::fill(std::begin(s.textEffects), std::end(s.textEffects), TextEffect{});
}
