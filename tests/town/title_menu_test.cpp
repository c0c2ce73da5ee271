// The title's start, its menu and its message state through the scene loop.
#include "title_fixture.h"

#include "core/music_room.h"
#include "town/config_file.h"
#include "town/save_slot_codec.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"

#include <cstring>

using namespace title_test;

namespace {
// A slot written as the game writes it: heroine, phase and one story flag.
void WriteSlot(int slot, int heroine, int phase, int flag, bool holdHeroine = true) {
    // Clears the progress first so that the slot holds nothing but the values given here. The
    // second reset below keeps them out of the globals, so what a test later finds must have come
    // from the file.
    ResetGameProgress();
    NOWCHARACTER = static_cast<int8_t>(heroine);
    PHASE = static_cast<int8_t>(phase);
    // A negative flag, such as -1, writes a slot without any story flag.
    if (flag >= 0) GFB[flag] = 1;
    const uint8_t name[4] = {1, 2, 0xFF, 3};
    std::memcpy(SaveName, name, 4);
    CurrentSaveSlot = static_cast<int8_t>(slot);
    // The switch applies to this one write and is put back to its defaults right after it.
    SaveSlotTestSwitches.holdHeroine = holdHeroine;
    ASSERT_EQ(WriteSaveSlot(), 0);
    SaveSlotTestSwitches = {};
    ResetGameProgress();
}
}  // namespace

TEST_F(TitleSceneTest, StartReadsTheOptionsPeeksAtTheSlotsAndStartsTheMusic) {
    WriteSlot(3, 1, 2, 10);  // flag 10 opens "dungeon01" in the music room
    TempGameFolder::Read(writable_.str() + "/default.dat");
    writable_.Write("default.dat", "F0P1S9");
    struct Seen {
        bool seen = false;
        size_t config = 0;
        int slot = -1, current = 0, heroine3 = -1, phase3 = -1;
        // The starting values are the opposite of what is expected, so a field the hook never
        // filled cannot pass.
        bool dungeonOpen = false, bossOpen = true, flagsClear = false;
        std::string music, banner;
    } seen;
    WatchedTitle::onStep = [&](scTitle& t) {
        // Only the first frame counts: it shows what Start left behind before any key or later
        // frame could change it.
        if (seen.seen) return;
        seen.seen = true;
        seen.config = Saved("config.cfg").size();
        seen.slot = t.slot;
        seen.current = CurrentSaveSlot;
        seen.heroine3 = t.slotHeroine[3];
        seen.phase3 = t.slotPhase[3];
        // A closed entry has a title length of 0. Slot 3 carries flag 10 alone, so entry 2 is open
        // and entry 3 is not.
        seen.dungeonOpen = t.musicRoom->Entries[2].TitleLength > 0;
        seen.bossOpen = t.musicRoom->Entries[3].TitleLength > 0;
        // Peeking at slot 3 must not leave its flag 10 or any counter in the live progress, though
        // heroine, phase and music entries were taken from it.
        seen.flagsClear = std::all_of(GFB, GFB + kStoryFlagCount, [](uint8_t f) { return f == 0; }) &&
                          std::all_of(GFC, GFC + kStoryCounterCount, [](int8_t c) { return c == 0; });
        // The lowest bit of Current picks one of two channels.
        seen.music = Bgm.Channels[Bgm.Current & 1].name;
        seen.banner = Bgm.BannerText;
        kit::testing::RequestClose();
    };
    Run({});
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.config, kConfigFileSize);
    EXPECT_EQ(seen.slot, 7);  // "S9" held to the last slot
    EXPECT_EQ(seen.current, -1);
    EXPECT_EQ(seen.heroine3, 1);
    EXPECT_EQ(seen.phase3, 2);
    EXPECT_TRUE(seen.dungeonOpen);
    EXPECT_FALSE(seen.bossOpen);
    EXPECT_TRUE(seen.flagsClear);
    EXPECT_EQ(seen.music, "vkprop");
    EXPECT_EQ(seen.banner, "♪春風のプロローグ");
}

