// The ghost and the BAKETSU through the real frame loop: a fixture hall
// (tests/fixtures/enemies/bucket_hall) dived by the test dive stage on the
// virtual clock with scripted keys and a fixed seed, the generated pictures
// in use. She walks into the ghost; the BAKETSU pauses, walks and fires its
// first volley; hurt, it grabs her and she wiggles free; she punches it
// until it collapses. Three frames are compared with golden pictures, and
// a second run gives the same per-frame hash.
#include "characters/bosses.h"
#include "dungeon/floor_cells.h"
#include "enemies/baketsu.h"
#include "enemies/bk_cannon.h"
#include "enemies/ghost.h"
#include "enemies/kinds_dive_fixture.h"
#include "kit/frame.h"
#include "support/golden_frame.h"

#include <cmath>
#include <filesystem>

using namespace testing_enemies;

namespace {
// Plays one dive from start to collapse and notes the frame at which each event is first seen, so
// that the test can compare the spans between them. The phases form the script: each one sets the
// keys for the coming frame and hands over when the session shows the event it waits for. The
// script also steps in by hand, placing the ghost and lowering the boss's health, to make the
// fight short and certain. Every live frame is hashed, and a second dive must produce the same
// hashes.
enum class Phase { Bump, Volley, Grab, Struggle, Punch, Collapse, Done };

// What one dive showed. Frame numbers count from the arrival on the floor and stay -1 until the
// event is seen, so an event that did not happen fails the test's check for a positive number.
struct HallRun {
    std::vector<uint64_t> hashes;
    int bumpAt = -1, ghostGoneAt = -1;
    int pauseAt = -1, walkAt = -1, firstBallAt = -1, secondBallAt = -1;
    int caughtAt = -1, freeAt = -1, holderStateAfter = 0;
    int fatalAt = -1, firstBlastAt = -1, removedAt = -1;
    int ballsLeft = -1, lockBefore = -1, lockAfter = -1, lockAtEntry = -1;
    bool gateSet = false;
    bool handledOnce = false;
};

class BaketsuGhostDiveTest : public KindsDiveTest {
protected:
    void SetUp() override {
        KindsDiveTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path hall = fs::path(FIXTURE_DIR) / "enemies" / "bucket_hall";
        // The hall's map and enemy files are copied into the temporary game folder, where the dive
        // looks for its data.
        for (const char* f : {"01501.mapdata", "01501.mapf"})
            folder_.Write(std::string("data/map/") + f, Bytes(hall / f));
        for (const char* f : {"05000.enm", "06000.enm", "06040.enm"})
            folder_.Write(std::string("data/enemydb/") + f, Bytes(hall / f));
        for (const char* dir : {"graphic", "sound"}) {
            std::error_code ec;
            // Pictures and sounds are linked rather than copied. With the error code passed in, a
            // failed link does not throw.
            if (fs::exists(fs::path(GAMEDATA_DIR) / dir))
                fs::create_directory_symlink(fs::path(GAMEDATA_DIR) / dir, folder_.path() / dir, ec);
        }
        // One picture stands for the whole generated set; without it the test is skipped.
        pictures_ = fs::exists(fs::path(GAMEDATA_DIR) / "graphic" / "N" / "baketsu00" / "body0.jpg");
    }
    // Reads a file byte for byte; a file that cannot be opened gives an empty string.
    static std::string Bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static int CountBalls(DungeonSession& s) {
        int n = 0;
        // An empty slot is a null pointer, for which the cast also gives null, so it counts as no
        // ball.
        for (CharState* c : s.characters) n += dynamic_cast<ENK_BkCannon*>(c) ? 1 : 0;
        return n;
    }
    // Sets all five keys on each call, so no key stays down from an earlier frame or phase.
    static void Keys(int right, int left, int up, int down, bool x) {
        kit::testing::SetKey(KEY_RIGHT, right != 0);
        kit::testing::SetKey(KEY_LEFT, left != 0);
        kit::testing::SetKey(KEY_UP, up != 0);
        kit::testing::SetKey(KEY_DOWN, down != 0);
        kit::testing::SetKey(KEY_X, x);
    }
    HallRun Dive(bool capture);
    bool pictures_ = false;
};

HallRun BaketsuGhostDiveTest::Dive(bool capture) {
    HallRun run;
    InitPlayerStatBlock(PlayerStatBlock, nullptr);  // what the first run earned stays out of the second
    // Items and the frame counter outlive a dive. Left as they were, they would let the second run
    // differ from the first.
    testing_items::ClearItemState();
    SceneFrameCount = 0;
    BeginDive(15, 1, "Bucket Hall", 34, 3000);
    Phase phase = Phase::Bump;
    int turn = 0;
    while (phase != Phase::Done) {
        DungeonSession* live = NextFloorFrame();
        // A dive that ends early leaves the loop with the later events still at -1.
        if (!live) break;
        DungeonSession& s = *live;
        Player& h = *s.player;
        const int on = onFloor_;
        if (on == 1) run.lockAtEntry = s.switchLock;
        if (on == 1) {  // one open hall floor, whatever the generator's rooms left
            for (int x = 4; x < 36; ++x) {
                // The cells are stored column by column, hence x times the grid size plus y. It is
                // done in the first frame, before that frame is hashed.
                for (int y = 6; y < 27; ++y) s.cells[x * kFloorGridSize + y] = kCellLargeRoomFloor;
            }
        }
        // The hash is taken before the script touches the ghost, the boss or the keys, so it shows
        // the frame as the game left it.
        run.hashes.push_back(DiveFrameHash(s));
        ENK_BAKETSU* boss = FindKind<ENK_BAKETSU>(s);
        ENK_ghost* ghost = FindKind<ENK_ghost>(s);
        if (boss) {
            if (run.pauseAt < 0 && boss->state == 101) run.pauseAt = on;
            // The walk counts only after the pause has been seen, and the first-seen test keeps
            // the earliest frame.
            if (run.walkAt < 0 && run.pauseAt >= 0 && boss->state >= 200 && boss->state < 320) run.walkAt = on;
            // The first volley: a state step per ball fired.
            if (run.firstBallAt < 0 && boss->state == 311) run.firstBallAt = on;
            // State 191 is taken as the second ball only once the first has been noted.
            if (run.firstBallAt >= 0 && run.secondBallAt < 0 && boss->state == 191) {
                run.secondBallAt = on;  // still in its volley pose, the second ball just out
                if (capture) SaveFramePng((folder_.str() + "/bucket_volley.png").c_str());
            }
        }
        // Setting DIVE_LOG prints the positions and states every 20 frames; it only reads, so the
        // run stays the same.
        if (getenv("DIVE_LOG") && on % 20 == 0)
            std::printf("on %d phase %d h(%.2f %.2f st %d dir %d) boss %s(%.2f %.2f st %d t %d hp %d) ghost %s(%.2f %.2f st %d)\n",
                        on, static_cast<int>(phase), h.x, h.y, h.state, h.DirState[0] + h.DirState[1] + h.DirState[2] + h.DirState[3], boss ? "" : "-", boss ? boss->x : 0.0,
                        boss ? boss->y : 0.0, boss ? boss->state : 0, boss ? boss->actionTimer : 0, boss ? boss->hp : 0,
                        ghost ? "" : "-", ghost ? ghost->x : 0.0, ghost ? ghost->y : 0.0, ghost ? ghost->state : 0);
        switch (phase) {
        case Phase::Bump:
            // The ghost is held idle in her path until she walks into it.
            if (on >= 2 && ghost && ghost->state != -240) {
                ghost->state = 1;
                ghost->actionTimer = 5;
                ghost->target = &h;  // the bump measures to its aim point
                // The ghost is put half a cell to her right in each frame, so walking right must
                // bring her into it wherever she stands.
                ghost->SetPosition(&s, h.x + 0.5, h.y, 1.1, false);
                ghost->invulnerable = 0;
            }
            if (ghost && ghost->state != -240 && on >= 2) Keys(1, 0, 0, 0, false);
            else Keys(0, 0, 0, 0, false);
            if (run.bumpAt < 0 && ghost && ghost->state == -240) run.bumpAt = on;
            // The ghost's time ends when it can no longer be found in the session, not when its
            // state changes.
            if (run.bumpAt >= 0 && !ghost && run.ghostGoneAt < 0) {
                run.ghostGoneAt = on;
                phase = Phase::Volley;
            }
            break;
        case Phase::Volley:
            // She walks up until it sees her, then waits.
            if (boss && boss->state < 100) Steer(h, boss->x - 4.0, boss->y, 0.0, false);
            else Keys(0, 0, 0, 0, false);
            // The second ball is noted above in this same frame, so the volley is complete before
            // the boss is weakened.
            if (boss && boss->state == 191) {
                // Both values are set together, so the boss sees no sudden loss between them.
                boss->hp = boss->LastHp = 150;  // below 40 %
                phase = Phase::Grab;
            }
            break;
        case Phase::Grab:
            Keys(0, 0, 0, 0, false);
            // Her state names her holder as -1000 minus its id, so a hold by this boss is what
            // counts.
            if (h.state == -1000 - (boss ? boss->id : 0)) {
                run.caughtAt = on;
                phase = Phase::Struggle;
            }
            break;
        case Phase::Struggle: {
            // One direction per frame in the order right, down, left, up, each a quarter turn from
            // the last. The columns follow the arguments of Keys.
            static const int kDirs[4][4] = {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
            const int* d = kDirs[turn++ % 4];
            Keys(d[0], d[1], d[2], d[3], false);
            if (capture && on == run.caughtAt + 3) SaveFramePng((folder_.str() + "/bucket_grab.png").c_str());
            // Any state above -1000 means that nobody holds her.
            if (run.freeAt < 0 && h.state > -1000) run.freeAt = on;
            // The boss is looked at one frame after her escape, and then has its health cut to 60
            // so that a few punches finish it.
            if (run.freeAt >= 0 && on == run.freeAt + 1) {
                run.holderStateAfter = boss ? boss->state : 0;
                if (boss) boss->hp = boss->LastHp = 60;
                phase = Phase::Punch;
            }
            break;
        }
        case Phase::Punch:
            // This leaves the switch, not the loop; the dive goes on to the next frame.
            if (!boss) break;
            // Read in each frame while the boss fights, so the value that remains is from its last
            // one.
            run.lockBefore = FindBossSlot(&s, boss->id);
            // The punch is on for four frames of eight and off for the other four, which makes a
            // fresh press each time.
            Steer(h, boss->x, boss->y, 0.0, on % 8 < 4);
            if (boss->state == -240) {
                run.fatalAt = on;
                Keys(0, 0, 0, 0, false);
                phase = Phase::Collapse;
            }
            break;
        case Phase::Collapse:
            Keys(0, 0, 0, 0, false);
            if (run.firstBlastAt < 0) {
                for (const MapEffect& e : s.mapEffects) {
                    // Either of the two effect types counts as the first blast, and the outer test
                    // keeps later ones from moving the frame.
                    if (e.type == 571 || e.type == 572) run.firstBlastAt = on;
                }
            }
            // Frame 130 lies between the first blast at 120 and the removal at 200, so the picture
            // shows the collapse under way.
            if (capture && on == run.fatalAt + 130) SaveFramePng((folder_.str() + "/bucket_collapse.png").c_str());
            // Copied while the boss still exists; after its removal the last value stays.
            if (boss) run.handledOnce = boss->defeatHandled;
            if (!boss) {
                run.removedAt = on;
                run.ballsLeft = CountBalls(s);
                // Living bosses count as thousands on top of the lock, so a result below 100
                // proves that none lives and that the lock is low.
                run.lockAfter = CountLivingBosses(&s) * 1000 + s.switchLock;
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

TEST_F(BaketsuGhostDiveTest, TheHallIsFoughtThroughAndTheRunRepeats) {
    if (!pictures_) GTEST_SKIP() << "the generated pictures are missing (scripts/make-assets.sh)";
    const HallRun first = Dive(true);
    // The events are required before their spans are compared, since a difference of two frames
    // that were not seen would mean nothing.
    ASSERT_GT(first.bumpAt, 0) << "she walked into the ghost";
    EXPECT_EQ(first.ghostGoneAt - first.bumpAt, 190) << "gone after its 190 frames";
    ASSERT_GT(first.pauseAt, 0);
    EXPECT_EQ(first.walkAt - first.pauseAt, 120) << "a pause of 120 frames";
    ASSERT_GT(first.firstBallAt, 0);
    EXPECT_EQ(first.secondBallAt - first.firstBallAt, 70);
    ASSERT_GT(first.caughtAt, 0) << "hurt, it grabs her";
    ASSERT_GT(first.freeAt, 0);
    EXPECT_LE(first.freeAt - first.caughtAt, 10) << "quarter-turn presses free her";
    EXPECT_EQ(first.holderStateAfter, 190);
    ASSERT_GT(first.fatalAt, 0) << "her punches bring it down";
    EXPECT_EQ(first.firstBlastAt - first.fatalAt, 120);
    EXPECT_EQ(first.removedAt - first.fatalAt, 200);
    EXPECT_EQ(first.ballsLeft, 0);
    EXPECT_TRUE(first.handledOnce);
    EXPECT_GE(first.lockBefore, 0) << "it is the floor's boss";
    EXPECT_GE(first.lockAtEntry, 198) << "the living boss locks the gate";
    EXPECT_LT(first.lockAfter, 100) << "no living boss keeps the gate locked";
    EXPECT_TRUE(first.gateSet) << "its defeat opens the hall's gate";
    // The three pictures were saved during the first dive and are compared before the second
    // begins.
    for (const char* name : {"bucket_volley", "bucket_grab", "bucket_collapse"})
        ExpectGoldenFrame(folder_.str() + "/" + name + ".png", std::string("enemies/") + name);
    // The second dive saves no pictures, so equal hashes also show that saving them does not
    // affect the game.
    const HallRun second = Dive(false);
    // The second run agrees with the first frame by frame, grab and collapse
    // included.
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    // Finds the first frame at which the runs part, so that a failure can name it; both lists are
    // already known to be equally long.
    size_t differ = 0;
    while (differ < first.hashes.size() && first.hashes[differ] == second.hashes[differ]) ++differ;
    EXPECT_EQ(differ, first.hashes.size()) << "the runs part at frame " << differ;
}
}  // namespace
