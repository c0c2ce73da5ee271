/*
 * Checks how the global tables of picture and sound handles are filled, refilled and emptied. A
 * test places files in the game folder or handles in the tables, calls a loader or a release
 * function, and looks at the entries, where -1 means empty. A loading view counts the steps of a
 * load and can stop it midway. LoadUiGraphics takes its view as an argument, while
 * LoadEffectGraphics finds it through FloorLoadingView. The last tests cover the PNG check and the
 * building of paths.
 */
#include "core/graphic_loading.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "core/transition_masks.h"
#include "kit/folders.h"
#include "kit/graph.h"
#include "support/headless.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {
using StepCounter = StopAfterView;

// A group's outer by inner table is walked as one flat run of handles, and a single -1 fails the
// whole check.
bool AllLoaded(const ImageFileGroup* groups, int count) {
    for (int k = 0; k < count; ++k) {
        for (int i = 0; i < groups[k].outer * groups[k].inner; ++i) {
            if (groups[k].handles[i] == -1) return false;
        }
    }
    return true;
}

bool AllLoaded(const int* handles, int n) {
    for (int i = 0; i < n; ++i) {
        if (handles[i] == -1) return false;
    }
    return true;
}

class GraphicTablesTest : public HeadlessKitTest {
protected:
    void TearDown() override {
        // Tests leave this pointing at a view on their own stack, which is already gone when
        // TearDown runs.
        FloorLoadingView = nullptr;
        ReleaseAllResources();
        HeadlessKitTest::TearDown();
    }
    // A small PNG at `relative` below the test's game folder.
    void WritePng(const std::string& relative, int w = 4, int h = 4) {
        const auto file = folder_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The bytes are PNG whatever extension the name has, which some tests make use of. A
        // failed ASSERT here leaves only this helper, and the test itself runs on.
        const int g = CreateDrawableScreen(w, h, 0);
        FillGraphColor(g, 200, 100, 50);
        ASSERT_EQ(SaveGraphPng(g, file.string().c_str()), 0);
        DeleteGraphHandle(g);
    }
};
}  // namespace

TEST_F(GraphicTablesTest, GeneratedFolderFillsEveryInterfaceEntry) {
    const std::string root = GAMEDATA_DIR;
    if (!std::filesystem::exists(root + "/graphic/.placeholders")) GTEST_SKIP() << "placeholders not generated";
    kit::SetGameFolder(root);
    // Empties the tables first, so that a handle found below comes from this load.
    ReleaseAllResources();
    ASSERT_TRUE(LoadUiGraphics(nullptr));
    EXPECT_NE(MenuFont, -1);
    EXPECT_NE(SmallFont, -1);
    EXPECT_NE(LargeFont, -1);
    EXPECT_NE(WorkScreen, -1);
    EXPECT_NE(WorkScreenAlpha, -1);
    EXPECT_TRUE(AllLoaded(CharCells8x15, 96));
    EXPECT_TRUE(AllLoaded(CharCells15x28, 96));
    EXPECT_TRUE(AllLoaded(DigitsLarge, 10));
    EXPECT_TRUE(AllLoaded(DigitsMedium, 10));
    EXPECT_TRUE(AllLoaded(DigitsSmall, 12));
    EXPECT_TRUE(AllLoaded(kUiImageGroups, kUiImageGroupCount));
    EXPECT_EQ(CellFontMetrics[4].advance, 6);
    EXPECT_EQ(CellFontMetrics[2].height, 108);
    for (int i = kSystemSoundFirst; i <= kSystemSoundLast; ++i) EXPECT_NE(SoundEffectPool[i].handle, -1) << i;
}

TEST_F(GraphicTablesTest, GeneratedFolderFillsEveryEffectEntry) {
    const std::string root = GAMEDATA_DIR;
    if (!std::filesystem::exists(root + "/graphic/.placeholders")) GTEST_SKIP() << "placeholders not generated";
    kit::SetGameFolder(root);
    ReleaseAllResources();
    ASSERT_TRUE(LoadEffectGraphics(1));
    EXPECT_EQ(EffectGraphicsLoaded, 1);
    EXPECT_TRUE(AllLoaded(kEffectImageGroupsA, kEffectImageGroupCountA));
    EXPECT_TRUE(AllLoaded(kEffectImageGroupsB, kEffectImageGroupCountB));
    EXPECT_TRUE(AllLoaded(kEffectImageGroupsC, kEffectImageGroupCountC));
    EXPECT_TRUE(AllLoaded(SbombImages, 26));
    EXPECT_TRUE(AllLoaded(ThunderbladeCuts, 7));
    EXPECT_TRUE(AllLoaded(FaceImages, 18));
    int w = 0, h = 0;
    ASSERT_EQ(QueryGraphSize(ThunderbladeCuts[6], &w, &h), 0);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 473);
    for (int i = kWeaponSoundFirst; i <= kWeaponSoundLast; ++i) EXPECT_NE(SoundEffectPool[i].handle, -1) << i;
}

