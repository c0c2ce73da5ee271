// The key and pad assignment pages under scripted keys and pads.
#include "options_fixture.h"

#include "core/sound_objects.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "town/key_assign.h"

#include <initializer_list>
#include <iterator>

namespace {
// Steps the options menu through the key and pad assignment pages with scripted input and checks
// what is assigned, kept or given back. On these pages the cursor is the step, and step i writes
// entry i of GameInput.Assignment at once, so the live assignment changes while the page is open.
// After the last step a decision step asks for the decision button to keep the changes or X to
// cancel them. This table holds one key for each step, with Z at step 4 and X at step 5.
constexpr int kKeysInOrder[kAssignSteps] = {KEY_UP,     KEY_DOWN, KEY_LEFT,   KEY_RIGHT, KEY_Z,     KEY_X,
                                            KEY_C,      KEY_A,    KEY_LSHIFT, KEY_S,     KEY_ESCAPE};

class KeyAssignTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        ASSERT_EQ(InitOptionsMenu(o_, false), 0);
        Frame({});  // the option page's set-up
        // Unlike the store tests, nothing clears these counts between frames, so they add up from
        // here over the whole test.
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
    }
    void TearDown() override {
        kit::testing::ReleaseAllKeys();
        kit::testing::SetPadBits(1, 0);
        ReleaseOptionsMenu(o_);
        OptionsTest::TearDown();
    }
    // Enters a page directly instead of through the option rows. The negative pageFrame makes the
    // next step run the page's set-up, which puts the cursor at step 0; the row set here is the
    // one the tests expect to be back on after leaving.
    void Open(int page) {
        o_.page = page;
        o_.pageFrame = -100;
        o_.cursor = page == kKeyAssignPage ? kRowKeyAssign : kRowPadAssign;
        Frame({});  // the page's set-up
    }
    // One frame with exactly these keys (and pad bits) down.
    void Frame(std::initializer_list<int> keys, uint32_t pad = 0) {
        kit::testing::ReleaseAllKeys();
        for (const int k : keys) kit::testing::SetKey(k, true);
        kit::testing::SetPadBits(1, pad);
        UpdateInput(GameInput);
        StepOptionsMenu(o_);
    }
    // A press and a release of one key.
    void Tap(int key) {
        // The release frame matters because a page takes only newly pressed keys: without it the
        // same key could not serve two steps in a row.
        Frame({key});
        Frame({});
    }
    void TapPad(uint32_t bits) {
        Frame({}, bits);
        Frame({});
    }
    static const char* NewestLine() {
        return MessageWindow.pages[1].used ? MessageWindow.pages[1].line1 : MessageWindow.pages[0].line1;
    }
    static int Requests(int sound) { return SoundEffectPool[sound].requestCount; }

    OptionsMenu o_;
};
}  // namespace

TEST_F(KeyAssignTest, EachStepTakesTheLowestNewKeyAndEscapeAtStepTenIsThePauseKey) {
    Open(kKeyAssignPage);
    EXPECT_EQ(o_.cursor, 0);
    EXPECT_STREQ(NewestLine(), "↑キーに相当するキーボードを押して下さい。");
    Frame({KEY_S, KEY_Q});  // two keys at once: the lower code
    EXPECT_EQ(GameInput.Assignment.keys[0], KEY_Q);
    Frame({KEY_S, KEY_Q});  // still held: nothing new
    EXPECT_EQ(o_.cursor, 1);
    Frame({});
    // Steps 1 to 9 get their usual keys, which keeps Z as the decision button and X as cancel for
    // the end.
    for (int step = 1; step < 10; ++step) Tap(kKeysInOrder[step]);
    EXPECT_EQ(o_.cursor, 10);
    Tap(KEY_ESCAPE);
    EXPECT_EQ(o_.page, kKeyAssignPage);  // taken, not a cancel
    EXPECT_EQ(o_.cursor, kAssignDecisionStep);
    EXPECT_EQ(GameInput.Assignment.keys[10], KEY_ESCAPE);
    // One for each of the eleven steps, 0 to 10.
    EXPECT_EQ(Requests(kSeSysEnter), 11);
    EXPECT_STREQ(NewestLine(), "変更を適用する場合は決定ボタンを、しない場合は");
    Frame({KEY_Z});
    EXPECT_EQ(GameInput.ButtonsNow, 0u);  // the input was reset: Z is not seen again
    EXPECT_EQ(GameInput.FirstFrame, 1);
    EXPECT_EQ(o_.pageFrame, 1);  // 0 when left, then the screen's clock
    Frame({});
    EXPECT_EQ(Requests(kSeWorpend), 1);
    EXPECT_STREQ(NewestLine(), "キーアサイン設定を保存しました。");
    EXPECT_EQ(GameInput.Assignment.keys[0], KEY_Q);
    EXPECT_EQ(o_.page, kOptionPageMain);
    EXPECT_EQ(o_.cursor, kRowKeyAssign);
}

