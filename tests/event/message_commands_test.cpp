/*
 * Runs the script commands for messages, talkers, choices and window motion one at a time and
 * checks what they leave behind. Run splits a command line into the global script tokens and calls
 * the command, which takes its arguments from there and any text lines from the reader that Open
 * has set up. Results are read from the global MessageWindow and from the talker rows and choice
 * fields of the test's own EventSystem. Several tests also check how far the reader has moved,
 * since a command that reads too few or too many lines would put the rest of the script out of
 * step.
 */
#include "core/game_state.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "event/stage_commands.h"
#include "kit/frame.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class MessageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMessageWindow(); }
    void TearDown() override {
        reader_.Close();
        ResetMessageWindow();
    }
    // The lines the commands read come from a file.
    void Open(const std::string& text) {
        // The same file is written again on each call, so a test that loops closes the reader
        // before the next Open.
        folder_.Write("data/ev/lines.evt", text);
        ASSERT_TRUE(reader_.Open("data/ev/lines.evt"));
    }
    // The command gets no line as a parameter; it sees only the tokens left by TokenizeLine, so
    // the line must be split first.
    int Run(int16_t (*command)(EventSystem&, ScriptReader&), const char* line) {
        TokenizeLine(line, " ,\t");
        return command(*events_, reader_);
    }
    // Gives the first line the command has not read, which shows where the script would go on.
    std::string NextLine() {
        char line[100] = {};
        reader_.ReadLine(line, sizeof line);
        return line;
    }
    // A slot with a negative state is not in use; null means that no speaker is shown.
    const SpeakerSlot* ShownSpeaker() const {
        for (const SpeakerSlot& s : MessageWindow.speakers) {
            if (s.state >= 0) return &s;
        }
        return nullptr;
    }

    TempGameFolder folder_;
    std::unique_ptr<EventSystem> events_ = std::make_unique<EventSystem>();
    ScriptReader reader_;
};

TEST_F(MessageCommandsTest, CancelWordsMatchTheShiftJisLiterals) {
    const char* const expected[kCancelWordCount] = {"キャンセル", "戻る", "もどる", "いいえ", "出る"};
    for (int i = 0; i < kCancelWordCount; ++i) EXPECT_STREQ(kCancelWords[i], expected[i]) << i;
}

TEST_F(MessageCommandsTest, MessageTakesFaceTypingCostAndWaits) {
    Open("one\ntwo\n");
    // The arguments are face, wait and speed: P gives face 1, a wait of 0 gives autoClose -1, and
    // speed 2 gives a typing cost of 1024 / 2 = 512.
    EXPECT_EQ(Run(CmdMsg, "MSG P 0 2"), 1);
    EXPECT_EQ(MessageWindow.pages[0].face, 1);
    EXPECT_STREQ(MessageWindow.pages[0].line1, "one");
    EXPECT_STREQ(MessageWindow.pages[0].line2, "two");
    EXPECT_EQ(MessageWindow.typingCost, 512);
    EXPECT_EQ(MessageWindow.messageTimer, kMessageTyped);
    EXPECT_EQ(MessageWindow.autoClose, -1);
    EXPECT_EQ(Run(CmdMsg, "MSG"), 0);  // the reader is at its end
}

TEST_F(MessageCommandsTest, EmotionWordsByPrefix) {
    // The argument may be a shortened emotion word in either case, so "S" and "j" match.
    // "PLEASURES" is longer than the word it resembles and falls back to face 0, as unknown words
    // do.
    const struct {
        const char* word;
        int face;
    } cases[] = {{"S", 3}, {"P", 1}, {"PLEASURES", 0}, {"j", 2}, {"fadein", 4}, {"CR", 5}, {"''", 0}, {"X", 0}};
    for (const auto& c : cases) {
        Open("a\nb\n");
        // Without this the message before would still count as being typed, and the new one would
        // be read but not shown.
        MessageWindow.messageTimer = 0;
        Run(CmdMsg, (std::string("MSG ") + c.word).c_str());
        EXPECT_EQ(MessageWindow.pages[0].face, c.face) << c.word;
        reader_.Close();
    }
}

TEST_F(MessageCommandsTest, SpeedGivesTheTypingCost) {
    const struct {
        const char* speed;
        int cost;
    } cases[] = {{"2", 512}, {"0.5", 2048}, {"100", 0}, {"250", 0}, {"0", 1024}, {"-3", 1024}, {"''", 1024}, {"3", 341}};
    for (const auto& c : cases) {
        Open("a\nb\n");
        Run(CmdMsg, (std::string("MSG N 0 ") + c.speed).c_str());
        EXPECT_EQ(MessageWindow.typingCost, c.cost) << c.speed;
        reader_.Close();
    }
}

