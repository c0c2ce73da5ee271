// A new game from a fresh installation to the start of play, continuing it
// after a restart, and the slot list's rename and delete.
#include "title_fixture.h"

#include "town/config_file.h"

#include <cstring>

using namespace title_test;

namespace {
std::vector<uint8_t> Head(const std::string& bytes, size_t n) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::min(n, bytes.size()));
}

bool HasTemporaryFile(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find("temp") != std::string::npos || name.find(".tmp") != std::string::npos) return true;
    }
    return false;
}
}  // namespace

TEST_F(TitleSceneTest, ANewGameEndToEnd) {
    Run(NewGameKeys());
    ASSERT_TRUE(g_play.started);
    const std::string slot = Saved("00.sdd");
    ASSERT_EQ(slot.size(), 574u);
    // The name "ああああ" (cell 0 four times), play time 00:00:00 (the
    // title's frames do not count), then the file's own bytes.
    EXPECT_EQ(Head(slot, 14), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0xC1, 0x12, 0, 0, 0x7F, 0xF5}));
    EXPECT_EQ(Saved("general.sdd").size(), 134u);
    const std::string config = Saved("config.cfg");
    ASSERT_EQ(config.size(), kConfigFileSize);
    EXPECT_EQ(Saved("00.cfg"), config);
    OptionsMenu defaults;
    InitOptionsMenu(defaults, true);
    uint8_t expected[kConfigFileSize];
    BuildConfigBytes(defaults, expected);
    EXPECT_EQ(config.substr(14), std::string(reinterpret_cast<char*>(expected) + 14, kConfigFileSize - 14));
    EXPECT_NE(TempGameFolder::Read(writable_.str() + "/default.dat").find("S0"), std::string::npos);
    EXPECT_FALSE(HasTemporaryFile(writable_.str() + "/savedata"));
    EXPECT_EQ(g_play.heroine, 0);
    EXPECT_EQ(g_play.slot, 0);
    EXPECT_EQ(g_play.money, 100);
    EXPECT_EQ(g_play.rank, 2);
    EXPECT_TRUE(g_play.ran);  // the real play scene started and ran its first frame
}

TEST_F(TitleSceneTest, ContinueAfterARestart) {
    Run(NewGameKeys());
    ASSERT_TRUE(g_play.started);
    g_play = {};
    // The restart: Z on "ゲームスタート" opens the list; its cursor is on slot 0.
    struct Seen {
        int slot = -1;
        std::vector<uint8_t> name;
        int heroine = -1;
        std::string place;
    } seen;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.state == kTitleSlotList && seen.slot < 0) {
            seen.slot = t.slot;
            seen.name.assign(t.slotNames[0], t.slotNames[0] + 4);
            seen.heroine = t.slotHeroine[0];
            seen.place = t.slotPlaces[0];
        }
    };
    Run({{KEY_Z, 10}, {KEY_Z}, {KEY_Z}});
    EXPECT_EQ(seen.slot, 0);
    EXPECT_EQ(seen.name, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(seen.heroine, 0);
    EXPECT_EQ(seen.place, "The Quiet Cellar");
    ASSERT_TRUE(g_play.started);
    EXPECT_EQ(g_play.slot, 0);
    EXPECT_EQ(g_play.heroine, 0);
    EXPECT_TRUE(g_play.ran);
}

