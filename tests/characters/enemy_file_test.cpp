// The enemy file and the enemy data cache.
#include "characters/enemy_db.h"
#include "characters/enemy_spawn.h"
#include "core/loading_view.h"
#include "dungeon/session_fixture.h"
#include "kit/folders.h"
#include "kit/text_codec.h"
#include "support/test_enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

namespace {
using testing_dungeon::SessionTest;

// Covers comment lines, a trailing comment, a key in capitals, and values that are converted on
// reading. Most values differ from the defaults, so a line that was skipped shows up.
const char* const kFixture100 =
    "// test rat\n"
    "; a comment line\n"
    "maxhp 120\n"
    "atk 12 20 0\n"
    "dp 1.0 0.5 0\n"
    "r 12\n"
    "weight 1.2\n"
    "infl 7\n"
    "infl2 9\n"
    "inflangledev 0.5\n"
    "fout_stoptime0 60\n"
    "fout_stoptime1 40\n"
    "fin_stoptime0 20\n"
    "fin_stoptime1 30\n"
    "dmgmin 1 0.5\n"
    "dmgmax 1 0.75\n"
    "regist_poison 120\n"
    "REGIST_SLEEP 200\n"
    "item_rev 150 // trailing comment\n"
    "item_hs 10\n"
    "item_d0 5\n"
    "drop_powerorb 20\n"
    "item_rare_max 3\n"
    "scroll_rare_max 2\n"
    "rarehosei_rv 200\n";

class EnemyFileTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The kind is global and counts destroyed data blocks, so each test has to start it from
        // zero.
        g_testEnemyKind = TestEnemyKind{};
    }
    void TearDown() override {
        // One test installs its own factory; this puts the normal one back for whatever runs next.
        SetEnemyDbFactory(nullptr);
        SessionTest::TearDown();
    }
    void Write(int id, const std::string& text) {
        char name[40];
        // The id is padded to five digits, so 100 becomes 00100.enm.
        std::snprintf(name, sizeof name, "data/enemydb/%05d.enm", id);
        game_.Write(name, text);
    }
};

// The stats block's defaults with the owner id of `d`: nothing was read.
bool Untouched(const EnemyDB& d) {
    CharStateDB plain;
    // The id comes from the constructor and not from the file, so it is evened out before
    // comparing.
    plain.ownerId = d.ownerId;
    // The cast limits the comparison to the shared stats block; the drop table and the orb chance
    // lie outside it and are checked separately.
    return static_cast<const CharStateDB&>(d) == plain && d.dropTable == DropTable{} && d.drop_powerorb == 0;
}

// Takes maxhp separately because the including file overrides that value and inherits the rest.
void ExpectFixtureValues(const EnemyDB& db, int maxhp) {
    EXPECT_EQ(db.maxhp, maxhp);
    EXPECT_EQ(db.atk[0], 12);
    EXPECT_EQ(db.atk[1], 20);
    EXPECT_DOUBLE_EQ(db.dp[0], 1.0);
    EXPECT_DOUBLE_EQ(db.dp[1], 0.5);
    // The file gives the radius in fiftieths: 12 × 0.02 = 0.24.
    EXPECT_DOUBLE_EQ(db.radius, 0.24);
    EXPECT_DOUBLE_EQ(db.weight, 1.2);
    EXPECT_DOUBLE_EQ(db.infl, 7.0);
    EXPECT_DOUBLE_EQ(db.infl2, 9.0);
    EXPECT_DOUBLE_EQ(db.inflangledev, 0.5);
    EXPECT_EQ(db.fout_stoptime0, 60);
    EXPECT_EQ(db.fout_stoptime1, 40);
    EXPECT_EQ(db.fin_stoptime0, 20);
    EXPECT_EQ(db.fin_stoptime1, 30);
    for (int e = 0; e < kElementCount; ++e) {
        // Factors are stored in 64ths: 0.5 becomes 32 and 0.75 becomes 48 for element 1. The
        // others keep the defaults 51 and 64.
        EXPECT_EQ(db.dmgmin[e], e == 1 ? 32 : 51) << e;
        EXPECT_EQ(db.dmgmax[e], e == 1 ? 48 : 64) << e;
    }
    // Poison is entry 0 and sleep entry 9, both from the file; the remaining entries are defaults.
    const std::array<uint8_t, kResistanceCount> regist = {120, 90, 90, 90, 90, 90, 90, 0, 0, 200, 0};
    for (int i = 0; i < kResistanceCount; ++i) EXPECT_EQ(db.regist[i], regist[i]) << i;
    for (int i = 0; i < kDropTableSize; ++i) {
        // item_rev fills entry 0, item_hs entry 1 and item_d0 entry 10.
        const int want = i == 0 ? 150 : i == 1 ? 10 : i == 10 ? 5 : 0;
        EXPECT_EQ(db.dropTable[i], want) << i;
    }
    EXPECT_EQ(db.drop_powerorb, 20);
    EXPECT_EQ(db.item_rare_max, 3);
    EXPECT_EQ(db.scroll_rare_max, 2);
    EXPECT_EQ(db.rarehosei_rv, 200);
}

