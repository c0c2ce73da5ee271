// The pre-load scan of event files and composed portraits, with real
// picture files in a temporary game folder.
#include "event/event_files.h"
#include "event_fixture.h"

#include "core/scene.h"
#include "files/file_table.h"
#include "kit/draw_graph.h"
#include "kit/soft_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Paths in the order they were opened, repeats included. It is a global because the file table
// holds a plain function pointer, which cannot carry a fixture with it.
std::vector<std::string> g_opened;
DataFileHandle (*g_open)(const char*, int, int, int) = nullptr;

// Notes the path before passing the call on, so failed opens are counted as well. g_open must be
// set before this is installed.
DataFileHandle CountingOpen(const char* path, int cacheFlag, int unused, int asyncFlag) {
    g_opened.emplace_back(path);
    return g_open(path, cacheFlag, unused, asyncFlag);
}

class EventPreloadTest : public EventTest {
protected:
    // The hook goes in after the base SetUp has installed the file layer, so g_open is the real
    // function. The list is cleared because it outlives each test.
    void SetUp() override {
        EventTest::SetUp();
        g_opened.clear();
        g_open = FileFunctionTable.Open;
        FileFunctionTable.Open = CountingOpen;
        WritePicture("graphic/S/sample.png", 8, 8, 0x102030);
        WritePicture("graphic/S/b/room.jpg", 8, 8, 0x405060);
    }
    // Puts the real function back. If the hook stayed, a later SetUp could save CountingOpen as
    // g_open and it would call itself without end.
    void TearDown() override {
        FileFunctionTable.Open = g_open;
        EventTest::TearDown();
    }
    static int Opens(const std::string& path) {
        int n = 0;
        for (const std::string& p : g_opened) n += p == path;
        return n;
    }
    // Starting an event also runs its scan, so a test can look at the cache before any line has
    // been executed.
    bool StartFile(const char* name) { return es().StartEventFile(es().reader, name, 0); }
    // The colour of pixel (x, y) of a graphic.
    static uint32_t PixelOf(int graph, int x, int y) {
        const int before = kit::CurrentTargetScreen();
        const int screen = CreateDrawableScreen(300, 300, 0);
        SetDrawTargetScreen(screen);
        ClearDrawTarget();
        DrawGraphAt(0, 0, graph, 0);
        // Drops the alpha byte so the result compares directly with 0xRRGGBB values.
        const uint32_t c = kit::CurrentTarget().At(x, y) & 0xFFFFFF;
        // The former target comes back before the helper screen is deleted, so drawing never
        // points at a deleted graphic.
        SetDrawTargetScreen(before);
        DeleteGraphHandle(screen);
        return c;
    }
};
}  // namespace

// GFB[1] is 0, so running the event would take only the ELSE branch. The scan reads both, and the
// second mention of the picture must be served from the cache.
TEST_F(EventPreloadTest, PictureInBothBranchesIsLoadedOnce) {
    WriteEvent("e", "IF GFB[1] == 1 {\nPIC 0 sample\n} ELSE {\nPIC 1 sample\n}\nSOUND_MEM nosound\n");
    ASSERT_TRUE(StartFile("e"));
    EXPECT_EQ(Opens("graphic\\S\\sample.png"), 1);
    EXPECT_NE(es().pictureCache.Find("sample"), -1);
    EXPECT_EQ(es().reader.LineCounter, 0);  // back where the scan started
    // The sound does not exist, but the attempt is recorded, which shows that the scan reached the
    // last line.
    EXPECT_EQ(Opens("sound\\se\\nosound.ogg"), 1);
}

TEST_F(EventPreloadTest, LoadPointDefersTheScanUntilItsLineRuns) {
    WriteEvent("e", "<LOAD>\nPIC 0 sample\n<NOLOAD>\nPIC 0 later\n");
    ASSERT_TRUE(StartFile("e"));
    EXPECT_EQ(es().pictureCache.Find("sample"), -1);
    // Runs the <LOAD> line, which scans as far as <NOLOAD>. The counter ends at 1: only that line
    // was consumed and the scanned lines are still to run.
    EXPECT_EQ(es().ExecuteLine(nullptr, es().reader), kLineGoOn);
    EXPECT_NE(es().pictureCache.Find("sample"), -1);
    EXPECT_EQ(Opens("graphic\\S\\later.png"), 0);
    EXPECT_EQ(es().reader.LineCounter, 1);
}

