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
#include "kit/input.h"
#include "support/golden_frame.h"
#include "town/hosted_menu_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
const std::map<int, int> kKeys = {{30, KEY_Z},  {50, KEY_RIGHT}, {80, KEY_Z}, {150, KEY_RIGHT},
                                  {180, KEY_X}, {210, KEY_X},    {250, KEY_X}, {280, KEY_X}};
const std::map<int, std::string> kCaptures = {{70, "library_shelf"}, {140, "library_book"}};
std::vector<int> g_spreads;  // the reader's state after each frame, -1 without one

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
        g_spreads.clear();
        HostedMenuScene::run = HostedMenuRun{};
        HostedMenuScene::script = HostedMenuScript{
            .entryCode = kLibraryCode,
            .keys = kKeys,
            .captures = kCaptures,
            .lastFrame = 320,
            .backdrop = PackColor(30, 50, 40),
            .folder = folder_.str(),
            .onFrame = [](const WmapSpecialMenu* menu) {
                const auto* library = dynamic_cast<const Library*>(menu);
                g_spreads.push_back(library && library->reader ? library->reader->readerState : -1);
            }};
        SetSceneFactory(&HostedMenuScene::Make);
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        SceneSelect = 0;
        LibraryTest::TearDown();
    }
};

TEST_F(LibrarySceneTest, ReadingHistoryThroughTheSceneLoop) {
    RunSceneLoop();
    const HostedMenuRun& run = HostedMenuScene::run;
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(run.frames, 280);  // the X on the menu closed the library
    EXPECT_EQ(GameFloor, 0);
    EXPECT_EQ(ReadBooksFile(), std::string("\x00\x03", 2));
    const auto at = [&](int frame) { return run.floors[frame - 1]; };
    const auto spread = [](int frame) { return g_spreads[frame - 1]; };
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
    for (const auto& [frame, name] : kCaptures) ExpectGoldenFrame(run.frameFiles.at(name), "books/" + name);
}

}  // namespace
