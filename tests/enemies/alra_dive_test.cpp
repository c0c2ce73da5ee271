// The Alra through the real frame loop: a fixture hall of dungeon 80
// (tests/fixtures/enemies/alra_hall) dived by the test dive stage (virtual
// clock, scripted keys, fixed seed, the real kinds and the generated
// pictures). The heroine walks to a spot 3.5 cells in front of the Alra and
// stands; two roots seize her and drag her to it, it takes her and bites;
// quarter-turn wiggles free her and she punches it until it is defeated. Its
// parts die with it, it is removed and the hall's gate opens. Three frames
// are compared with golden pictures, and a second run gives the same
// per-frame hash.
#include "characters/player_stats.h"
#include "characters/weapons.h"
#include "dungeon/floor_search.h"
#include "enemies/alra.h"
#include "enemies/alra_root.h"
#include "enemies/kinds_dive_fixture.h"
#include "kit/frame.h"
#include "support/golden_frame.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace testing_enemies;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr unsigned kSeed = 7;  // a run whose roots seize her early, clear of the bursts

enum class Phase { Approach, Seized, Taken, Struggle, Punch, Dying, Done };

struct HallRun {
    std::vector<uint64_t> hashes;
    int roots = 0, lilies = 0;
    int standAt = -1;              // she reached her spot
    int seizedAt = -1;             // a root holds her
    int pairBeside = 0;            // seizing roots beside her then
    double seizedFromAlra = 0.0;   // her distance from it then
    double takenFromAlra = 0.0;    // and when it took her
    int takenAt = -1, bitAt = -1, freeAt = -1;
    int fatalAt = -1, removedAt = -1;
    bool fellByHer = false;        // her punch dealt the last blow
    int partsAliveAfterFatal = -1;
    int partsLeft = -1;
    bool handledOnce = false;
    bool gateSet = false;
};

class AlraDiveTest : public KindsDiveTest {
protected:
    void SetUp() override {
        KindsDiveTest::SetUp();
        // The hall is fought without status inflictions, kept out as her
        // losses of HP are: with them most runs never bring her to her spot,
        // and the run is about what the Alra and its roots do.
        for (StatusInflictRecord& r : StatusInflictTable) r = StatusInflictRecord{};
        namespace fs = std::filesystem;
        const fs::path hall = fs::path(FIXTURE_DIR) / "enemies" / "alra_hall";
        for (const char* f : {"08001.mapdata", "08001.mapf"})
            folder_.Write(std::string("data/map/") + f, Bytes(hall / f));
        const fs::path kinds = fs::path(GAMEDATA_DIR) / "data" / "enemydb";
        for (const char* f : {"06080.enm", "06120.enm", "00220.enm", "00222.enm"})
            folder_.Write(std::string("data/enemydb/") + f, Bytes(kinds / f));
        for (const char* dir : {"graphic", "sound"}) {
            std::error_code ec;
            if (fs::exists(fs::path(GAMEDATA_DIR) / dir))
                fs::create_directory_symlink(fs::path(GAMEDATA_DIR) / dir, folder_.path() / dir, ec);
        }
        pictures_ = fs::exists(fs::path(GAMEDATA_DIR) / "graphic" / "N" / "alra00" / "neck.png");
    }
    static std::string Bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool pictures_ = false;
    // A standing spot 3.5 cells from the Alra, nearest its facing, that she
    // can see and walk to in a straight line.
    static bool SpotInSight(DungeonSession& s, const ENK_Alra& a, double& x, double& y) {
        for (int k = 0; k < 32; ++k) {
            const double turn = a.facing + (k % 2 ? 1 : -1) * ((k + 1) / 2) / 32.0;
            x = a.x + 3.5 * std::cos(2.0 * kPi * turn);
            y = a.y + 3.5 * std::sin(2.0 * kPi * turn);
            if (IsLineClear(&s, a.x, a.y, x, y, false) && IsLineClear(&s, a.x, a.y, x, y, true)) return true;
        }
        return false;
    }
    static int HeldBy(const Player& h) { return h.state <= -1000 && h.state > -2000 ? -1000 - h.state : -1; }
    static void Keys(int right, int left, int up, int down, bool x) {
        kit::testing::SetKey(KEY_RIGHT, right != 0);
        kit::testing::SetKey(KEY_LEFT, left != 0);
        kit::testing::SetKey(KEY_UP, up != 0);
        kit::testing::SetKey(KEY_DOWN, down != 0);
        kit::testing::SetKey(KEY_X, x);
    }
    // The roots at work seizing her, within a cell of her.
    static int PairBeside(DungeonSession& s, const Player& h) {
        int n = 0;
        for (int i = kFirstEnemySlot; i < kSessionCharacterCount; ++i) {
            const auto* r = dynamic_cast<const ENK_AlraRoot*>(s.characters[i]);
            n += r && (r->state == 2002 || r->state == 2012) && std::hypot(r->x - h.x, r->y - h.y) < 1.0;
        }
        return n;
    }
    static int LivingParts(const ENK_Alra& a) {
        int n = 0;
        for (int i = 0; a.links && i < a.links->entryCount; ++i) {
            const Enemy* p = a.links->entries[i].part;
            n += p && p->IsAlive();
        }
        return n;
    }
    void Capture(const char* name) { SaveFramePng((folder_.str() + "/" + name + ".png").c_str()); }
    HallRun Dive(bool capture);
};

