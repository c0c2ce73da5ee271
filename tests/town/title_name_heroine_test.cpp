// The name entry, the heroine and difficulty choices and damaged slots,
// through the scene loop.
#include "title_fixture.h"

#include "town/config_file.h"
#include "town/save_slot_codec.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"

#include <cstring>

using namespace title_test;

namespace {
// Copies the four bytes out, so that a step can keep them and compare them after the scene has
// moved on.
std::vector<uint8_t> Name(const scTitle& t) { return {t.nameEntered, t.nameEntered + 4}; }
// 0xFF stands for a position without a character, both before anything is entered and where a
// blank was put.
const std::vector<uint8_t> kEmptyName{0xFF, 0xFF, 0xFF, 0xFF};
}  // namespace

// The name starts as four 0xFF, so its last byte turns 0 only with the fourth Z, and in that same
// step the cursor is already on the end button. The fifth entry goes over position 3 and leaves
// the first three alone.
TEST_F(TitleSceneTest, FourCharactersThenAFifthReplacesTheFourth) {
    std::vector<uint8_t> afterFour, afterFive;
    int cursorAfterFour = -1;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.state != kTitleNameNew) return;
        if (t.nameEntered[3] == 0 && afterFour.empty()) {
            afterFour = Name(t);
            cursorAfterFour = t.cursor;
        }
        // Position 3 is 0xFF before the fourth character as well; only once afterFour is filled
        // does it mean that the blank has replaced it.
        if (t.nameEntered[3] == 0xFF && !afterFour.empty()) afterFive = Name(t);
    };
    // Up from the end button is the empty cell above it: a blank.
    Run({{KEY_Z}, {KEY_Z, 6}, {KEY_Z}, {KEY_Z}, {KEY_Z}, {KEY_Z}, {KEY_UP}, {KEY_Z}});
    EXPECT_EQ(afterFour, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(cursorAfterFour, kNameEndButton);
    EXPECT_EQ(afterFive, (std::vector<uint8_t>{0, 0, 0, 0xFF}));
}

// A blank puts 0xFF where 0xFF already was, so at the end button the name still counts as empty: Z
// there asks for the refusal sound and the state stays on name entry.
TEST_F(TitleSceneTest, AnEmptyCellIsABlankAndFourBlanksAreRefused) {
    std::vector<uint8_t> name;
    int refusedFrames = 0;
    bool enterWithBoo = false;
    int state = 0;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.state == kTitleNameNew) name = Name(t);
        if (SoundEffectPool[kSeSysBoo].requestCount > 0) {
            ++refusedFrames;
            // OR-ed in, so that one frame asking for both sounds is remembered to the end of the
            // run.
            enterWithBoo |= SoundEffectPool[kSeSysEnter].requestCount > 0;
        }
        state = t.state;
    };
    // Left ×7 to や (70), Down to the empty cell 71, Z: a blank. Then Down
    // ×5 to row 6 (76), Right … the end button is reached from column 1:
    // Right ×7 back to row 6 of column 1 (6), Right to the end button.
    std::vector<Press> keys = {{KEY_Z}, {KEY_Z, 6}};
    for (int i = 0; i < 7; ++i) keys.push_back({KEY_LEFT});
    keys.push_back({KEY_DOWN});
    keys.push_back({KEY_Z});
    for (int i = 0; i < 5; ++i) keys.push_back({KEY_DOWN});
    for (int i = 0; i < 8; ++i) keys.push_back({KEY_RIGHT});
    keys.push_back({KEY_Z});
    Run(keys);
    EXPECT_EQ(name, kEmptyName);
    EXPECT_EQ(refusedFrames, 1);
    EXPECT_FALSE(enterWithBoo);
    EXPECT_EQ(state, kTitleNameNew);
}