TEST_F(EnemyFileTest, TheFixtureGivesItsValuesAndAnIncludeTakesThemAll) {
    Write(100, kFixture100);
    // The include comes first, so the line after it wins for maxhp. The owner id must stay that of
    // the including file.
    Write(101, "SCRIPT 100\nmaxhp 200\n");
    ExpectFixtureValues(TestEnemyDB(100), 120);
    const TestEnemyDB big(101);
    ExpectFixtureValues(big, 200);
    EXPECT_EQ(big.ownerId, 101);
}

struct KeyCase {
    const char* line;
    std::function<bool(const EnemyDB&)> check;
    const char* what;
};

TEST_F(EnemyFileTest, ValuesAreHeldInTheirRanges) {
    // Three kinds of outcome are covered: clamping, keeping low bits, and ignoring the line.
    // Examples: 1.2 × 64 = 76.8 is cut to 76, 4.5 × 64 = 288 is held at 255, 258 keeps its low
    // byte 2, and 65535 read as a signed 16-bit value is -1.
    const KeyCase cases[] = {
        {"weight 0", [](const EnemyDB& d) { return d.weight == 1.0; }, "weight 0 keeps 1.0"},
        {"weight -1", [](const EnemyDB& d) { return d.weight == 1.0; }, "weight -1 keeps 1.0"},
        {"drop_powerorb 300", [](const EnemyDB& d) { return d.drop_powerorb == 255; }, "orb 300 -> 255"},
        {"drop_powerorb -5", [](const EnemyDB& d) { return d.drop_powerorb == 0; }, "orb -5 -> 0"},
        {"r 25", [](const EnemyDB& d) { return d.radius == 0.5; }, "r 25 -> 0.5"},
        {"r 5", [](const EnemyDB& d) { return d.radius == 0.1; }, "r 5 -> 0.1"},
        {"dmgmax 3 1.2", [](const EnemyDB& d) { return d.dmgmax[3] == 76; }, "dmgmax 1.2 -> 76"},
        {"dmgmin 3 0.5", [](const EnemyDB& d) { return d.dmgmin[3] == 32; }, "dmgmin 0.5 -> 32"},
        {"dmgmax 0 4.5", [](const EnemyDB& d) { return d.dmgmax[0] == 255; }, "dmgmax 4.5 -> 255"},
        {"dmgmin 9 1.0", [](const EnemyDB& d) { return Untouched(d); }, "element 9 rejected"},
        {"dmgmin -1 1.0", [](const EnemyDB& d) { return Untouched(d); }, "element -1 rejected"},
        {"regist_poison 300", [](const EnemyDB& d) { return d.regist[0] == 255; }, "regist 300 -> 255"},
        {"regist_poison -1", [](const EnemyDB& d) { return d.regist[0] == 0; }, "regist -1 -> 0"},
        {"maxhp 1e300", [](const EnemyDB& d) { return d.maxhp == INT32_MAX; }, "maxhp saturates"},
        {"maxhp inf", [](const EnemyDB& d) { return d.maxhp == 0; }, "inf skips the line"},
        {"item_rare_max 258", [](const EnemyDB& d) { return d.item_rare_max == 2; }, "low byte"},
        {"rarehosei_rv 65535", [](const EnemyDB& d) { return d.rarehosei_rv == -1; }, "low 16 bits"},
        {"ignorewall 0.5", [](const EnemyDB& d) { return d.ignorewall == 1; }, "ignorewall"},
        {"ignorecs 0", [](const EnemyDB& d) { return d.ignorecs == 0; }, "ignorecs"},
        {"atk 3*4 1+1 -2", [](const EnemyDB& d) { return d.atk[0] == 12 && d.atk[1] == 2 && d.atk[2] == -2; },
         "atk expressions"},
        {"unknown 5", [](const EnemyDB& d) { return Untouched(d); }, "unknown key ignored"},
        {"maxhp", [](const EnemyDB& d) { return d.maxhp == 0; }, "no value: skipped"},
    };
    for (const KeyCase& c : cases) {
        Write(100, std::string(c.line) + "\n");
        // Built directly and not through the cache, so each pass reads the file just rewritten
        // under the same id.
        const TestEnemyDB db(100);
        EXPECT_TRUE(c.check(db)) << c.what;
    }
}

