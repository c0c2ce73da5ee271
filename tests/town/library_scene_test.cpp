// The library through the real scene loop, as the world map hosts it: a test
// scene steps it with HostFacilityMenu and draws it with
// DrawHostedFacilityMenu over gamedata's catalogue and books (story flag 5
// clear), with solid test pictures. Scripted keys on the virtual clock open
// the shelf, move to the second book (history01), read it (forward, back),
// close it and leave. Frames of the shelf and of an open spread are compared
// with PNGs in tests/fixtures/books, written anew only on purpose: run with
// POMURA_UPDATE_GOLDEN=1 after a deliberate change, look at them, commit.
#include "town/library_fixture.h"

#include "core/frame_timing.h"
#include "core/scene.h"
#include "items/gear_view.h"
#include "kit/draw_shape.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/golden_frame.h"
#include "town/facility_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
const std::map<int, int> kKeys = {{30, KEY_Z},  {50, KEY_RIGHT}, {80, KEY_Z}, {150, KEY_RIGHT},
                                  {180, KEY_X}, {210, KEY_X},    {250, KEY_X}, {280, KEY_X}};
const std::map<int, std::string> kCaptures = {{70, "library_shelf"}, {140, "library_book"}};
constexpr int kLastFrame = 320;

struct SceneResult {
    int frames = 0;
    std::map<std::string, std::string> frameFiles;
    std::vector<int> floors;  // GameFloor after each frame
    std::vector<int> spreads;  // the reader's state after each frame, -1 without one
    std::string folder;
};
SceneResult g_result;

// The world map's part that hosts a facility menu.
class LibraryScene : public Scene {
public:
    bool Start() override {
        gearView_ = new GearView;
        GameFloor = kLibraryCode;
        PlayFrame = -100;
        return true;
    }
    ~LibraryScene() override {
        menu_.reset();
        DestroyGearView(gearView_);
    }
    void Step() override {
        const int frame = ++g_result.frames;
        HostFacilityMenu(menu_, *gearView_, PlayFrame);
        MessageWindow.Update();
        ClearDrawTarget();
        DrawRectShape(0, 0, 640, 480, PackColor(30, 50, 40), 1);  // the map below
        DrawHostedFacilityMenu(menu_, *gearView_, PlayFrame);
        MessageWindow.Draw(false);
        g_result.floors.push_back(GameFloor);
        const auto* library = dynamic_cast<const Library*>(menu_.get());
        g_result.spreads.push_back(library && library->reader ? library->reader->readerState : -1);
        if (auto c = kCaptures.find(frame); c != kCaptures.end()) {
            const std::string path = g_result.folder + "/" + c->second + ".png";
            SaveFramePng(path.c_str());
            g_result.frameFiles[c->second] = path;
        }
        kit::testing::ReleaseAllKeys();
        if (auto k = kKeys.find(frame + 1); k != kKeys.end()) kit::testing::SetKey(k->second, true);
        if (GameFloor == 0 || frame >= kLastFrame) SceneSelect = -1;
    }

private:
    std::unique_ptr<WmapSpecialMenu> menu_;
    GearView* gearView_ = nullptr;
};

class LibrarySceneTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        InitFrameTiming();
        InitInput();
        WorkScreen = Solid(640, 480, {0, 0, 0});
        CopySampleBooks();
        WriteBookBase();
        WritePicture("graphic/B/__lib_book__0000.png", 40, 12, {240, 200, 80});
        WritePicture("graphic/B/__lib_book__0001.png", 32, 190, {255, 255, 255});
        WritePicture("graphic/B/__lib_book__0002.png", 40, 200, {70, 45, 30});
        WritePicture("graphic/B/sample01.png", 60, 62, {200, 90, 90});
        WritePicture("graphic/B/sample02.png", 200, 104, {90, 140, 200});
        WritePicture("graphic/S/b/library_dt.jpg", 640, 480, {120, 100, 70});
        ListArrowBigImage = Solid(24, 16, {90, 220, 90});
        g_result = SceneResult{};
        g_result.folder = folder_.str();
        SetSceneFactory([](int select) -> Scene* { return select == 0 ? new LibraryScene : nullptr; });
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        SceneSelect = 0;
        LibraryTest::TearDown();
    }
};

TEST_F(LibrarySceneTest, ReadingHistoryThroughTheSceneLoop) {
    RunSceneLoop();
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(g_result.frames, 280);  // the X on the menu closed the library
    EXPECT_EQ(GameFloor, 0);
    EXPECT_EQ(ReadBooksFile(), std::string("\x00\x03", 2));
    const auto at = [](int frame) { return g_result.floors[frame - 1]; };
    const auto spread = [](int frame) { return g_result.spreads[frame - 1]; };
    EXPECT_EQ(at(29), kLibraryCode);
    EXPECT_EQ(at(30), kLibraryShelf);
    EXPECT_EQ(at(80), kLibraryReading);
    EXPECT_EQ(spread(99), -1);               // 20 frames before the book opens
    EXPECT_EQ(spread(100), kBookOpening);
    EXPECT_EQ(spread(140), kBookShowing);
    EXPECT_EQ(spread(150), kBookShowing + 1);  // history01 has three pages
    EXPECT_EQ(spread(180), kBookShowing);
    EXPECT_EQ(spread(210), kBookClosing);
    EXPECT_EQ(at(228), kLibraryShelfBack);
    EXPECT_EQ(at(250), kLibraryMenuBack);
    for (const auto& [frame, name] : kCaptures) ExpectGoldenFrame(g_result.frameFiles.at(name), "books/" + name);
}

}  // namespace
