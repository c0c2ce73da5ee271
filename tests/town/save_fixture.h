// A small item and recipe table, an empty progress and a temporary save
// folder for the save slot tests, with helpers to fill and compare the
// saved state.
#pragma once

#include "core/game_state.h"
#include "event/event_globals.h"
#include "files/atomic_write.h"
#include "items/item_fixture.h"
#include "support/temp_game_folder.h"
#include "town/known_recipes.h"
#include "town/play_records.h"
#include "town/recipes.h"
#include "town/ring_carry_list.h"
#include "town/save_slot_codec.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace testing_save {

using Bytes = std::vector<uint8_t>;

// Item IDs of the table: plain items, a charged item (charges in steps of
// 4 up to 60) and rings.
constexpr int kHerb = 1000, kWand = 3060, kRingA = 9000, kRingB = 9001, kBread = 1500;

// Every saved global, for comparing two states.
struct SavedState {
    // The signed counters of GFC are kept as unsigned bytes, which compares them by bit pattern.
    Bytes gfb, gfc, name, visited;
    // moneyShown is not read from the slot: a load sets it to the loaded money, so tests adjust it
    // in the expected state before comparing.
    int playTime, area, miniMap, money, moneyShown;
    std::vector<int> gear, rings, home, recipes, stock;
    std::vector<uint32_t> stats;
    bool operator==(const SavedState&) const = default;
};

// Copies whole arrays with their unused entries, so something left behind past the end of a list
// shows up as a difference too.
inline SavedState Capture() {
    SavedState s;
    s.gfb.assign(GFB, GFB + kStoryFlagCount);
    s.gfc.assign(reinterpret_cast<uint8_t*>(GFC), reinterpret_cast<uint8_t*>(GFC) + kStoryCounterCount);
    s.name.assign(SaveName, SaveName + 4);
    s.visited.assign(VisitedDungeonList, VisitedDungeonList + kVisitedDungeonCount);
    s.playTime = PlayTimeBase;
    s.area = GameArea;
    s.miniMap = MiniMapMode;
    s.money = HomeMoney;
    s.moneyShown = MoneyShown;
    s.gear.assign(GearSlots, GearSlots + kGearSlotCount);
    s.rings.assign(RingCarryList, RingCarryList + kRingCarryCount);
    // Flattened into pairs: entry 1 has its handle at index 2 and its count at index 3. Recipes
    // are flattened in the same way, three numbers each.
    for (const ItemSlot& i : HomeInventory) s.home.insert(s.home.end(), {i.handle, i.count});
    for (const KnownRecipe& k : KnownRecipeList) s.recipes.insert(s.recipes.end(), {k.recipe, k.countAKnown, k.countBKnown});
    for (const ItemSlot& i : TownStoreStock) s.stock.insert(s.stock.end(), {i.handle, i.count});
    s.stats.assign(PlayStatistics, PlayStatistics + kPlayStatCount);
    return s;
}

// The names of the fields that differ; empty when the states are equal.
inline std::string Diff(const SavedState& a, const SavedState& b) {
    std::string out;
    auto field = [&](bool same, const char* name) {
        if (!same) out += std::string(out.empty() ? "" : " ") + name;
    };
    field(a.gfb == b.gfb, "gfb");
    field(a.gfc == b.gfc, "gfc");
    field(a.name == b.name, "name");
    field(a.visited == b.visited, "visited");
    field(a.playTime == b.playTime, "playTime");
    field(a.area == b.area, "area");
    field(a.miniMap == b.miniMap, "miniMap");
    // Two values share this name, so "money" may also mean that only the shown figure differs.
    field(a.money == b.money && a.moneyShown == b.moneyShown, "money");
    field(a.gear == b.gear, "gear");
    field(a.rings == b.rings, "rings");
    field(a.home == b.home, "home");
    field(a.recipes == b.recipes, "recipes");
    field(a.stock == b.stock, "stock");
    field(a.stats == b.stats, "stats");
    return out;
}

// A handle carries the charges as well as the item, so H(kWand, 12) and H(kWand, 40) are different
// handles of one item.
inline ItemHandle H(int id, int charges = 0) { return SetItemCharges(FindItemHandleById(ItemTable, id), charges); }