TEST_F(GraphicTablesTest, MissingFilesLeaveMinusOneAndLoadingGoesOn) {
    WritePng("graphic/O/cross.png");
    WritePng("graphic/I_db/0007.png");
    StepCounter view;
    // Only two pictures exist, and the load still succeeds. The number in the file name is the
    // index: 0007.png fills entry 7 and its neighbour 6 stays -1.
    ASSERT_TRUE(LoadUiGraphics(&view));
    EXPECT_NE(CrossImage, -1);
    EXPECT_NE(ItemIcons[7], -1);
    EXPECT_EQ(ItemIcons[6], -1);
    EXPECT_EQ(PicHeartImage, -1);
    EXPECT_EQ(CharCells8x15[0], -1);
    // Fonts, 5 cell fonts, the backdrops, 11 frames, 2 screens, 251 pictures
    // and 87 system sounds.
    EXPECT_EQ(view.steps, 1 + 5 + 1 + 11 + 2 + 251 + 87);
}

TEST_F(GraphicTablesTest, AViewThatStopsEndsTheLoadAtOnce) {
    // The view lets five steps pass and stops the load at the sixth, which is counted too. In the
    // same way a limit of 3 gives 4 steps below.
    StepCounter view(5);
    EXPECT_FALSE(LoadUiGraphics(&view));
    EXPECT_EQ(view.steps, 6);
    StepCounter effectView(3);
    FloorLoadingView = &effectView;
    EXPECT_FALSE(LoadEffectGraphics(0));
    EXPECT_EQ(effectView.steps, 4);
    // A load that was stopped must not leave the set marked as loaded.
    EXPECT_EQ(EffectGraphicsLoaded, 0);
}

TEST_F(GraphicTablesTest, SecondEffectLoadLoadsNothing) {
    StepCounter first;
    FloorLoadingView = &first;
    ASSERT_TRUE(LoadEffectGraphics(0));
    EXPECT_GT(first.steps, 300);
    StepCounter second;
    FloorLoadingView = &second;
    // The second call returns true as well, so the result does not tell a caller whether files
    // were read; only the idle view shows it.
    ASSERT_TRUE(LoadEffectGraphics(0));
    EXPECT_EQ(second.steps, 0);
}

TEST_F(GraphicTablesTest, FacesFollowTheHeroine) {
    WritePng("graphic/F_face/1_0000.jpg");  // PNG bytes under a JPEG name
    WritePng("graphic/F_face/0_0001.jpg");
    // The argument 1 picks the files that start with "1_". So 1_0000.jpg fills entry 0, while
    // 0_0001.jpg belongs to the other heroine and entry 1 stays -1.
    ASSERT_TRUE(LoadEffectGraphics(1));
    EXPECT_NE(FaceImages[0], -1);
    EXPECT_EQ(FaceImages[1], -1);
}

TEST_F(GraphicTablesTest, ReloadingDeletesWhatTheTablesHeld) {
    WritePng("graphic/O/cross.png");
    ASSERT_TRUE(LoadUiGraphics(nullptr));
    // The old handles are kept to ask about them after the second load. They must be gone by then,
    // and their numbers may not have been given to new graphs, or the queries would succeed.
    const int first = CrossImage;
    const int firstScreen = WorkScreen;
    ASSERT_TRUE(LoadUiGraphics(nullptr));
    int w, h;
    EXPECT_EQ(QueryGraphSize(first, &w, &h), -1);
    EXPECT_EQ(QueryGraphSize(firstScreen, &w, &h), -1);
    EXPECT_EQ(QueryGraphSize(CrossImage, &w, &h), 0);
}

