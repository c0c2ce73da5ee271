// Cell events and room-effect cells.
#include "player_fixture.h"

#include "characters/character_effects.h"
#include "characters/player_texts.h"
#include "core/game_state.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/message_window.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "items/item_lists.h"
#include "items/item_table.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
using testing_characters::PlayerTest;

class PlayerCellsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        ManualPickup = 0;
        AutoGearRotation = 0;
        EffectsReduced = 0;
        MsgCmdInGameDenied = 0;
        EventFileName[0] = '\0';
        DungeonMoney = 0;
        std::fill(std::begin(GearSlots), std::end(GearSlots), -1);
        DungeonFrameCounter = 100;
        ItemTable[1].id = 3010;  // a gear item
        std::strcpy(ItemTable[1].name, "wand");
        ItemTable[2].id = 3011;
        std::strcpy(ItemTable[2].name, "staff");
        ItemTable[3].id = 10005;  // a bag item
        std::strcpy(ItemTable[3].name, "herb");
        ItemCount = 4;
        FieldCamera.centreX = FieldCamera.centreY = 10.5;
    }
    int& Object(int x, int y) { return S().floorObjects[x * kFloorGridSize + y]; }
    int Sound(const char* name) { return SoundEffectPool[FindSoundEffectIndex(name)].requestCount; }
    int Count(int type) {
        int n = 0;
        for (const MapEffect& e : S().mapEffects) n += e.type == type;
        return n;
    }
    // Moves her to (x, y) from her cell, as a step would.
    void MoveTo(double x, double y, int mode = 0) {
        Player& h = Heroine();
        h.x = x;
        h.y = y;
        h.UpdatePosition(&S(), mode, 0);
    }
};

TEST_F(PlayerCellsTest, CoinsAddUpToTheCap) {
    DungeonMoney = 990;
    Object(11, 10) = 112;
    MoveTo(11.5, 10.5);
    EXPECT_TRUE(Heroine().CheckCellEvents(&S(), false));
    EXPECT_EQ(DungeonMoney, 999);
    EXPECT_EQ(Object(11, 10), 0);
    EXPECT_EQ(Sound("score3"), 1);
}

TEST_F(PlayerCellsTest, MapOrbRevealsItsKind) {
    Object(11, 10) = 1001;
    MoveTo(11.5, 10.5);
    Heroine().CheckCellEvents(&S(), false);
    EXPECT_EQ(S().revealFlags[1], 1);
    EXPECT_EQ(S().revealFlags[0], 0);
}

TEST_F(PlayerCellsTest, MagicCrystalRadius) {
    Object(11, 10) = 2001;
    MoveTo(11.9, 10.5);  // 0.40 from the centre
    EXPECT_FALSE(Heroine().CheckCellEvents(&S(), false));
    EXPECT_EQ(Object(11, 10), 2001);
    Heroine().CellObjectCode = 2001;
    Heroine().CheckCellEvents(&S(), true);
    EXPECT_NE(Object(11, 10), 2001);
}

TEST_F(PlayerCellsTest, GearItemWaitsWhileZIsHeldAndIsTakenWithAnEmptyFront) {
    GearSlots[0] = 2 * 64;
    Object(11, 10) = 10000 + 64;
    GameInput.ButtonsNow = BTN_Z;
    MoveTo(11.5, 10.5);
    EXPECT_EQ(Heroine().CellObjectCode, -(10000 + 64));
    EXPECT_EQ(Count(10000 + 64), 0);  // the text effects are not map effects
    EXPECT_FALSE(Heroine().CheckCellEvents(&S(), false));
    EXPECT_EQ(Object(11, 10), 10000 + 64);
    // The front slot empty: taken at once.
    GearSlots[0] = -1;
    GameInput.ButtonsNow = 0;
    MoveTo(12.5, 10.5);
    Object(13, 10) = 10000 + 64;
    MoveTo(13.5, 10.5);
    EXPECT_TRUE(Heroine().CheckCellEvents(&S(), false));
    EXPECT_EQ(GearSlots[0], 64);
    EXPECT_EQ(Sound("item03"), 1);
}

TEST_F(PlayerCellsTest, GearSwapWithNoFreeCellAndFullBagLeaveTheItem) {
    MakeFloor(40, 40, 0);  // no open cell for the old front item
    GearSlots[0] = 2 * 64;
    Object(11, 10) = 10000 + 64;
    Heroine().x = 11.5;
    Heroine().y = 10.5;
    EXPECT_EQ(Heroine().HandleCellObject(&S(), 11, 10), 0);
    EXPECT_EQ(Object(11, 10), 10000 + 64);
    EXPECT_EQ(GearSlots[0], 2 * 64);
    for (int i = 0; i < kBagSize; ++i) DungeonBag[i] = {5 * 64, 99};
    Object(11, 10) = 10000 + 3 * 64;
    EXPECT_EQ(Heroine().HandleCellObject(&S(), 11, 10), 0);
    EXPECT_EQ(Object(11, 10), 10000 + 3 * 64);
    EXPECT_EQ(Count(403), 0);
}

TEST_F(PlayerCellsTest, BarrierMessageAndEventRelease) {
    SetCellCode(12, 10, 95);
    std::strcpy(EventFileName, "020000");
    MoveTo(11.5, 10.5);
    EXPECT_STREQ(EventFileName, "-00002");
    bool shown = false;
    for (const MessagePage& p : MessageWindow.pages) shown = shown || std::strstr(p.line2, "") != nullptr;
    EXPECT_TRUE(shown);
}