TEST_F(MessageCommandsTest, SecondMessageScrollsInBelowTheFirst) {
    Open("first\nline\nsecond\nline\nthird\nline\n");
    Run(CmdMsg, "MSG 0 90");
    EXPECT_EQ(MessageWindow.autoClose, 90);
    // A timer of 40 stands for a message whose typing is over, which lets the next one go to page
    // 1.
    MessageWindow.messageTimer = 40;  // shown, no longer typed
    Run(CmdMsg, "MSG 0 0");
    EXPECT_EQ(MessageWindow.autoClose, -1);
    EXPECT_STREQ(MessageWindow.pages[0].line1, "first");
    EXPECT_STREQ(MessageWindow.pages[1].line1, "second");
    // Still typed: the lines are read and not shown.
    Run(CmdMsg, "MSG");
    EXPECT_STREQ(MessageWindow.pages[1].line1, "second");
    // The third message's two lines must be used up even though it is dropped, or the script would
    // take them for commands.
    EXPECT_TRUE(reader_.AtEnd());
}

TEST_F(MessageCommandsTest, FlushNextFinishesTheNextMessagesScroll) {
    Open("a\nb\nc\nd\n");
    // The fourth argument, n, only sets a mark; the following MSG uses it up and clears it.
    Run(CmdMsg, "MSG 0 0 0 n");
    EXPECT_EQ(MessageWindow.flushNext, 1);
    MessageWindow.messageTimer = 40;
    Run(CmdMsg, "MSG");
    EXPECT_EQ(MessageWindow.flushNext, 0);
    EXPECT_EQ(MessageWindow.flushRequest, 0);  // used by the page it flushed
}

TEST_F(MessageCommandsTest, TalkerRowsGiveColourAndBlips) {
    Run(CmdTalkerDefine, "TALKER_DEFINE Ann 255 128 0 3");
    Run(CmdTalker, "TALKER Ann");
    const SpeakerSlot* s = ShownSpeaker();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(s->colour), PackColor(255, 128, 0));
    EXPECT_EQ(MessageWindow.blipSet, 3);
    // A name that starts with the row's name takes the row.
    Run(CmdTalker, "TALKER Annie 1 2 3 4");
    EXPECT_EQ(MessageWindow.blipSet, 3);
    // Bob has no row, so the command's own numbers apply, and blip set 40 is limited to the
    // highest one, 17.
    Run(CmdTalker, "TALKER Bob 10 20 30 40");
    EXPECT_EQ(MessageWindow.blipSet, 17);
    Run(CmdTalker, "TALKER");
    EXPECT_EQ(MessageWindow.blipSet, 0);
    EXPECT_EQ(ShownSpeaker(), nullptr);
}

TEST_F(MessageCommandsTest, TalkerDefineOverwritesTheRowItsNameStartsWith) {
    Run(CmdTalkerDefine, "TALKER_DEFINE Ann 1 2 3 5");
    // "Anna" starts with the stored "Ann", so row 0 is reused and renamed and row 1 stays free.
    // Colours are limited to 0 to 255: 300 becomes 255 and -4 becomes 0.
    Run(CmdTalkerDefine, "TALKER_DEFINE Anna 300 -4 7");
    EXPECT_STREQ(events_->talkers[0].name, "Anna");
    EXPECT_EQ(events_->talkers[0].red, 255);
    EXPECT_EQ(events_->talkers[0].green, 0);
    EXPECT_EQ(events_->talkers[0].blue, 7);
    EXPECT_EQ(events_->talkers[0].blipSet, 5);  // kept without token 5
    EXPECT_STREQ(events_->talkers[1].name, "");
    Run(CmdTalkerDefine, "TALKER_DEFINE Bob 0 0 0 40");
    EXPECT_EQ(events_->talkers[1].blipSet, 17);
    Run(CmdTalkerDefine, "TALKER_DEFINE ABCDEFGHIJKLMNOPQRST 0 0 0");
    // A name keeps at most 15 characters; the 20 given here are cut after the O.
    EXPECT_STREQ(events_->talkers[2].name, "ABCDEFGHIJKLMNO");
    Run(CmdTalkerDefine, "TALKER_DEFINE");
    EXPECT_STREQ(events_->talkers[3].name, "");
}

