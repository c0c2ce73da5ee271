// The screens the camp menu hosts (gear screen, the floor's store, the
// options) and its whole map.
#include "camp_fixture.h"

#include "core/game_state.h"
#include "core/sound_objects.h"
#include "dungeon/floor_cells.h"
#include "items/gear_view.h"
#include "support/ui_fixture.h"
#include "town/facility_menu.h"
#include "town/options.h"

#include <functional>
#include <string>
#include <vector>

using namespace testing_camp;

namespace {
// Opens other screens from the camp menu and checks that they run inside its frames and hand
// control back properly. GameFloor names the hosted screen while it is up and must return to the
// real floor afterwards; the heroine's state and PoseTimer serve as the menu's state and clock. A
// factory supplies TestStore in place of the floor's store, and it reports to this record, which
// outlives it. The last tests cover the whole map's cursor and legend.
struct StoreCalls {
    std::vector<int> made;
    int updates = 0;
    int deleted = 0;
    std::function<void()> onUpdate;
};
// Global because the menu destroys the store in the middle of a test, and the destructor's count
// has to be readable afterwards.
StoreCalls calls;

class TestStore : public WmapSpecialMenu {
public:
    ~TestStore() override { ++calls.deleted; }
    void Reset() override {}
    void Update() override {
        if (TakeScreenStart()) Reset();
        ++calls.updates;
        if (calls.onUpdate) calls.onUpdate();
    }
    void Draw() override {}
};

std::unique_ptr<WmapSpecialMenu> MakeTestStore(int code) {
    calls.made.push_back(code);
    return std::make_unique<TestStore>();
}

class CampHostingTest : public CampTest {
protected:
    void SetUp() override {
        CampTest::SetUp();
        calls = StoreCalls{};
        SetFacilityMenuFactory(MakeTestStore);
        UiDrawingTest::FillUiTables();
    }
    void TearDown() override {
        // The factory is a global setting, so it is taken out again before the next test.
        SetFacilityMenuFactory(nullptr);
        CampTest::TearDown();
    }
    // Up from row 0 `n` times, then Z.
    void Choose(int upPresses) {
        for (int i = 0; i < upPresses; ++i) Tap(BTN_UP);
        // Up from row 0 wraps to the last row, so the row reached depends on how many rows the
        // menu has. Z is a single Step so that a test sees the very frame in which the screen
        // opens; a Tap would run a second one.
        Step(BTN_Z);
    }
};
}  // namespace

TEST_F(CampHostingTest, RowSixRunsTheGearScreenInItsFrameAndComesBackToRowSix) {
    S().allow_sroomitembox = 1;
    GameFloor = 3;
    // The one ring gives the gear screen something to list, and its count on the menu's ring tab
    // after the return shows that the menu's lists are filled again.
    AddToSlotList(DungeonBag, kBagSize, ring_[0], 1);
    OpenToMainMenu();
    Choose(1);  // row 6
    EXPECT_EQ(State(), kCampScreenBase + 3);
    EXPECT_EQ(GameFloor, kGearScreenFirst);
    ASSERT_NE(menu_->gearView, nullptr);
    EXPECT_EQ(N(), 1);  // prepared (its clock -100 → 0) in that frame, then counted
    EXPECT_GT(menu_->gearView->tabCount[1], 0);
    Step();
    Tap(BTN_X);  // leaves the tab selection
    EXPECT_EQ(GameFloor, 3);
    EXPECT_EQ(State(), kCampMenuFromStore);
    EXPECT_EQ(menu_->menuCursor, 6);
    EXPECT_EQ(menu_->gearView, nullptr);
    EXPECT_EQ(menu_->listCount[kCampRingTab], 1);
}

TEST_F(CampHostingTest, RowSevenOpensTheFloorsStoreOnTheDungeonMoney) {
    Heroine().useCode = 1172;
    DungeonMoney = 345;
    // Starts apart from the purse, so the 345 checked below can only come from opening the store.
    MoneyShown = 0;
    GameFloor = 3;
    OpenToMainMenu();
    Choose(1);  // 8 rows: row 7
    ASSERT_EQ(calls.made, std::vector<int>{kStoreCode});
    EXPECT_EQ(State(), kCampScreenBase + 3);
    EXPECT_EQ(GameFloor, kStoreCode);
    EXPECT_EQ(MoneyShown, 345);
    EXPECT_EQ(calls.updates, 1);  // stepped in the same frame
    EXPECT_EQ(menu_->store->bag, DungeonBag);
    // The store gets a pointer to the dungeon money, not a copy, so what it spends leaves
    // DungeonMoney directly.
    EXPECT_EQ(menu_->store->purse, &DungeonMoney);
    // The store opens its own gear screen: it runs in the same frame.
    calls.onUpdate = [] { GameFloor = 20030; };
    Step();
    EXPECT_EQ(GameFloor, 20030);
    EXPECT_EQ(N(), 1);  // the gear screen's clock -1 → prepared, then counted
    // Cleared, or the store's next Update would send the game back into the gear screen. Leaving
    // that screen returns to the store, not to the floor: the screens unwind one at a time.
    calls.onUpdate = nullptr;
    Step();
    Tap(BTN_X);  // back to the store
    EXPECT_EQ(GameFloor, 23050);
    // A GameFloor of 0 is how the store says it is finished. The menu then deletes it and puts
    // floor 3 back.
    calls.onUpdate = [] { GameFloor = 0; };
    AddToSlotList(DungeonBag, kBagSize, ring_[1], 1);  // bought meanwhile
    Step();
    EXPECT_EQ(calls.deleted, 1);
    EXPECT_EQ(GameFloor, 3);
    EXPECT_EQ(State(), kCampMenuFromStore);
    EXPECT_EQ(menu_->menuCursor, 6);
    EXPECT_EQ(menu_->listCount[kCampRingTab], 1);
}