TEST_F(EnemyFileTest, SelfIncludesAndJumpLoopsEnd) {
    // The include of itself is passed over and reading goes on, so the later 30 replaces the 10.
    Write(100, "maxhp 10\nSCRIPT 100\nmaxhp 30\n");
    EXPECT_EQ(TestEnemyDB(100).maxhp, 30);
    // Each file includes the other. The loop is broken, yet the lines after the includes in both
    // files still count.
    Write(101, "SCRIPT 102\nmaxhp 5\n");
    Write(102, "SCRIPT 101\natk 7 0 0\n");
    const TestEnemyDB pair(101);
    EXPECT_EQ(pair.maxhp, 5);
    EXPECT_EQ(pair.atk[0], 7);
    // The jump back never ends by itself, so the reader has to give up; the value read on the way
    // is kept.
    Write(103, "LABEL top\nmaxhp 9\nGOTO top\n");
    EXPECT_EQ(TestEnemyDB(103).maxhp, 9);
    // A chain of includes deeper than the reader allows stops.
    for (int id = 110; id < 130; ++id) Write(id, "SCRIPT " + std::to_string(id + 1) + "\n");
    Write(130, "maxhp 77\n");
    EXPECT_EQ(TestEnemyDB(110).maxhp, 0);
}

TEST_F(EnemyFileTest, AMissingFileReturnsFalseAndKeepsTheDefaults) {
    TestEnemyDB db(140);
    // Building the object for a missing file is harmless; calling the loader again directly shows
    // its result.
    EXPECT_FALSE(db.LoadEnemyFile(140));
    EXPECT_TRUE(Untouched(db));
    EXPECT_EQ(db.maxhp, 0);
    EXPECT_DOUBLE_EQ(db.weight, 1.0);
}