class SaveTest : public testing_items::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        int i = 0;
        // The items take rows 0 to 3 and the wand row 4; a test that adds its own item uses row 5.
        // They must be in place before the recipes, whose materials are looked up by ID.
        for (const int id : {kHerb, kBread, kRingA, kRingB}) testing_items::PutItem(i++, {.id = id});
        testing_items::PutItem(i++, {.id = kWand, .divisor = 4, .maxCharges = 60});
        // Recipes 0 … 9 with IDs 100 … 109; recipe 3 is never saved.
        for (int r = 0; r < 10; ++r) {
            // Starts from an empty record, since a test may have filled the whole table, and an
            // old mark or price would otherwise stay.
            RecipeTable[r] = RecipeRecord{};
            RecipeTable[r].id = static_cast<uint16_t>(100 + r);
            RecipeTable[r].materialA = {H(kHerb), 1};
            // Every recipe gets a second material because AddKnownRecipe marks the second count as
            // known where there is none; the pairs with that count unknown could not be made
            // otherwise.
            RecipeTable[r].materialB = {H(kBread), 1};
        }
        RecipeTable[3].notSaved = 1;
        RecipeCount = 10;
        SaveSlotTestSwitches = {};
        // The writer adds the scene's frames to PlayTimeBase, so a round trip gives the same base
        // back only while this is 0.
        SceneFrameCount = 0;
        SavedNoticeTimer = 20000;
        CurrentSaveSlot = 0;
        ResetGameProgress();
    }
    void TearDown() override {
        // The plan is global and would end the process at a later test's save.
        SetAtomicWriteFaultPlan({});
        SaveSlotTestSwitches = {};
        ResetGameProgress();
        RecipeCount = 0;
        CurrentSaveSlot = 8;
        ItemTest::TearDown();
    }
    // A state that uses every block.
    static void FillRichState() {
        for (int i = 0; i < kStoryFlagCount; i += 3) GFB[i] = 1;
        // The values run through 0 to 15, the range a slot can hold; anything outside would come
        // back changed.
        for (int i = 0; i < kStoryCounterCount; ++i) GFC[i] = static_cast<int8_t>(i % 16);
        GFC[20] = 1;
        std::memcpy(SaveName, "\x01\x02\x03\xFF", 4);
        // At 60 frames a second this is 34 minutes, 17 seconds and 36 frames.
        PlayTimeBase = 123456;
        GameArea = 7;
        MiniMapMode = 2;
        // Slot 1 stays empty between two filled ones, so a gap has to survive the round trip.
        GearSlots[0] = H(kWand, 12);
        GearSlots[2] = H(kHerb);
        RingCarryList[0] = H(kRingA);
        RingCarryList[1] = H(kRingB);
        HomeMoney = 54321;
        HomeInventory[0] = {H(kHerb), 5};
        HomeInventory[1] = {H(kWand, 40), 1};
        HomeInventory[2] = {H(kBread), 99};
        // Four recipes with the four possible pairs of flags. Recipe 3 is passed over because it
        // would be missing after a load.
        AddKnownRecipe(0, false, false);
        AddKnownRecipe(1, false, true);
        AddKnownRecipe(2, true, false);
        AddKnownRecipe(4, true, true);
        // Each statistic gets a value of its own, 1000, 2000 and so on, so two that changed places
        // would be noticed.
        for (int i = 0; i < kPlayStatCount; ++i) PlayStatistics[i] = 1000u * static_cast<uint32_t>(i + 1);
        VisitedDungeonList[0] = 3;
        VisitedDungeonList[1] = 12;
        // The stock belongs to the general file, not to the slot, so tests that compare slots set
        // it equal first.
        TownStoreStock[0] = {H(kBread), 7};
    }
    // The zero is put before the number, so this suits slots of one digit: slot 0 is 00.sdd.
    std::string SlotHostPath(int slot = 0) const {
        return folder_.Writable() + "/savedata/0" + std::to_string(slot) + ".sdd";
    }
    std::string GeneralHostPath() const { return folder_.Writable() + "/savedata/general.sdd"; }
    static Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
    Bytes SlotFile(int slot = 0) const { return ToBytes(TempGameFolder::Read(SlotHostPath(slot))); }
    void PutSlotFile(const Bytes& b, int slot = 0) const {
        folder_.WriteWritable("savedata/0" + std::to_string(slot) + ".sdd", std::string(b.begin(), b.end()));
    }
    // A full load of bytes in memory as ReadSaveSlot does it.
    static int Load(const Bytes& b) {
        // Clears first, so that a value left from before cannot pass for a loaded one.
        ResetGameProgress();
        const int code = DecodeSaveSlot(b.data(), b.size(), false);
        // A decode that fails partway may already have filled some globals; the reset turns that
        // into a new game.
        if (code != 0) ResetGameProgress();
        return code;
    }

    TempGameFolder folder_;
};

}  // namespace testing_save
