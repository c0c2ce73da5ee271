/*
 * Checks the names that script expressions can read: story tables, place, money, items, heroine,
 * message timer and event pictures. The fixture puts one GlobalVariableProvider into the listener
 * slots, each test sets the globals behind the names, and EvalInt or EvalDouble then reads them
 * through an expression. A name with no answer counts as 0, so cases such as "unknown+4" also show
 * that the rest of the expression is still worked out. Two global pointers, CurrentSession and
 * CurrentEventSystem, decide which names are answered and from which data, and the fixture resets
 * them with the tables.
 */
#include "event/global_variables.h"

#include "characters/char_state.h"
#include "core/random.h"
#include "core/system_state.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "items/item_fixture.h"
#include "script/script_reader.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {
using testing_items::PutItem;

class GlobalVariablesTest : public ::testing::Test {
protected:
    // The state under test is global and outlives a test, so it is cleared here and again in
    // TearDown.
    void SetUp() override {
        testing_items::ClearItemState();
        // The other slots are emptied so that only provider_ can answer a name; an answer left by
        // another listener would hide a gap in it.
        for (auto& slot : EvalListenerSlots) slot = nullptr;
        EvalListenerSlots[3] = &provider_;
        std::memset(GFB, 0, sizeof GFB);
        std::memset(GFC, 0, sizeof GFC);
        GameArea = GameFloor = 0;
        HomeMoney = DungeonMoney = 0;
    }
    // The global pointers lead to objects that live no longer than one test, so they are set back
    // to null before the next test can evaluate through them.
    void TearDown() override {
        CurrentEventSystem = nullptr;
        ResetMessageWindow();
        EvalListenerSlots[3] = nullptr;
        CurrentSession = nullptr;
        testing_items::ClearItemState();
        std::memset(GFB, 0, sizeof GFB);
        std::memset(GFC, 0, sizeof GFC);
    }
    // Runs script lines through the usual reading loop (control statements
    // included).
    void RunScript(const std::string& text) {
        // A failed ASSERT_TRUE leaves only this helper, not the calling test, so the checks after
        // a failed open still run on unchanged tables.
        game_.Write("data/test.txt", text);
        ScriptReader reader;
        ASSERT_TRUE(reader.Open("data/test.txt"));
        while (ReadStatement(reader)) {
        }
    }
    // The session exists from the start of each test; the provider takes the game to be in a
    // dungeon only once CurrentSession points to it.
    void EnterDungeon() { CurrentSession = session_.get(); }

    TempGameFolder game_;
    GlobalVariableProvider provider_;
    std::unique_ptr<DungeonSession> session_ = std::make_unique<DungeonSession>();
    // Bound to the session's player, so session_ must stay declared above it: members are
    // initialised in the order of declaration.
    Player& heroine_ = *session_->player;
};
}  // namespace

