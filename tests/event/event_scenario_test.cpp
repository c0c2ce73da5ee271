// The sample chain of gamedata through the real scene loop: the event stage
// under the virtual clock with scripted keys, picture files that cost 50 ms
// of virtual time each, and the first spinner frame saved from the message
// pump.
#include "event_fixture.h"

#include "core/frame_timing.h"
#include "core/scene.h"
#include "files/file_table.h"
#include "kit/soft_image.h"
#include "kit/timing.h"
#include "kit/text_codec.h"
#include "support/event_stage.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>

namespace {
DataFileHandle (*g_open)(const char*, int, int, int) = nullptr;

// Every picture file costs 50 ms of virtual time.
DataFileHandle SlowPictureOpen(const char* path, int cacheFlag, int unused, int asyncFlag) {
    if (path && strncasecmp(path, "graphic", 7) == 0) kit::testing::AdvanceClock(50000);
    return g_open(path, cacheFlag, unused, asyncFlag);
}

class EventScenarioTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        // The stage makes its own event system.
        ShutdownEventSystem(*events_);
        CurrentEventSystem = nullptr;
        InitFrameTiming();
        std::filesystem::copy(std::filesystem::path(GAMEDATA_DIR) / "data", folder_.path() / "data",
                              std::filesystem::copy_options::recursive);
        WritePicture("graphic/S/b/sample_room.png", 64, 48, 0x406080);
        WritePicture("graphic/S/sample_figure.png", 24, 36, 0x808040);
        WritePicture("graphic/S/sample_note.png", 24, 16, 0x604020);
        for (const char* row : {"mo", "ke"}) {
            const std::string folder = std::string("graphic/S/c/") + row + "/";
            WritePicture(folder + "a1f01.png", 240, 360, 0x203040);
            WritePicture(folder + "f01m01.png", 240, 360, 0x405060);
            WritePicture(folder + "a1F.png", 240, 360, 0x102010);
        }
        g_open = FileFunctionTable.Open;
        FileFunctionTable.Open = SlowPictureOpen;
    }
    void TearDown() override {
        FileFunctionTable.Open = g_open;
        SceneSelect = 0;
        CurrentEventSystem = events_.get();
        EventTest::TearDown();
    }
};

struct Watched {
    const char* name;
    const uint8_t* flag;
    int expectedFrame;
};
}  // namespace

TEST_F(EventScenarioTest, PrologueChainPlaysThroughTheStage) {
    const Watched watched[] = {
        {"GFB[10]", &GFB[10], 1},  {"GFB[11]", &GFB[11], 1},  {"GFB[12]", &GFB[12], 21},
        {"GFB[13]", &GFB[13], 41}, {"GFB[14]", &GFB[14], 41},
        {"GFB[15]", &GFB[15], 45},  // X pressed at frame 45 cuts the WAIT 30
        {"GFB[16]", &GFB[16], 46},  // X held: the WAIT 20 sets no frames
    };
    std::map<std::string, int> firstFrame;
    int counterFrame = -1, chainEnd = -1;
    bool worldStopped = false, worldBack = false;
    const std::string png = folder_.str() + "/spinner.png";
    bool saved = false;

    EventStage stage;
    kit::testing::SetMessagePumpHook([&](int) {
        if (!saved && CurrentEventSystem && CurrentEventSystem->preloadClock == -1) {
            SaveFramePng(png.c_str());
            saved = true;
        }
    });
    stage.afterFrame = [&](int f) {
        for (const Watched& w : watched) {
            if (*w.flag && !firstFrame.count(w.name)) firstFrame[w.name] = f;
        }
        if (GFC[30] == 2 && counterFrame < 0) counterFrame = f;
        if (f == 2) worldStopped = GameMainStopped == 1;
        if (chainEnd < 0 && f > 1 && EventFileName[0] == '\0') {
            chainEnd = f;
            worldBack = GameMainStopped == 0 && MsgCmdInGameDenied == 0 && MapViewDenied == 0 && UseItemDenied == 0;
        }
        // The screen the spinner captures: a marked frame just before the load.
        if (f == 40) DrawRectShape(0, 0, 100, 100, PackColor(0, 0, 255), 1);
        Key(KEY_X, f + 1 >= 45 && f + 1 <= 47);
        if (f >= 50) SceneSelect = 5;
    };
    SceneSelect = 1;
    Start("000001");
    RunScene(stage);

    for (const Watched& w : watched) {
        ASSERT_TRUE(firstFrame.count(w.name)) << w.name;
        EXPECT_EQ(firstFrame[w.name], w.expectedFrame) << w.name;
    }
    EXPECT_EQ(counterFrame, 1);
    EXPECT_TRUE(worldStopped);
    EXPECT_EQ(chainEnd, 46);
    EXPECT_TRUE(worldBack);
    EXPECT_GE(Macros.FindDefine("m_counted"), 0);

    ASSERT_TRUE(saved);
    const int image = LoadSoftImageFile("spinner.png");
    ASSERT_NE(image, -1);
    auto pixel = [&](int x, int y) {
        int r = 0, g = 0, b = 0, a = 0;
        GetSoftImagePixel(image, x, y, &r, &g, &b, &a);
        return std::array<int, 3>{r, g, b};
    };
    EXPECT_EQ(pixel(50, 50), (std::array<int, 3>{0, 0, 255}));  // the captured screen
    const double turn = 2.0 * std::numbers::pi / 480.0;  // t = 1: highlight 0, so dots 0 and 4 are large
    for (int i = 0; i < 8; ++i) {
        const double a = 2.0 * std::numbers::pi * i / 8.0 - turn;
        const int cx = static_cast<int>(570 + 22 * std::cos(a)), cy = static_cast<int>(430 + 22 * std::sin(a));
        EXPECT_GT(pixel(cx, cy)[0], 200) << "dot " << i;
        const bool large = i == 0 || i == 4;
        EXPECT_EQ(pixel(cx, cy + 4)[0] > 200, large) << "dot " << i;
    }
    EXPECT_EQ(pixel(570, 430), (std::array<int, 3>{0, 0, 0}));
    DeleteSoftImage(image);
}