TEST_F(TitleSceneTest, MissingGameDataShowsCodeMinusTwoAndAnyKeyEnds) {
    for (int key : {KEY_Z, KEY_X, KEY_ESCAPE}) {
        GameParams[0] = 0;
        std::string text;
        WatchedTitle::onStep = [&](scTitle& t) {
            if (t.state == kTitleMessage) text = t.messageText;
        };
        // The key waits until the message has stood for 30 counts, since no menu comes up in this
        // case.
        Run({{key}}, 100, kTitleMessage, 30);
        EXPECT_EQ(text, " -2:dataが存在しません。終了します。") << key;
        // SceneSelect is a signed byte that holds 255 as -1, so it is cast back before comparing.
        EXPECT_EQ(static_cast<uint8_t>(SceneSelect), 255) << key;
        EXPECT_FALSE(g_play.started);
    }
}

TEST_F(TitleSceneTest, APositiveCodeLeadsBackToTheMenu) {
    // 0 waits for the menu, 1 means the message was forced, 2 means the menu came back. Without it
    // the hook would force the message again on the returned menu.
    int phase = 0;
    std::string text;
    struct After {
        int state = -9, cursor = -1, slot = -1;
        bool reload = false;
    } after;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (phase == 0 && t.state == kTitleMenu && t.stateTimer >= 60) {
            // A failed save reported to the title: code 14.
            phase = 1;
            TitleMessageCode = 14;
            t.state = kTitleMessage;
            // The frame's own count then brings -1 to 0.
            t.stateTimer = -1;
            // Cursor 3, slot 5 and a cleared reload mark are all unlike the values expected after
            // the return, so the checks show that the title sets them itself.
            t.cursor = 3;
            t.slot = 5;
            t.reloadSlotHeads = 0;
        } else if (phase == 1 && t.state == kTitleMessage) {
            text = t.messageText;
        } else if (phase == 1 && t.state == kTitleMenu) {
            phase = 2;
            after = {t.state, t.cursor, t.slot, t.reloadSlotHeads != 0};
            kit::testing::RequestClose();
        }
    };
    Run({{KEY_Z, 3}}, 300, kTitleMessage, 20);
    // The number is padded to three characters, so 14 has one leading space, while 20000 in the
    // music room test simply takes five.
    EXPECT_EQ(text, " 14:不明なエラー発生。");
    EXPECT_EQ(after.state, kTitleMenu);
    EXPECT_EQ(after.cursor, 0);
    EXPECT_EQ(after.slot, 0);
    EXPECT_TRUE(after.reload);
}

TEST_F(TitleSceneTest, TheMusicRoomWithoutItsListReportsCode20000) {
    // The sample set without "data\bgm.ddb".
    TempFolder game;
    // These folders are linked whole; "data" is rebuilt link by link below so that a single file
    // can be left out.
    for (const char* sub : {"graphic", "sound", "bgm"})
        std::filesystem::create_directory_symlink(std::filesystem::path(GAMEDATA_DIR) / sub, game.path() / sub);
    std::filesystem::create_directories(game.path() / "data");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GAMEDATA_DIR) / "data")) {
        if (entry.path().filename() == "bgm.ddb") continue;
        std::filesystem::create_symlink(entry.path(), game.path() / "data" / entry.path().filename());
    }
    kit::SetGameFolder(game.str());
    std::string text;
    int stateOnTheMenu = -9;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (stateOnTheMenu == -9) stateOnTheMenu = t.state;  // the code waits until the room is chosen
        if (t.state == kTitleMessage) text = t.messageText;
    };
    // Two presses down move the cursor from 0 to 2, the music room, and Z chooses it; the 30
    // frames give the message time to appear.
    Run({{KEY_DOWN}, {KEY_DOWN}, {KEY_Z, 30}});
    EXPECT_EQ(stateOnTheMenu, kTitleMenu);
    EXPECT_EQ(text, "20000:bgm.dbの読み込みに失敗しました");
}

TEST_F(TitleSceneTest, ZDuringTheIntroOnlyHurriesIt) {
    std::vector<int> jumps;
    int previous = -1;
    int selected = 0;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.state != kTitleMenu) ++selected;
        // The timer normally grows by one each frame, so anything else is a jump. The first frame
        // has no predecessor and is passed over through -1.
        if (previous >= 0 && t.stateTimer != previous + 1) jumps.push_back(t.stateTimer);
        previous = t.stateTimer;
        if (t.stateTimer > 150) kit::testing::RequestClose();
    };
    // Ready at count 10 instead of the usual 60, so that Z falls within the intro.
    Run({{KEY_Z}}, 400, kTitleMenu, 10);
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0], 81);  // 80, then the frame's count
    EXPECT_EQ(selected, 0);
}

