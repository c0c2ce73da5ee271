// The monkey on the whole game: from the title of a fresh installation,
// random input (every key the game reads, held for random lengths, and
// bursts of mashing) from the monkey's own seeded generator, interleaved
// with the autopilot's goal segments: a new game, every sample dungeon, each
// result outcome, the camp menu, a shop, the system menu and its options. A
// game that ends is started again. Every frame the invariants of
// monkey_checks.h hold, every slot written reads back, and a camp menu opened
// and closed without a store keeps the items. POMURA_MONKEY_FRAMES sets the
// length (5,000 by default; the goals are asserted from 20,000 on, the long
// run is 100,000); POMURA_MONKEY_SEED the seed.
#include "mainroad/monkey_checks.h"
#include "mainroad/route.h"

#include "characters/player.h"
#include "core/game_state.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "files/atomic_write.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/autopilot.h"
#include "support/temp_folder.h"
#include "town/camp_menu.h"
#include "town/facility_menu.h"
#include "town/system_menu.h"
#include "town/title_scene.h"
#include "town/wmap_requests.h"
#include "town/world_map.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace mainroad;

namespace {
constexpr int kSampleDungeons[] = {1, 2, 3, 4, 5, 6, 20, 80};
constexpr int kKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT,   KEY_RIGHT, KEY_Z,      KEY_X,
                         KEY_C,  KEY_A,    KEY_LSHIFT, KEY_S,     KEY_ESCAPE, KEY_Q};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));
constexpr int kGoalFrames = 20000;   // the goals are due within this many frames
constexpr double kSlowFrame = 5.0;   // seconds of real time
constexpr int kDiveFrames = 900;     // goal frames a dive may take before the test ends it
constexpr int kStorePoint = 1001;    // the general store on the village map

double RealSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n > 0 ? static_cast<int>(n) : fallback;
}

