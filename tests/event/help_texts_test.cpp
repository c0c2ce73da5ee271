/*
 * Checks the help texts and how they reach the message window. The first test compares the text
 * tables and the lookup from a cell's code to its hint; the others call the functions that show a
 * text and read the result from the global MessageWindow. A hint combines up to two parts, the
 * text for the code and the rest hint, and which part comes first depends on the code. The first
 * text shown lands on page 0 and one that replaces it on page 1.
 */
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/help_texts.h"
#include "event/message_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The escaped texts against the same texts compiled by the test's own
// Shift-JIS character set.
TEST(HelpTextsTest, EscapedTextsMatchTheShiftJisLiterals) {
    // The rows follow the difficulty number from 0 to 5, with the two lines of the description
    // side by side.
    const char* const expected[kDifficultyCount][2] = {
        {"ベリーイージー … とてもやさしめの難易度です。", "無敵時間が増大、満腹度がとても減りにくくなります。"},
        {"イージー … やさしめの難易度です。", "無敵時間が増大、満腹度が減りにくくなります。"},
        {"ノーマル … 通常の難易度です。", ""},
        {"ハード … 難しい難易度です。", "無敵時間が減少します。"},
        {"ベリーハード … とても難しい難易度です。", "無敵という概念が消失します。"},
        {"＼(^o^)／式 … 超越者向け難易度です。", "被ダメージで一撃死します。"},
    };
    for (int d = 0; d < kDifficultyCount; ++d) {
        EXPECT_STREQ(kDifficultyLines[d][0], expected[d][0]) << d;
        EXPECT_STREQ(kDifficultyLines[d][1], expected[d][1]) << d;
    }
    EXPECT_STREQ(kRestHint, "Sキー又はX+Z：小休止できます。");
    const struct {
        int code;
        int line;
        const char* text;
    } hints[] = {
        {50, 1, "Ｚキー：スイッチを解錠します。"}, {52, 1, "Ｚキー：スイッチを解錠します。"},
        {70, 1, "Ｚキー：宝箱を開けます。"},       {71, 1, "Ｚキー：宝箱を開けます。"},
        {121, 1, "Ｚキー：次のフロアに進みます。"}, {122, 1, "Ｚキー：町へ帰還します。"},
        {123, 1, "Ｚキー：町へ帰還します。"},       {150, 1, "Ｚキー：攻撃力／防御力を一時強化。"},
        {160, 1, "Ｚキー：攻撃力／防御力を一時強化。"}, {151, 1, "Ｚキー：移動力を一時強化。"},
        {161, 1, "Ｚキー：移動力を一時強化。"},     {152, 1, "Ｚキー：一時的にHP自動回復状態に。"},
        {162, 1, "Ｚキー：一時的にHP自動回復状態に。"}, {153, 1, "Ｚキー：HP全回復。"},
        {163, 1, "Ｚキー：HP全回復。"},             {154, 1, "Ｚキー：満腹度全回復。"},
        {164, 1, "Ｚキー：満腹度全回復。"},         {155, 1, "Ｚキー：ハイパーモード化。"},
        {165, 1, "Ｚキー：ハイパーモード化。"},     {156, 1, "Ｚキー：明かりを灯します。"},
        {166, 1, "Ｚキー：明かりを灯します。"},     {170, 2, "メニュー内で合成加工屋にアクセスできます。"},
        {171, 2, "メニュー内で魔法屋にアクセスできます。"}, {172, 2, "メニュー内で雑貨屋にアクセスできます。"},
        {200, 1, "Ｚキー：別の地点にワープします。"}, {299, 1, "Ｚキー：別の地点にワープします。"},
    };
    for (const auto& h : hints) {
        const ActionKeyHint hint = ActionKeyHintOf(h.code);
        EXPECT_EQ(hint.line, h.line) << h.code;
        EXPECT_STREQ(hint.text, h.text) << h.code;
    }
    for (int code : {0, 49, 51, 72, 99, 120, 157, 159, 167, 173, 199, 300}) {
        EXPECT_EQ(ActionKeyHintOf(code).line, 0) << code;
        EXPECT_EQ(ActionKeyHintOf(code).text, nullptr) << code;
    }
}

// The window and the denied flag are global, so both are reset before and after each test; a
// message left open would push the next one to page 1.
class HelpMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMessageWindow();
        MsgCmdInGameDenied = 0;
    }
    void TearDown() override {
        ResetMessageWindow();
        MsgCmdInGameDenied = 0;
    }
    const MessagePage& Shown() const { return MessageWindow.pages[0]; }
    std::unique_ptr<DungeonSession> session_ = std::make_unique<DungeonSession>();
};

