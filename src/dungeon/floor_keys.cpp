// Pass 2 of the floor parameter file: the floor keys.
#include "dungeon/floor_keys.h"

#include "characters/enemy_spawn.h"
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/sound_objects.h"
#include "dungeon/floor_file.h"
#include "dungeon/map_effects.h"
#include "dungeon/number_format.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/item_table.h"
#include "kit/graph.h"
#include "script/eval.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"
#include "town/store_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

char MapChipName[32] = {};
// Starting sizes, kept until a chip set with an image 7 is loaded.
int MapTileHalfWidth = 32;
int MapTileHeight = 64;

namespace {

bool Key(const char* keyword) { return KeywordEquals(ScriptTokens[0], keyword); }
int IntValue(int token = 1) { return EvalInt(ScriptTokens[token]); }
double NumberValue(int token = 1) { return EvalDouble(ScriptTokens[token]); }
bool Flag() { return IntValue() != 0; }


// The table owns these four sounds: each is deleted and cleared before its successor is made. A
// negative n leaves the slots empty; n = 2 loads the names ending in foot20 to foot23.
void LoadFootsteps(int n, LOADDRAWER* view) {
    for (int i = 0; i < 4; ++i) {
        delete SoundObjectTable[i];
        SoundObjectTable[i] = nullptr;
        if (n >= 0) {
            char name[32];
            std::snprintf(name, sizeof name, "piece\\foot%d%d", n, i);
            SoundObjectTable[i] = new StActiveSound("sound\\se\\", name, &SeVolume);
        }
        StepLoadView(view);
    }
}

void LoadHoleImages(DungeonSession& session, int n, const char* format, LOADDRAWER* view) {
    // The old images are freed by the old count, so this must run before hole_floor takes its new
    // value.
    for (int i = 0; i < session.hole_floor && i < kFloorPieceCount; ++i) DeleteGraphEntry(FloorPieceImages[i]);
    // The limit keeps the image index inside FloorPieceImages, and a negative n gives no images.
    session.hole_floor = std::clamp(n, 0, kFloorPieceCount);
    for (int i = 0; i < session.hole_floor; ++i) {
        char name[64], path[80];
        FormatDataNumber(name, sizeof name, format, i);
        // An entry without a usable path becomes -1 instead of keeping the handle that was freed
        // above.
        FloorPieceImages[i] = MakeGraphicPath(path, sizeof path, name) ? LoadGraphFile(path) : -1;
        StepLoadView(view);
    }
}

// A handle covers a record and its charges, so dividing by kChargesPerRecord gives the record's
// index. The old rank is read first, so the assignment to r.rank must stay last.
void SetRank(int handle, int rank, MAP& map) {
    ItemRecord& r = ItemTable[handle / kChargesPerRecord];
    map.nr = static_cast<int8_t>(r.rank);
    map.df = static_cast<int8_t>(r.baseRank);
    r.rank = static_cast<uint8_t>(rank);
}

// The line has no keyword: its first token is already an id. Two values are an id and its rank;
// three are a range and a rank, with the upper end left out, so "100 200 3" gives rank 3 to ids
// 100 to 199.
void ItemRankLine(DungeonSession& session) {
    MAP& map = session.map;
    if (ScriptTokens[2][0] == '\0') {
        const int h = FindItemHandleById(ItemTable, IntValue(0));
        if (h >= 0) SetRank(h, IntValue(1), map);
        return;
    }
    const int lo = IntValue(0), hi = IntValue(1), rank = IntValue(2);
    // Multiplying by kChargesPerRecord turns the index into a handle, which SetRank divides back.
    // A range with lo at or above hi changes nothing.
    for (int i = 0; i < ItemCount && lo < hi; ++i)
        if (ItemTable[i].id >= lo && ItemTable[i].id < hi) SetRank(i * kChargesPerRecord, rank, map);
}

void StartEvent(int n) {
    char name[kEventFileNameSize];
    // Pads with zeros to six digits: 42 becomes "000042".
    std::snprintf(name, sizeof name, "%06d", n);
    std::memcpy(EventFileName, name, sizeof name);
    eventframe = -1;
}

void PlaceSceneEffect(DungeonSession& session) {
    const int type = IntValue(1);
    // Types outside 3700 to 3999 are ignored without a message.
    if (type < 3700 || type >= 4000) return;
    PlaceMapEffect(&session, kMapEffectOverlayGroup, type, IntValue(2) != 0 ? 1 : 0, IntValue(3) != 0 ? 1 : 0,
                   IntValue(4) != 0 ? 1 : 0, IntValue(5), IntValue(6), false);
}

void OpenFloorStore(DungeonSession& session, const char* name) {
    // The session owns this array, so a second store line on the same floor replaces the first
    // stock.
    delete[] session.storeStock;
    session.storeStock = new ItemSlot[kStoreStockSize];
    LoadStoreFile(session.storeStock, name, true);
}

// Takes the lines whose meaning depends on the section. True ends the handling of the line; false
// lets ApplyFloorKey compare it with the floor keys.
bool SectionLine(DungeonSession& session, int section, LOADDRAWER* view) {
    if (Key("RESET")) {
        if (section == kSectionMap) {
            const uint8_t top = static_cast<uint8_t>(std::clamp(MaxItemRank, 0, 255));
            // The limits are opened to the top rank before the defaults file is read, so that file
            // can lower them, and lines after the "RESET" can change them once more.
            session.item_rare_max = session.scroll_rare_max = top;
            session.itembox_material_rare_max = session.itembox_ring_rare_max = top;
            // The defaults file is read once: a "RESET" inside it (or in a
            // file it includes) does not read it again.
            static bool readingDefaults = false;
            if (!readingDefaults) {
                readingDefaults = true;
                // This read overwrites ScriptTokens, so the tokens of the "RESET" line must not be
                // used after it.
                ReadFloorKeys(session, "00000", view);
                readingDefaults = false;
            }
        } else if (section == kSectionItem) {
            // Without arguments the range passed is 0 to 65535.
            ResetItemRanks(ItemTable, ScriptTokens[1][0] ? IntValue(1) : 0, ScriptTokens[2][0] ? IntValue(2) : 65535);
        }
        // A "RESET" in the enemy section ends here too, without any effect.
        return true;
    }
    // In the item section every line that gets this far is a rank line, so floor keys are not
    // recognised there.
    if (section == kSectionItem) {
        ItemRankLine(session);
        return true;
    }
    return false;
}

}  // namespace