bool SampleDataReady() { return std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"); }

// The goals, as the monkey saw them reached (by its own keys or the autopilot's).
struct Goals {
    bool newGame = false, camp = false, facility = false, systemMenu = false, options = false;
    std::set<int> dungeons;
    std::set<int> outcomes;  // 0 cleared, 1 fell, 2 returned
    int Reached() const {
        return newGame + camp + facility + systemMenu + options + static_cast<int>(dungeons.size()) +
               static_cast<int>(outcomes.size());
    }
    static constexpr int kAll = 5 + static_cast<int>(std::size(kSampleDungeons)) + 3;
    std::string Missing() const {
        std::string m;
        if (!newGame) m += " new-game";
        if (!camp) m += " camp";
        if (!facility) m += " shop";
        if (!systemMenu) m += " system-menu";
        if (!options) m += " options";
        for (int d : kSampleDungeons) {
            if (!dungeons.count(d)) m += " dungeon-" + std::to_string(d);
        }
        for (int o = 0; o < 3; ++o) {
            if (!outcomes.count(o)) m += " outcome-" + std::to_string(o);
        }
        return m;
    }
};

class Monkey {
public:
    Monkey(uint32_t seed, int frames, std::string writable)
        : rng_(seed), frames_(frames), writable_(std::move(writable)) {}

    // One message pump: the checks of the frame that ended, then the keys.
    void Step(int call) {
        const double now = RealSeconds();
        if (lastPump_ > 0) {
            const double took = now - lastPump_;
            longest_ = std::max(longest_, took);
            if (took > kSlowFrame) ++slowFrames_;
        }
        lastPump_ = now;
        pilot_.Pump(call);
        if (++frame_ >= frames_ || !failure.empty()) {
            kit::testing::ReleaseAllKeys();
            kit::testing::RequestClose();
            return;
        }
        Check();
        Observe();
        if (std::getenv("POMURA_ROUTE_TRACE") && frame_ % std::atoi(std::getenv("POMURA_ROUTE_TRACE")) == 0)
            std::fprintf(stderr, "frame %d scene %d title %d area %d floor %d ev %d menu %d/%d burst %d goals %d:%s\n",
                         frame_, Watch.scene, Watch.title ? Watch.title->state : -99, GameArea, GameFloor,
                         EventRunning(), SystemMenuOpen, SystemMenuState, burstLeft_, goals.Reached(),
                         goals.Missing().c_str());
        if (!failure.empty()) return;
        if (burstLeft_ > 0) {
            --burstLeft_;
            RandomKeys();
            if (burstLeft_ == 0) {
                kit::testing::ReleaseAllKeys();
                goalLeft_ = Between(300, 900);
            }
            return;
        }
        Pursue();
        if (--goalLeft_ <= 0) {
            pilot_.ReleaseAll();
            kit::testing::ReleaseAllKeys();
            burstLeft_ = Between(15, 150);
            mashing_ = rng_() % 3 == 0;
            std::fill(std::begin(left_), std::end(left_), 0);
        }
    }

    // Called by the write hook with each finished temporary file.
    void Written(const std::string& temporaryPath) {
        const std::string slot = SlotFileOf(temporaryPath);
        if (!slot.empty()) pendingSlots_.push_back(slot);
    }

    int frame() const { return frame_; }
    Goals goals;
    std::string failure;
    int failedAt = -1;
    double longest_ = 0;
    int slowFrames_ = 0;
    int slotsChecked = 0;
    int campsCounted = 0;
    int forcedEnds = 0;
    int allReachedAt = -1;
    int naturalOutcomes[3] = {};  // dives ended by play, not by the test

private:
    int Between(int low, int high) { return low + static_cast<int>(rng_() % static_cast<uint32_t>(high - low + 1)); }

    void Fail(const std::string& why) {
        if (!failure.empty()) return;
        failure = why;
        failedAt = frame_;
    }

    void Check() {
        if (const std::string broken = GameInvariants(Watch.scene); !broken.empty()) Fail(broken);
        // A slot written in the last frame reads with 0 (save-tool reads it as the game does).
        for (const std::string& slot : pendingSlots_) {
            if (DumpedStatistics(writable_, slot).empty()) Fail("slot " + slot + " does not read after its save");
            ++slotsChecked;
        }
        pendingSlots_.clear();
        CheckCampItems();
    }

    // The items of a camp opened and closed without a store visit.
    void CheckCampItems() {
        const DungeonSession* s = CurrentSession;
        const int state = s && s->player ? s->player->state : 0;
        const bool atCamp = state == kCampSettling || IsAtCamp(state);
        if (atCamp && !inCamp_) {
            inCamp_ = true;
            storeVisit_ = false;
            campItems_ = FloorItemCounts();
            campSession_ = s;
        }
        if (!inCamp_) return;
        if (atCamp) {
            if (state >= kCampScreenBase) storeVisit_ = true;
            return;
        }
        inCamp_ = false;
        if (s != campSession_ || storeVisit_ || GameFloor <= 0) return;
        ++campsCounted;
        if (FloorItemCounts() != campItems_) Fail("the camp menu changed the items of the bag, gear and floor");
    }

    void Observe() {
        // A new game: the title's name entry for an empty slot, then play.
        if (Watch.title && Watch.title->state == kTitleNameNew) namedNew_ = true;
        if (Watch.scene == 0 && !Watch.title) namedNew_ = false;
        if (Watch.scene == 1 && namedNew_) goals.newGame = true;
        if (SystemMenuOpen) goals.systemMenu = true;
        if (SystemMenuOpen && SystemMenuState >= kSystemMenuOptions && SystemMenuState <= kSystemMenuOptions + 100)
            goals.options = true;
        if (CurrentWMap && !CurrentSession && GameFloor >= kWorkshopCode && GameFloor <= kStoreLast) goals.facility = true;
        const bool results = CurrentWMap && GameFloor <= kResultCleared && GameFloor >= kResultLast;
        if (results) goals.outcomes.insert(ResultOutcome(GameFloor));
        if (results && !inResults_) {
            if (!endedByTest_) ++naturalOutcomes[ResultOutcome(GameFloor)];
            endedByTest_ = false;
        }
        inResults_ = results;
        if (const DungeonSession* s = CurrentSession) {
            if (GameFloor == 1 && std::count(std::begin(kSampleDungeons), std::end(kSampleDungeons), GameArea))
                goals.dungeons.insert(GameArea);
            if (s->player && IsAtCamp(s->player->state)) goals.camp = true;
        }
        if (allReachedAt < 0 && goals.Reached() == Goals::kAll) allReachedAt = frame_;
    }

    void RandomKeys() {
        for (int k = 0; k < kKeyCount; ++k) {
            if (mashing_) {
                kit::testing::SetKey(kKeys[k], rng_() % 3 == 0 && kKeys[k] != KEY_ESCAPE && kKeys[k] != KEY_Q);
                continue;
            }
            if (--left_[k] > 0) continue;
            // Esc and Q, which stop the play, are held more seldom.
            const uint32_t chance = (kKeys[k] == KEY_ESCAPE || kKeys[k] == KEY_Q) ? 40 : 4;
            const bool down = rng_() % chance == 0;
            left_[k] = 1 + static_cast<int>(rng_() % (down ? 60 : 90));
            kit::testing::SetKey(kKeys[k], down);
        }
    }

    // The autopilot: the next goal not reached yet, by the scene of the moment.
    void Pursue() {
        if (Watch.scene == 0) return Title();
        if (Watch.scene != 1) return;
        if (SystemMenuOpen) return SystemMenu();
        if (CurrentSession) return Dive(*CurrentSession);
        if (CurrentWMap) return Map(*CurrentWMap);
    }

    void Title() {
        scTitle* t = Watch.title;
        if (!t) return;
        if (t->state != titleState_) {
            titleState_ = t->state;
            inTitleState_ = 0;
        }
        ++inTitleState_;
        const bool stuck = inTitleState_ > 400 && inTitleState_ % 100 < 20;
        switch (t->state) {
        case kTitleMenu:
        case kTitleMenuReturn:
            if (t->stateTimer < 60) return;
            if (pilot_.ChooseRow(t->cursor, 0, 3)) pilot_.Tap(KEY_Z, 3);
            return;
        case kTitleSlotList:
        case kTitleNameNew:
        case kTitleNameRename:
        case kTitleHeroineIntro:
        case kTitleHeroineChoice:
        case kTitleNewGame:
        case kTitleStartPlay:
            // A name the random keys left half-typed or a cursor off the
            // list: a random arrow now and then frees it.
            pilot_.Tap(stuck ? kKeys[rng_() % 4] : KEY_Z, 3);
            return;
        default:
            if (t->state >= kTitleDifficulty && t->state < kTitleNewGame) {
                pilot_.Tap(KEY_Z, 3);
                return;
            }
            pilot_.Tap(stuck ? KEY_Z : KEY_X, 4);
        }
    }

    // Opens the options once, then closes the menu.
    void SystemMenu() {
        const EventSystem* es = CurrentEventSystem;
        if (!goals.options && es && SystemMenuState >= 0 && SystemMenuState <= 100) {
            if (SystemMenuState > 30 && pilot_.ChooseRow(es->menuCursor, kSystemRowOptions)) pilot_.Tap(KEY_Z, 10);
            return;
        }
        if (SystemMenuState >= 0) pilot_.Tap(KEY_X, 8);
    }

    void Map(const WMap& map) {
        if (IsFacilityMenuCode(GameFloor) || (GameFloor >= 20000 && GameFloor < kFacilityMenuFirst)) {
            pilot_.Tap(KEY_X, 8);  // out of the shop or the gear screen
            return;
        }
        if (EventRunning()) {
            pilot_.Tap(KEY_Z, 10);
            return;
        }
        if (GameFloor != 0) {
            // The panel (" 挑戦する " once it slid in), the entry, the results.
            panelFrames_ = GameFloor >= kPanelCode && GameFloor < kEntryCode ? panelFrames_ + 1 : 0;
            if (panelFrames_ == 0 || panelFrames_ > 30) pilot_.Tap(KEY_Z, 10);
            return;
        }
        if (!WMapPointsLoaded || !Autopilot::MapStill(map)) return;
        if (!goals.systemMenu || !goals.options) {
            pilot_.Tap(KEY_ESCAPE, 10);
            return;
        }
        if (!goals.facility) {
            WalkTo(map, kStorePoint, false);
            return;
        }
        // The next dungeon not entered yet, then round them all again.
        int target = -1;
        for (int d : kSampleDungeons) {
            if (!goals.dungeons.count(d)) {
                target = d;
                break;
            }
        }
        if (target < 0) target = kSampleDungeons[(roundIndex_ / 2) % std::size(kSampleDungeons)];
        if (WalkTo(map, target, true)) ++roundIndex_;
    }

    // Walks the map to a point (through the village gate when it lies on the
    // other map) and presses Z there; true once Z went.
    bool WalkTo(const WMap& map, int id, bool isDungeon) {
        if (Autopilot::FindPoint(map, id, isDungeon) < 0) {
            const int gate = GameArea == -10 ? 1006 : 1100;
            if (pilot_.WalkMapTo(map, gate, false)) pilot_.Tap(KEY_Z, 30);
            return false;
        }
        return pilot_.WalkMapTo(map, id, isDungeon) && pilot_.Tap(KEY_Z, 10);
    }

    void Dive(DungeonSession& s) {
        if (&s != dive_) {
            dive_ = &s;
            diveFrames_ = 0;
            campTries_ = 0;
            exitX_ = -1;
        }
        ++diveFrames_;
        Player* h = s.player;
        if (!h) return;
        if (h->state == kCampSettling) return;
        if (IsAtCamp(h->state)) {
            // Leave the camp: its main menu's last row, or back out of a screen.
            pilot_.Tap(KEY_X, 8);
            return;
        }
        if (EventRunning()) {
            pilot_.Tap(KEY_Z, 10);
            return;
        }
        if (DungeonFrameCounter < 30 || h->state >= 2000) return;
        if (diveFrames_ > kDiveFrames) return EndDive(*h);
        // At the start circle of a floor: S sets up camp.
        if (!goals.camp && campTries_ < 5 && DungeonFrameCounter < 400) {
            if (pilot_.Tap(KEY_S, 40)) ++campTries_;
            return;
        }
        // The exit of the floor (the goal, or the town exit on the last floor).
        if (exitFloor_ != GameFloor) {
            exitFloor_ = GameFloor;
            exitX_ = -1;
        }
        if (exitX_ < 0) {
            std::tie(exitX_, exitY_) = Autopilot::NearestCellWithCode(s, kCellGoal);
            if (exitX_ < 0) std::tie(exitX_, exitY_) = Autopilot::NearestCellWithCode(s, kCellTownExit);
        }
        if (exitX_ >= 0) return pilot_.UseExit(s, exitX_, exitY_);
        const int enemy = Autopilot::NearestEnemy(s);
        if (enemy >= 0) pilot_.Fight(s, enemy);
    }

    // The test ends a dive the random keys and the autopilot did not end, by
    // an outcome not seen yet (as the return circle or a defeat would).
    void EndDive(Player& h) {
        int code = kResultReturned;
        if (!goals.outcomes.count(1)) code = kResultFell;
        if (!goals.outcomes.count(2)) code = kResultReturned;
        if (!goals.outcomes.count(0) && goals.dungeons.size() == std::size(kSampleDungeons)) code = kResultCleared;
        h.state = code;
        ++forcedEnds;
        endedByTest_ = true;
        // A state the heroine's own frame overwrites (a hit, a hold) is set again later.
        diveFrames_ = kDiveFrames - 200;
    }

    std::mt19937 rng_;
    int frames_;
    std::string writable_;
    Autopilot pilot_;
    int frame_ = 0;
    double lastPump_ = 0;
    int burstLeft_ = 0;
    int goalLeft_ = 400;
    bool mashing_ = false;
    int left_[kKeyCount] = {};
    std::vector<std::string> pendingSlots_;
    bool inCamp_ = false, storeVisit_ = false;
    const DungeonSession* campSession_ = nullptr;
    std::map<int, int> campItems_;
    int titleState_ = -100, inTitleState_ = 0;
    int panelFrames_ = 0, roundIndex_ = 0;
    bool namedNew_ = false;
    bool inResults_ = false, endedByTest_ = false;
    const DungeonSession* dive_ = nullptr;
    int diveFrames_ = 0, campTries_ = 0;
    int exitFloor_ = -1, exitX_ = -1, exitY_ = -1;
};

TEST(MainRoadMonkeyTest, RandomInputOverTheWholeGameKeepsItsInvariantsAndReachesTheGoals) {
    if (!SampleDataReady()) GTEST_SKIP() << "placeholders not generated";
    const uint32_t seed = static_cast<uint32_t>(EnvInt("POMURA_MONKEY_SEED", 48004));
    const int frames = EnvInt("POMURA_MONKEY_FRAMES", 5000);
    SCOPED_TRACE("monkey seed " + std::to_string(seed) + " (POMURA_MONKEY_SEED), frames " + std::to_string(frames));
    TempFolder writable;
    Monkey monkey(seed, frames, writable.str());
    SetAtomicWriteFaultHook([&monkey](const std::string& path) {
        monkey.Written(path);
        return true;
    });
    const double start = RealSeconds();
    int runs = 0;
    // A game that ends (the title's own exit) is started again.
    while (monkey.frame() < frames && monkey.failure.empty() && runs < 1000) {
        ++runs;
        RunGame(writable.str(), seed + static_cast<uint32_t>(runs), [&monkey](int call) { monkey.Step(call); });
    }
    SetAtomicWriteFaultHook(nullptr);
    const Goals& g = monkey.goals;
    std::printf("monkey: seed %u, %d frames, %d games, goals %d of %d (missing:%s), all by frame %d; %d dives "
                "ended by the test, outcomes by play %d/%d/%d; %d slots read back, %d camps counted; longest frame "
                "%.3f s, %.0f s in all\n",
                seed, monkey.frame(), runs, g.Reached(), Goals::kAll, g.Missing().c_str(), monkey.allReachedAt,
                monkey.forcedEnds, monkey.naturalOutcomes[0], monkey.naturalOutcomes[1], monkey.naturalOutcomes[2],
                monkey.slotsChecked, monkey.campsCounted, monkey.longest_, RealSeconds() - start);
    EXPECT_EQ(monkey.failure, "") << "at frame " << monkey.failedAt;
    // Real time: a loaded machine may stall a frame now and then; the long
    // run holds the limit, the short one only catches a frame that hangs.
    if (frames >= kGoalFrames) {
        EXPECT_LT(monkey.longest_, kSlowFrame);
    } else {
        EXPECT_LT(monkey.longest_, 6 * kSlowFrame);
        if (monkey.slowFrames_ > 0) std::printf("monkey: %d frames over %.0f s\n", monkey.slowFrames_, kSlowFrame);
    }
    if (frames >= kGoalFrames) {
        EXPECT_EQ(g.Reached(), Goals::kAll) << "missing:" << g.Missing();
        EXPECT_TRUE(monkey.allReachedAt >= 0 && monkey.allReachedAt <= kGoalFrames) << monkey.allReachedAt;
    }
    EXPECT_TRUE(g.newGame);
}

}  // namespace
