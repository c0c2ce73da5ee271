// The option page under scripted keys.
#include "options_fixture.h"

#include "core/graphic_tables.h"
#include "core/sound_objects.h"
#include "kit/input.h"
#include "kit/sound.h"
#include "kit/testing.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

namespace {
// Feeds one open options menu with simulated keys and checks the option values, the globals they
// drive and the help text. A frame sets the kit's keys, passes them to GameInput and then steps
// the menu, in that order. The first step after opening only sets the page up, so it is spent
// before a test begins. Tests write the cursor directly to reach a row. A new press needs a frame
// without the key before it.
class OptionPageTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        ASSERT_EQ(InitOptionsMenu(o_, false), 0);
        Frame({});  // the page's set-up
        // Let the shared repeat counter of value changes run down.
        for (int i = 0; i < 20; ++i) Frame({});
    }
    void TearDown() override {
        // Key state is global in the kit and would reach the next test as a held key.
        kit::testing::ReleaseAllKeys();
        ReleaseOptionsMenu(o_);
        OptionsTest::TearDown();
    }
    // One frame with exactly these keys down.
    void Frame(std::initializer_list<int> keys) {
        // This release leaves no gap for the game to see, since UpdateInput reads only the state
        // at the end. The same key in two calls running is therefore held, and an empty frame is
        // needed to press it anew.
        kit::testing::ReleaseAllKeys();
        for (const int k : keys) kit::testing::SetKey(k, true);
        UpdateInput(GameInput);
        StepOptionsMenu(o_);
    }
    // The frames (from 0) on which option `row` changed while `keysAt(f)` were down.
    template <class Keys>
    std::vector<int> ChangesOver(int row, int frames, Keys keysAt) {
        std::vector<int> changed;
        for (int f = 0; f < frames; ++f) {
            // Changes are found by comparing values, so a press on a row already stopped at its
            // end would not count.
            const int before = o_.option[row];
            const std::vector<int> keys = keysAt(f);
            kit::testing::ReleaseAllKeys();
            for (const int k : keys) kit::testing::SetKey(k, true);
            UpdateInput(GameInput);
            StepOptionsMenu(o_);
            if (o_.option[row] != before) changed.push_back(f);
        }
        return changed;
    }
    static const char* NewestLine() {
        // The second page, when in use, holds the later text; otherwise the first page is the
        // newest.
        return MessageWindow.pages[1].used ? MessageWindow.pages[1].line1 : MessageWindow.pages[0].line1;
    }

    OptionsMenu o_;
};

TEST_F(OptionPageTest, HeldKeysRepeatAfterFourteenFramesThenEverySix) {
    o_.cursor = kOptMono;
    // The press itself acts on frame 0, the first repeat comes at 14, then 14 + 6 = 20 and 20 + 6
    // = 26. Twenty-seven frames just reach the last one.
    EXPECT_EQ(ChangesOver(kOptMono, 27, [](int) { return std::vector<int>{KEY_RIGHT}; }),
              (std::vector<int>{0, 14, 20, 26}));
    for (int i = 0; i < 20; ++i) Frame({});
    // The key is up on frames 3 and 4 only. The new press acts at once on 5, but two frames are
    // too few for the repeat counter to run down, so the next changes follow after six frames, at
    // 11 and 17, without the wait of fourteen.
    EXPECT_EQ(ChangesOver(kOptMono, 18,
                          [](int f) { return f < 3 || f >= 5 ? std::vector<int>{KEY_RIGHT} : std::vector<int>{}; }),
              (std::vector<int>{0, 5, 11, 17}));
}

TEST_F(OptionPageTest, VolumesStopAtTheEndsAndTheDifficultyWraps) {
    o_.cursor = kOptBgm;
    // Thirty presses are more than the 20 steps of the whole range, so both ends are reached from
    // any starting value. The empty frame makes each one a new press.
    for (int i = 0; i < 30; ++i) Frame({KEY_RIGHT}), Frame({});
    EXPECT_EQ(o_.option[kOptBgm], 20);
    EXPECT_EQ(BgmVolume, 255);
    for (int i = 0; i < 30; ++i) Frame({KEY_LEFT}), Frame({});
    EXPECT_EQ(o_.option[kOptBgm], 0);
    o_.cursor = kOptDifficulty;
    o_.option[kOptDifficulty] = 5;
    Frame({KEY_RIGHT});
    EXPECT_EQ(o_.option[kOptDifficulty], 0);
    // The difficulty goes into the game's global on the same frame, without waiting for the page
    // to close.
    EXPECT_EQ(GameRank, 0);
}