TEST_F(TitleSceneTest, RenameKeepsThePlayTimeAndLeavesNoTemporaryFile) {
    Run(NewGameKeys());
    const std::string before = Saved("00.sdd");
    ASSERT_EQ(before.size(), 574u);
    std::vector<uint8_t> names;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.state == kTitleSlotList && t.stateTimer == 5) names.assign(t.slotNames[0], t.slotNames[0] + 4);
    };
    // List, submenu, Down, Z: " 名前をかえる "; then Down (い), Z, Down ×5
    // (イ), Right (the end button), Z.
    std::vector<Press> keys = {{KEY_Z, 10}, {KEY_Z}, {KEY_DOWN}, {KEY_Z, 6}, {KEY_DOWN}, {KEY_Z}};
    for (int i = 0; i < 5; ++i) keys.push_back({KEY_DOWN});
    keys.push_back({KEY_RIGHT});
    keys.push_back({KEY_Z, 10});
    Run(keys);
    const std::string after = Saved("00.sdd");
    ASSERT_EQ(after.size(), 574u);
    EXPECT_EQ(Head(after, 4), (std::vector<uint8_t>{1, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(after.substr(4), before.substr(4));
    EXPECT_EQ(names, (std::vector<uint8_t>{1, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(HasTemporaryFile(writable_.str() + "/savedata"));
}

TEST_F(TitleSceneTest, DeleteOpensOnNoAndRemovesOnlyTheSlotFile) {
    Run(NewGameKeys());
    ASSERT_EQ(Saved("00.sdd").size(), 574u);
    struct Seen {
        int confirmOpened = -1;
        int afterX = -1;
        int slotAfter = -1;
        bool emptyAfter = false;
    } seen;
    int stomachAsked = 0;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.subCursor >= 100 && seen.confirmOpened < 0) seen.confirmOpened = t.subCursor;
        if (SoundEffectPool[kSeStomach].requestCount > 0) ++stomachAsked;
        if (seen.confirmOpened >= 0 && seen.afterX < 0 && t.subCursor >= 0 && t.subCursor < 100)
            seen.afterX = t.subCursor;
        if (stomachAsked > 0 && t.stateTimer == 3) {
            seen.slotAfter = t.slot;
            seen.emptyAfter = t.IsSaveSlotEmpty(0);
        }
    };
    // List, submenu, Down ×2 to delete, Z: confirmation on "no"; X back to
    // the submenu on delete; Z again, Up to "yes", Z.
    Run({{KEY_Z, 10}, {KEY_Z}, {KEY_DOWN}, {KEY_DOWN}, {KEY_Z}, {KEY_X}, {KEY_Z}, {KEY_UP}, {KEY_Z, 10}});
    EXPECT_EQ(seen.confirmOpened, 101);
    EXPECT_EQ(seen.afterX, 2);
    EXPECT_GT(stomachAsked, 0);
    EXPECT_EQ(seen.slotAfter, 0);
    EXPECT_TRUE(seen.emptyAfter);
    EXPECT_TRUE(Saved("00.sdd").empty());
    EXPECT_EQ(Saved("00.cfg").size(), kConfigFileSize);
}

TEST_F(TitleSceneTest, ContinuingBringsTheSlotsOptionsBackUnlessTheOptionsWereVisited) {
    Run(NewGameKeys());
    ASSERT_TRUE(g_play.started);
    // The slot's copy differs from the current options in one byte.
    std::string copy = Saved("00.cfg");
    ASSERT_EQ(copy.size(), kConfigFileSize);
    copy[20] = static_cast<char>(copy[20] ^ 1);
    writable_.Write("savedata/00.cfg", copy);
    g_play = {};
    Run({{KEY_Z, 10}, {KEY_Z}, {KEY_Z}});
    ASSERT_TRUE(g_play.started);
    EXPECT_EQ(Saved("config.cfg"), copy);

    // After a visit to the options the current options go into the slot.
    const std::string current = Saved("config.cfg");
    std::string other = current;
    other[20] = static_cast<char>(other[20] ^ 1);
    writable_.Write("savedata/00.cfg", other);
    g_play = {};
    int visited = 0;
    WatchedTitle::onStep = [&](scTitle& t) { visited |= t.optionsVisited; };
    Run({{KEY_DOWN}, {KEY_Z, 30}, {KEY_X, 4}, {KEY_X, 40}, {KEY_UP}, {KEY_Z, 10}, {KEY_Z}, {KEY_Z}}, 120, kTitleMenu, 60);
    EXPECT_EQ(visited, 1);
    ASSERT_TRUE(g_play.started);
    EXPECT_EQ(Saved("00.cfg"), Saved("config.cfg"));
}

TEST_F(TitleSceneTest, ADeleteThatFailsIsReported) {
    Run(NewGameKeys());
    ASSERT_TRUE(g_play.started);
    // A slot "file" that cannot be removed: a folder with something in it.
    std::filesystem::remove(writable_.path() / "savedata/00.sdd");
    writable_.Write("savedata/00.sdd/keep", "x");
    g_play = {};
    std::string text;
    bool shown = false;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.state == kTitleSlotList && !shown) {
            shown = true;
            std::fill(t.slotNames[0], t.slotNames[0] + 4, 0);  // listed as used
        }
        if (t.state == kTitleMessage) text = t.messageText;
    };
    Run({{KEY_Z, 10}, {KEY_Z}, {KEY_DOWN}, {KEY_DOWN}, {KEY_Z}, {KEY_UP}, {KEY_Z, 10}});
    EXPECT_EQ(text, " 22:ファイルの削除に失敗しました");
}

TEST_F(TitleSceneTest, WithoutAPlaySceneTheSwitchDialogLeadsBackToTheTitle) {
    static int titles = 0;
    titles = 0;
    SetSceneFactory([](int select) -> Scene* {
        if (select != 0) return nullptr;
        ++titles;
        return new WatchedTitle();
    });
    std::vector<Press> keys = NewGameKeys();
    keys.back().wait = 20;
    keys.push_back({KEY_Z, 30});  // the dialog takes Z after its eighth frame
    Run(keys);
    EXPECT_EQ(titles, 2);
    EXPECT_EQ(Saved("00.sdd").size(), 574u);
}
