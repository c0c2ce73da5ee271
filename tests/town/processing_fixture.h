// A synthesis workshop over a small item table, recipe files written into
// the test's game folder and the home inventory, stepped one frame at a time
// with chosen buttons. (Test literals are compiled as Shift-JIS.)
#pragma once

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/menu_lists.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "event/message_window.h"
#include "items/item_fixture.h"
#include "support/ui_fixture.h"
#include "town/known_recipes.h"
#include "town/processing.h"
#include "town/recipes.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace testing_workshop {
// Item IDs of the table (index in brackets).
constexpr int kIron = 20000;     // [0] material
constexpr int kFire = 20010;     // [1] material
constexpr int kIce = 20020;      // [2] material
constexpr int kScale = 20100;    // [3] material
constexpr int kBread = 1;        // [4] no charges: a material and a result
constexpr int kPotion = 100;     // [5] with charges: no material
constexpr int kSword = 3000;     // [6] a weapon with charges: a result
constexpr int kRing = 10000;     // [7] no material
constexpr int kHerb = 29998;     // [8] material
constexpr int kOre = 29500;      // [9] outside the material band
constexpr int kLump = FailureLump;  // [10]

// Two recipes: id 30 (price 30) iron × 2 → bread × 1; id 20 (price 40)
// iron × 2 + fire × 3 → sword × 1; id 10 (price 0) ice × 1 → bread × 2.
inline const char* kThreeRecipes =
    "30 30 20000 2\n1 1\n"
    "20 40 20000 2 20010 3\n3000 1\n"
    "10 0 20020 1\n1 2\n";

class WorkshopTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        testing_items::ClearItemState();
        const int ids[] = {kIron, kFire, kIce, kScale, kBread, kPotion, kSword, kRing, kHerb, kOre, kLump};
        for (int i = 0; i < static_cast<int>(std::size(ids)); ++i) {
            testing_items::ItemSpec spec{.id = ids[i]};
            if (ids[i] == kPotion) spec = {.id = kPotion, .divisor = 4, .maxCharges = 28, .rule = 12};
            if (ids[i] == kSword) spec = {.id = kSword, .divisor = 1, .maxCharges = 20, .rule = 10};
            testing_items::PutItem(i, spec);
            std::snprintf(ItemTable[i].desc1, kItemDescSize, "d1 %d", ids[i]);
            std::snprintf(ItemTable[i].desc2, kItemDescSize, "d2 %d", ids[i]);
            std::snprintf(ItemTable[i].name, kItemNameSize, "item%d", ids[i]);
        }
        ClearKnownRecipes();
        RecipeCount = 0;
        ResetMessageWindow();
        GameInput = InputState{};
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        // Sounds are requested only at a volume above 0; other tests in this
        // process may have set it.
        SeVolume = VoiceVolume = 128;
        ClearRequests();
        GameFloor = kWorkshopCode;
        HomeMoney = DungeonMoney = MoneyShown = 0;
        SceneFrameCount = 0;
    }
    void TearDown() override {
        menu_.reset();
        ClearKnownRecipes();
        RecipeCount = 0;
        testing_items::ClearItemState();
        ResetMessageWindow();
        GameInput = InputState{};
        GameFloor = 0;
        HomeMoney = DungeonMoney = MoneyShown = 0;
        ClearRequests();
        UiDrawingTest::TearDown();
    }

    void Recipes(const std::string& text) const {
        folder_.Write("data/recipe.ddb", text);
        LoadRecipeTable();
    }
    // Recipe index of an ID.
    static int R(int id) {
        for (int r = 0; r < RecipeCount; ++r) {
            if (RecipeTable[r].id == id) return r;
        }
        return -1;
    }
    static ItemHandle H(int id) { return FindItemHandleById(ItemTable, id); }
    static void Hold(int id, int count, int charges = 0) { AddToSlotList(HomeInventory, kBagSize, H(id) + charges, count); }
    static int Held(int id) { return CountItemInSlots(HomeInventory, kBagSize, H(id)); }
    // Index in the known list of a recipe ID; -1 when not known.
    static int KnownIndex(int id) {
        for (int i = 0; i < kKnownRecipeCount && KnownRecipeList[i].recipe != -1; ++i) {
            if (RecipeTable[KnownRecipeList[i].recipe].id == id) return i;
        }
        return -1;
    }
    static void Know(int id, bool a = true, bool b = true) { AddKnownRecipe(R(id), a, b); }

    // Opens the workshop and runs its first frame.
    Processing& Open() {
        menu_ = std::make_unique<Processing>();
        Frame();
        return *menu_;
    }
    // One frame with these buttons down (the previous frame's kept for
    // presses); sound requests of earlier frames are forgotten.
    void Frame(uint32_t buttons = 0) {
        ClearRequests();
        GameInput.ButtonsPrevious = GameInput.ButtonsNow;
        GameInput.ButtonsNow = buttons;
        menu_->Update();
        ++SceneFrameCount;
    }
    // A press and a frame with the key up after it.
    void Press(uint32_t button) {
        Frame(button);
        Frame();
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    static void ClearRequests() {
        for (auto& s : SoundEffectPool) s.requestCount = 0;
    }
    static bool Requested(const char* name) {
        const StSound* s = SoundEffectNamed(name);
        return s && s->requestCount > 0;
    }
    // The newest message of the window.
    static std::string Message(int line) {
        const MessagePage& page = MessageWindow.pages[MessageWindow.pages[1].used ? 1 : 0];
        return line == 1 ? page.line1 : page.line2;
    }
    static int Face() { return MessageWindow.pages[MessageWindow.pages[1].used ? 1 : 0].face; }

    std::unique_ptr<Processing> menu_;
};
}  // namespace testing_workshop
