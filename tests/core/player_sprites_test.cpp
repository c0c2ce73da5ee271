/*
 * Checks the loaders that fill the global PlayerSpriteHandles with the pictures of heroines 0 and
 * 1. A loader returns 1 after loading one picture with more to come, 2 when its set is complete
 * and 0 when the view stopped it. In the tables, -1 means not loaded and 0 means tried and failed,
 * and some entries share another entry's handle instead of having a file. The record also notes
 * which heroine each group belongs to, which decides whether old pictures are deleted. Tests that
 * need real pictures are skipped unless the generated folder is there.
 */
#include "core/game_state.h"
#include "core/player_sprite_layout.h"
#include "core/player_sprites.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "kit/folders.h"
#include "kit/graph.h"
#include "kit/sound.h"
#include "support/headless.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {
using sprite_layout::SpriteTable;

const std::string kGameData = GAMEDATA_DIR;
// The marker file stands for the whole generated set; without it the tests skip instead of
// failing.
bool Generated() { return std::filesystem::exists(kGameData + "/graphic/.placeholders"); }

// Every handle of the record with the table it sits in, in field order.
struct TableView {
    const char* name;
    // Points into the record itself, so it shows later changes and is valid only as long as that
    // record lives.
    const int* base;
    int size;
};
// Two-dimensional tables are seen as one flat run from their first element. The sizes are written
// by hand and must follow the record: too small leaves handles unchecked, too large reads into the
// next field.
std::vector<TableView> Tables(const PlayerSpriteHandleSet& s) {
    return {
        {"normal", &s.normal[0][0], 32},     {"legNormal", &s.legNormal[0][0], 16}, {"run", &s.run[0][0], 96},
        {"legRun", &s.legRun[0][0], 96},     {"damage", &s.damage[0][0], 16},       {"backDamage", &s.backDamage[0][0], 16},
        {"down", &s.down[0][0], 16},         {"flow", &s.flow[0][0], 16},           {"wakeup", s.wakeup, 4},
        {"crouch", &s.crouch[0][0], 56},     {"ko", s.ko, 18},                      {"ya", s.ya, 13},
        {"fly", s.fly, 1},                   {"wait0", s.wait0, 3},                 {"wait1", s.wait1, 4},
        {"punch", &s.punch[0][0], 20},       {"attack", &s.attack[0][0], 125},      {"sliding", &s.sliding[0][0], 10},
        {"dash", &s.dash[0][0], 50},         {"rod", s.rod, 7},                     {"chant", &s.chant[0][0], 24},
        {"magic", &s.magic[0][0], 24},
    };
}

// With equal set, counts the entries that hold the value, otherwise those that do not: for -1, 5,
// 5 and the value 5 that is 2 or 1.
int CountWhere(const int* base, int n, int value, bool equal) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += (base[i] == value) == equal;
    return count;
}

// A handle number outlives its picture, so the tests ask for the size, which fails once the
// picture is deleted.
bool IsLive(int handle) {
    int w = 0, h = 0;
    return QueryGraphSize(handle, &w, &h) == 0;
}

// A view that attributes each step to the table whose entry received a new
// picture since the step before.
class TableCountingView final : public LOADDRAWER {
public:
    // Starts from the handles present at construction, so pictures loaded before the view existed
    // are not counted.
    TableCountingView() : previous_(PlayerSpriteHandles) {}
    bool Step() override {
        ++steps;
        std::set<int> known;
        // Gathers every handle of the previous step, whichever table holds it, so that a shared
        // handle can be recognised.
        for (const auto& t : Tables(previous_)) known.insert(t.base, t.base + t.size);
        const auto now = Tables(PlayerSpriteHandles);
        const auto before = Tables(previous_);
        for (size_t k = 0; k < now.size(); ++k) {
            for (int i = 0; i < now[k].size; ++i) {
                const int h = now[k].base[i];
                // An entry counts only if it is filled, has changed and holds a handle not seen
                // before. The last condition leaves out copies: normal[1][3] receives the handle
                // of normal[1][1], which was already known.
                if (h != -1 && h != before[k].base[i] && !known.count(h)) {
                    ++perTable[now[k].name];
                }
            }
        }
        // Must come after the comparison, or every step would find no change.
        previous_ = PlayerSpriteHandles;
        // Never stops the load, so the totals cover whole sets.
        return true;
    }
    void Start(int, int) override {}
    void End() override {}
    int steps = 0;
    std::map<std::string, int> perTable;

private:
    PlayerSpriteHandleSet previous_;
};

class PlayerSpritesTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        // The record is global, so each test clears it at both ends to keep one test's handles out
        // of the next.
        ResetPlayerSpriteHandles();
        SeVolume = 128;
    }
    void TearDown() override {
        ReleaseSoundTable();
        ResetPlayerSpriteHandles();
        HeadlessKitTest::TearDown();
    }
    // Tests that do not call this read from their own temporary folder.
    void UseGeneratedFolder() { kit::SetGameFolder(kGameData); }
};
}  // namespace

TEST_F(PlayerSpritesTest, WholeSetsStepTheViewOncePerFileOfEachTable) {
    if (!Generated()) GTEST_SKIP() << "placeholders not generated";
    UseGeneratedFolder();
    // Files, not filled entries. For heroine 0, normal has five rows of four, 20 entries, less two
    // copies, which makes 18. Crouch has five rows of seven, 35, less five taken from normal and
    // three within row 2, which makes 27.
    const std::map<std::string, int> expected[2] = {
        {{"normal", 18}, {"legNormal", 10}, {"run", 60}, {"legRun", 60}, {"damage", 10}, {"backDamage", 10},
         {"down", 8}, {"flow", 6}, {"wakeup", 2}, {"crouch", 27}, {"ko", 18}, {"ya", 10}, {"fly", 1},
         {"wait0", 3}, {"punch", 20}, {"attack", 125}, {"sliding", 10}, {"dash", 50}, {"chant", 15},
         {"magic", 15}},
        {{"normal", 13}, {"legNormal", 8}, {"run", 96}, {"legRun", 96}, {"damage", 16}, {"backDamage", 16},
         {"down", 12}, {"flow", 8}, {"wakeup", 4}, {"crouch", 46}, {"ko", 8}, {"ya", 13}, {"fly", 1},
         {"wait0", 3}, {"wait1", 4}, {"chant", 24}, {"magic", 24}, {"rod", 7}},
    };
    // The sums of the two maps above, so a step that belongs to no table would show.
    const int totals[2] = {478, 399};
    for (int heroine : {0, 1}) {
        TableCountingView view;
        EXPECT_EQ(LoadPlayerSprites(heroine, true, &view), 2);
        EXPECT_EQ(view.steps, totals[heroine]);
        EXPECT_EQ(view.perTable, expected[heroine]) << "heroine " << heroine;
        // An entry of 0 would be a file that could not be loaded.
        for (const auto& t : Tables(PlayerSpriteHandles)) EXPECT_EQ(CountWhere(t.base, t.size, 0, true), 0) << t.name;

        // A complete set must answer 2 without a single step, with `all` or without it.
        StopAfterView again;
        EXPECT_EQ(LoadPlayerSprites(heroine, true, &again), 2);
        EXPECT_EQ(again.steps, 0);
        EXPECT_EQ(LoadPlayerSprites(heroine, false, &again), 2);
        EXPECT_EQ(again.steps, 0);
    }
}