TEST_F(GraphicTablesTest, ReleaseFloorGraphicsEmptiesTheFloorSet) {
    WritePng("graphic/IE/cake.png");
    // Kept in a local because the table entry is -1 after the release, and the test also has to
    // see that the graph itself was deleted.
    const int chip = CreateDrawableScreen(4, 4, 0);
    MapChipImages[3] = chip;
    MapChipIsPng[3] = 1;
    CampBackgroundFlag = 1;
    FloorLoaderCounters[1] = 7;
    YouseiImages[9] = CreateDrawableScreen(4, 4, 0);
    MissileImages[1][4] = CreateDrawableScreen(4, 4, 0);
    // This number is written in directly and belongs to no graph made here; the test asks only
    // that the entry goes back to -1.
    TransitionMaskSets.check[3][20] = 12345;
    ReleaseFloorGraphics();
    int w, h;
    EXPECT_EQ(QueryGraphSize(chip, &w, &h), -1);
    EXPECT_EQ(MapChipImages[3], -1);
    EXPECT_EQ(MapChipIsPng[3], 0);
    EXPECT_EQ(CampBackgroundFlag, 0);
    EXPECT_EQ(FloorLoaderCounters[1], 0);
    EXPECT_EQ(YouseiImages[9], -1);
    EXPECT_EQ(MissileImages[1][4], -1);
    EXPECT_EQ(TransitionMaskSets.check[3][20], -1);
    // Already empty entries are accepted again, and every entry of the set is empty.
    ReleaseFloorGraphics();
    // Each pair is a first entry and a count, so a lone handle is a run of one and the
    // two-dimensional MissileImages is walked as ten ints.
    const std::pair<const int*, size_t> tables[] = {
        {MapChipImages, 11},     {&CampBackgroundGraph, 1},   {FloorPieceImages, 240}, {HyperModeImages, 2},
        {&HyperInfinityImage, 1}, {&CutinImage, 1},       {&CutinWImage, 1},       {ForestLightImages, 2},
        {MarineFishImages, 3},   {&MarineBubbleImage, 1}, {MarineMermaidImages, 8}, {&BossTitleImage, 1},
        {NeedGatyaImages, 2},    {&SeedballImage, 1},     {&BananaImage, 1},       {&CakeImage, 1},
        {&MissileImages[0][0], 10}, {MkbsImages, 2},      {BirdImages, 2},         {&SoulImage, 1},
        {YouseiImages, 10},
    };
    for (const auto& [entries, count] : tables) {
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(entries[i], -1);
    }
    for (uint8_t flag : MapChipIsPng) EXPECT_EQ(flag, 0);
}

TEST_F(GraphicTablesTest, ReleaseEnemyImagesEmptiesEveryKind) {
    // Entries past the first row show that the release covers the whole table.
    NezumeImages[2][11] = CreateDrawableScreen(2, 2, 0);
    GaiaImages[35] = CreateDrawableScreen(2, 2, 0);
    const int lily = CreateDrawableScreen(2, 2, 0);
    LilyImages[3][62] = lily;
    ReleaseEnemyImages();
    int w, h;
    EXPECT_EQ(NezumeImages[2][11], -1);
    EXPECT_EQ(GaiaImages[35], -1);
    EXPECT_EQ(LilyImages[3][62], -1);
    EXPECT_EQ(QueryGraphSize(lily, &w, &h), -1);
}

TEST_F(GraphicTablesTest, ReleaseAllResourcesClearsTheCounters) {
    EffectGraphicsLoaded = 1;
    // The counters and the BookImages entry are set by hand, without loading anything, so only the
    // release can bring them back to 0 and -1.
    MaskScreenUsers = 2;
    BookImages[17] = 99;
    ReleaseAllResources();
    EXPECT_EQ(EffectGraphicsLoaded, 0);
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_EQ(BookImages[17], -1);
}

TEST_F(GraphicTablesTest, PngTestReadsTheSignature) {
    WritePng("graphic/M_piece/a/0000.jpg");
    // Six of the eight signature bytes: a file that matches as far as it goes but ends too soon is
    // no PNG.
    folder_.Write("graphic/short.png", std::string("\x89PNG\r\n", 6));
    folder_.Write("graphic/text.png", "not a picture at all");
    // The content decides and not the extension, so PNG bytes in a .jpg file pass. Names are
    // relative to the graphic folder and may use backslashes.
    EXPECT_TRUE(IsPngFile("M_piece\\a\\0000.jpg"));
    EXPECT_FALSE(IsPngFile("short.png"));
    EXPECT_FALSE(IsPngFile("text.png"));
    EXPECT_FALSE(IsPngFile("missing.png"));
    EXPECT_FALSE(IsPngFile(std::string(70, 'a').c_str()));
    EXPECT_FALSE(IsPngFile(nullptr));
}

TEST_F(GraphicTablesTest, OverLongNamesAreRefusedNotCut) {
    char path[64];
    // "graphic" and a separator take 8 characters, so 8 + 55 and the terminator fill the 64 bytes
    // exactly. With 56 the call fails and the buffer is left empty.
    EXPECT_TRUE(MakeGraphicPath(path, sizeof path, std::string(55, 'a').c_str()));
    EXPECT_FALSE(MakeGraphicPath(path, sizeof path, std::string(56, 'a').c_str()));
    EXPECT_STREQ(path, "");
    int handle = -1;
    // An over-long name must leave the handle at -1, since a cut name could open a different file.
    LoadGraphicEntry(handle, std::string(200, 'a').c_str());
    EXPECT_EQ(handle, -1);
}
