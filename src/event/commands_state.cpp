// The game-state commands: items, money, recipes, map effects, the heroine's
// state, saves, areas, stores, difficulty, the best time and the world map.
// None waits and none has a finishing step.
#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/command_args.h"
#include "event/event_system.h"
#include "event/stage_commands.h"
#include "items/item_handle.h"
#include "items/item_lists.h"
#include "kit/graph.h"
#include "script/eval.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"
#include "town/config_file.h"
#include "town/known_recipes.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/save_slots.h"
#include "town/store_file.h"
#include "town/wmap_requests.h"
#include "town/world_map.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kBestClearTime = 6;  // entry of PlayStatistics
constexpr int kFacilityMenus = 20000;

// Area numbers of -10 and below count as the world map, so -10 and -12 do and -9 doesn't.
bool OnWorldMap() { return GameArea <= -10; }

// A handle of one of the records read from the item file, or -1.
ItemHandle LoadedHandle(int h) { return LoadedItemRecordOf(h) != nullptr ? h : -1; }

// Saves into the current slot; a failure is reported on stderr and the event
// goes on (the saved notice shows only after a save that worked).
void SaveGame() {
    const int result = WriteSaveSlot();
    if (result != 0) std::fprintf(stderr, "save failed (code %d)\n", result);
}

}  // namespace

int16_t CmdAddItem(EventSystem&, ScriptReader&) {
    const int item = EvalInt(Token(1));
    // A negative number skips the charge step and ends as -1. Others are rebuilt with the charges
    // HandleCharges gives for them and kept only if they name a loaded item.
    const ItemHandle h = LoadedHandle(item < 0 ? -1 : SetItemCharges(item, HandleCharges(item)));
    const int count = EvalInt(Token(2));
    if (h != -1 && count > 0) AddItemToBag(h, count);
    return 0;
}

int16_t CmdDelItem(EventSystem&, ScriptReader&) {
    // Unlike CmdAddItem, the handle is used just as the script gives it, without rebuilding its
    // charges.
    const ItemHandle h = LoadedHandle(EvalInt(Token(1)));
    const int count = EvalInt(Token(2));
    if (h != -1 && count > 0) RemoveItemFromBag(h, count);
    return 0;
}

int16_t CmdAddMoney(EventSystem&, ScriptReader&) {
    AddMoney(EvalInt(Token(1)), false);
    return 0;
}

int16_t CmdAddRecipeCateg(EventSystem&, ScriptReader&) {
    if (!Empty(1)) LearnRecipeCategory(Token(1));
    return 0;
}

// Needs a running session and does nothing without one. The group is held to 0 to 3, so 7 becomes
// 3.
int16_t CmdSetE(EventSystem&, ScriptReader&) {
    if (CurrentSession == nullptr) return 0;
    const int group = std::clamp(LeadingInt(Token(1)), 0, 3);
    PlaceMapEffect(CurrentSession, group, LeadingInt(Token(2)), EvalDouble(Token(3)), EvalDouble(Token(4)),
                   EvalDouble(Token(5)), EvalInt(Token(6)), EvalInt(Token(7)), false);
    return 0;
}

int16_t CmdPrEx(EventSystem&, ScriptReader&) {
    if (CurrentSession == nullptr || CurrentSession->player == nullptr) return 0;
    CurrentSession->player->state = LeadingInt(Token(1));
    CurrentSession->player->PoseTimer = -1;
    return 0;
}

int16_t CmdDataSave(EventSystem&, ScriptReader&) {
    SaveGame();
    return 0;
}

// Differs from CmdDataSave only in heeding the player's option; that command saves regardless of
// it.
int16_t CmdAutoSave(EventSystem&, ScriptReader&) {
    if (AutoSaveOff == 0) SaveGame();
    return 0;
}

// Sets the floor code and restarts the frame counter in use, the dungeon's during a session and
// the play counter otherwise. Codes below 20000 end there with 0. From 20000 up a menu takes over,
// and this is the one command here that returns 1.
int16_t CmdGameFloor(EventSystem& events, ScriptReader&) {
    const int code = LeadingInt(Token(1));
    GameFloor = code;
    if (CurrentSession != nullptr) {
        DungeonFrameCounter = -100;
    } else {
        PlayFrame = -100;
    }
    if (code < kFacilityMenus) return 0;
    // A town facility menu: it draws over the screen as it is now, and the
    // runner runs no line until the menu gives GameFloor back.
    events.skipping = 0;
    // Clears the input gathered during the event before the menu takes over.
    ResetInputState(GameInput);
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
    return 1;
}