// Replaces the whole chip set: frees the old images, stores the new name, loads each piece that
// has a file and takes the tile size from image 7. Texture splitting is switched off for the load
// and on again at the end, so an early return in between would leave it off.
void LoadMapChipSet(const char* name, LOADDRAWER* view) {
    SetGraphTextureSplit(0);
    for (int i = 0; i < kMapChipCount; ++i) {
        DeleteGraphEntry(MapChipImages[i]);
        MapChipIsPng[i] = 0;
    }
    // The old name is needed for the comparison below and must be saved before the copy overwrites
    // it.
    char previous[sizeof MapChipName];
    std::memcpy(previous, MapChipName, sizeof previous);
    CopyShiftJisBounded(MapChipName, sizeof MapChipName, name);
    // Another set has another camp picture: the camp menu loads it anew.
    if (std::strcmp(previous, MapChipName) != 0) {
        DeleteGraphEntry(CampBackgroundGraph);
        CampBackgroundFlag = 0;
    }
    // The paths are built from MapChipName, so the new name must be stored before this loop.
    for (int i = 0; i < kMapChipCount; ++i) {
        char piece[64], path[80];
        std::snprintf(piece, sizeof piece, "M_piece\\%s\\%04d", MapChipName, i);
        if (MakeGraphicPath(path, sizeof path, piece)) {
            MapChipImages[i] = LoadGraphFile(path);
            MapChipIsPng[i] = IsPngFile(piece) ? 1 : 0;
        }
        StepLoadView(view);
    }
    // Image 7 gives the tile size; without it the previous size stays.
    int w = 0, h = 0;
    // An image of 64 × 83 gives 64 / 2 = 32 and 83 - 19 = 64, the same as the starting sizes.
    if (MapChipImages[7] != -1 && QueryGraphSize(MapChipImages[7], &w, &h) == 0) {
        MapTileHalfWidth = w / 2;
        MapTileHeight = h - 19;
    }
    SetGraphTextureSplit(1);
}

void ReadFloorKeys(DungeonSession& session, const char* name, LOADDRAWER* view) {
    // Declared before the read so that it lives until the last line, includes and defaults among
    // them, is done.
    MapVariableScope answering(session.map);
    ReadFloorFile(name, [&](const char* line, ScriptReader& reader, int& section) {
        ApplyFloorKey(session, line, reader, section, view);
    }, view);
}