// The scan needs the DEFINE to turn $pic into sample, yet the definition must be gone afterwards.
// It appears for real only when the line itself is executed.
TEST_F(EventPreloadTest, ScanDefinesStayInItsCopyOfTheMacros) {
    WriteEvent("e", "DEFINE pic sample\nPIC 0 $pic\n");
    ASSERT_TRUE(StartFile("e"));
    EXPECT_NE(es().pictureCache.Find("sample"), -1);
    EXPECT_EQ(Macros.FindDefine("pic"), -1);
    EXPECT_FALSE(es().savedMacros);
    es().ExecuteLine(nullptr, es().reader);
    EXPECT_NE(Macros.FindDefine("pic"), -1);
}

TEST_F(EventPreloadTest, ModuleScanUsesItsOwnArguments) {
    WriteEvent("m", "PIC 0 $1\n");
    // Inside m, $1 is the argument of this MODULE line, so the picture found is sample. The second
    // line names the event itself, and the scan must still come to an end.
    WriteEvent("e", "MODULE m sample\nMODULE e\n");
    Macros.Set("keep", "1", false);
    ASSERT_TRUE(StartFile("e"));
    EXPECT_NE(es().pictureCache.Find("sample"), -1);
    // The caller's own first argument must be back in place after the module scan.
    EXPECT_STREQ(Macros.Arguments[0], "keep");
}

// The scan loads sample, drops it at CLEAR_PIC_CACHE, loads room and stops at <LOAD>, so only room
// is left.
TEST_F(EventPreloadTest, CacheClearingLinesAndLoadPointTexts) {
    WriteEvent("e", "PIC 0 sample\nCLEAR_PIC_CACHE 0\nPIC_B 0 room\n<LOAD> 0\nPIC 0 sample\n");
    ASSERT_TRUE(StartFile("e"));
    EXPECT_EQ(es().pictureCache.Find("sample"), -1);
    EXPECT_NE(es().pictureCache.Find("b\\room"), -1);
    // Lines count from 0, so 3 is the <LOAD> line. Running it drops room and loads the sample
    // named behind it.
    es().reader.SeekLine(3);
    es().ExecuteLine(nullptr, es().reader);
    EXPECT_EQ(es().pictureCache.Find("b\\room"), -1);
    EXPECT_NE(es().pictureCache.Find("sample"), -1);
}

// Three PIC_B lines name the same background, but with sample there are only two cached pictures,
// so the pinned count must stop at 2 rather than reach 3.
TEST_F(EventPreloadTest, BackgroundsArePinnedNoFurtherThanTheUsedEntries) {
    WriteEvent("e", "PIC 0 sample\nPIC_B 0 room\nPIC_B 0 room\nPIC_B 0 room\nTL 5 PIC 0 sample\n");
    ASSERT_TRUE(StartFile("e"));
    EXPECT_EQ(es().pictureCache.UsedCount(), 2);
    EXPECT_EQ(es().pictureCache.pinned, 2);
    EXPECT_EQ(es().pictureCache[0].name, "b\\room");
    EXPECT_EQ(Opens("graphic\\S\\b\\room.jpg"), 1);
}

TEST_F(EventPreloadTest, NamesThatClimbOutLoadNothing) {
    WriteEvent("e", "PIC 0 ..\\..\\secret\nSOUND_MEM ..\\x\nMODULE ..\\m\n");
    ASSERT_TRUE(StartFile("e"));
    EXPECT_EQ(es().pictureCache.UsedCount(), 0);
    // Checks the attempts and not just the results: a path with ".." must not even reach the open
    // function.
    for (const std::string& p : g_opened) EXPECT_EQ(p.find(".."), std::string::npos) << p;
}

