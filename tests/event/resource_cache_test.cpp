#include "event/event_system.h"
#include "event/resource_cache.h"
#include "kit/graph.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Releases recorded by handle; handles in `refuse` report -1.
std::vector<int> g_released;
std::vector<int> g_refuse;
int RecordRelease(int handle, int) {
    for (int h : g_refuse) {
        if (h == handle) return -1;
    }
    g_released.push_back(handle);
    return 0;
}

class ResourceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_released.clear();
        g_refuse.clear();
    }
    // The names from entry 0 up to the first free entry.
    static std::vector<std::string> Names(const EvResourceCache& c) {
        std::vector<std::string> names;
        for (int i = 0; i < c.UsedCount(); ++i) names.push_back(c[i].name);
        return names;
    }
    using V = std::vector<std::string>;
};
}  // namespace

TEST_F(ResourceCacheTest, FullCacheGivesItsLastEntryAwayAndReleasesItLater) {
    EvResourceCache c;
    c.Init(3);
    EXPECT_EQ(c.Insert(103, "C"), 0);
    EXPECT_EQ(c.Insert(102, "B"), 0);
    EXPECT_EQ(c.Insert(101, "A"), 0);
    EXPECT_EQ(Names(c), (V{"A", "B", "C"}));
    EXPECT_EQ(c.loads, 3);
    EXPECT_EQ(c.Insert(104, "D"), 0);
    EXPECT_EQ(Names(c), (V{"D", "A", "B"}));
    EXPECT_EQ(c.overflows, 1);
    EXPECT_EQ(c.Find("C"), -1);
    EXPECT_EQ(c.GivenAway(), (std::vector<int>{103}));
    // C's handle is released by the next clearing, not counted.
    EXPECT_EQ(c.ClearFrom(RecordRelease, 1), 2);
    EXPECT_EQ(g_released, (std::vector<int>{101, 102, 103}));
    EXPECT_TRUE(c.GivenAway().empty());
    EXPECT_EQ(Names(c), (V{"D"}));
    EXPECT_EQ(c.loads, 0);
    c.Report("Ev PIC");
    EXPECT_EQ(c.overflows, 0);
}

TEST_F(ResourceCacheTest, PinnedEntriesStayInFront) {
    EvResourceCache c;
    c.Init(3);
    c.Insert(3, "B");
    c.Insert(2, "A");
    c.Insert(1, "P");
    c.pinned = 1;
    ASSERT_EQ(Names(c), (V{"P", "A", "B"}));
    EXPECT_EQ(c.Touch("B"), 2);
    EXPECT_EQ(Names(c), (V{"P", "B", "A"}));
    c.Touch("A");
    ASSERT_EQ(Names(c), (V{"P", "A", "B"}));
    EXPECT_EQ(c.Insert(4, "D"), 1);
    EXPECT_EQ(Names(c), (V{"P", "D", "A"}));

    // The pre-load's background pin: to the very front, one more pinned.
    c.PinToFront(2);
    EXPECT_EQ(Names(c), (V{"A", "P", "D"}));
    EXPECT_EQ(c.pinned, 2);
}

TEST_F(ResourceCacheTest, PinnedCountPastTheEntriesIsOnlyABound) {
    // Three namings of one background raise the count three times; the
    // cache still answers with the place each entry takes.
    EvResourceCache c;
    c.Init(4);
    c.Insert(1, "b\\room");
    for (int i = 0; i < 3; ++i) c.PinToFront(0);
    EXPECT_EQ(c.pinned, 3);
    const int at = c.Insert(2, "x");
    ASSERT_GE(at, 0);
    EXPECT_EQ(c[at].name, "x");
    EXPECT_EQ(c[at].handle, 2);
    c.pinned = 100;
    EXPECT_EQ(c.Insert(3, "y"), 2);
    EXPECT_EQ(c.Insert(4, "z"), 3);
    // Full with everything pinned: the last entry is taken over in place.
    EXPECT_EQ(c.Insert(5, "w"), 3);
    EXPECT_EQ(c[3].name, "w");
    c.MoveToFront(1);  // pinned, nothing moves
    EXPECT_EQ(Names(c), (V{"b\\room", "x", "y", "w"}));
    c.pinned = -5;
    c.MoveToFront(3);
    EXPECT_EQ(Names(c), (V{"w", "b\\room", "x", "y"}));
}