TEST_F(GlobalVariablesTest, StoryStatePlaceAndConstants) {
    // These lines set GFB[5] to 1, GFC[21] to 3 and GFC[20] to 1. PHASE reads GFC[21] and
    // NOWCHARACTER follows GFC[20], so "GFC[21]*2+PHASE" gives 3 * 2 + 3 = 9.
    RunScript("GFB_PUT 5 1\nGFC_PUT 21 3\nGFC_PUT 20 1\n");
    PHASEV = -2;  // a signed byte
    GameArea = -12;
    GameFloor = 20000;
    preField = 65535;
    Timer1 = 77;
    eventframe = -1;
    SysState.DebugLog1 = 11;
    SysState.DebugLog2 = -12;
    SysState.DebugLog3 = 2.5;
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"GFB[5]", 1},         {"GFB[4]", 0},        {"GFC[21]", PHASE},     {"PHASE", 3},
        {"PHASEV", -2},        {"NOWCHARACTER", 1},  {"KEIRA", 1},           {"MORINE", 0},
        {"KEIRA:", 1},         {"MORINE:", 0},       {"TRUE+FALSE", 1},      {"GameArea", -12},
        {"gamearea", -12},     {"GAMEFLOOR", 20000}, {"preField", 65535},    {"Timer1", 77},
        {"eventframe", -1},    {"debug.log1", 11},   {"debug.log2", -12},    {"rand[1]", 0},
        {"rand", 0},           {"unknown+4", 4},     {"pr.x+1", 1},          {"pr.ex+2", 2},
        {"SRoomFlag+3", 3},    {"evpic.x+2", 2},     {"GFC[21]*2+PHASE", 9},
    };
    for (const auto& c : cases) EXPECT_EQ(EvalInt(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(EvalDouble("debug.log3"), 2.5);
    // KEIRA and MORINE without a colon are the constants 1 and 0. With the colon they ask whether
    // GFC[20] holds that number, so clearing it swaps the two answers.
    GFC[20] = 0;
    EXPECT_EQ(EvalInt("KEIRA:"), 0);
    EXPECT_EQ(EvalInt("MORINE:"), 1);
}

TEST_F(GlobalVariablesTest, IndexesStayInsideTheTables) {
    // Writing and reading limit the index alike: GFB index 250 lands in the last entry, 199, and
    // GFC index 400 is found again under the same number.
    RunScript("GFB_PUT 250 1\nGFC_PUT 400 9\n");
    EXPECT_EQ(GFB[199], 1);
    EXPECT_EQ(EvalInt("GFB[250]"), 1);
    EXPECT_EQ(EvalInt("GFB[199]"), 1);
    EXPECT_EQ(EvalInt("GFC[400]"), 9);
    // The index does not fit in 32 bits, yet it must still end at the table's last entry and not
    // wrap round to another one.
    EXPECT_EQ(EvalInt("GFC[99999999999]"), 9);
    EvalValue v;
    EXPECT_TRUE(provider_.Lookup(v, "GFB", -5));  // asked directly, below the table
    EXPECT_EQ(v.Whole, GFB[0]);
}

TEST_F(GlobalVariablesTest, RandomNumbers) {
    SeedRandomFrom(12345);
    for (int i = 0; i < 200; ++i) {
        const double r = EvalDouble("random");
        EXPECT_GE(r, 0.0);
        EXPECT_LE(r, 0.9999);
        const int n = EvalInt("rand[6]");
        // The index is the exclusive upper bound, so rand[6] gives 0 to 5.
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 6);
    }
    // An index of 0 draws nothing.
    SeedRandomFrom(1);
    const XorshiftWords before = XorshiftState;
    EXPECT_EQ(EvalInt("rand"), 0);
    EXPECT_EQ(XorshiftState.w, before.w);
    // Seeding again with the same number repeats the sequence, so rand[1000] must equal the first
    // draw modulo 1000, taken from a single draw.
    SeedRandomFrom(1);
    const uint32_t next = NextRandom();
    SeedRandomFrom(1);
    EXPECT_EQ(EvalInt("rand[1000]"), static_cast<int>(next % 1000));
}

TEST_F(GlobalVariablesTest, MoneyAndItemsFollowThePlace) {
    const ItemHandle bread = PutItem(0, {.id = 1});
    const ItemHandle rod = PutItem(3, {.id = 100, .divisor = 4, .maxCharges = 28});
    HomeMoney = 12345;
    DungeonMoney = 321;
    AddToSlotList(HomeInventory, kBagSize, bread, 4);
    // rod + 8 and rod + 4 are the same item with other charges, so both must count for id 100.
    AddToSlotList(DungeonBag, kBagSize, rod + 8, 2);
    AddToSlotList(DungeonBag, kBagSize, rod + 4, 1);
    GearSlots[1] = rod + 8;
    EXPECT_EQ(EvalInt("money"), 12345);
    EXPECT_EQ(EvalInt("itemhave[1]"), 4);
    // The rods lie in the dungeon bag and a gear slot, which do not count while no session is
    // current.
    EXPECT_EQ(EvalInt("itemhave[100]"), 0);
    EXPECT_EQ(EvalInt("itemhave[555]"), 0);
    EXPECT_EQ(EvalInt("itemid[100]"), rod);
    // An id without an item gives handle -1 here, while itemhave gives a count of 0.
    EXPECT_EQ(EvalInt("itemid[555]"), -1);

    EnterDungeon();
    EXPECT_EQ(EvalInt("money"), 321);
    EXPECT_EQ(EvalInt("itemhave[100]"), 3 + 1);  // the bag, any charges, and the gear slot
    EXPECT_EQ(EvalInt("itemhave[1]"), 0);
}

