// A whole dive through the real frame loop: the dive stage under RunScene
// on sample dungeon 1 (virtual clock, scripted keys, fixed seed). The test
// finds a path on the live grid, walks the heroine along it, has her punch
// a test-kind enemy placed beside it until it falls, walks over the heal
// pickup it drops, presses the floor's switch (the goal room opens once
// it is pressed), reaches the exit and takes it; floor 2, built in the
// background meanwhile, is entered under the loading view. Three frames are
// compared with golden pictures; a second run gives the same frames and the
// same per-frame state hash.
#include "dive_fixture.h"
#include "floor_path.h"

#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "core/graphic_tables.h"
#include "dungeon/floor_build.h"
#include "dungeon/floor_cells.h"
#include "kit/timing.h"
#include "support/golden_frame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>

using namespace testing_dive;

namespace {
// Looks at the cell itself and its eight neighbours. The bounds test is needed because the grid is
// one flat array indexed by x * kFloorGridSize + y: a y of -1 would not fail but read the last
// cell of the column before.
bool BesideSwitch(const DungeonSession& s, Cell c) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = c.first + dx, y = c.second + dy;
            if (x >= 0 && y >= 0 && x < s.width && y < s.height && s.cells[x * kFloorGridSize + y] == kCellSwitch)
                return true;
        }
    return false;
}

// The driver takes the absence of kCellSwitch from the whole floor as the sign that everything is
// pressed, and only then leaves for the exit.
bool AnySwitchLeft(const DungeonSession& s) {
    for (int x = 0; x < s.width; ++x)
        for (int y = 0; y < s.height; ++y)
            if (s.cells[x * kFloorGridSize + y] == kCellSwitch) return true;
    return false;
}

// Works on the bit pattern of the double, so even the smallest drift in a coordinate changes the
// result; there is no tolerance. The multiplication after each xor makes the order of the values
// count as well.
uint64_t Mix(uint64_t h, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

// The heroine, the enemies and the magic-object table.
uint64_t StateHash(const DungeonSession& s) {
    // Empty slots are skipped, so the slot number is mixed in too; without it a character that
    // moved to another slot would give the same hash.
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < kSessionCharacterCount; ++i) {
        const CharState* c = s.characters[i];
        if (!c) continue;
        for (double v : {double(i), c->x, c->y, c->z, double(c->hp), double(c->state)}) h = Mix(h, v);
    }
    // The table is walked in full, free records included, so a record's place in it counts without
    // an index.
    for (const MgRecord& r : s.mgs) {
        for (double v : {double(r.type), double(r.age), r.x, r.y, r.z}) h = Mix(h, v);
    }
    return h;
}

// The steps of the scripted play, in order. Each call of the frame hook handles one of them and
// may move on to the next; a fight that leaves no pickup goes straight to ToExit.
enum class Stage { Start, ToEnemy, Fight, ToPickup, ToSwitch, ToExit, Entered, Done };

// What one dive leaves for the test to check. Frame numbers start at -1, meaning that the event
// has not happened, so the checks for a value above 0 also catch a script that got stuck on the
// way.
struct DiveRun {
    std::vector<uint64_t> hashes;
    std::map<std::string, std::string> frames;  // golden name → saved file
    int enemySlot = -1;
    int enemyHpAtStart = 0;
    int firstHitFrame = -1;
    int defeatedFrame = -1;
    Cell pickup{-1, -1};
    int pickupCode = 0;
    bool pickupEmptied = false;
    int exitFrame = -1;
    // The map's build phase when she first stands on the exit, kept once so that later frames of
    // waiting there do not raise it.
    int phaseAtExit = -1;
    // Counts drawn frames in which the background build ran past its share of time; the test wants
    // none.
    int overBudget = 0;
    int entryFrame = -1;
    int floorReached = 0;
    Stage stage = Stage::Start;
};

