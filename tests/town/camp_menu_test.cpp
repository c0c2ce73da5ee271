// The camp menu's opening, main menu, leaving and rest.
#include "camp_fixture.h"

#include "core/sound_objects.h"
#include "town/camp_menu_texts.h"
#include "dungeon/map_effects.h"
#include "dungeon/play_update_parts.h"

#include <algorithm>
#include <string>

using namespace testing_camp;

namespace {
// Plays the camp menu from settling down on the circle through the opening, main menu and rest to
// leaving, and checks the state the rest of the game sees. The opening test uses both helpers:
// SettleDown brings the heroine to the end of her pose, then PlayFrame runs play updates in which
// the menu is made and stepped. The other tests open the menu through the base fixture. The bag,
// message window and music fade are shared globals, so tests that loop over cases set what they
// need anew each round.
class CampMenuTest : public CampTest {
protected:
    // One play update (its frame part): the camp opens and steps there.
    void PlayFrame() {
        Buttons(0);
        play_update::PlayOneFrame(S());
        // The menu is made inside the play update, so the pointer has to be fetched again
        // afterwards.
        menu_ = S().campMenu;
    }
    // Her settling pose on the circle, up to pose 77.
    void SettleDown() {
        Player& h = Heroine();
        h.useCode = 1172;
        h.useCellX = 11;
        h.useCellY = 10;
        Frame(BTN_S);
        ASSERT_EQ(h.state, kCampSettling);
        // The limit of 200 frames ends a pose that does not complete, and the assertion below then
        // reports it.
        for (int i = 0; i < 200 && h.PoseTimer < kCampPoseFrames; ++i) Frame(0);
        ASSERT_EQ(h.PoseTimer, kCampPoseFrames);
    }
};
}  // namespace

TEST_F(CampMenuTest, SettlingDownOpensTheMenuAndThirtySixFramesLaterSetsItUp) {
    WriteCampPicture();
    Player& h = Heroine();
    GearSlots[0] = potion_;
    GearSlots[2] = bread_;
    AddToSlotList(DungeonBag, kBagSize, potion_, 5);
    AddToSlotList(DungeonBag, kBagSize, ring_[0], 1);
    AddToSlotList(DungeonBag, kBagSize, moss_, 2);
    PlayerStatBlock.HpFactor = 0.9;
    h.hyper = 1;
    SettleDown();
    h.hyper = 1;  // her hyper mode at the moment it opens
    // Values the opening has to overwrite: the system menu is shut and the fade level goes from 40
    // to 255.
    SystemMenuOpen = 1;
    FieldFadeLevel = 40;
    const int sysMenu = SoundEffectPool[kSeSysMenu].requestCount;
    PlayFrame();
    ASSERT_NE(menu_, nullptr);
    EXPECT_EQ(h.state, kCampOpening);
    EXPECT_EQ(GameMainStopped, 1);
    EXPECT_EQ(FieldHidden, 1);
    EXPECT_EQ(EventsSuspended, 1);
    EXPECT_EQ(SystemMenuOpen, 0);
    EXPECT_EQ(menu_->savedHyper, 1);
    EXPECT_EQ(h.hyper, 0);
    EXPECT_EQ(FieldFadeLevel, 255);
    EXPECT_EQ(BgmMasterFade.targetVolume, 127);
    EXPECT_EQ(BgmMasterFade.length, 35);
    EXPECT_EQ(h.hp, 900);
    int updates = 0;
    while (h.state == kCampOpening && updates < 100) {
        // Gear is lent when the menu is set up after the opening, so until then the bag keeps its
        // own 5 potions; afterwards the two gear items bring it to 6 potions and 1 bread.
        EXPECT_EQ(CountInBag(potion_), 5);
        PlayFrame();
        ++updates;
    }
    EXPECT_EQ(updates, 36);
    EXPECT_EQ(h.state, kCampMenuFromOpening);
    EXPECT_EQ(CountInBag(potion_), 6);
    EXPECT_EQ(CountInBag(bread_), 1);
    EXPECT_EQ(menu_->listCount[kCampRingTab], 1);
    EXPECT_EQ(menu_->listCount[kCampFindTab], 1);
    EXPECT_EQ(SoundEffectPool[kSeSysMenu].requestCount, sysMenu + 1);
    EXPECT_FALSE(MessageWindow.pages[0].used || MessageWindow.pages[1].used);
    EXPECT_NE(CampBackgroundGraph, -1);
    EXPECT_EQ(BgmMasterFade.length, 1);
}