TEST_F(KeyAssignTest, XOrTheRawEscapeAtTheLastStepGivesAllTwelveKeysBack) {
    for (const int cancelKey : {KEY_X, KEY_ESCAPE}) {
        // Both the defaults and the odd twelfth key stand before Open, so they are what a cancel
        // has to give back.
        SetDefaultKeyConfig(GameInput.Assignment);
        GameInput.Assignment.keys[11] = 0x42;  // Q is not assigned here but is kept and given back too
        Open(kKeyAssignPage);
        // Step 5 keeps X so that the X button can still cancel; the other steps all take R, as one
        // key may serve many. Escape is thus assigned to nothing, and the second pass shows that
        // it cancels as a raw key.
        for (int step = 0; step < kAssignSteps; ++step) Tap(step == 5 ? KEY_X : KEY_R);
        EXPECT_EQ(GameInput.Assignment.keys[4], KEY_R);
        Tap(cancelKey);
        EXPECT_STREQ(NewestLine(), "キーアサイン設定をキャンセルしました。");
        EXPECT_EQ(o_.page, kOptionPageMain);
        EXPECT_EQ(o_.cursor, kRowKeyAssign);
        ButtonAssignment defaults;
        SetDefaultKeyConfig(defaults);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(GameInput.Assignment.keys[i], defaults.keys[i]) << i;
        EXPECT_EQ(GameInput.Assignment.keys[11], 0x42);
    }
    // One cancel from each pass of the loop.
    EXPECT_EQ(Requests(kSeSysCancel), 2);
}

// The new assignment already rules the decision step. Z was given to step 5, the X button, so
// pressing it cancels, and step 4 gets Z back.
TEST_F(KeyAssignTest, WithZAndXSwappedThePhysicalZCancels) {
    Open(kKeyAssignPage);
    for (int step = 0; step < kAssignSteps; ++step) {
        const int key = step == 4 ? KEY_X : step == 5 ? KEY_Z : kKeysInOrder[step];
        Tap(key);
    }
    Tap(KEY_Z);  // now the X button
    EXPECT_EQ(Requests(kSeSysCancel), 1);
    EXPECT_EQ(GameInput.Assignment.keys[4], KEY_Z);
}

TEST_F(KeyAssignTest, KeptKeysReachTheOptionsFileAndReadBackUnchanged) {
    Open(kKeyAssignPage);
    // A and Z trade places here: step 4, the decision button, takes A, and step 7 takes Z.
    for (const int key : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_A, KEY_X, KEY_C, KEY_Z, KEY_LSHIFT, KEY_S,
                          KEY_ESCAPE}) {
        Tap(key);
    }
    Tap(KEY_A);  // A is the decision button now
    ASSERT_EQ(o_.cursor, kRowKeyAssign);
    // "終了": the option page's last row saves and leaves.
    o_.cursor = kRowLeave;
    Tap(KEY_A);
    ASSERT_EQ(o_.closing, 1);
    const std::string file = ReadConfig();
    ASSERT_EQ(file.size(), kConfigFileSize);
    // Key i is stored in byte 14 + i: step 4 with A is byte 18, and step 7 with Z is byte 21.
    EXPECT_EQ(static_cast<uint8_t>(file[18]), 0x1E);
    EXPECT_EQ(static_cast<uint8_t>(file[21]), 0x2C);
    OptionsMenu fresh;
    const ButtonAssignment kept = GameInput.Assignment;
    // The live keys go back to the defaults after the copy is taken, so a match below can only
    // come from the file's bytes.
    SetDefaultKeyConfig(GameInput.Assignment);
    ApplyConfigBytes(fresh, reinterpret_cast<const uint8_t*>(file.data()), file.size());
    for (int i = 0; i < 11; ++i) EXPECT_EQ(GameInput.Assignment.keys[i], kept.keys[i]) << i;
    ButtonAssignment checked = GameInput.Assignment;
    // Sanitizing must change nothing, which shows that what was read back is already a valid
    // assignment.
    SanitizeAssignment(checked);
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        EXPECT_EQ(checked.keys[i], GameInput.Assignment.keys[i]);
        EXPECT_EQ(checked.pads[i].pad, GameInput.Assignment.pads[i].pad);
    }
}