TEST_F(HelpMessageTest, DifficultyDescriptionIsHeldAtOnce) {
    ShowDifficultyDescription(2);
    EXPECT_STREQ(Shown().line1, kDifficultyLines[2][0]);
    EXPECT_STREQ(Shown().line2, "");
    EXPECT_EQ(Shown().face, -1);
    EXPECT_EQ(MessageWindow.messageTimer, kMessageHeld);
    // The first description is still held, so this one goes to page 1.
    ShowDifficultyDescription(5);
    EXPECT_STREQ(MessageWindow.pages[1].line2, kDifficultyLines[5][1]);
}

TEST_F(HelpMessageTest, DifficultyOutsideTheSixShowsNothing) {
    // -1 and 6 lie just outside the rows 0 to 5; such a number must be turned away before it
    // indexes the table.
    for (int d : {-1, 6, 100}) {
        ShowDifficultyDescription(d);
        EXPECT_EQ(MessageWindow.messageTimer, kMessageClosed) << d;
        EXPECT_EQ(Shown().used, 0) << d;
    }
}

// The floor cells' rest answer is true everywhere until the floor exists;
// the hint is built from it, so a cell without rest is shown through a
// window whose message the hint alone decides.
TEST_F(HelpMessageTest, PressedSwitchWithRestShowsTheRestHintAlone) {
    ShowActionKeyHint(&MessageWindow, session_.get(), 51);
    EXPECT_STREQ(Shown().line1, kRestHint);
    EXPECT_STREQ(Shown().line2, "");
    EXPECT_EQ(MessageWindow.messageTimer, kMessageHeld);
}

TEST_F(HelpMessageTest, ShopCellShowsRestHintAndShopLine) {
    // For a shop the order is turned round: the rest hint comes first and the shop's text second.
    ShowActionKeyHint(&MessageWindow, session_.get(), 171);
    EXPECT_STREQ(Shown().line1, kRestHint);
    EXPECT_STREQ(Shown().line2, ActionKeyHintOf(171).text);
}

TEST_F(HelpMessageTest, SwitchWithRestShowsBothLines) {
    ShowActionKeyHint(&MessageWindow, session_.get(), 50);
    EXPECT_STREQ(Shown().line1, ActionKeyHintOf(50).text);
    EXPECT_STREQ(Shown().line2, kRestHint);
}

TEST_F(HelpMessageTest, HeldHintIsReplacedAndStaysHeld) {
    ShowActionKeyHint(&MessageWindow, session_.get(), 50);
    ShowActionKeyHint(&MessageWindow, session_.get(), 121);
    EXPECT_STREQ(MessageWindow.pages[1].line1, ActionKeyHintOf(121).text);
    EXPECT_EQ(MessageWindow.messageTimer, kMessageHeld);
}

TEST_F(HelpMessageTest, SwitchWithoutRestShowsTheHintAndAnEmptyLine) {
    // The rest answer is passed in directly here, because ShowActionKeyHint takes it from the
    // floor cell.
    ShowActionKeyHintWithRest(&MessageWindow, 50, false);
    EXPECT_STREQ(Shown().line1, ActionKeyHintOf(50).text);
    EXPECT_STREQ(Shown().line2, "");
}

TEST_F(HelpMessageTest, HeldHintClosesAtACellWithoutTextOrRest) {
    ShowActionKeyHintWithRest(&MessageWindow, 50, true);
    // Code 120 has no text and rest is false, so nothing is left to show. The held message is not
    // cut off at once: its timer drops to 1 and the next Update closes the window.
    ShowActionKeyHintWithRest(&MessageWindow, 120, false);
    EXPECT_EQ(MessageWindow.messageTimer, 1);
    MessageWindow.Update();
    EXPECT_EQ(MessageWindow.messageTimer, kMessageClosed);
}

TEST_F(HelpMessageTest, DeniedMessagesShowNothing) {
    // With the flag set, a code that would otherwise show two lines must leave both the timer and
    // the page untouched.
    MsgCmdInGameDenied = 1;
    ShowActionKeyHint(&MessageWindow, session_.get(), 50);
    EXPECT_EQ(MessageWindow.messageTimer, kMessageClosed);
    EXPECT_EQ(Shown().used, 0);
}

}  // namespace