TEST_F(PlayerSpritesTest, CopiesHoldTheirSourcesPicture) {
    if (!Generated()) GTEST_SKIP() << "placeholders not generated";
    UseGeneratedFolder();
    ASSERT_EQ(LoadPlayerSprites(0, true, nullptr), 2);
    const auto& s = PlayerSpriteHandles;
    EXPECT_EQ(s.normal[1][3], s.normal[1][1]);
    EXPECT_EQ(s.normal[2][3], s.normal[2][1]);
    // Row 0 has its own picture here; only rows 1 and 2 reuse frame 1.
    EXPECT_NE(s.normal[0][3], s.normal[0][1]);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(s.crouch[r][0], s.normal[r][1]) << r;
    EXPECT_EQ(s.crouch[2][4], s.crouch[2][2]);
    EXPECT_EQ(s.crouch[2][5], s.crouch[2][3]);
    EXPECT_EQ(s.crouch[2][6], s.crouch[2][3]);
    EXPECT_EQ(s.normal[5][0], -1);  // heroine 0 has five directions
    EXPECT_EQ(s.wait1[0], -1);
    EXPECT_EQ(s.rod[0], -1);

    ASSERT_EQ(LoadPlayerSprites(1, true, nullptr), 2);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.normal[r][1], s.normal[r][0]) << r;
    for (int r = 0; r < 8; ++r) EXPECT_EQ(s.crouch[r][0], s.normal[r][1]) << r;
    // Rows 0 to 3 take damage rows 6, 0, 2 and 4; the remainder by 8 brings 8, 10 and 12 back into
    // range.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(s.flow[r][0], s.damage[(6 + 2 * r) % 8][0]) << r;
    EXPECT_EQ(s.crouch[2][5], s.crouch[2][3]);
    // Heroine 1 has a picture of her own where heroine 0 reuses frame 2, so the copy rules differ
    // between the two.
    EXPECT_NE(s.crouch[2][4], s.crouch[2][2]);
    EXPECT_EQ(s.punch[0][0], -1);
    EXPECT_NE(s.rod[6], -1);
}

TEST_F(PlayerSpritesTest, LiteSetsAndSingleSteps) {
    if (!Generated()) GTEST_SKIP() << "placeholders not generated";
    UseGeneratedFolder();
    const int lite[2] = {130, 212};
    for (int heroine : {0, 1}) {
        // Without the reset, heroine 1 would start from the tables heroine 0 left behind.
        ResetPlayerSpriteHandles();
        StopAfterView view;
        EXPECT_EQ(LoadPlayerSpritesLite(heroine, &view), 2);
        EXPECT_EQ(view.steps, lite[heroine]);
    }
    // One picture a call without `all`, as the world map drives it.
    ResetPlayerSpriteHandles();
    int calls = 0;
    while (LoadPlayerSprites(0, false, nullptr) == 1) ++calls;
    // One call for each file; the final call, which answers 2, is not counted.
    EXPECT_EQ(calls, 478);
    EXPECT_EQ(LoadPlayerAnimNormal(7, nullptr), 2);  // other heroines load nothing
}

TEST_F(PlayerSpritesTest, AStoppingViewEndsTheLoadAndKeepsWhatWasLoaded) {
    if (!Generated()) GTEST_SKIP() << "placeholders not generated";
    UseGeneratedFolder();
    StopAfterView view(9);  // the 10th Step answers false
    EXPECT_EQ(LoadPlayerSprites(0, true, &view), 0);
    EXPECT_EQ(view.steps, 10);
    int loaded = 0;
    for (const auto& t : Tables(PlayerSpriteHandles)) loaded += t.size - CountWhere(t.base, t.size, -1, true);
    // Row 0 loads four pictures, rows 1 and 2 three each, which makes ten. The stop comes before
    // row 2's own copy, so only one copy is added.
    EXPECT_EQ(loaded, 10 + 1);  // and the copy passed on the way (row 1, frame 3)
}

