// Map effects and floating texts: the session's fixed tables of short-lived
// field effects (sparks, rings, washes) and texts (damage numbers, item
// names), the per-row lists through which the renderer draws the effects of
// depth layers 0-2 between the rows of the floor, and their placement.
#pragma once

#include <cstdint>

class DungeonSession;

constexpr int kMapEffectCount = 400;    // four groups of 100
constexpr int kMapEffectGroupSize = 100;
constexpr int kMapEffectGroups = 4;
constexpr int kMapEffectOverlayGroup = 3;  // slots 300-399, drawn after the field
constexpr int kMapEffectRowLayers = 3;
constexpr int kMapEffectRowCount = 240;  // rows -20 … 219
constexpr int kMapEffectRowOffset = 20;
constexpr int kMapEffectRowEntries = 120;
constexpr uint16_t kMapEffectRowEmpty = 0xFFFF;
constexpr int kMapEffectNotListed = -1000;  // listedRow of an unlisted record
constexpr double kMapEffectCullDistance = 17.0;  // city-block cells from the camera
constexpr int kTextEffectCount = 100;
constexpr int kTextEffectTextSize = 52;

struct MapEffect {
    int32_t type = 0;        // 0: free
    int32_t delay = 0;       // frames still to wait
    int32_t age = 0;
    int32_t parameter = 0;
    int32_t startFrame = 0;  // PlayFrame + delay at placement
    double x = 0.0, y = 0.0, height = 0.0;
    uint8_t endFlag = 0;     // removed at the next update
    // The row whose list holds the slot (the row of y at placement), so that
    // the record is unlisted from there even after it has moved.
    int32_t listedRow = kMapEffectNotListed;
};

struct TextEffect {
    int32_t type = 0;  // 0 free, 10/11 numbers, 21 "CRITICAL.", 10000 + handle item names
    int32_t delay = 0;
    int32_t age = 0;   // -1 at placement, 0 in the first shown frame
    int32_t duration = 0;
    int32_t textLength = 0;
    char text[kTextEffectTextSize] = {};
    double x = 0.0, y = 0.0, height = 0.0;
};

// Slot numbers listed per layer and row; kMapEffectRowEmpty marks a free entry.
struct MapEffectRowLists {
    uint16_t entries[kMapEffectRowLayers][kMapEffectRowCount][kMapEffectRowEntries];
    MapEffectRowLists() { Clear(); }
    void Clear();
};

// Alpha of the field's background and floor; 255 is no fade.
extern int FieldFadeLevel;

// Places a map effect in `group` (held to 0-3) and returns its slot, or -1 when it is
// refused (skippable while effects are reduced; in groups 0-2 too far from
// the camera for types outside 3000-4999, or outside rows -20 … 219) or no
// slot is left (or no session). The search goes up through the later groups before it wraps
// to the group's own first slot.
int PlaceMapEffect(DungeonSession* session, int group, int type, double x, double y, double height,
                   int parameter, int delay, bool skippable);
// One overlay record per type: restarts the record of that type, else takes
// the first free overlay slot; -1 when the overlay is full.
int PlaceUniqueOverlayEffect(DungeonSession* session, int type, double x, double y, double height,
                             int parameter, int delay);
// Ends the first overlay record of type 3721; its slot, or -1.
int FinishOverlayEffect3721(DungeonSession* session);
// Frees a record and takes it out of the row list it was listed in.
void FreeMapEffect(DungeonSession* session, int slot);
// Takes every record out (with keepSceneEffects, types 3700-3999 stay, aged
// 1 and no longer listed), empties the row lists, resets the cursors, the
// shakes and the fade.
void ClearMapEffects(DungeonSession* session, bool keepSceneEffects);

// Places a floating text in the first free record; nothing when the table
// is full. A text longer than 51 bytes is cut on a character boundary.
void PlaceTextEffect(DungeonSession* session, int type, const char* text, double x, double y,
                     double height, int duration, int delay);
void ClearTextEffects(DungeonSession* session);
