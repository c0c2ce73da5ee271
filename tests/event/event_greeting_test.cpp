// The town greeting of gamedata ("000010.evt") through the real scene loop:
// the event stage under the virtual clock with scripted keys (Z to close the
// first message and to show the question at once, X twice at the choice). One frame with the
// background, the portrait, the open message and the choice window is
// compared with tests/fixtures/event/golden_greeting.png, written anew only
// on purpose: run with POMURA_UPDATE_GOLDEN=1 after a deliberate change,
// look at it, commit it.
#include "event_fixture.h"

#include "core/frame_timing.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/scene.h"
#include "items/item_lists.h"
#include "items/item_table.h"
#include "kit/image_load.h"
#include "kit/text_codec.h"
#include "support/event_stage.h"
#include "support/temp_game_folder.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

constexpr int kCaptureFrame = 110;
constexpr int kLastFrame = 260;

class EventGreetingTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        UiDrawingTest::FillUiTables();
        // The stage makes its own event system.
        ShutdownEventSystem(*events_);
        CurrentEventSystem = nullptr;
        InitFrameTiming();
        std::filesystem::copy(std::filesystem::path(GAMEDATA_DIR) / "data", folder_.path() / "data",
                              std::filesystem::copy_options::recursive);
        WritePicture("graphic/S/b/sample_room.png", 640, 480, 0x406080, 0x80a0c0, 40, 300, 560, 120);
        WritePicture("graphic/S/c/mo/a1f01.png", 240, 360, 0xc08060, 0xe0c0a0, 60, 40, 120, 120);
        WritePicture("graphic/S/c/mo/f01m01.png", 240, 360, 0x302010, 0xf0f0f0, 60, 60, 60, 20);
        WritePicture("graphic/S/c/mo/a1F.png", 240, 360, 0x000000);
        ClearItemTable();
        ASSERT_TRUE(LoadItemTable());
        std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
        HomeMoney = 0;
        // The choice cursor's pulse carries over from earlier runs in this process.
        std::fill(std::begin(MenuPulseTimers), std::end(MenuPulseTimers), 0);
    }
    void TearDown() override {
        SceneSelect = 0;
        ClearItemTable();
        std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
        HomeMoney = 0;
        ReleaseAllResources();
        CurrentEventSystem = events_.get();
        EventTest::TearDown();
    }
};

// Compares the frame with the golden picture (or writes it on purpose).
void ExpectGolden(const std::vector<uint32_t>& frame, const char* name) {
    const std::string golden = std::string(FIXTURE_DIR) + "/event/" + name;
    const char* update = std::getenv("POMURA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        const int g = CreateDrawableScreen(640, 480, 0);
        kit::BackBuffer().pixels = frame;
        GetDrawScreenGraph(0, 0, 640, 480, g);
        ASSERT_EQ(SaveGraphPng(g, golden.c_str()), 0);
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden << " (write it with POMURA_UPDATE_GOLDEN=1)";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage(bytes, image));
    ASSERT_EQ(image.surface.pixels.size(), frame.size());
    int differing = 0;
    for (size_t i = 0; i < frame.size(); ++i) differing += (frame[i] | 0xFF000000u) != image.surface.pixels[i];
    if (differing) {
        kit::BackBuffer().pixels = frame;
        SaveFramePng((std::string("actual_") + name).c_str());
    }
    EXPECT_EQ(differing, 0) << "the frame differs from " << name << " (see actual_" << name << ")";
}

}  // namespace