TEST_F(PlayerSpritesTest, MissingFilesLeaveZeroAndTheSetCompletes) {
    // The test's own folder holds only one of heroine 0's pictures.
    const int g = CreateDrawableScreen(4, 4, 0);
    std::filesystem::create_directories(folder_.path() / "graphic/P/0");
    ASSERT_EQ(SaveGraphPng(g, (folder_.str() + "/graphic/P/0/ko_0003.png").c_str()), 0);
    StopAfterView view;
    EXPECT_EQ(LoadPlayerSprites(0, true, &view), 2);
    // A missing file still steps the view, so progress reaches the same total as with all files
    // present.
    EXPECT_EQ(view.steps, 478);
    const auto& s = PlayerSpriteHandles;
    // Zero instead of -1 marks the file as tried, which is what keeps the second load below from
    // repeating it.
    EXPECT_EQ(s.normal[0][0], 0);
    EXPECT_EQ(s.ko[2], 0);
    EXPECT_TRUE(IsLive(s.ko[3]));
    EXPECT_EQ(s.normal[1][3], 0);  // a copy of a missing picture
    StopAfterView again;
    EXPECT_EQ(LoadPlayerSprites(0, true, &again), 2);  // failed files are not tried again
    EXPECT_EQ(again.steps, 0);
}

TEST_F(PlayerSpritesTest, SwitchingHeroinesDeletesAGroupOnlyWhenItsLoaderRuns) {
    if (!Generated()) GTEST_SKIP() << "placeholders not generated";
    UseGeneratedFolder();
    ASSERT_EQ(LoadPlayerSprites(1, true, nullptr), 2);
    int rod[7];
    // Copied out because the rod loader will overwrite the record, and the old numbers are needed
    // to ask whether their pictures still live.
    std::memcpy(rod, PlayerSpriteHandles.rod, sizeof rod);
    const int oldNormal = PlayerSpriteHandles.normal[0][0];
    using Loader = int (*)(int, LOADDRAWER*);
    // Every group but the rod is switched to heroine 0. Each loader is called until it stops
    // answering 1.
    for (Loader loader : {LoadPlayerAnimNormal, LoadPlayerAnimRun, LoadPlayerAnimDamage, LoadPlayerAnimDown,
                          LoadPlayerAnimFlow, LoadPlayerAnimCrouch, LoadPlayerAnimKo, LoadPlayerAnimYa,
                          LoadPlayerAnimAction}) {
        while (loader(0, nullptr) == 1) {
        }
    }
    EXPECT_FALSE(IsLive(oldNormal));
    for (int h : rod) EXPECT_TRUE(IsLive(h));
    // Heroine 0 has no rod pictures, yet the call matters: it deletes heroine 1's and sets the
    // entries to -1.
    EXPECT_EQ(LoadPlayerAnimRod(0, nullptr), 2);
    for (int h : rod) EXPECT_FALSE(IsLive(h));
    for (int h : PlayerSpriteHandles.rod) EXPECT_EQ(h, -1);
    // Both words at zero mean that every group now belongs to heroine 0.
    EXPECT_EQ(PlayerSpriteHandles.groupHeroineA, 0u);
    EXPECT_EQ(PlayerSpriteHandles.groupHeroineB, 0u);
}

TEST_F(PlayerSpritesTest, ResetForgetsWithoutDeletingAndNeedsNoDeletionForHeroineZero) {
    if (!Generated()) GTEST_SKIP() << "placeholders not generated";
    UseGeneratedFolder();
    ASSERT_EQ(LoadPlayerSprites(0, true, nullptr), 2);
    // The last entry of the attack table, which is filled only for heroine 0.
    const int kept = PlayerSpriteHandles.attack[4][24];
    ResetPlayerSpriteHandles();
    for (const auto& t : Tables(PlayerSpriteHandles)) EXPECT_EQ(CountWhere(t.base, t.size, -1, true), t.size);
    EXPECT_EQ(PlayerSpriteHandles.groupHeroineA, 0u);
    EXPECT_EQ(PlayerSpriteHandles.groupHeroineB, 0u);
    // The reset clears the numbers only, so whoever still needs to delete the pictures must keep
    // their handles.
    EXPECT_TRUE(IsLive(kept));
    ASSERT_EQ(LoadPlayerSprites(0, true, nullptr), 2);
    EXPECT_TRUE(IsLive(kept));  // the groups said heroine 0: nothing was deleted
}