TEST_F(KeyAssignTest, PadPageTakesTheLowestBitAndTheRawEscapeCancelsAtAnyStep) {
    Open(kPadAssignPage);
    EXPECT_STREQ(NewestLine(), "↑キーに相当するパッドのボタンを押して下さい。");
    // No joypad: the page waits.
    for (int i = 0; i < 30; ++i) Frame({});
    EXPECT_EQ(o_.cursor, 0);
    TapPad(0x8 | 0x40);  // up and button 3: the lower table bit
    EXPECT_EQ(GameInput.Assignment.pads[0].mask, 0x8u);
    // The index is the place of the mask in the pad table, here the same as its bit number: 0x8
    // gives 3 and 0x40 gives 6.
    EXPECT_EQ(o_.padNewIndex[0], 3);
    // The same button may serve several steps, as on the key page.
    for (int step = 1; step < 4; ++step) TapPad(0x1);
    TapPad(16u << 2);  // button 3 for Z
    EXPECT_EQ(GameInput.Assignment.pads[4].mask, 0x40u);
    EXPECT_EQ(o_.padNewIndex[4], 6);
    // The pad page has no use for a key, so Escape cancels in the middle of the steps, where the
    // key page would take it as an assignment.
    Tap(KEY_ESCAPE);  // step 5: cancels at once
    EXPECT_STREQ(NewestLine(), "パッドアサイン設定をキャンセルしました。");
    // Step 4 had been given 0x40 and step 0 had been given 0x8; both return to the masks they had
    // before the page opened.
    EXPECT_EQ(GameInput.Assignment.pads[4].mask, static_cast<uint32_t>(BTN_Z));
    EXPECT_EQ(GameInput.Assignment.pads[0].mask, static_cast<uint32_t>(BTN_UP));
    EXPECT_EQ(o_.page, kOptionPageMain);
    EXPECT_EQ(o_.cursor, kRowPadAssign);
}

TEST_F(KeyAssignTest, KeptPadButtonsReachTheFileWithPadIndexZero) {
    Open(kPadAssignPage);
    // Step 4 takes 0x40 and every other step 0x100. The keys are not touched by this page, so the
    // Z key can still confirm.
    for (int step = 0; step < kAssignSteps; ++step) TapPad(step == 4 ? 0x40 : 16u << 4);
    Tap(KEY_Z);  // Z's key still decides
    EXPECT_STREQ(NewestLine(), "パッドアサイン設定を保存しました。");
    EXPECT_EQ(o_.cursor, kRowPadAssign);
    o_.cursor = kRowLeave;
    Tap(KEY_Z);
    const std::string file = ReadConfig();
    ASSERT_EQ(file.size(), kConfigFileSize);
    EXPECT_EQ(static_cast<uint8_t>(file[29]), 0x12);
    // The buttons came in through pad 1, yet each stored assignment names pad 0.
    for (const PadAssignment& p : GameInput.Assignment.pads) EXPECT_EQ(p.pad, 0);
}

TEST_F(KeyAssignTest, AMaskWithoutATableIndexIsLeftAsItIsOnCancel) {
    // Set before Open, because the page's set-up is where the backup is made. The backup keeps
    // table indices rather than masks, and this mask has none, so its entry becomes -1.
    GameInput.Assignment.pads[2].mask = 0x30000;  // no entry of the table
    Open(kPadAssignPage);
    EXPECT_EQ(o_.padBackup[2], -1);
    TapPad(0x1);
    TapPad(0x1);
    TapPad(0x1);  // step 2 takes "down"
    EXPECT_EQ(GameInput.Assignment.pads[2].mask, 0x1u);
    Tap(KEY_ESCAPE);
    // Step 2 keeps the button taken on the page, while step 0, whose mask had an index, gets its
    // old one back.
    EXPECT_EQ(GameInput.Assignment.pads[2].mask, 0x1u);  // nothing to give back
    EXPECT_EQ(GameInput.Assignment.pads[0].mask, static_cast<uint32_t>(BTN_UP));
}