TEST_F(EventPreloadTest, PortraitsAreComposedFromTheirParts) {
    // The face rectangle starts at (40, 30) and measures 80 by 60, so its last pixel is (119, 89).
    folder_.Write("data/sc.ddb", "r1 40 30 80 60\n");
    es().LoadPortraitTable();
    const uint32_t base = 0x204060, face = 0xC08040, shade = 0x30A030;
    WritePicture("graphic/S/c/r1/a1f02.png", 200, 150, base);
    WritePicture("graphic/S/c/r1/b1f02.png", 200, 150, base);
    WritePicture("graphic/S/c/r1/f02m03.png", 200, 150, 0x000000, face, 40, 30, 80, 60);
    WritePicture("graphic/S/c/r1/a1F.png", 200, 150, shade);

    // The name splits into the base b1f02 and the face f02m03. Pixels just inside the rectangle
    // have the face colour, and those just outside keep the base.
    const int plain = ComposePortraitPicture(es(), "c/r1/b1f02m03");
    ASSERT_NE(plain, -1);
    EXPECT_EQ(PixelOf(plain, 50, 40), face);
    EXPECT_EQ(PixelOf(plain, 119, 89), face);
    EXPECT_EQ(PixelOf(plain, 39, 29), base);
    EXPECT_EQ(PixelOf(plain, 120, 90), base);

    // For the a1 name, a1F is drawn as well. It reaches 10 pixels right of the face rectangle and
    // 20 below it: 40 + 80 + 10 puts the first untouched column at 130, and 30 + 60 + 20 the first
    // untouched row at 110.
    const int shaded = ComposePortraitPicture(es(), "c\\r1\\a1f02m03");
    ASSERT_NE(shaded, -1);
    EXPECT_EQ(PixelOf(shaded, 0, 0), shade);
    EXPECT_EQ(PixelOf(shaded, 129, 109), shade);
    EXPECT_EQ(PixelOf(shaded, 130, 50), base);
    EXPECT_EQ(PixelOf(shaded, 50, 110), base);

    // The four refusals are a name without a face part, a first folder other than c, a portrait
    // with no table row, and an empty file name.
    EXPECT_EQ(ComposePortraitPicture(es(), "c/r1/a1f02"), -1);
    EXPECT_EQ(ComposePortraitPicture(es(), "x/r1/a1f02m03"), -1);
    EXPECT_EQ(ComposePortraitPicture(es(), "c/r2/a1f02m03"), -1);
    EXPECT_EQ(ComposePortraitPicture(es(), "c/r1/"), -1);
}

// No a1F picture is written here, and the portrait is composed all the same. Its cache name has
// backslashes although the event uses slashes.
TEST_F(EventPreloadTest, ComposedPictureIsCachedAndMarked) {
    folder_.Write("data/sc.ddb", "r1 4 3 8 6\n");
    es().LoadPortraitTable();
    WritePicture("graphic/S/c/r1/a1f02.png", 20, 15, 0x204060);
    WritePicture("graphic/S/c/r1/f02m03.png", 20, 15, 0x000000);
    WriteEvent("e", "PIC 0 sample\nPIC 1 c/r1/a1f02m03\n");
    ASSERT_TRUE(StartFile("e"));
    const int i = 0;  // the newest entry stands in front
    EXPECT_EQ(es().pictureCache[i].name, "c\\r1\\a1f02m03");
    EXPECT_TRUE(es().pictureCache[i].composed);
    EXPECT_FALSE(es().pictureCache[1].composed);

    // After a lost graphics device the composed portrait is composed anew.
    const int before = es().pictureCache[i].handle;
    RestoreGraphicsCallback();
    EXPECT_TRUE(es().pictureCache[i].composed);
    // A changed handle shows that the picture was made again, and the next check that making it
    // succeeded.
    EXPECT_NE(es().pictureCache[i].handle, before);
    EXPECT_NE(es().pictureCache[i].handle, -1);
}

TEST_F(EventPreloadTest, OneScanOpensAtMostSixtyFourModules) {
    // Every module names ten others: without a limit the scan would open 10^8.
    std::string fan;
    for (int i = 0; i < 10; ++i) fan += "MODULE m" + std::to_string(i) + "\n";
    for (int i = 0; i < 10; ++i) WriteEvent("m" + std::to_string(i), fan);
    WriteEvent("e", fan + "PIC 0 sample\n");
    ASSERT_TRUE(StartFile("e"));
    // The count must stop exactly at the limit.
    EXPECT_EQ(es().modulesScanned, kModuleScanLimit);
    // The picture comes after all the MODULE lines, so reaching the limit stops only the opening
    // of modules and not the rest of the scan.
    EXPECT_NE(es().pictureCache.Find("sample"), -1);
}