TEST_F(PlayerSpritesTest, DefeatSwapsHeroineOnesRodPicturesAndBack) {
    if (!Generated()) GTEST_SKIP() << "placeholders not generated";
    UseGeneratedFolder();
    ASSERT_EQ(LoadPlayerSprites(1, true, nullptr), 2);
    auto& s = PlayerSpriteHandles;
    // Kept so that the deletion can be checked after the entry itself is cleared.
    const int rodDown = s.down[3][2];
    EXPECT_EQ(LoadPlayerDamageSprites(1), 2);  // the rod pictures fill both tables

    // Besides making the sound, the call deletes heroine 1's pictures in backDamage and down,
    // which leaves room for the other set.
    LoadPlayerKoSound(1);
    EXPECT_FALSE(IsLive(rodDown));
    EXPECT_EQ(CountWhere(&s.backDamage[0][0], 16, -1, true), 16);
    EXPECT_EQ(CountWhere(&s.down[0][0], 16, -1, true), 16);
    ASSERT_NE(PlayerKoSound, nullptr);
    StActiveSound* const sound = PlayerKoSound;
    // The sound holds the address of SeVolume, not a copy of its value.
    EXPECT_EQ(sound->volume, &SeVolume);
    EXPECT_NE(sound->handle, -1);
    EXPECT_NE(std::find(std::begin(SoundObjectTable), std::end(SoundObjectTable), sound), std::end(SoundObjectTable));
    LoadPlayerKoSound(1);
    EXPECT_EQ(PlayerKoSound, sound);  // made once

    int calls = 0;
    while (LoadPlayerDamageSprites(1) == 1) ++calls;
    // 16 pictures for backDamage and 12 for down.
    EXPECT_EQ(calls, 28);
    EXPECT_EQ(CountWhere(&s.backDamage[0][0], 16, -1, true), 0);
    // Four rows of four entries with three frames each leave one entry per row at -1.
    EXPECT_EQ(CountWhere(&s.down[0][0], 16, -1, true), 4);  // rows of three frames
    // Heroine 0 has no second set, so the answer is complete at once.
    EXPECT_EQ(LoadPlayerDamageSprites(0), 2);

    const int rodless = s.backDamage[0][0];
    ReleasePlayerDamageSprites(1);
    EXPECT_FALSE(IsLive(rodless));
    EXPECT_EQ(CountWhere(&s.backDamage[0][0], 16, -1, true), 16);
    // The four bits from bit 16 still name heroine 1 after the release. The loader below therefore
    // sees the same heroine and only fills the empty entries.
    EXPECT_EQ((s.groupHeroineA >> 16) & 15u, 1u);
    const int normal = s.normal[0][0];
    calls = 0;
    while (LoadPlayerAnimDown(1, nullptr) == 1) ++calls;
    EXPECT_EQ(calls, 28);
    EXPECT_TRUE(IsLive(normal));

    // The sound objects' release forgets the sound with the others.
    ReleaseSoundTable();
    // The table owns the sound, so the global pointer must be cleared with it or it would point at
    // a released object.
    EXPECT_EQ(PlayerKoSound, nullptr);
    ReleasePlayerDamageSprites(0);  // nothing for heroine 0
    EXPECT_NE(s.backDamage[0][0], -1);
}

TEST(PlayerSpriteFiles, TheGeneratorWritesEveryFileTheLoadersWalk) {
    if (!Generated()) GTEST_SKIP() << "placeholders not generated";
    // Heroine 1 has 28 files more than the 399 of her whole set: the 16 and 12 pictures that
    // LoadPlayerDamageSprites loads after defeat.
    const int expected[2] = {478, 427};
    for (int heroine : {0, 1}) {
        const auto folder = std::filesystem::path(kGameData) / "graphic/P" / std::to_string(heroine);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
        EXPECT_EQ(files, expected[heroine]) << folder;
    }
}