TEST_F(EnemyFileTest, TheSampleFilesMatchTheirSourcesAndGiveHitPoints) {
    static const char* const kSamples[] = {
        "00100", "00101", "00102", "00120", "00160", "00161", "00162", "00180", "00200", "00201",
        "00220", "00221", "00222", "00223", "00320", "00321", "00360", "00400", "00401", "00440",
        "00441", "00480", "00520", "00521", "00560", "00600", "00640", "05000", "05001", "05002",
        "05003", "06000", "06040", "06080", "06120", "07000", "07040", "07080"};
    for (const char* id : kSamples) {
        const std::string sjis = TempGameFolder::Read(std::string(GAMEDATA_DIR "/data/enemydb/") + id + ".enm");
        const std::string utf8 = TempGameFolder::Read(std::string(FIXTURE_DIR "/enemies/") + id + ".enm.utf8");
        ASSERT_FALSE(sjis.empty()) << id;
        // The game's file must equal its readable source, converted to Shift-JIS, byte for byte,
        // so an edit to one without the other fails here.
        EXPECT_EQ(sjis, kit::Utf8ToShiftJis(utf8)) << id;
        // Enemy data is read from the current game folder, so it points at the real data for this
        // one object and goes back to the temporary folder before the next sample.
        kit::SetGameFolder(GAMEDATA_DIR);
        const TestEnemyDB db(std::atoi(id));
        EXPECT_GE(db.maxhp, 1) << id;
        kit::SetGameFolder(game_.Root());
    }
    // Every sample enemy file is on the list.
    for (const auto& entry : std::filesystem::directory_iterator(GAMEDATA_DIR "/data/enemydb")) {
        const std::string stem = entry.path().stem().string();
        EXPECT_NE(std::find(std::begin(kSamples), std::end(kSamples), stem), std::end(kSamples))
            << entry.path().filename() << " has no source on the list";
    }
    kit::SetGameFolder(GAMEDATA_DIR);
    const TestEnemyDB big(101), boss(220), bat(320);
    EXPECT_EQ(big.maxhp, 90);
    EXPECT_EQ(big.atk[0], 12);
    EXPECT_DOUBLE_EQ(big.infl, 6.0) << "from 00100 through SCRIPT";
    EXPECT_EQ(big.dmgmin[1], 32);
    EXPECT_DOUBLE_EQ(boss.infl, 255.0);
    EXPECT_EQ(boss.ignorecs, 1);
    EXPECT_EQ(bat.ignorewall, 1);
    kit::SetGameFolder(game_.Root());
}

TEST_F(EnemyFileTest, TheRealFactoryHasNoKindFor150) {
    EXPECT_EQ(CreateEnemyDb(150, nullptr), nullptr);
    EXPECT_EQ(GetEnemyDb(150, nullptr, &S()), nullptr);
    // A refused id leaves the first cache entry empty, so it uses up none of the cache's places.
    EXPECT_EQ(S().enemyDbCache[0], nullptr);
}

// A loading view that draws nothing and counts its steps, which tells how often the cache really
// loaded something.
class CountingView : public LOADDRAWER {
public:
    bool Step() override {
        ++steps;
        return true;
    }
    void Start(int, int) override {}
    void End() override {}
    int steps = 0;
};

TEST_F(EnemyFileTest, TheCacheHolds30AndStepsTheViewOncePerNewId) {
    // The test factory accepts these made-up ids, which the normal one need not know.
    SetEnemyDbFactory(TestEnemyFactory);
    CountingView view;
    EnemyDB* first = GetEnemyDb(1000, &view, &S());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view.steps, 1);
    // The same pointer comes back, so callers with the same id share one data block.
    EXPECT_EQ(GetEnemyDb(1000, &view, &S()), first);
    EXPECT_EQ(view.steps, 1) << "a cached ID steps the view no more";
    // Together with id 1000 from above, these 29 fill the cache to exactly 30.
    for (int i = 1; i < 30; ++i) EXPECT_NE(GetEnemyDb(1000 + i, &view, &S()), nullptr);
    EXPECT_EQ(view.steps, 30);
    // A full cache refuses a new id and does not push out an older one, so pointers already handed
    // out stay valid.
    EXPECT_EQ(GetEnemyDb(1030, &view, &S()), nullptr) << "the 31st ID";
    FreeEnemyDbCache(&S());
    // The cache owns its blocks: freeing it destroys all 30.
    EXPECT_EQ(g_testEnemyKind.dbDestroyed, 30);
}
}  // namespace
