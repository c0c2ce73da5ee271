// The diary: its keys, its save and its drawing.
#include "files/atomic_write.h"
#include "town/home_diary.h"
#include "town/wmap_draw_fixture.h"

#include <filesystem>

namespace {
using namespace wmap_draw_test;

// Drives a diary directly, without a host, and checks its keys, its save, its closing and its
// drawing. Update sets the buttons and runs one frame, and To passes idle frames until a given
// point in the opening. The outcome is read from GameFloor, menuFrame and the file of save slot 0,
// whose folder SetUp creates.
class DiaryTest : public WMapDrawTest {
protected:
    void SetUp() override {
        WMapDrawTest::SetUp();
        CurrentSaveSlot = 0;
        std::filesystem::create_directories(folder_.path() / "savedata");
        GameFloor = kDiaryCode;
        MessageWindow.Reset();
    }
    void TearDown() override {
        // The hook is global: left set, it would make the saves of later tests fail as well.
        SetAtomicWriteFaultHook(nullptr);
        WMapDrawTest::TearDown();
    }
    void Update(uint32_t buttons) {
        Buttons(buttons);
        diary_.Update();
    }
    // Frames without keys until menuFrame reaches `frame`.
    void To(int frame) {
        while (diary_.menuFrame < frame) Update(0);
    }
    bool Saved() const { return std::filesystem::exists(folder_.str() + "/savedata/00.sdd"); }

    HomeDiary diary_;
};

TEST_F(DiaryTest, ZBeforeFrameFortyOnlyCompletesTheOpening) {
    Update(0);
    To(10);
    Update(BTN_Z);
    // Z jumps to the choice frame, 40, and the same update still counts its own frame, giving 41.
    EXPECT_EQ(diary_.menuFrame, kDiaryChoiceFrame + 1);
    EXPECT_EQ(GameFloor, kDiaryCode);
    EXPECT_FALSE(Saved());
}

TEST_F(DiaryTest, SaveOrCancelFromFrameForty) {
    for (const int cursor : {0, 1}) {
        // A file left by the saving pass would make the cancelling pass look as if it had saved.
        std::filesystem::remove(folder_.str() + "/savedata/00.sdd");
        diary_.menuFrame = -1;
        GameFloor = kDiaryCode;
        Update(0);
        To(kDiaryChoiceFrame);
        diary_.cursor = cursor;
        Update(BTN_Z);
        EXPECT_EQ(Saved(), cursor == 0) << cursor;
        EXPECT_EQ(GameFloor, 0);
        EXPECT_EQ(diary_.menuFrame, -100);
    }
}

TEST_F(DiaryTest, XOrEscCloseAtAnyFrameWithoutASave) {
    for (const uint32_t key : {BTN_X, BTN_ESC}) {
        for (const int frame : {0, 5, 60}) {
            diary_.menuFrame = -1;
            GameFloor = kDiaryCode;
            Update(0);
            // For frame 0 this loop does nothing, as the opening update has already started the
            // count, so the key arrives on the second update.
            To(frame);
            Update(key);
            EXPECT_EQ(GameFloor, 0);
            EXPECT_FALSE(Saved());
        }
    }
}

TEST_F(DiaryTest, AFailedSaveShowsItsCodeAndStillCloses) {
    SetAtomicWriteFaultHook([](const std::string&) { return false; });
    Update(0);
    To(kDiaryChoiceFrame);
    Update(BTN_Z);
    EXPECT_EQ(GameFloor, 0);
    const bool shown = MessageWindow.pages[0].line1[0] != '\0' || MessageWindow.pages[1].line1[0] != '\0';
    EXPECT_TRUE(shown);
}

TEST(DiaryLines, StatisticsPrintUnsignedAndTheBestTimeOnlyUnderAnHour) {
    struct Case { int index; uint32_t value; const char* text; };
    const Case cases[] = {
        {2, 4294967295u, "ダンジョンに潜った回数 : 4294967295"},
        {0, 12, "与えたダメージ累計 : 12"},
        {6, 3599, "「悠久のコロセウム」最短クリアタイム : 59:59"},
        {6, 61, "「悠久のコロセウム」最短クリアタイム : 01:01"},
        {6, 3600, nullptr},
        {6, 999999, nullptr},
    };
    for (const Case& c : cases) {
        char line[kDiaryLineSize] = {};
        // A false result means the line is left out. 3599 seconds is 59 * 60 + 59 and prints as
        // 59:59, while 3600 is refused.
        EXPECT_EQ(FormatDiaryLine(c.index, c.value, line, sizeof line), c.text != nullptr) << c.value;
        if (c.text) EXPECT_STREQ(line, c.text);
    }
}

TEST_F(DiaryTest, AtFrameTwentyTwoTheWindowStandsOpen) {
    diary_.menuFrame = 22;
    PlayStatistics[6] = 999999;
    const auto log = Logged([&] { diary_.Draw(); });
    EXPECT_TRUE(HasWindow(log, 69, 44, 380, 201));
    int lines = 0;
    for (const DrawCall& c : Texts(log)) lines += c.ints[1] >= 93 && c.ints[1] <= 219;
    EXPECT_EQ(lines, 6);  // the best time is left out
}

}  // namespace