TEST_F(GlobalVariablesTest, TheHeroineIsReadOnlyInADungeon) {
    heroine_.state = 1;
    heroine_.x = 12.25;
    heroine_.y = 3.5;
    heroine_.z = -0.75;
    heroine_.useCellX = 4;
    heroine_.useCellY = 5;
    heroine_.useCode = 6;
    // The heroine's fields are filled in already, but without a current session pr.x counts as 0,
    // which leaves 0 + 1.
    EXPECT_EQ(EvalInt("pr.x+1"), 1);
    EnterDungeon();
    EXPECT_DOUBLE_EQ(EvalDouble("pr.x+1"), 13.25);
    EXPECT_DOUBLE_EQ(EvalDouble("pr.y"), 3.5);
    EXPECT_DOUBLE_EQ(EvalDouble("pr.z"), -0.75);
    EXPECT_EQ(EvalInt("pr.ex"), 1);
    EXPECT_EQ(EvalInt("NowSRoomX*10+NowSRoomY"), 45);
    EXPECT_EQ(EvalInt("SRoomFlag"), 6);
    // The heroine is looked up through characters[0], so emptying that entry silences pr.ex
    // although her state is still 1.
    session_->characters[0] = nullptr;  // a session without its heroine answers nothing
    EXPECT_EQ(EvalInt("pr.ex+2"), 2);
    session_->characters[0] = &heroine_;
}

TEST_F(GlobalVariablesTest, MessageTimerAndEventPictures) {
    MessageWindow.messageTimer = 10000;
    EXPECT_EQ(EvalInt("Msg.time"), 10000);
    // Names are matched without regard to case, with a dot in them too.
    EXPECT_EQ(EvalInt("msg.TIME-1"), 9999);

    // Without the event system the picture names are not answered.
    EXPECT_EQ(EvalInt("evpic.x+2"), 2);
    auto events = std::make_unique<EventSystem>();
    CurrentEventSystem = events.get();
    EvPicture& p = events->pictures[3];
    p.state = kPicImage;
    p.x = 120;
    p.y = 64;
    // Both flags are set once and stay set, so the differences in flipx and flipy below come from
    // the picture's state alone.
    p.content.flipH = 1;
    p.content.flipV = 1;
    EXPECT_EQ(EvalInt("evpic.ex[3]"), kPicImage);
    EXPECT_EQ(EvalInt("evpic.x[3]+2"), 122);
    EXPECT_EQ(EvalInt("evpic.y[3]"), 64);
    EXPECT_EQ(EvalInt("evpic.flipx[3]"), 1);
    EXPECT_EQ(EvalInt("evpic.flipy[3]"), 1);
    EXPECT_EQ(EvalInt("evpic.ex[0]"), 0);
    // The flags count only for the states that can be mirrored.
    p.state = kPicFill;
    EXPECT_EQ(EvalInt("evpic.flipx[3]"), 0);
    EXPECT_EQ(EvalInt("evpic.flipy[3]"), 0);
    // This state answers flipx but not flipy, even though flipV is still 1.
    p.state = kPicHeart;
    EXPECT_EQ(EvalInt("evpic.flipx[3]"), 1);
    EXPECT_EQ(EvalInt("evpic.flipy[3]"), 0);
    // Indexes past the twelve read the last picture.
    events->pictures[11].x = 7;
    EXPECT_EQ(EvalInt("evpic.x[12]"), 7);
    EXPECT_EQ(EvalInt("evpic.x[99999]"), 7);
}