// A door beside her with no room cell in reach shows the barrier message; the
// boss door 99 only while the switches still lock it (100 or more).
TEST_F(PlayerCellsTest, BarrierMessageByDoorAndSwitchLock) {
    struct Case {
        int door, switchLock;
        bool shown;
    } cases[] = {{90, 0, true}, {98, 0, true}, {99, 0, false}, {99, 99, false}, {99, 100, true}, {89, 0, false}};
    for (const Case& c : cases) {
        Place(10.5, 10.5);
        SetCellCode(12, 10, c.door);
        S().switchLock = c.switchLock;
        MessageWindow.ClearMessagePages();
        MoveTo(11.5, 10.5);
        bool shown = false;
        for (const MessagePage& p : MessageWindow.pages)
            shown = shown || std::strcmp(p.line1, player_texts::kBarrierLine1) == 0;
        EXPECT_EQ(shown, c.shown) << c.door << " " << c.switchLock;
        SetCellCode(12, 10, 101);
    }
}

TEST_F(PlayerCellsTest, LowerHalfOfTheCellMovesOnlyTheListEntry) {
    Player& h = Heroine();
    Object(10, 10) = 110;
    h.CellObjectCode = 0;
    MoveTo(10.5, 10.8);
    EXPECT_EQ(h.CellObjectCode, 0);
    EXPECT_EQ(h.listedHalfRow, 21);
}

TEST_F(PlayerCellsTest, RoomEffectCells) {
    Player& h = Heroine();
    // A heal at full HP leaves the one-shot cell.
    SetCellCode(11, 10, 153);
    h.useCellX = 11;
    h.useCellY = 10;
    h.hp = h.maxHp;
    PlaceEffectAtCharacter(&S(), &h, 153);
    EXPECT_EQ(GetFloorCell(&S(), 11, 10), 153);
    // 150: statuses 11 and 12; the cell becomes 120 with both keys.
    SetCellCode(11, 10, 150);
    S().sroomcircle_start_itembox = 1;
    S().sroomcircle_stup = 1;
    PlaceEffectAtCharacter(&S(), &h, 150);
    EXPECT_TRUE(h.StatusRuns(kStatusAttackUp));
    EXPECT_TRUE(h.StatusRuns(kStatusDefenceUp));
    EXPECT_EQ(GetFloorCell(&S(), 11, 10), 120);
    SetCellCode(11, 10, 150);
    S().sroomcircle_stup = 0;
    PlaceEffectAtCharacter(&S(), &h, 150);
    EXPECT_EQ(GetFloorCell(&S(), 11, 10), 101);
    // 157: only its own effect, then floor.
    SetCellCode(11, 10, 157);
    const int before = Count(167);
    PlaceEffectAtCharacter(&S(), &h, 157);
    EXPECT_EQ(Count(167), before + 1);
    EXPECT_EQ(GetFloorCell(&S(), 11, 10), 101);
}

// After 150 has turned into floor she reads her surroundings again: the next
// room cell in reach becomes her action target.
TEST_F(PlayerCellsTest, AfterTheCircleSheReadsHerSurroundingsAgain) {
    Player& h = Heroine();
    SetCellCode(11, 10, 150);
    SetCellCode(9, 11, 153);
    S().sroomcircle_stup = 0;
    h.useCode = 1150;
    h.useCellX = 11;
    h.useCellY = 10;
    PlaceEffectAtCharacter(&S(), &h, 150);
    EXPECT_EQ(GetFloorCell(&S(), 11, 10), 101);
    EXPECT_EQ(h.useCode, 1153);
    EXPECT_EQ(h.useCellX, 9);
    EXPECT_EQ(h.useCellY, 11);
}

TEST_F(PlayerCellsTest, Lamps) {
    Player& h = Heroine();
    h.useCellX = 11;
    h.useCellY = 10;
    PlaceEffectAtCharacter(&S(), &h, 166);
    EXPECT_EQ(S().lightTimers[0].age, 0);
    S().lightTimers[0].age = 1679;
    PlaceEffectAtCharacter(&S(), &h, 166);
    EXPECT_EQ(S().lightTimers[1].age, -1);
    for (int i = 0; i < 4; ++i) S().lightTimers[i] = {5, 30 + i, 30};
    PlaceEffectAtCharacter(&S(), &h, 166);
    EXPECT_EQ(S().lightTimers[3].a, 11);
    EXPECT_EQ(S().lightTimers[3].age, 0);
}

TEST_F(PlayerCellsTest, ReducedEffectsKeepTheRest) {
    Player& h = Heroine();
    EffectsReduced = 1;
    h.useCellX = 11;
    h.useCellY = 10;
    h.hp = 500;
    const int heals = Sound("itemu01");
    PlaceEffectAtCharacter(&S(), &h, 163);
    EXPECT_GT(h.hp, 500);
    EXPECT_EQ(Sound("itemu01"), heals + 1);
    for (const MapEffect& e : S().mapEffects) EXPECT_EQ(e.type, 0);
    EffectsReduced = 0;
}

// A push from an enemy of absurd size (a hostile enemy file's radius) can
// throw her position far off: the move back onto the floor collides from her
// cell as any push does, and no cell is worked out from the wild value
// itself.
TEST_F(PlayerCellsTest, APushFarOffTheFloorLeavesHerOnIt) {
    for (double far : {-1.1e24, 2.0e30}) {
        SCOPED_TRACE(far);
        MoveTo(10.5, 10.5);
        MoveTo(far, far, -1);
        const Player& h = Heroine();
        ASSERT_TRUE(std::isfinite(h.x) && std::isfinite(h.y));
        EXPECT_TRUE(h.x >= 0.0 && h.x < S().width && h.y >= 0.0 && h.y < S().height) << h.x << ", " << h.y;
    }
}
}  // namespace