TEST_F(ResourceCacheTest, NamesCompareAsPathsAndAreKeptWhole) {
    EvResourceCache c;
    c.Init(4);
    EXPECT_EQ(c.Insert(7, "x/y"), 0);
    EXPECT_EQ(c[0].name, "x\\y");
    EXPECT_EQ(c.Find("x/y"), 7);
    EXPECT_EQ(c.Find("x\\y"), 7);
    EXPECT_EQ(c.Find("X\\y"), -1);
    EXPECT_EQ(c.Touch("X\\y"), -1);
    // A name ends at a blank, as the script's words do.
    EXPECT_EQ(c.Find("x\\y 12"), 7);

    const std::string a(60, 'a');
    std::string b = a;
    b[50] = 'b';
    c.Insert(8, a.c_str());
    c.Insert(9, b.c_str());
    EXPECT_EQ(c.Find(a.c_str()), 8);
    EXPECT_EQ(c.Find(b.c_str()), 9);
    EXPECT_EQ(c.UsedCount(), 3);
}

TEST_F(ResourceCacheTest, RefusalsAndEmptyLookUps) {
    EvResourceCache c;
    EXPECT_EQ(c.Insert(1, "a"), -1);  // no capacity yet
    EXPECT_EQ(c.Touch("a"), 0);
    EXPECT_EQ(c.Find("a"), -1);
    EXPECT_EQ(c.ClearFrom(RecordRelease, 0), 0);
    c.Init(0);
    EXPECT_EQ(c.Insert(1, "a"), -1);
    c.Init(-3);
    EXPECT_EQ(c.capacity(), 0);
    EXPECT_EQ(c.Insert(1, "a"), -1);
    c.Init(2);
    EXPECT_EQ(c.Insert(1, ""), -1);
    EXPECT_EQ(c.Insert(1, nullptr), -1);
    EXPECT_EQ(c.Insert(-1, "a"), -1);
    EXPECT_EQ(c.UsedCount(), 0);
    c.Insert(1, "a");
    EXPECT_EQ(c.Touch("zz"), -1);
    EXPECT_EQ(c.Find("zz"), -1);
    EXPECT_EQ(c.Touch(""), 0);
    EXPECT_EQ(c.Find(""), -1);
    // Out-of-range places change nothing.
    c.RemoveAt(-1);
    c.RemoveAt(2);
    c.MoveToFront(7);
    c.PinToFront(-1);
    EXPECT_EQ(Names(c), (V{"a"}));
    EXPECT_EQ(c.pinned, 0);
    c.Free();
    EXPECT_EQ(c.capacity(), 0);
    EXPECT_EQ(c.Find("a"), -1);
}