TEST_F(TitleSceneTest, TheCursorPassesOverTheHiddenEntryAndXLeadsToTheEnd) {
    std::vector<int> cursors;
    WatchedTitle::onStep = [&](scTitle& t) {
        // Notes a position only when it changes, so the list is the cursor's path and not one
        // entry per frame.
        if (cursors.empty() || cursors.back() != t.cursor) cursors.push_back(t.cursor);
    };
    Run({{KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_UP}, {KEY_UP}, {KEY_X}, {KEY_X}});
    // Three presses down give 1, 2, 4, with 3 skipped; two up give 2, 1, with 3 skipped again. The
    // first X jumps to 4 and the second, already there, ends the program without adding a
    // position.
    EXPECT_EQ(cursors, (std::vector<int>{0, 1, 2, 4, 2, 1, 4}));
    EXPECT_EQ(static_cast<uint8_t>(SceneSelect), 255);
    EXPECT_FALSE(g_play.started);
}

TEST_F(TitleSceneTest, TheFifthParameterContinuesItsSlotAtOnce) {
    WriteSlot(3, 0, 0, -1);
    GameParams[4] = 3;
    bool listShown = false;
    // Gathered over all frames, so even a single frame of the list would be caught.
    WatchedTitle::onStep = [&](scTitle& t) { listShown |= t.state == kTitleSlotList; };
    Run({{KEY_Z}});
    EXPECT_FALSE(listShown);
    ASSERT_TRUE(g_play.started);
    EXPECT_EQ(g_play.slot, 3);
}

TEST_F(TitleSceneTest, TheIdleMovieIsTriedOnceWithoutItsFile) {
    int tries = 0;
    int movieIndex = 0;
    WatchedTitle::onStep = [&](scTitle& t) {
        // The hook runs after the step has counted, so it sees the movie's frame as one more.
        if (t.state == kTitleMenu && t.stateTimer == kTitleMovieFrame + 1) {
            ++tries;
            movieIndex = t.movieIndex;
        }
        // Runs on well past the try, so a second one or a restarted timer would show in the count.
        if (t.stateTimer > 1100) kit::testing::RequestClose();
    };
    Run({}, 3000, kTitleMenu, 0);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(movieIndex, -1);
    EXPECT_EQ(std::string(Bgm.Channels[Bgm.Current & 1].name), "vkprop");
}

TEST_F(TitleSceneTest, AfterTheIdleMoviePlayedTheTitleRestartsWithItsIntro) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "the ffmpeg tool is missing";
    // The sample set with a short clip as the idle movie.
    TempFolder game;
    for (const char* sub : {"data", "graphic", "sound", "bgm"})
        std::filesystem::create_directory_symlink(std::filesystem::path(GAMEDATA_DIR) / sub, game.path() / sub);
    // A real folder, not a link, because the clip is written into it and must not land in the
    // shared sample data.
    std::filesystem::create_directories(game.path() / "mv");
    // Makes a clip of 0.4 seconds at 25 pictures a second, ten pictures with a tone, so the movie
    // is over quickly.
    const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=0.4 -f lavfi -i "
                            "sine=frequency=440:duration=0.4 -c:v mpeg4 -c:a aac '" +
                            (game.path() / "mv" / "pomradi.mp4").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    kit::SetGameFolder(game.str());
    std::vector<int> timers;
    int restartIndex = -9;
    bool sawMovieFrame = false;
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.stateTimer == kTitleMovieFrame + 1) sawMovieFrame = true;
        // The first start also passes through these low counts; the frame count above 900 tells
        // the restart from it.
        if (t.state == kTitleMenu && t.stateTimer <= 2 && SceneFrameCount > 900) restartIndex = t.movieIndex;
        if (restartIndex != -9 && t.stateTimer > 5) kit::testing::RequestClose();
    };
    Run({}, 3000, kTitleMenu, 0);
    EXPECT_FALSE(sawMovieFrame);  // the title restarted in that very frame
    // A movie that played leaves 0 here, where the missing file in the test before gives -1.
    EXPECT_EQ(restartIndex, 0);
}
