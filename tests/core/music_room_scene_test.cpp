// The music room as the title runs it, through the real scene loop with the
// virtual clock and scripted keys, over the sample list and the generated
// files. Frames 10 (dissolving from the title) and 40 (in place) are compared
// with golden pictures in tests/fixtures/core; write them anew only on
// purpose, with POMURA_UPDATE_GOLDEN=1, and look at them before committing.
#include "core/angle.h"
#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/music_room.h"
#include "core/random.h"
#include "core/scene.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/golden_frame.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
const std::string kGameData = GAMEDATA_DIR;

class MusicRoomScene : public Scene {
public:
    bool Start() override {
        if (!LoadUiGraphics(nullptr)) return false;
        SeedRandomFrom(12345);
        LoadBgm(Bgm, "title", true);
        CrossFadeBgm(Bgm, 0, true, false);
        // The title's last frame, which the room dissolves from.
        SetDrawTargetScreen(-2);
        for (int i = 0; i < 16; ++i) DrawRectShape(0, i * 30, 640, i * 30 + 30, PackColor(40 + 12 * i, 60, 160 - 8 * i), 1);
        code = LoadBgmList(room);
        OpenMusicRoom(room);
        return true;
    }
    void Step() override {
        UpdateMusicRoom(room);
        if (room.Closed) {
            SceneSelect = -1;
            return;
        }
        ++frames;
        DrawMusicRoom(room);
        DrawBgmTitle();
    }

    MusicRoom room{};
    int code = -1;
    int frames = 0;
};

class MusicRoomSceneTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        if (!std::filesystem::exists(kGameData + "/graphic/.placeholders")) GTEST_SKIP() << "placeholders not generated";
        kit::SetGameFolder(kGameData);
        BuildSinCosTable();
        InitFrameTiming();
        InitInput();
        MakeStandardColours();
        BgmVolume = SeVolume = 128;
        std::memset(GFB, 0, sizeof GFB);
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        ResetBgmChannels();
        ResetBgmRequestState(false);
    }
    void TearDown() override {
        FadeOutAllBgm();
        ResetBgmChannels();
        ResetBgmRequestState(false);
        ReleaseAllResources();
        HeadlessKitTest::TearDown();
    }
};
}  // namespace

TEST_F(MusicRoomSceneTest, ChooseAPieceThenLeave) {
    const std::string frame10 = folder_.str() + "/frame10.png", frame40 = folder_.str() + "/frame40.png";
    std::string playingAfterChoice, bannerAfterChoice;
    kit::testing::SetMessagePumpHook([&](int call) {
        auto key = [&](int code, int from) {
            if (call == from) kit::testing::SetKey(code, true);
            if (call == from + 2) kit::testing::SetKey(code, false);
        };
        key(KEY_RIGHT, 3);
        key(KEY_Z, 7);
        if (call == 10) SaveFramePng(frame10.c_str());
        if (call == 40) SaveFramePng(frame40.c_str());
        if (call == 69) {
            playingAfterChoice = Bgm.Channels[Bgm.Current & 1].name;
            bannerAfterChoice = Bgm.BannerText;
        }
        key(KEY_DOWN, 70);
        key(KEY_Z, 74);
        if (call > 200) kit::testing::RequestClose();  // a guard: the room must close by itself
    });
    SceneSelect = 0;
    MusicRoomScene scene;
    RunScene(scene);
    EXPECT_EQ(scene.code, 0);
    EXPECT_EQ(scene.room.Closed, 1);
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_LT(scene.frames, 80);
    EXPECT_EQ(scene.room.PlayingIndex, 1);
    EXPECT_EQ(playingAfterChoice, "town");
    EXPECT_EQ(bannerAfterChoice, std::string("♪") + scene.room.Entries[1].Title);
    // Leaving brings the title's piece back.
    EXPECT_STREQ(Bgm.Channels[Bgm.Current & 1].name, "title");
    ExpectGoldenFrame(frame10, "core/music_room_frame10");
    ExpectGoldenFrame(frame40, "core/music_room_frame40");
}