TEST_F(OptionPageTest, TheEffectAndVoiceRowsPlayASampleOfTheNewVolume) {
    std::ifstream in(std::string(FIXTURE_DIR) + "/kit/effect_tone.ogg", std::ios::binary);
    std::ostringstream tone;
    tone << in.rdbuf();
    // The sample is copied into the test's own folder, where LoadSoundFile finds it under its bare
    // name.
    folder_.Write("tone.ogg", tone.str());
    SoundEffectPool[kSeWorpend].handle = LoadSoundFile("tone.ogg");
    SoundEffectPool[kSeVoNya].handle = LoadSoundFile("tone.ogg");
    ASSERT_NE(SoundEffectPool[kSeWorpend].handle, -1);
    auto playing = [](int sound) { return IsSoundPlaying(SoundEffectPool[sound].handle) == 1; };
    o_.cursor = kOptBgm;
    Frame({KEY_RIGHT});
    // The music row is the counter-example: changing it plays neither sample.
    EXPECT_FALSE(playing(kSeWorpend) || playing(kSeVoNya));
    Frame({});
    o_.cursor = kOptSe;
    Frame({KEY_LEFT});
    EXPECT_TRUE(playing(kSeWorpend));
    EXPECT_FALSE(playing(kSeVoNya));
    // Stopped here, or the effect might still sound when the voice row is checked.
    StopSoundHandle(SoundEffectPool[kSeWorpend].handle);
    Frame({});
    o_.cursor = kOptVoice;
    Frame({KEY_LEFT});
    EXPECT_TRUE(playing(kSeVoNya));
    EXPECT_FALSE(playing(kSeWorpend));
    for (const int sound : {kSeWorpend, kSeVoNya}) {
        DeleteSoundHandle(SoundEffectPool[sound].handle);
        // The pool is global, so the slot must not keep the number of a deleted sound.
        SoundEffectPool[sound].handle = -1;
    }
}

TEST_F(OptionPageTest, XGoesToTheLastRowAndASecondXSavesAndLeaves) {
    // The menu from SetUp opened over an empty message window. It is released and swapped for a
    // fresh object, so that the second opening finds the message which leaving has to give back.
    ReleaseOptionsMenu(o_);
    MessageWindow.SetMessage("game", "message", kMessageHeld, -1, false);
    OptionsMenu o;
    std::swap(o, o_);
    ASSERT_EQ(InitOptionsMenu(o_, false), 0);
    Frame({});
    o_.cursor = kOptTextSpeed;
    Frame({KEY_X});
    EXPECT_EQ(o_.cursor, kRowLeave);
    // The jump also scrolls the list, as the last row would otherwise be out of view.
    EXPECT_EQ(o_.firstVisibleRow, 7);
    EXPECT_EQ(o_.closing, 0);
    // The empty frame has two uses: the help of the new row appears, and the second X becomes a
    // new press.
    Frame({});
    EXPECT_STREQ(NewestLine(), "設定を保存し、オプションを終了します。");
    Frame({KEY_X});
    EXPECT_EQ(o_.closing, 1);
    EXPECT_EQ(ReadConfig().size(), 36u);
    // Leaving gives the saved message back and lets go of the copy, so nothing is left to restore
    // twice.
    EXPECT_EQ(o_.savedMessageWindow, nullptr);
    EXPECT_STREQ(MessageWindow.pages[0].line1, "game");
}

TEST_F(OptionPageTest, DefaultsRestoreAllButTheWindowModeAndTheAssignment) {
    // This differs from WindowedFlag, which the fixture sets to 1. The defaults put the row back
    // to the mode actually running, not to a fixed value.
    o_.option[kOptWindowMode] = 0;
    o_.option[kOptBgm] = 3;
    o_.option[kOptAutoSave] = 1;
    // Slot 6 gets a different key and pad mask, which the defaults row replaces with KEY_C and
    // BTN_C.
    GameInput.Assignment.keys[6] = 0x39;
    GameInput.Assignment.pads[6].mask = 0x2000;
    o_.cursor = kRowDefaults;
    // The scroll position is set along with the cursor, because writing the cursor directly does
    // not scroll.
    o_.firstVisibleRow = 7;
    Frame({KEY_Z});
    EXPECT_EQ(o_.option[kOptWindowMode], WindowedFlag);
    EXPECT_EQ(o_.option[kOptBgm], 11);
    EXPECT_EQ(o_.option[kOptAutoSave], 0);
    EXPECT_EQ(AutoSaveOff, 0);
    EXPECT_EQ(GameInput.Assignment.keys[6], KEY_C);
    EXPECT_EQ(GameInput.Assignment.pads[6].mask, static_cast<uint32_t>(BTN_C));
    EXPECT_EQ(o_.cursor, 0);
    EXPECT_EQ(o_.firstVisibleRow, 0);
    // The page is only marked as unset here; the next step sets the main page up again.
    EXPECT_EQ(o_.page, kOptionPageUnset);
    Frame({});
    EXPECT_EQ(o_.page, kOptionPageMain);
}