TEST_F(MessageCommandsTest, TalkerSoundSetsOnlyTheEighteenSets) {
    Run(CmdTalkerSound, "TKSND 17");
    EXPECT_EQ(MessageWindow.blipSet, 17);
    EXPECT_EQ(MessageWindow.blipKind, 0);
    // A value set by hand shows that a refused number leaves the kind alone as well as the set.
    MessageWindow.blipKind = 0x11;
    Run(CmdTalkerSound, "TKSND 18");
    EXPECT_EQ(MessageWindow.blipSet, 17);
    EXPECT_EQ(MessageWindow.blipKind, 0x11);
    Run(CmdTalkerSound, "TKSND -1");  // looked up as a name: none
    EXPECT_EQ(MessageWindow.blipSet, 17);
    Run(CmdTalkerDefine, "TALKER_DEFINE Ann 0 0 0 6");
    Run(CmdTalkerSound, "TKSND Ann");
    EXPECT_EQ(MessageWindow.blipSet, 6);
    // TALKER would accept Annie for the row Ann, but this command compares whole names.
    Run(CmdTalkerSound, "TKSND Annie");  // names must be equal
    EXPECT_EQ(MessageWindow.blipSet, 6);
    Run(CmdTalker, "TALKER Ann");
    // The extra h also hides the speaker that TALKER Ann has just shown.
    Run(CmdTalkerSound, "TKSND 2 h");
    EXPECT_EQ(ShownSpeaker(), nullptr);
    EXPECT_EQ(MessageWindow.blipSet, 2);
}

TEST_F(MessageCommandsTest, SelectOpensTheChoicesWithTheirCancelChoice) {
    Open("はい a\nいいえ b\n後で c\nnext\n");
    EXPECT_EQ(Run(CmdSelect, "SELECT 3"), 1);
    EXPECT_EQ(events_->choiceCount, 3);
    // The second choice is one of the cancel words, so its index, 1, becomes the cancel choice.
    EXPECT_EQ(events_->cancelChoice, 1);
    EXPECT_EQ(events_->choiceCursor, 0);
    EXPECT_EQ(events_->choiceState, 0);
    EXPECT_STREQ(events_->choiceTexts[2], "後で");
    EXPECT_STREQ(events_->choiceLabels[1], "b");
    EXPECT_EQ(NextLine(), "next");
}

TEST_F(MessageCommandsTest, SelectKeepsSixAndShowsFive) {
    Open("a 1\nb 2\nc 3\nd 4\ne 5\n戻る 6\ng 7\nnext\n");
    Run(CmdSelect, "SELECT 7");
    // Seven lines are read, six are stored and five are shown. The sixth is a cancel word, so
    // cancelChoice is 5 although that choice is not among those shown; the seventh is read and
    // dropped.
    EXPECT_EQ(events_->choiceCount, 5);
    EXPECT_STREQ(events_->choiceTexts[5], "戻る");
    EXPECT_EQ(events_->cancelChoice, 5);
    EXPECT_EQ(NextLine(), "next");
}

TEST_F(MessageCommandsTest, SelectWithoutChoicesOpensNothing) {
    // Zero, a negative count and a missing count still return 1, but they open nothing and leave
    // the reader where it was.
    for (const char* line : {"SELECT 0", "SELECT -2", "SELECT"}) {
        Open("a 1\n");
        EXPECT_EQ(Run(CmdSelect, line), 1) << line;
        EXPECT_EQ(events_->choiceState, kChoiceClosed) << line;
        EXPECT_EQ(events_->choiceCount, 0) << line;
        EXPECT_EQ(NextLine(), "a 1") << line;
        reader_.Close();
    }
}

TEST_F(MessageCommandsTest, WindowMotionTimerAndCloseBlip) {
    Run(CmdMsgMove, "MSG_MOVE 100 200 1 0");
    EXPECT_EQ(MessageWindow.targetX, 100);
    EXPECT_EQ(MessageWindow.targetY, 200);
    // MSG_MOVE2 adds to the current target: 100 + 10 = 110 and 200 - 20 = 180.
    Run(CmdMsgMove, "MSG_MOVE2 10 -20 0 0");
    EXPECT_EQ(MessageWindow.targetX, 110);
    EXPECT_EQ(MessageWindow.targetY, 180);
    Run(CmdMsgMove, "MSG_MOVEA 3 HOP");
    EXPECT_EQ(MessageWindow.pattern, kPatternHop);
    EXPECT_EQ(MessageWindow.patternCount, 3);
    Run(CmdMsgMove, "MSG_MOVE 0 0 1 30");
    Run(CmdMsgFine, "MSG_FINEX");
    EXPECT_EQ(MessageWindow.x, 0);
    Run(CmdChangeMsgTime, "CHANGE_MSGTIME 50");
    EXPECT_EQ(MessageWindow.messageTimer, 50);
    // This value is refused, so the timer keeps the 50 set before.
    Run(CmdChangeMsgTime, "CHANGE_MSGTIME 10000");
    EXPECT_EQ(MessageWindow.messageTimer, 50);
    Run(CmdMyTalkerSoundDefine, "MYTKSND_DEFINE 200");
    // The number is stored in a signed byte, so 200 reads back as 200 - 256 = -56.
    EXPECT_EQ(events_->closeBlipSet, -56);
}

}  // namespace