TEST_F(EventGreetingTest, GreetingPlaysThroughTheStage) {
    int firstClosed = -1, choiceOpened = -1, chainEnd = -1;
    std::vector<uint32_t> captured;
    EventStage stage;
    stage.afterFrame = [&](int f) {
        EventSystem& es = *stage.events();
        if (GFB[34] && firstClosed < 0) firstClosed = f;
        if (es.choiceState >= 0 && choiceOpened < 0) choiceOpened = f;
        if (chainEnd < 0 && f > 1 && EventFileName[0] == '\0') chainEnd = f;
        if (f == kCaptureFrame) captured = kit::BackBuffer().pixels;
        const int next = f + 1;
        Key(KEY_Z, next == 60 || next == 70);
        Key(KEY_X, next == 120 || next == 125);
        if (f >= kLastFrame) SceneSelect = 5;
    };
    SceneSelect = 1;
    Start("000010");
    RunScene(stage);

    EXPECT_EQ(firstClosed, 60);
    EXPECT_EQ(choiceOpened, 77);
    EXPECT_EQ(GFB[30], 1);
    EXPECT_EQ(GFB[31], 0);
    EXPECT_EQ(GFB[32], 1);
    EXPECT_EQ(GFB[33], 0);
    EXPECT_EQ(HomeMoney, 500);
    const ItemHandle potion = FindItemHandleById(ItemTable, 100);
    ASSERT_NE(potion, -1);
    EXPECT_EQ(CountItemInSlots(HomeInventory, kBagSize, potion), 1);
    EXPECT_STREQ(Bgm.DefaultBgmName, "town");
    EXPECT_GT(chainEnd, 125);
    ASSERT_EQ(captured.size(), 640u * 480u);
    ExpectGolden(captured, "golden_greeting.png");
}

TEST_F(EventGreetingTest, SampleScenesMatchTheirSources) {
    for (const char* name : {"000010", "000011", "100000", "100001", "020000", "000448"}) {
        const std::string sjis = TempGameFolder::Read(std::string(GAMEDATA_DIR "/data/ev/") + name + ".evt");
        const std::string utf8 = TempGameFolder::Read(std::string(FIXTURE_DIR "/ev/") + name + ".evt.utf8");
        ASSERT_FALSE(sjis.empty()) << name;
        EXPECT_EQ(sjis, kit::Utf8ToShiftJis(utf8)) << name;
        for (size_t start = 0; start < sjis.size();) {
            const size_t end = std::min(sjis.find('\n', start), sjis.size());
            EXPECT_LE(end - start, 99u) << name << " line at byte " << start;
            start = end + 1;
        }
    }
}

TEST_F(EventGreetingTest, PictureShowPlaysAsItsCommentsSay) {
    WritePicture("graphic/S/sample_strip.png", 400, 100, 0x30a030);
    WritePicture("graphic/S/sample_figure.png", 240, 360, 0xa03030);
    WritePicture("graphic/S/sample_next.png", 240, 360, 0x3030a0);
    WritePicture("graphic/S/sample_note.png", 240, 160, 0xa0a030);
    WritePicture("graphic/S/sample_map.jpg", 1280, 960, 0x204060);  // PNG data: the loader reads either
    std::map<int, int> firstFrame;
    int viewerFrames = 0;
    EventStage stage;
    // The picture viewer runs its own frames: Z goes down on the tenth.
    kit::testing::SetMessagePumpHook([&](int) {
        if (GFB[42] && !GFB[43]) Key(KEY_Z, ++viewerFrames == 10);
    });
    stage.afterFrame = [&](int f) {
        for (int flag = 40; flag <= 43; ++flag) {
            if (GFB[flag] && !firstFrame.count(flag)) firstFrame[flag] = f;
        }
        if (f == 35) {
            EventSystem& es = *stage.events();
            EXPECT_EQ(es.pictures[2].state, kPicImage);  // PIC_RP shows the strip whole again
            EXPECT_EQ(es.pictures[3].content.flipH, 1);
            EXPECT_EQ(es.pictures[6].fadingOut, 1);
            EXPECT_EQ(es.pictures[7].state, kPicSmallWindow);
            EXPECT_EQ(es.pictures[10].state, kPicItemPanel);
            EXPECT_EQ(es.pictures[11].state, kPicMoneyBox);
        }
        if (f >= 140) SceneSelect = 5;
    };
    SceneSelect = 1;
    Start("000011");
    RunScene(stage);
    kit::testing::SetMessagePumpHook(nullptr);
    EXPECT_EQ(firstFrame[40], 1);
    EXPECT_EQ(firstFrame[41], 31);
    EXPECT_EQ(firstFrame[42], 101);
    EXPECT_EQ(firstFrame[43], 101);  // the viewer closed inside that frame
    EXPECT_GE(viewerFrames, 10);
}