TEST_F(CampHostingTest, RowFourOpensTheOptionsAndTheirCloseSetsTheMenuUpAgain) {
    OpenToMainMenu();
    Choose(2);  // row 4
    EXPECT_EQ(State(), kCampOptions);
    ASSERT_NE(menu_->options, nullptr);
    EXPECT_EQ(menu_->options->pageFrame, 1);  // stepped once in that frame
    EXPECT_EQ(menu_->options->page, kOptionPageMain);
    Step();
    // Sets the cursor straight on the leaving row, so the test does not depend on the order of the
    // options.
    menu_->options->cursor = kRowLeave;
    const int sysMenu = SoundEffectPool[kSeSysMenu].requestCount;
    Step(BTN_Z);
    EXPECT_EQ(menu_->options, nullptr);
    EXPECT_EQ(State(), kCampMenuFromOpening);
    EXPECT_EQ(SoundEffectPool[kSeSysMenu].requestCount, sysMenu + 1);
}

TEST_F(CampHostingTest, WithoutASaveFolderTheOptionsDoNotOpen) {
    // A plain file stands where the folder should be, so the folder can be neither used nor
    // created. The menu has to answer with the refusal sound and a message, and stay usable.
    game_.WriteWritable("savedata", "a plain file");
    OpenToMainMenu();
    const int boos = SoundEffectPool[kSeSysBoo].requestCount;
    Choose(2);
    EXPECT_EQ(menu_->options, nullptr);
    EXPECT_EQ(State(), kCampMenuFromOpening);
    EXPECT_EQ(SoundEffectPool[kSeSysBoo].requestCount, boos + 1);
    EXPECT_NE(std::string(NewestLine()).find(" -1:"), std::string::npos) << NewestLine();
}

TEST_F(CampHostingTest, TheWholeMapCursorStartsOnHerAndRepeatsAfterFourteenFrames) {
    OpenToMainMenu();
    Tap(BTN_DOWN);
    Step(BTN_Z);  // row 1
    ASSERT_EQ(State(), kCampWholeMap);
    std::vector<int> moved;
    for (int f = 0; f < 20; ++f) {
        // Frame 0 is compared with her own row, 10, which also checks where the cursor starts. The
        // press moves it at once, the held key again at frame 14 and then every second frame.
        const int before = f == 0 ? 10 : menu_->mapCursorY;
        Step(BTN_DOWN);
        if (menu_->mapCursorY != before) moved.push_back(f);
        EXPECT_EQ(menu_->mapCursorX, 10);
    }
    EXPECT_EQ(moved, (std::vector<int>{0, 14, 16, 18}));
    Tap(BTN_X);
    EXPECT_EQ(State(), kCampMenuFromMap);
}

TEST_F(CampHostingTest, TheLegendShowsForARevealedCellNearTheFloor) {
    SetCellCode(12, 10, 121);
    OpenToMainMenu();
    Tap(BTN_DOWN);
    Tap(BTN_Z);
    menu_->mapCursorX = 12;
    menu_->mapCursorY = 10;
    EXPECT_EQ(CampLegendAtCursor(menu_), nullptr);  // not revealed
    MarkMiniMapCell(&S(), 1, 12, 10);
    EXPECT_STREQ(CampLegendAtCursor(menu_), "次のフロアへ");
    // Counts near-white pixels in the strip where the legend is written. The target is cleared
    // first, so an earlier drawing cannot add to the count.
    const auto inked = [this] {
        SetDrawTargetScreen(-2);
        ClearDrawTarget();
        DrawCampMenu(menu_);
        int n = 0;
        for (int x = 119; x < 220; ++x) {
            for (int y = 410; y < 428; ++y) {
                const Rgb c = PixelAt(x, y);
                n += c.r > 180 && c.g > 180 && c.b > 180 ? 1 : 0;
            }
        }
        return n;
    };
    Steps(25);
    EXPECT_GT(inked(), 0);
    menu_->mapCursorX = -11;  // more than 10 cells outside
    EXPECT_EQ(CampLegendAtCursor(menu_), nullptr);
    EXPECT_EQ(inked(), 0);
    struct Case {
        int code;
        const char* text;
    };
    for (const Case c : {Case{50, "未解錠スイッチ"}, Case{72, "宝箱"}, Case{99, "閉鎖"}, Case{153, "HP全回復(1度)"},
                         Case{166, "明かりを灯す(無限)"}, Case{171, "魔法屋"}, Case{250, "ワープポイント"},
                         Case{101, nullptr}}) {
        // Looks the codes up directly, without a map. Code 101 has no legend and gives null rather
        // than an empty text, so a caller must test the result before using it.
        const char* text = CampLegendText(c.code);
        if (c.text) {
            EXPECT_STREQ(text, c.text) << c.code;
        } else {
            EXPECT_EQ(text, nullptr);
        }
    }
}
