// The camp menu on a small room floor: the heroine (HP 1000 of 1000, fullness
// 1000 of 1000) beside the room's circle, a small item table (two
// consumables, four rings, two materials), the kit headless for the
// captures and the camp picture, and the buttons scripted frame by frame.
#pragma once

#include "characters/player_fixture.h"

#include "core/bgm.h"
#include "core/graphic_tables.h"
#include "dungeon/floor_keys.h"
#include "event/event_globals.h"
#include "event/message_window.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "town/camp_menu.h"
#include "town/system_menu.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace testing_camp {
using testing_items::ItemSpec;
using testing_items::PutItem;

class CampTest : public testing_characters::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::testing::UseVirtualClock(true);
        kit::testing::UseScriptedInput(true);
        ASSERT_EQ(StartKit(), 0);
        MakeStandardColours();
        potion_ = Item(1, 100, "potion", "Heals a little.", "Drink it.");
        bread_ = Item(2, 200, "bread", "Fills you up.", "");
        for (int i = 0; i < 4; ++i) ring_[i] = Item(3 + i, 10001 + i, "ring", "A ring.", "Worn on a finger.");
        moss_ = Item(7, 20002, "moss", "Soft moss.", "");
        ore_ = Item(8, 20001, "ore", "Hard ore.", "");
        Player& h = Heroine();
        h.hp = h.maxHp = 1000;
        h.Fullness = h.MaxFullness = 1000;
        h.ShownHp = 1000;
        h.ShownFullness = 1000;
        PlayerStatBlock.RingSlotCount = 3;
        PlayerStatBlock.HpFactor = PlayerStatBlock.FullnessFactor = 1.0;
        std::strcpy(MapChipName, "stone");
        DeleteGraphEntry(CampBackgroundGraph);
        ResetMessageWindow();
        GameMainStopped = FieldHidden = EventsSuspended = SystemMenuOpen = 0;
        GameFloor = 3;
        BgmMasterFade = FadingSEBase{};
        BgmMasterFade.startVolume = BgmMasterFade.targetVolume = 255;
        // The room's circle is a store cell beside her.
        SetCellCode(11, 10, 172);
        h.useCode = 1000;
    }
    void TearDown() override {
        if (menu_) {
            CloseCampMenu(menu_);
            delete menu_;
            menu_ = nullptr;
        }
        S().campMenu = nullptr;
        DeleteGraphEntry(CampBackgroundGraph);
        GameMainStopped = FieldHidden = EventsSuspended = 0;
        GameFloor = 0;
        ResetMessageWindow();
        EndKit();
        kit::testing::UseScriptedInput(false);
        kit::testing::UseVirtualClock(false);
        PlayerTest::TearDown();
    }
    ItemHandle Item(int index, int id, const char* name, const char* d1, const char* d2) {
        const ItemHandle h = PutItem(index, ItemSpec{id, 0, 0, 0, 1, 0, 0, 0, name});
        std::strcpy(ItemTable[index].desc1, d1);
        std::strcpy(ItemTable[index].desc2, d2);
        return h;
    }
    // The camp picture of the "stone" set in the game folder.
    void WriteCampPicture(const char* set = "stone") {
        std::ifstream in(std::string(GAMEDATA_DIR) + "/graphic/S/b/dgn_" + set + ".jpg", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty()) << "run scripts/make-assets.sh first";
        game_.Write(std::string("graphic/S/b/dgn_") + set + ".jpg", bytes.str());
    }
    void Open() {
        menu_ = OpenCampMenu(&S(), &Heroine());
        S().campMenu = menu_;
    }
    // One menu frame with these buttons down.
    bool Step(uint32_t buttons = 0) {
        Buttons(buttons);
        return UpdateCampMenu(menu_);
    }
    void Steps(int n, uint32_t buttons = 0) {
        for (int i = 0; i < n; ++i) Step(buttons);
    }
    // A press, then a frame with nothing down.
    void Tap(uint32_t button) {
        Step(button);
        Step();
    }
    // Opened and run to the main menu's first frame (help shown).
    void OpenToMainMenu() {
        Open();
        for (int i = 0; i < 60 && State() != kCampMenuFromOpening; ++i) Step();
        Step();
    }
    void Close() {
        CloseCampMenu(menu_);
        delete menu_;
        menu_ = nullptr;
        S().campMenu = nullptr;
    }
    int State() { return Heroine().state; }
    int N() { return Heroine().PoseTimer; }
    static const char* NewestLine() {
        return MessageWindow.pages[1].used ? MessageWindow.pages[1].line1 : MessageWindow.pages[0].line1;
    }
    static const char* NewestLine2() {
        return MessageWindow.pages[1].used ? MessageWindow.pages[1].line2 : MessageWindow.pages[0].line2;
    }
    static int CountInBag(ItemHandle h) { return CountItemInSlots(DungeonBag, kBagSize, h); }

    CampMenu* menu_ = nullptr;
    ItemHandle potion_ = -1, bread_ = -1, moss_ = -1, ore_ = -1;
    ItemHandle ring_[4] = {};
};
}  // namespace testing_camp