int16_t CmdGameArea(EventSystem&, ScriptReader&) {
    const int area = LeadingInt(Token(1));
    // Tests the area being left, so it must come before the assignment. Going from -12 to 3 marks
    // the map's points and background as not loaded; testing afterwards would see 3 and keep the
    // marks.
    if (OnWorldMap()) WMapPointsLoaded = WMapBackgroundLoaded = 0;
    GameArea = area;
    return 0;
}

int16_t CmdReloadItemStore(EventSystem&, ScriptReader&) {
    if (!IsSafeScriptName(Token(2))) return 0;
    // The session's stock is chosen only when the token starts with G and a session exists. G
    // outside a session falls back to the town's stock, so no null session is read.
    ItemSlot* list = StartsWithKeyword(Token(1), "G") && CurrentSession ? CurrentSession->storeStock : TownStoreStock;
    LoadStoreFile(list, Token(2), EvalInt(Token(3)) != 0);
    return 0;
}

int16_t CmdTakeoutItemStore(EventSystem&, ScriptReader&) {
    SimulateStoreSales();
    return 0;
}

int16_t CmdChangeGameRank(EventSystem&, ScriptReader&) {
    // The settings alone: the running event's message stays as it is.
    OptionsMenu options;
    // The file is read first because the whole set of options is written back: only the rank
    // changes, and the other settings keep their saved values.
    LoadOptionsFromFile(options);
    SetGameRankOption(options, LeadingInt(Token(1)));
    // A failed write is only reported; the event goes on.
    if (const int result = WriteConfigFile(options); result != 0) {
        std::fprintf(stderr, "CHANGE_GAMERANK: the options file was not written (%d)\n", result);
    }
    return 0;
}

int16_t CmdBossBucciEnd(EventSystem&, ScriptReader&) {
    const int t = EvalInt(Token(1));
    const auto best = static_cast<uint32_t>(PlayStatistics[kBestClearTime]);
    // Compared as unsigned, a stored -1 reads as 4294967295, so any first time beats it. The test
    // for t >= 0 is needed beside it: -5 would read as 4294967291 and win over that -1. An equal
    // time changes nothing, and the timer below is cleared in every case.
    if (t >= 0 && static_cast<uint32_t>(t) < best) PlayStatistics[kBestClearTime] = t;
    Timer1 = 0;
    return 0;
}

// Only leaves a request, and off the world map not even that.
int16_t CmdWMapLoadStart(EventSystem&, ScriptReader&) {
    if (OnWorldMap()) WMapReloadRequest = 1;
    return 0;
}

int16_t CmdWMapPointMove(EventSystem&, ScriptReader&) {
    if (!OnWorldMap()) return 0;
    WMapMoveToDungeon = StartsWithKeyword(Token(1), "D") ? 1 : 0;
    WMapMoveToPoint = EvalInt(Token(2));
    return 0;
}

// Withdraws the requests that CmdWMapPointMove and CmdWMapLoadStart leave. It has no world map
// test, so it works from other areas too.
int16_t CmdWMapFlagInit(EventSystem&, ScriptReader&) {
    WMapMoveToDungeon = 0;
    WMapMoveToPoint = -1;
    WMapReloadRequest = WMapPointsLoaded = WMapBackgroundLoaded = 0;
    return 0;
}

// Takes each filled token as a talk id and puts it in the first entry that is free (-1) or already
// holds it. With ids 4, 7 and one free entry, 7 only becomes unheard again, while 9 fills the free
// entry and raises the count from 2 to 3. When no entry fits, the id is dropped.
int16_t CmdBarAdd(EventSystem&, ScriptReader&) {
    WMap* map = CurrentWMap;
    if (map == nullptr) return 0;
    for (int k = 1; k < kScriptTokenCount; ++k) {
        if (Empty(k)) continue;
        const int id = EvalInt(Token(k));
        for (BarTalk& talk : map->barTalks) {
            // Stopping at the first free entry finds an existing id only if the used entries stand
            // before the free ones; a gap would let an id in twice.
            if (talk.id != -1 && talk.id != id) continue;
            // Has to look at the entry before its id is overwritten, or new talks would not be
            // counted.
            if (talk.id == -1) ++map->barTalkCount;
            talk.id = id;
            talk.heard = 0;
            break;
        }
    }
    return 0;
}

int16_t CmdWMapScroll(EventSystem&, ScriptReader&) {
    if (CurrentWMap == nullptr) return 0;
    CurrentWMap->scrollX = EvalInt(Token(1));
    CurrentWMap->scrollY = EvalInt(Token(2));
    return 0;
}