// Lines pass three stages: common lines, section lines, then the key names, where the first match
// wins. An unknown key does nothing, and a repeated value key replaces the earlier value.
void ApplyFloorKey(DungeonSession& session, const char*, ScriptReader&, int& section, LOADDRAWER* view) {
    // Lines of an included file come back to this function through the handler, with that file's
    // own section.
    const FloorLineHandler again = [&](const char* l, ScriptReader& r, int& s) { ApplyFloorKey(session, l, r, s, view); };
    if (HandleCommonFloorLine(section, again, view)) return;
    if (SectionLine(session, section, view)) return;
    // Limiting the rank to 255 lets the clamped box limits below fit their byte fields.
    const int maxRank = std::clamp(MaxItemRank, 0, 255);
    // This key and the scroll limit keep the low byte of the value; the item box limits are
    // clamped to 0 to maxRank instead.
    if (Key("item_rare_max")) session.item_rare_max = static_cast<uint8_t>(IntValue() & 0xFF);
    else if (Key("scroll_rare_max")) session.scroll_rare_max = static_cast<uint8_t>(IntValue() & 0xFF);
    else if (Key("BGM_LOADONLY")) LoadBgm(Bgm, ScriptTokens[1], false);
    else if (Key("BGM")) {
        LoadBgm(Bgm, ScriptTokens[1], false);
        // EnterFloor starts the cross-fade when it finds this mark and then clears it.
        // "BGM_LOADONLY" loads the music without setting it.
        session.bgmPending = 1;
    } else if (Key("mapchip")) LoadMapChipSet(ScriptTokens[1], view);
    else if (Key("itembox_material_rare_max"))
        session.itembox_material_rare_max = static_cast<uint8_t>(std::clamp(IntValue(), 0, maxRank));
    else if (Key("itembox_ring_rare_max"))
        session.itembox_ring_rare_max = static_cast<uint8_t>(std::clamp(IntValue(), 0, maxRank));
    else if (Key("footsnd")) LoadFootsteps(IntValue(), view);
    else if (Key("wall_height")) session.wall_height = std::max(NumberValue(), 0.0);
    else if (Key("under_wall_height")) {
        // The first value is held at or below 0 and the second at or above 0. GetFloorCell takes a
        // first value below 0, together with a loaded hole picture, as a sign of holes.
        session.under_wall_height[0] = std::min(NumberValue(1), 0.0);
        session.under_wall_height[1] = std::max(NumberValue(2), 0.0);
    } else if (Key("floor_mirror")) session.floor_mirror = Flag();
    else if (Key("next_is_floor")) session.next_is_floor = Flag();
    else if (Key("next_is_worp")) {
        session.next_is_worp = Flag();
        // A warp exit cancels the floor exit, but not the other way round: a later "next_is_floor"
        // line can set that flag again, so the order of the two lines matters.
        if (session.next_is_worp) session.next_is_floor = 0;
    } else if (Key("hole_floor")) LoadHoleImages(session, IntValue(), ScriptTokens[2], view);
    else if (Key("no_hit_wall")) session.no_hit_wall = Flag();
    else if (Key("sroom_norest")) session.sroom_norest = Flag();
    else if (Key("floor20anim")) session.floor20anim = IntValue();
    else if (Key("darken")) {
        const int level = std::clamp(IntValue(), 0, 2);
        // Stored as 0, 60 or 120; EnterFloor divides by 60 to get the level back when it applies
        // the darkness again.
        session.darkness = level * 60;
        session.ApplyDarknessLevel(level);
    } else if (Key("sroomcircle_start_itembox")) session.sroomcircle_start_itembox = Flag();
    else if (Key("sroomcircle_switch")) session.sroomcircle_switch = Flag();
    else if (Key("sroomcircle_worp")) session.sroomcircle_worp = Flag();
    else if (Key("sroomcircle_stup")) session.sroomcircle_stup = Flag();
    else if (Key("mapalready")) session.map.mapalready = Flag();
    else if (Key("allow_sroomitembox")) session.allow_sroomitembox = Flag();
    else if (Key("eset")) PlaceSceneEffect(session);
    else if (Key("mp_reducerate")) session.mp_reducerate = NumberValue();
    else if (Key("normal_enemy")) session.normal_enemy = NumberValue();
    else if (Key("sroom_store_itemstore")) OpenFloorStore(session, ScriptTokens[1]);
    else if (Key("start_event")) StartEvent(IntValue());
    else if (Key("BOSSTITLE")) RegisterBoss(&session, -1, ScriptTokens[1]);
}