TEST_F(CampMenuTest, TheCampPictureLoadsOncePerTileSet) {
    WriteCampPicture("stone");
    WriteCampPicture("moss");
    OpenToMainMenu();
    const int first = CampBackgroundGraph;
    ASSERT_NE(first, -1);
    Close();
    OpenToMainMenu();
    EXPECT_EQ(CampBackgroundGraph, first);  // kept, not loaded again
    Close();
    LoadMapChipSet("stone", nullptr);  // the same set: kept
    EXPECT_EQ(CampBackgroundGraph, first);
    LoadMapChipSet("moss", nullptr);  // another set: let go
    // The picture goes as soon as the set changes, not at the next opening, so the handle stays -1
    // until the menu opens again.
    EXPECT_EQ(CampBackgroundGraph, -1);
    OpenToMainMenu();
    EXPECT_NE(CampBackgroundGraph, -1);
}

TEST_F(CampMenuTest, RowsFollowTheFloorAndTheStoreBesideHer) {
    struct Case {
        int useCode;
        uint8_t itemBox;
        int rows;
        const char* lastRow;
    };
    // There are six rows at least, and a seventh with the item box. The store has row index 7, so
    // beside a store the count is 8 even when the item box is off.
    const Case cases[] = {
        {1000, 0, 6, nullptr},
        {1000, 1, 7, nullptr},
        {1172, 0, 8, "ストア：雑貨屋"},
        {1170, 0, 8, "ストア：合成加工屋"},
        {1171, 1, 8, "ストア：魔法屋"},
        {1175, 0, 6, nullptr},  // no store behind that code
        {1175, 1, 7, nullptr},
    };
    // The rows are worked out from the use code and the flag at each call, so one open menu serves
    // all the cases.
    Open();
    for (const Case& c : cases) {
        Heroine().useCode = c.useCode;
        S().allow_sroomitembox = c.itemBox;
        EXPECT_EQ(CampMainRowCount(menu_), c.rows) << c.useCode;
        const char* row7 = CampStoreRowText(CampStoreCode(c.useCode));
        EXPECT_EQ(row7 == nullptr, c.lastRow == nullptr) << c.useCode;
        if (row7 && c.lastRow) EXPECT_STREQ(row7, c.lastRow);
    }
}

TEST_F(CampMenuTest, HelpFollowsTheCursorAndLeftRightJumpToTheEnds) {
    OpenToMainMenu();
    EXPECT_STREQ(NewestLine(), "満腹度を20%消費し体力全回復、");
    EXPECT_STREQ(NewestLine2(), "及び状態異常を回復します。");
    Tap(BTN_DOWN);
    EXPECT_EQ(menu_->menuCursor, 1);
    EXPECT_STREQ(NewestLine(), "詳細なマップを見られます。");
    Tap(BTN_RIGHT);
    EXPECT_EQ(menu_->menuCursor, 5);
    EXPECT_STREQ(NewestLine(), "ダンジョン探索を再開します。");
    Tap(BTN_DOWN);  // wraps
    EXPECT_EQ(menu_->menuCursor, 0);
    Tap(BTN_UP);
    EXPECT_EQ(menu_->menuCursor, 5);
    Tap(BTN_LEFT);
    EXPECT_EQ(menu_->menuCursor, 0);
    const int selects = SoundEffectPool[kSeSysSelect].requestCount;
    Tap(BTN_LEFT);  // already at the end: no sound
    EXPECT_EQ(menu_->menuCursor, 0);
    EXPECT_EQ(SoundEffectPool[kSeSysSelect].requestCount, selects);
}

TEST_F(CampMenuTest, LeavingRestoresTheFlagsAndAHalfTypedMessage) {
    for (const uint32_t leaveKey : {BTN_X, BTN_ESC, BTN_Z}) {
        ResetMessageWindow();
        MessageWindow.SetMessage("The cellar is quiet today.", "Rest a while.", 10000, -1, false);
        // Eight frames get the typing under way but not to its end, where typedCount would be -1;
        // the restored message must resume at exactly this point.
        for (int i = 0; i < 8; ++i) {
            MessageWindow.Update();
            MessageWindow.AdvanceText();
        }
        const int typed = MessageWindow.typedCount;
        const int clock = MessageWindow.typingClock;
        ASSERT_GT(clock, 0);  // typing, not yet complete
        ASSERT_NE(typed, -1);
        // Opening sets both to 1, so they start at 0 to show that leaving puts the old values
        // back.
        GameMainStopped = 0;
        FieldHidden = 0;
        OpenToMainMenu();
        if (leaveKey == BTN_Z) {
            Tap(BTN_UP);  // "戻る"
            ASSERT_EQ(menu_->menuCursor, 5);
        }
        Step(leaveKey);
        EXPECT_EQ(State(), kCampLeaving);
        EXPECT_EQ(BgmMasterFade.targetVolume, 255);
        EXPECT_EQ(BgmMasterFade.length, 30);
        // Step returns false once the menu has finished; the 30 frames match the length of the
        // music's fade back to 255.
        int frames = 0;
        while (Step() && frames < 100) ++frames;
        EXPECT_EQ(frames, 30);
        Close();
        EXPECT_EQ(State(), kCampClosed);
        EXPECT_EQ(GameMainStopped, 0);
        EXPECT_EQ(FieldHidden, 0);
        EXPECT_EQ(EventsSuspended, 0);
        EXPECT_STREQ(MessageWindow.pages[0].line1, "The cellar is quiet today.");
        EXPECT_EQ(MessageWindow.typedCount, typed);
        EXPECT_EQ(MessageWindow.typingClock, clock);
    }
}