class DiveSceneTest : public DiveTest {
protected:
    void SetUp() override {
        DiveTest::SetUp();
        // A skip in SetUp leaves it at once and keeps the test body from running, so the sample
        // data is not set up in vain.
        if (!std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"))
            GTEST_SKIP() << "placeholders not generated";
        UseSampleData();
    }

    void Steer(DungeonSession& s, const std::vector<Cell>& path, size_t& next) { SteerAlong(*s.player, path, next); }

    // Plays one dive from the start to floor 2. All the steering happens in the afterFrame hook,
    // so a key set there is read by the following frame. The hook holds references to the locals
    // here, which is sound because RunScene returns and the stage is destroyed before they go.
    DiveRun DiveOnce(const std::string& tag) {
        DiveRun run;
        std::vector<Cell> path;
        size_t next = 0;
        int fightFrames = 0;
        DiveSetup setup;
        stage_ = std::make_unique<DiveStage>(setup);
        stage_->maxFrames = 3000;
        // The tag goes into the file name only, so the pictures of both runs can lie in one
        // folder, while the map key stays the golden name that both are compared with.
        auto save = [&](const std::string& name) {
            const std::string file = folder_.str() + "/" + tag + name + ".png";
            SaveFramePng(file.c_str());
            run.frames[name] = file;
        };
        stage_->afterFrame = [&](int frame) {
            if (!CurrentSession) return;
            DungeonSession& s = *CurrentSession;
            Player& h = *s.player;
            // The hash is taken before the script acts, so an enemy placed or moved below first
            // shows in the next frame's entry.
            run.hashes.push_back(StateHash(s));
            // Floor 2 is built behind the play frames; the frame that entered
            // floor 1 (built whole under the view) is not one of them.
            if (GameFloor == 1 && run.entryFrame < 0) run.entryFrame = frame;
            if (!FrameTiming.DrawSkip && s.map.phase < kBuildLivePhase && GameFloor == 1 && frame > run.entryFrame) {
                // Both times are made signed before the subtraction; a stamp later than the
                // present time then gives a small negative number and not a huge one.
                const int64_t spent = static_cast<int64_t>(GetTickMicros(0)) -
                                      static_cast<int64_t>(FrameTiming.LastFrameStamp);
                if (spent > kBackgroundBuildMicros + FrameTiming.WaitRemainder + 250 + 100) ++run.overBudget;
            }
            if (frame == 4) save("dive_view_fade");
            if (std::getenv("DIVE_TRACE") && frame % 50 == 0)
                std::printf("frame %d stage %d at (%.2f, %.2f) state %d path %zu next %zu pickup (%d,%d) code %d\n", frame,
                            int(run.stage), h.x, h.y, h.state, path.size(), next, run.pickup.first, run.pickup.second,
                            run.pickup.first >= 0 ? s.floorObjects[run.pickup.first * kFloorGridSize + run.pickup.second] : -1);
            // A cell covers the range from its number up to the next, so cutting off the fraction
            // gives it: (3.7, 5.2) is cell (3, 5), with its middle at (3.5, 5.5).
            const Cell here{static_cast<int>(h.x), static_cast<int>(h.y)};
            switch (run.stage) {
            case Stage::Start: {
                if (GameFloor != 1 || DungeonFrameCounter < 45) return;
                path = FindPath(s, here, [&](Cell c) { return s.cells[c.first * kFloorGridSize + c.second] == kCellGoal; });
                // At six cells or more the index k below is at least 2, so there is always some
                // way to walk before the fight. A return here keeps the stage at Start and the
                // search is tried again next frame.
                if (path.size() < 6) return;
                // The enemy stands beside the path a third of the way along.
                const size_t k = path.size() / 3;
                // If none of the four neighbours is both walkable and off the path, the enemy
                // stands on the path itself.
                Cell spot = path[k];
                for (const Cell& d : {Cell{0, 1}, Cell{1, 0}, Cell{0, -1}, Cell{-1, 0}}) {
                    const Cell c{path[k].first + d.first, path[k].second + d.second};
                    if (Walkable(s, c.first, c.second) && std::find(path.begin(), path.end(), c) == path.end()) {
                        spot = c;
                        break;
                    }
                }
                // The entry stays -1 when no enemy could be placed; the stage then remains Start
                // and the whole setup is repeated in the next frame.
                int entry = -1;
                SpawnEnemyGroup(&s, -1, 100, 1, spot.first, spot.second, 0, nullptr, nullptr, &entry);
                auto* e = entry >= 0 ? dynamic_cast<Enemy*>(s.characters[entry]) : nullptr;
                if (!e) return;
                e->x = spot.first + 0.5;
                e->y = spot.second + 0.5;
                // The drop is fixed before the fight because the Fight step searches the floor for
                // a code from 100 to 122, and the test requires one to be found.
                e->dropChoice = 100;  // a small heal pickup
                e->enemyDb->dropTable[0] = 1000;
                e->enemyDb->drop_powerorb = 0;
                e->hp = e->maxHp = 20;
                run.enemySlot = entry;
                run.enemyHpAtStart = e->hp;
                // The path is cut behind cell k, so she stops next to the enemy: of 12 cells, k is
                // 4 and the first five remain.
                path.resize(k + 1);
                next = 0;
                run.stage = Stage::ToEnemy;
                return;
            }
            case Stage::ToEnemy:
                Steer(s, path, next);
                if (next >= path.size()) {
                    kit::testing::ReleaseAllKeys();
                    // It steps up to her, within a punch.
                    if (CharState* e = s.characters[run.enemySlot]) {
                        // Draws the enemy in along the line between them: one at dx = 1, dy = 0
                        // ends 0.6 to her right. The test for d > 0.6 also keeps the division away
                        // from zero. The previous position is set with the new one, so that the
                        // two agree after the jump.
                        const double dx = e->x - h.x, dy = e->y - h.y, d = std::hypot(dx, dy);
                        if (d > 0.6) {
                            e->x = e->prevX = h.x + dx / d * 0.6;
                            e->y = e->prevY = h.y + dy / d * 0.6;
                        }
                    }
                    run.stage = Stage::Fight;
                }
                return;
            case Stage::Fight: {
                CharState* e = s.characters[run.enemySlot];
                // The slot may already be empty when the script looks, so a missing enemy counts
                // as fallen just like one without hp.
                if (!e || e->hp <= 0) {
                    kit::testing::ReleaseAllKeys();
                    if (run.defeatedFrame < 0) run.defeatedFrame = frame;
                    // Its pickup lies on a free cell near where it fell.
                    for (const RecentDrop& r : s.recentDrops) {
                        // A negative x marks an unused entry, which would give an index before the
                        // start of the grid.
                        if (r.x < 0) continue;
                        const int code = s.floorObjects[r.x * kFloorGridSize + r.y];
                        if (code >= 100 && code <= 122) {
                            run.pickup = {r.x, r.y};
                            run.pickupCode = code;
                        }
                    }
                    // The pickup is given 60 frames to appear. After that she walks on without it
                    // and pickupCode stays 0, so the test fails on that check rather than by
                    // running out of frames.
                    if (run.pickup.first < 0 && frame - run.defeatedFrame < 60) return;
                    if (run.pickup.first >= 0) {
                        path = FindPath(s, here, [&](Cell c) { return c == run.pickup; });
                        run.stage = Stage::ToPickup;
                    } else {
                        run.stage = Stage::ToExit;
                        path = FindPath(s, here, [&](Cell c) { return s.cells[c.first * kFloorGridSize + c.second] == kCellGoal; });
                    }
                    next = 0;
                    return;
                }
                if (run.firstHitFrame < 0 && e->hp < run.enemyHpAtStart) run.firstHitFrame = frame;
                // This is reached only while the enemy stands, so it has to outlive the first hit
                // by three frames; otherwise the picture is missing and the count of three fails.
                if (run.firstHitFrame >= 0 && frame == run.firstHitFrame + 3) save("dive_fight");
                // Step up to it when a punch cannot reach it; else face it and
                // punch, one tap of X every 40 frames (her punch strength
                // comes back between the punches).
                const double dx = e->x - h.x, dy = e->y - h.y;
                const bool horizontal = std::abs(dx) > std::abs(dy);
                const bool far = std::hypot(dx, dy) > 0.75;
                // The counter moves only while the enemy is in reach. In each round of 40, count 0
                // holds an arrow for one frame to turn her, and count 4 presses X for one frame.
                // Every key is written each frame, so whatever was down before is let go.
                const int phase = far ? 0 : fightFrames++ % 40;
                const bool arrow = far || phase == 0;
                kit::testing::SetKey(KEY_RIGHT, arrow && horizontal && dx > 0);
                kit::testing::SetKey(KEY_LEFT, arrow && horizontal && dx < 0);
                kit::testing::SetKey(KEY_DOWN, arrow && !horizontal && dy > 0);
                kit::testing::SetKey(KEY_UP, arrow && !horizontal && dy < 0);
                kit::testing::SetKey(KEY_X, !far && phase == 4);
                return;
            }
            case Stage::ToPickup:
                Steer(s, path, next);
                if (next >= path.size()) {
                    // It fell where she stands: a step across the cell's middle takes it.
                    const bool up = run.pickup.second + 0.5 < h.y;
                    // The two keys are opposites and chosen afresh each frame, so she crosses the
                    // middle of the cell back and forth until the pickup is gone. With the pickup
                    // in row 7 and her at y = 7.8, the middle 7.5 is above her and she goes up.
                    kit::testing::SetKey(KEY_UP, up);
                    kit::testing::SetKey(KEY_DOWN, !up);
                }
                if (s.floorObjects[run.pickup.first * kFloorGridSize + run.pickup.second] == 0) {
                    run.pickupEmptied = true;
                    // The goal room opens once the floor's switches are pressed.
                    path = FindPath(s, here, [&](Cell c) { return BesideSwitch(s, c); });
                    next = 0;
                    run.stage = Stage::ToSwitch;
                }
                return;
            case Stage::ToSwitch:
                Steer(s, path, next);
                // Down for one frame in four, so each press is a fresh one; a key held throughout
                // would be new only once.
                if (next >= path.size()) kit::testing::SetKey(KEY_Z, frame % 4 == 0);  // Z presses it
                if (!AnySwitchLeft(s)) {
                    kit::testing::ReleaseAllKeys();
                    // The path is searched again from where she stands now, as the old one led to
                    // the switch.
                    path = FindPath(s, here, [&](Cell c) { return s.cells[c.first * kFloorGridSize + c.second] == kCellGoal; });
                    next = 0;
                    run.stage = Stage::ToExit;
                }
                return;
            case Stage::ToExit:
                Steer(s, path, next);
                if (next >= path.size()) {
                    // On the exit: Z takes it.
                    kit::testing::SetKey(KEY_Z, frame % 4 == 0);
                    if (run.phaseAtExit < 0) run.phaseAtExit = s.map.phase;
                }
                if (GameFloor == 2) {
                    kit::testing::ReleaseAllKeys();
                    run.exitFrame = frame;
                    run.stage = Stage::Entered;
                }
                return;
            case Stage::Entered:
                if (frame == run.exitFrame + 30) {
                    save("dive_floor2");
                    run.floorReached = GameFloor;
                    run.stage = Stage::Done;
                    // Moves SceneSelect off the 1 it was started with, which ends the scene and
                    // lets RunScene return.
                    SceneSelect = kDiveStageEnded;
                }
                return;
            case Stage::Done:
                return;
            }
        };
        SceneSelect = 1;
        RunScene(*stage_);
        // The keys are released first so that none is still down when the second run begins, and
        // the stage goes before the resources it was drawing with.
        kit::testing::ReleaseAllKeys();
        stage_.reset();
        ReleaseAllResources();
        return run;
    }
};
}  // namespace