HallRun AlraDiveTest::Dive(bool capture) {
    HallRun run;
    InitPlayerStatBlock(PlayerStatBlock, nullptr);
    testing_items::ClearItemState();
    SceneFrameCount = 0;
    PlayerStatBlock.ownerId = -1;  // hers, as in the game
    BeginDive(80, 1, "Alra Hall", kSeed, 1500);
    Phase phase = Phase::Approach;
    double spotX = 0, spotY = 0;
    int turn = 0;
    while (phase != Phase::Done) {
        DungeonSession* live = NextFloorFrame();
        if (!live) break;
        DungeonSession& s = *live;
        Player& h = *s.player;
        h.hp = h.maxHp;
        const int on = onFloor_;
        run.hashes.push_back(DiveFrameHash(s));
        ENK_Alra* a = FindKind<ENK_Alra>(s);
        if (on == 1) {
            if (!a || !SpotInSight(s, *a, spotX, spotY)) break;
            for (int i = 0; a->links && i < a->links->entryCount; ++i) {
                const CharState* p = a->links->entries[i].part;
                if (dynamic_cast<const ENK_AlraRoot*>(p)) ++run.roots;
                else if (p) ++run.lilies;
            }
        }
        const int holder = HeldBy(h);
        switch (phase) {
        case Phase::Approach:
            if (!a) break;
            Steer(h, spotX, spotY, 0.15, false);
            if (run.standAt < 0 && std::hypot(h.x - spotX, h.y - spotY) < 0.15) run.standAt = on;
            if (holder >= 0 && dynamic_cast<ENK_AlraRoot*>(s.characters[holder])) {
                run.seizedAt = on;
                run.pairBeside = PairBeside(s, h);
                run.seizedFromAlra = std::hypot(h.x - a->x, h.y - a->y);
                phase = Phase::Seized;
            }
            break;
        case Phase::Seized:
            kit::testing::ReleaseAllKeys();
            if (capture && on == run.seizedAt + 40) Capture("alra_drag");
            if (a && holder == a->id) {
                run.takenAt = on;
                run.takenFromAlra = std::hypot(h.x - a->x, h.y - a->y);
                phase = Phase::Taken;
            }
            break;
        case Phase::Taken:
            kit::testing::ReleaseAllKeys();
            if (a && a->state == 1002) {
                run.bitAt = on;
                phase = Phase::Struggle;
            }
            break;
        case Phase::Struggle: {
            static const int kDirs[4][4] = {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
            const int* d = kDirs[turn++ % 4];
            Keys(d[0], d[1], d[2], d[3], false);
            if (capture && on == run.bitAt + 12) Capture("alra_eat");
            if (holder < 0) {
                run.freeAt = on;
                if (a) a->hp = 60;
                phase = Phase::Punch;
            }
            break;
        }
        case Phase::Punch:
            if (!a) break;
            Steer(h, a->x, a->y, 1.2, on % 8 < 4);
            if (a->state == -240) {
                run.fatalAt = on;
                run.fellByHer = a->hitByHeroine != 0;
                kit::testing::ReleaseAllKeys();
                phase = Phase::Dying;
            }
            break;
        case Phase::Dying:
            if (a && on == run.fatalAt + 1) run.partsAliveAfterFatal = LivingParts(*a);
            if (capture && on == run.fatalAt + 40) Capture("alra_defeat");
            if (a) run.handledOnce = a->defeatHandled;
            if (!a) {
                run.removedAt = on;
                run.partsLeft = 0;
                for (CharState* c : s.characters) run.partsLeft += c && c != &h ? 1 : 0;
                run.gateSet = GateSet(s);
                phase = Phase::Done;
            }
            break;
        case Phase::Done: break;
        }
    }
    EndDive();
    return run;
}

TEST_F(AlraDiveTest, SeizedDraggedAndEatenSheWigglesFreeFellsItAndTheGateOpens) {
    if (!pictures_) GTEST_SKIP() << "the generated pictures are missing (scripts/make-assets.sh)";
    const HallRun first = Dive(true);
    EXPECT_EQ(first.roots, 8);
    EXPECT_EQ(first.lilies, 6);
    ASSERT_GT(first.standAt, 0) << "she walked to her spot";
    ASSERT_GT(first.seizedAt, first.standAt) << "a root seized her where she stood";
    EXPECT_EQ(first.pairBeside, 2) << "two roots";
    ASSERT_GT(first.takenAt, 0) << "the Alra took her";
    EXPECT_GT(first.seizedFromAlra - first.takenFromAlra, 1.0) << "dragged to it";
    ASSERT_GT(first.bitAt, 0) << "and bit";
    ASSERT_GT(first.freeAt, 0);
    EXPECT_LE(first.freeAt - first.bitAt, 20) << "quarter-turn wiggles free her";
    ASSERT_GT(first.fatalAt, 0) << "her punches fell it";
    EXPECT_TRUE(first.fellByHer);
    EXPECT_EQ(first.partsAliveAfterFatal, 0) << "its parts die with it";
    EXPECT_EQ(first.removedAt - first.fatalAt, 150);
    EXPECT_EQ(first.partsLeft, 0);
    EXPECT_TRUE(first.handledOnce);
    EXPECT_TRUE(first.gateSet) << "the hall's gate opens";
    for (const char* name : {"alra_drag", "alra_eat", "alra_defeat"})
        ExpectGoldenFrame(folder_.str() + "/" + name + ".png", std::string("enemies/") + name);
    const HallRun second = Dive(false);
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    size_t same = 0;
    while (same < first.hashes.size() && first.hashes[same] == second.hashes[same]) ++same;
    EXPECT_EQ(same, first.hashes.size()) << "the runs part at frame " << same;
}
}  // namespace