TEST_F(EventScenarioTest, SampleFilesMatchTheirSources) {
    for (const char* name : {"ev/000001.evt", "ev/000002.evt", "ev/000003.evt", "ev/000100.evt", "ev/m_count.evt",
                             "sc.ddb"}) {
        const std::string sjis = TempGameFolder::Read(std::string(GAMEDATA_DIR "/data/") + name);
        const std::string utf8 =
            TempGameFolder::Read(std::string(FIXTURE_DIR "/ev/") + std::filesystem::path(name).filename().string() +
                                 ".utf8");
        ASSERT_FALSE(sjis.empty()) << name;
        EXPECT_EQ(sjis, kit::Utf8ToShiftJis(utf8)) << name;
    }
    CurrentEventSystem = events_.get();
    es().LoadPortraitTable();
    EXPECT_EQ(es().FindPortraitRow("mo"), 0);
    EXPECT_EQ(es().FindPortraitRow("ke"), 1);
    EXPECT_EQ(es().portraits[1].x, 70);
    EXPECT_EQ(es().FindPortraitRow(""), 2);
}

TEST_F(EventScenarioTest, DelayedLineSampleRunsAsItsCommentsSay) {
    CurrentEventSystem = events_.get();
    InitEventSystem();
    Start("000002");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[40], 1);
    EXPECT_EQ(GFB[20], 1);
    EXPECT_EQ(GFB[22], 0);
    ASSERT_TRUE(Frames(5));
    EXPECT_EQ(GFB[23], 0);
    Key(KEY_Z, true);
    ASSERT_TRUE(Frame());
    Key(KEY_Z, false);
    EXPECT_EQ(GFB[22], 1);
    EXPECT_EQ(GFB[23], 1);
    EXPECT_STREQ(EventFileName, "");
    ASSERT_TRUE(Frames(10));
    EXPECT_EQ(GFB[21], 0);
    EXPECT_EQ(Macros.FindDefine("_step"), -1);  // file-local, dropped at the chain end
}

TEST_F(EventScenarioTest, EndlessEventKeepsTheStagePresentingUntilADelayedTitleEndsIt) {
    WriteEvent("loop", "TL 10 SCTITLE\nLABEL top\nGFC_PUT 1 (GFC[1]+1)%10\nGOTO top\n");
    EventStage stage;
    int frames = 0;
    stage.afterFrame = [&](int f) {
        frames = f;
        if (f >= 100) SceneSelect = 5;  // not reached while the title ends it
    };
    const int presentedBefore = kit::testing::PresentCount();
    SceneSelect = 1;
    Start("loop");
    RunScene(stage);
    EXPECT_EQ(SceneSelect, 0);
    EXPECT_EQ(frames, 11);
    EXPECT_GE(kit::testing::PresentCount() - presentedBefore, 5);
    EXPECT_STREQ(EventFileName, "");
}