TEST_F(TitleSceneTest, XDeletesFromTheEndThenLeavesTheEmptyName) {
    std::vector<std::vector<uint8_t>> names;
    std::vector<int> states;
    WatchedTitle::onStep = [&](scTitle& t) {
        // Only changes are kept, so the list gives the order of the names however many frames each
        // one stood.
        if (t.state == kTitleNameNew && (names.empty() || names.back() != Name(t))) names.push_back(Name(t));
        if (states.empty() || states.back() != t.state) states.push_back(t.state);
    };
    Run({{KEY_Z}, {KEY_Z, 6}, {KEY_Z}, {KEY_DOWN}, {KEY_Z}, {KEY_X}, {KEY_X}, {KEY_X}, {KEY_X, 6}});
    EXPECT_EQ(names, (std::vector<std::vector<uint8_t>>{
                         kEmptyName, {0, 0xFF, 0xFF, 0xFF}, {0, 1, 0xFF, 0xFF}, {0, 0xFF, 0xFF, 0xFF}, kEmptyName}));
    EXPECT_EQ(states, (std::vector<int>{kTitleMenu, kTitleSlotList, kTitleNameNew, kTitleSlotList}));
}

TEST_F(TitleSceneTest, TheHeroineChoiceHoldsItsCursorAndRepeatsHeldKeys) {
    std::vector<int> cursors, panels, repeatsAt;
    int selects = 0;
    int introFrames = 0;
    int lastRepeat = -1;
    struct Back {
        int state = -1, cursor = -1;
        std::vector<uint8_t> name;
    } back;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.state == kTitleHeroineIntro) ++introFrames;
        if (t.state == kTitleHeroineChoice) {
            // The panel's timer is read in the very step the cursor changes, when it still holds
            // its full starting value: 232 for cursor 0 and -232 for cursor 1.
            if (cursors.empty() || cursors.back() != t.cursor) {
                cursors.push_back(t.cursor);
                panels.push_back(t.panelTimer);
            }
            if (SoundEffectPool[kSeSysSelect].requestCount > 0) ++selects;
            // A rise since the previous step marks a press or a repeat of the held key.
            if (MenuRepeatHorizontal > lastRepeat) repeatsAt.push_back(SceneFrameCount);
        }
        // Taken in every state, so the first step of the choice compares with the step just before
        // it and not with an old value.
        lastRepeat = MenuRepeatHorizontal;
        // Name entry is also passed on the way in; a filled cursors list shows that the choice was
        // reached, so this is the return after X.
        if (!cursors.empty() && t.state == kTitleNameNew && back.state < 0) back = {t.state, t.cursor, Name(t)};
    };
    std::vector<Press> keys = NewGameKeys();
    keys.resize(7);  // up to the heroine choice
    keys.push_back({KEY_LEFT});
    keys.push_back({KEY_RIGHT});
    keys.push_back({KEY_RIGHT, 12});  // the repeat counter runs out
    // Held for 30 frames, which leaves room for rises at 0, 14, 20 and 26; the next would come at
    // 32.
    keys.push_back({KEY_LEFT, 6, 30});
    keys.push_back({KEY_X, 6});
    Run(keys);
    EXPECT_EQ(introFrames, 16);
    // The cursor does not wrap: Left on 0, the second Right on 1 and the repeats of the held Left
    // change nothing. The two real moves are also the only ones that sound.
    EXPECT_EQ(cursors, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(panels, (std::vector<int>{232, -232, 232}));
    EXPECT_EQ(selects, 2);
    // The held Left: its press, then after 14 frames, then every 6.
    ASSERT_GE(repeatsAt.size(), 4u);
    const size_t n = repeatsAt.size();
    EXPECT_EQ(repeatsAt[n - 3] - repeatsAt[n - 4], 14);
    EXPECT_EQ(repeatsAt[n - 2] - repeatsAt[n - 3], 6);
    EXPECT_EQ(repeatsAt[n - 1] - repeatsAt[n - 2], 6);
    EXPECT_EQ(back.state, kTitleNameNew);
    EXPECT_EQ(back.cursor, kNameEndButton);
    EXPECT_EQ(back.name, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(TitleSceneTest, TheDifficultyOpensOnTheOptionAndCommitsIt) {
    {
        // The options file has to exist before Run, so that the title finds difficulty 5 there.
        OptionsMenu options;
        InitOptionsMenu(options, true);
        SetGameRankOption(options, 5);
        ASSERT_EQ(WriteConfigFile(options), 0);
    }
    int opened = -1;
    struct Back {
        int state = -1, timer = -1, pulse = 0, panel = 1;
    } back;
    bool wentBack = false;
    WatchedTitle::onStep = [&](scTitle& t) {
        // Only the first step of the first visit counts, before a key could move the cursor.
        if (t.state == kTitleDifficulty && t.stateTimer == 1 && opened < 0) opened = t.cursor;
        if (t.state == kTitleDifficulty) wentBack = true;
        // The heroine choice comes before the difficulty too, so wentBack keeps the first pass
        // from being taken for the return.
        if (wentBack && t.state == kTitleHeroineChoice && back.state < 0)
            back = {t.state, t.stateTimer, t.pulseTimer, t.panelTimer};
    };
    std::vector<Press> keys = NewGameKeys();
    keys.resize(8);  // up to the difficulty
    keys.push_back({KEY_X});
    keys.push_back({KEY_Z});
    keys.push_back({KEY_Z});
    Run(keys);
    EXPECT_EQ(opened, 5);
    EXPECT_EQ(back.state, kTitleHeroineChoice);
    EXPECT_EQ(back.timer, 257);  // 256, then the frame's count
    // The starting values 0 and 1 cannot meet this, so it also fails if the return was never
    // recorded.
    EXPECT_EQ(back.pulse, back.panel + 1);  // where the figures stood, then the frame's count
    ASSERT_TRUE(g_play.started);
    EXPECT_EQ(g_play.rank, 5);
    OptionsMenu read;
    ASSERT_EQ(LoadOptionsFromFile(read), 0);
    EXPECT_EQ(read.option[kOptDifficulty], 5);
}

TEST_F(TitleSceneTest, DamagedSlotsShowEmptyOrBlankAndNoPlace) {
    // The ASSERT inside leaves only this lambda, not the test.
    auto write = [](int slot, int heroine) {
        ResetGameProgress();
        NOWCHARACTER = static_cast<int8_t>(heroine);
        const uint8_t name[4] = {0, 1, 2, 3};
        std::memcpy(SaveName, name, 4);
        CurrentSaveSlot = static_cast<int8_t>(slot);
        // With the hold off, the heroine number goes into the file as it is, which slot 4 needs
        // for its 2.
        SaveSlotTestSwitches.holdHeroine = false;
        ASSERT_EQ(WriteSaveSlot(), 0);
        SaveSlotTestSwitches = {};
    };
    write(0, 0);
    write(2, 0);
    write(4, 2);  // the save tool's test switch: a heroine past the two
    ResetGameProgress();
    // Five bytes are fewer than the seven of a slot's head, so slot 1 has to be listed as empty.
    writable_.Write("savedata/01.sdd", "\x01\x02\x03\x04\x05");
    std::string two = Saved("02.sdd");
    // The file begins with the name, so this is its second character: 0xE6 is 230, past the last
    // cell of the name grid. The list keeps the raw byte, and the slot does not become empty.
    two[1] = '\xE6';
    writable_.Write("savedata/02.sdd", two);
    struct Seen {
        bool seen = false;
        bool empty1 = false;
        int name2 = 0, heroine4 = 0;
        // Starts as "x", so that an empty place must have come from the list.
        std::string place0, place4 = "x";
    } seen;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.state != kTitleSlotList || seen.seen) return;
        seen = {true, t.IsSaveSlotEmpty(1), t.slotNames[2][1], t.slotHeroine[4], t.slotPlaces[0], t.slotPlaces[4]};
    };
    // The list, and the cursor over every slot so that each panel draws.
    std::vector<Press> keys = {{KEY_Z, 6}};
    for (int i = 0; i < 5; ++i) keys.push_back({KEY_DOWN, 4});
    Run(keys);
    ASSERT_TRUE(seen.seen);
    EXPECT_TRUE(seen.empty1);
    EXPECT_EQ(seen.name2, 0xE6);
    EXPECT_EQ(seen.heroine4, 2);
    EXPECT_EQ(seen.place0, "The Quiet Cellar");
    EXPECT_EQ(seen.place4, "");
}