TEST_F(ResourceCacheTest, ClearFromReleasesTheTail) {
    EvResourceCache c;
    c.Init(8);
    for (int i = 5; i >= 1; --i) c.Insert(i, std::string(1, static_cast<char>('a' + i - 1)).c_str());
    c.pinned = 4;
    ASSERT_EQ(Names(c), (V{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(c.ClearFrom(RecordRelease, 2), 3);
    EXPECT_EQ(g_released, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Names(c), (V{"a", "b"}));
    EXPECT_EQ(c.pinned, 2);
    EXPECT_EQ(c[2].handle, -1);
    EXPECT_FALSE(c[2].composed);

    // Places past the end are held to the last entry; a refused release
    // keeps its entry, still reachable.
    g_released.clear();
    c.Insert(6, "f");
    c.Insert(7, "g");  // a, b, g, f (two pinned)
    g_refuse = {6};
    EXPECT_EQ(c.ClearFrom(RecordRelease, -3), 3);
    EXPECT_EQ(g_released, (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(Names(c), (V{"f"}));
    EXPECT_EQ(c.Find("f"), 6);
    EXPECT_EQ(c.pinned, 0);
    EXPECT_EQ(c.ClearFrom(RecordRelease, 100), 0);  // entry 7 is free
    EXPECT_EQ(Names(c), (V{"f"}));

    // Without a release function the entries are only cleared.
    g_released.clear();
    EXPECT_EQ(c.ClearFrom(nullptr, 0), 0);
    EXPECT_TRUE(g_released.empty());
    EXPECT_EQ(c.UsedCount(), 0);
}

TEST_F(ResourceCacheTest, RemoveAtClosesTheGap) {
    EvResourceCache c;
    c.Init(3);
    c.Insert(3, "c");
    c.Insert(2, "b");
    c.Insert(1, "a");
    c[1].composed = true;
    c.RemoveAt(0);
    EXPECT_EQ(Names(c), (V{"b", "c"}));
    EXPECT_TRUE(c[0].composed);
    EXPECT_FALSE(c[2].composed);
    EXPECT_TRUE(g_released.empty());  // the handle is not released
}

TEST_F(ResourceCacheTest, AnInsertedEntryIsNeverMarkedComposed) {
    // A full cache's last entry may have been composed; its successor is not.
    EvResourceCache c;
    c.Init(1);
    c.Insert(1, "c/r1/a1f02m03");
    c[0].composed = true;
    c.Insert(2, "plain");
    EXPECT_FALSE(c[0].composed);
}

namespace {
class ReloadTest : public HeadlessKitTest {
protected:
    static int Graph() { return CreateDrawableScreen(4, 4, 0); }
};
}  // namespace

TEST_F(ReloadTest, ComposedPicturesAreRebuiltAndRepointed) {
    EventSystem events;
    EvResourceCache& cache = events.pictureCache;
    cache.Init(kPictureCacheSize);
    const int file = Graph(), c1 = Graph(), bad = Graph(), c2 = Graph(), c3 = Graph();
    // Front to back: c1, bad, c2, file, c3 (bad cannot be rebuilt).
    cache.Insert(c3, "c3");
    cache.Insert(file, "file");
    cache.Insert(c2, "c2");
    cache.Insert(bad, "bad");
    cache.Insert(c1, "c1");
    for (int i : {0, 1, 2, 4}) cache[i].composed = true;

    EvPicture* p = events.pictures;
    SetEvPictureState(p[0], kPicImage, c1);
    SetEvPictureState(p[0], kPicImage, c2, 10);  // c1 stays as the previous image
    SetEvPictureState(p[1], kPicBackground, c2);
    SetEvPictureState(p[2], kPicSmallWindow, c3, 4, 4, 200, 100, 1);
    SetEvPictureState(p[3], kPicImage, c1);
    p[3].state = kPicAnimation;
    SetEvPictureState(p[3], kPicAnimation, 4, 5, 1, 1, 4, 0);
    SetEvPictureState(p[4], kPicImage, file);
    ASSERT_EQ(p[0].content.previousImage, c1);

    std::vector<std::string> asked;
    std::vector<int> made;
    ReloadEventPictures(events, [&](const char* name) {
        asked.push_back(name);
        if (std::string(name) == "bad") return -1;
        made.push_back(Graph());
        return made.back();
    });
    // "bad" was removed and c2, which moved into its place, was examined.
    EXPECT_EQ(asked, (std::vector<std::string>{"c1", "bad", "c2", "c3"}));
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(cache.UsedCount(), 4);
    EXPECT_EQ(cache[0].handle, made[0]);
    EXPECT_EQ(cache[1].handle, made[1]);
    EXPECT_EQ(cache[2].handle, file);  // loaded from a file: untouched
    EXPECT_FALSE(cache[2].composed);
    EXPECT_EQ(cache[3].handle, made[2]);
    EXPECT_EQ(p[0].content.image, made[1]);
    EXPECT_EQ(p[0].content.previousImage, made[0]);
    EXPECT_EQ(p[1].content.image, made[1]);
    EXPECT_EQ(p[2].content.image, made[2]);
    EXPECT_EQ(p[3].content.image, made[0]);
    EXPECT_EQ(p[4].content.image, file);
    // The old handles are gone, the file picture stays.
    int w = 0, h = 0;
    for (int old : {c1, c2, c3, bad}) EXPECT_EQ(QueryGraphSize(old, &w, &h), -1) << old;
    EXPECT_EQ(QueryGraphSize(file, &w, &h), 0);
}