TEST_F(DiveSceneTest, WalkFightPickUpAndTakeTheExitTwiceAlike) {
    SetFixedRandomSeed(7);
    SeedRandomFrom(7);
    ASSERT_TRUE(LoadUiGraphics(nullptr));
    const DiveRun first = DiveOnce("a_");
    EXPECT_EQ(first.stage, Stage::Done);
    EXPECT_GE(first.enemySlot, kFirstEnemySlot);
    EXPECT_GT(first.firstHitFrame, 0) << "her punches reached it";
    EXPECT_GT(first.defeatedFrame, 0);
    EXPECT_GE(first.pickupCode, 100);
    EXPECT_TRUE(first.pickupEmptied);
    EXPECT_GT(first.exitFrame, 0);
    EXPECT_EQ(first.floorReached, 2);
    EXPECT_EQ(first.overBudget, 0);
    EXPECT_GT(first.phaseAtExit, 1) << "floor 2 was built behind the play";
    // The count is asserted because at() throws for a name that was never saved.
    ASSERT_EQ(first.frames.size(), 3u);
    ExpectGoldenFrame(first.frames.at("dive_view_fade"), "dungeon/dive_view_fade");
    ExpectGoldenFrame(first.frames.at("dive_fight"), "dungeon/dive_fight");
    ExpectGoldenFrame(first.frames.at("dive_floor2"), "dungeon/dive_floor2");

    testing_items::ClearItemState();
    LoadItemTable();
    InitPlayerStatBlock(PlayerStatBlock, nullptr);
    EffectGraphicsLoaded = 0;
    // Both seeds are set again after the item table and stats are reloaded, so nothing done by
    // that setup can shift the random numbers of the second dive.
    SetFixedRandomSeed(7);
    SeedRandomFrom(7);
    InitFrameTiming();
    ASSERT_TRUE(LoadUiGraphics(nullptr));
    const DiveRun second = DiveOnce("b_");
    // Comparing the whole lists also covers their length: a replay that takes one frame more or
    // less fails even if every shared frame agrees.
    EXPECT_EQ(second.hashes, first.hashes) << "the replay differs";
    ASSERT_EQ(second.frames.size(), 3u);
    for (const auto& [name, file] : second.frames) ExpectGoldenFrame(file, "dungeon/" + name);
}