TEST_F(CampMenuTest, RestIsRefusedWithItsReasons) {
    struct Case {
        uint8_t noRest;
        int hp, fullness, poison;
        uint8_t hyper;
        const char* refusal;  // null: she rests
    };
    // A rest costs 200 fullness, so 150 is too little, unless hyper mode lets her rest anyway and
    // the cost stops at 0. Full HP refuses too, but not while she is poisoned, as there is then
    // something to cure.
    const Case cases[] = {
        {1, 300, 500, -1, 0, "ここでは休息を取ることができません。"},
        {0, 1000, 500, -1, 0, "すでに体力がまんたんです。"},
        {0, 300, 150, -1, 0, "腹ぺこで休めそうにない……"},
        {0, 1000, 500, 200, 0, nullptr},  // poisoned at full HP
        {0, 300, 150, -1, 1, nullptr},    // hungry but in hyper mode
    };
    for (const Case& c : cases) {
        Player& h = Heroine();
        S().sroom_norest = c.noRest;
        h.hp = h.ShownHp = c.hp;
        h.Fullness = h.ShownFullness = c.fullness;
        h.statusTimers[1] = c.poison;
        h.hyper = c.hyper;
        // Closing the menu in the case before left her in the closed state, so she is put back to
        // state 1 for the next opening.
        h.state = 1;
        OpenToMainMenu();
        Tap(BTN_Z);
        if (c.refusal) {
            EXPECT_EQ(State(), kCampMenuFromOpening);
            EXPECT_STREQ(NewestLine(), c.refusal);
        } else {
            EXPECT_EQ(State(), kCampResting);
            Steps(70);
            EXPECT_EQ(h.statusTimers[1], -1);
            if (c.hyper) EXPECT_EQ(h.Fullness, 0);
        }
        Close();
    }
}

TEST_F(CampMenuTest, RestHealsAtFrameSixtyAndTheVoiceWaitsForTheGauges) {
    Player& h = Heroine();
    h.hp = h.ShownHp = 300;
    h.Fullness = h.ShownFullness = 500;
    h.statusTimers[3] = 40;
    h.statusTimers[14] = 9;
    OpenToMainMenu();
    Step(BTN_Z);
    ASSERT_EQ(State(), kCampResting);
    Step();
    // N is the frame that runs next, so when it reads 60 nothing has healed yet. The step after
    // that does it: hp 300 to 1000, fullness 500 - 200 = 300.
    ASSERT_EQ(N(), 1);  // frame 0 ran
    while (N() < 60) Step();
    EXPECT_EQ(h.hp, 300);
    Step();  // frame 60
    EXPECT_EQ(h.hp, 1000);
    EXPECT_EQ(h.Fullness, 300);
    EXPECT_TRUE(std::all_of(std::begin(h.statusTimers), std::end(h.statusTimers), [](int t) { return t == -1; }));
    // Either of the two clips may play, so their counts are summed.
    const auto voices = [] { return VoiceClipPool[26].requestCount + VoiceClipPool[27].requestCount; };
    int frames = 0;
    while (State() == kCampResting && frames < 400) {
        // Checked before each step, so the voice can be asked for only in the step that ends the
        // rest, when the shown gauges have caught up.
        EXPECT_EQ(voices(), 0);
        Step();
        ++frames;
    }
    EXPECT_EQ(State(), kCampMenuFromRest);
    EXPECT_EQ(h.ShownHp, 1000);
    EXPECT_EQ(h.ShownFullness, 300);
    EXPECT_EQ(voices(), 1);
}

TEST_F(CampMenuTest, XBeforeFrameSixtyCancelsTheRestForFree) {
    Player& h = Heroine();
    h.hp = h.ShownHp = 300;
    h.Fullness = h.ShownFullness = 500;
    OpenToMainMenu();
    Tap(BTN_Z);
    while (N() < 59) Step();
    const int cancels = SoundEffectPool[kSeSysCancel].requestCount;
    Step(BTN_X);  // frame 59
    EXPECT_EQ(SoundEffectPool[kSeSysCancel].requestCount, cancels + 1);
    EXPECT_EQ(State(), kCampMenuFromRest);
    // These steps go well past the point where frame 60 would have healed her, so a rest still
    // running behind the menu would show.
    Steps(80);
    EXPECT_EQ(h.hp, 300);
    EXPECT_EQ(h.Fullness, 500);
}