TEST_F(OptionPageTest, InPlayTheWindowModeCannotChange) {
    SceneSelect = 1;
    o_.cursor = kOptWindowMode;
    const int8_t mode = o_.option[kOptWindowMode];
    Frame({KEY_RIGHT});
    EXPECT_EQ(o_.option[kOptWindowMode], mode);
    // A plain colour stands in for the notice, so a single pixel tells whether it was drawn.
    o_.cannotChangeGraph = Solid(330, 32, {10, 20, 230});
    o_.pageFrame = 60;  // the window has settled: its top is 31, row 0 at 64
    ClearDrawTarget();
    DrawOptionPage(o_);
    EXPECT_EQ(PixelAt(131, 49), (Rgb{10, 20, 230}));
    EXPECT_EQ(CountColour(250, 60, 275, 80, kArrowColour), 0) << "no arrows beside the value";
    SceneSelect = 0;
    // Outside play the same area does contain arrows, which shows that the zero above was not due
    // to looking in the wrong place.
    ClearDrawTarget();
    DrawOptionPage(o_);
    EXPECT_GT(CountColour(250, 60, 275, 80, kArrowColour), 0);
}

TEST_F(OptionPageTest, LockOnAndPickUpRowsShowTheHelpOfTheChoice) {
    o_.cursor = kOptLockOnPattern;
    // Setting the cursor by hand does not ask for new help text, so the flag has to be raised as
    // well.
    o_.helpDirty = 1;
    Frame({});
    EXPECT_STREQ(NewestLine(), "シフトキーを短く押すと");
    Frame({KEY_RIGHT});
    // The press changes the value; the help for the new choice is read one frame later.
    Frame({});
    EXPECT_STREQ(NewestLine(), "シフトキーを押している間のみ");
    o_.cursor = kOptPickup;
    o_.helpDirty = 1;
    Frame({});
    EXPECT_STREQ(NewestLine(), "消費アイテムの上に乗って");
    Frame({KEY_LEFT});
    Frame({});
    EXPECT_STREQ(NewestLine(), "消費アイテムの上に乗ると");
}

TEST_F(OptionPageTest, TheAssignmentPagesComeBackToTheirRows) {
    for (const int row : {kRowKeyAssign, kRowPadAssign}) {
        o_.cursor = row;
        Frame({KEY_Z});
        const int page = row == kRowKeyAssign ? kKeyAssignPage : kPadAssignPage;
        EXPECT_EQ(o_.page, page);
        Frame({});
        EXPECT_EQ(o_.page, page);  // waiting for the first button
        if (page == kKeyAssignPage) {
            // The key page reaches its decision step only after eleven answers. R with an empty
            // frame after it gives one answer each time.
            for (int step = 0; step < 11; ++step) {
                Frame({KEY_R});
                Frame({});
            }
        }
        Frame({KEY_ESCAPE});  // cancels the decision step, or the pad page at any step
        EXPECT_EQ(o_.page, kOptionPageMain);
        EXPECT_EQ(o_.cursor, row);
        // Escape is let go before the other row is tried.
        Frame({});
    }
}

TEST_F(OptionPageTest, ZOnTheWindowModeRowSwitchesItOutsidePlay) {
    WindowedFlag = 1;
    // Set by hand, so that the switch can be seen to clear it.
    EffectGraphicsLoaded = 1;
    o_.cursor = kOptWindowMode;
    Frame({KEY_LEFT});
    EXPECT_EQ(o_.option[kOptWindowMode], 0);
    EXPECT_EQ(WindowedFlag, 1) << "only Z applies the window mode";
    Frame({});
    Frame({KEY_Z});
    EXPECT_EQ(WindowedFlag, 0);
    // The launch file counts the other way round from WindowedFlag: F1 goes with 0 and F0 with 1.
    EXPECT_NE(LaunchSettings().find("F1"), std::string::npos);
    EXPECT_EQ(o_.page, kOptionPageUnset);
    EXPECT_LT(o_.pageFrame, 0);
    EXPECT_EQ(EffectGraphicsLoaded, 0);
    Frame({});
    EXPECT_EQ(o_.page, kOptionPageMain) << "the page is set up again";
    o_.cursor = kOptWindowMode;
    Frame({KEY_RIGHT});
    Frame({});
    Frame({KEY_Z});
    EXPECT_EQ(WindowedFlag, 1);
    EXPECT_NE(LaunchSettings().find("F0"), std::string::npos);
}

TEST_F(OptionPageTest, TheMusicRisesWhileOpenAndFallsBackOnLeaving) {
    // SetUp's menu has already raised the music. It must go before the fade to 127 is started, or
    // the new menu would not find 127 as the level to save.
    ReleaseOptionsMenu(o_);
    StartFadeOf(BgmMasterFade, 1, 127);
    OptionsMenu o;
    std::swap(o, o_);
    ASSERT_EQ(InitOptionsMenu(o_, false), 0);
    EXPECT_EQ(o_.savedBgmTarget, 127);
    EXPECT_EQ(BgmMasterFade.targetVolume, 255);
    o_.cursor = kRowLeave;
    Frame({KEY_Z});
    EXPECT_EQ(o_.closing, 1);
    // The fade back starts on the frame that closes the menu, towards the level saved on opening.
    EXPECT_EQ(BgmMasterFade.targetVolume, 127);
}
}  // namespace
