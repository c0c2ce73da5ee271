// Route A: a new game in slot 0, the start of play, the town to dungeon 2,
// floor 1's fight, pickup and exit, floor 2's town exit and its events, the
// results, the diary's save and the save-and-quit (first failing by the fault
// hook when asked). Each checkpoint is asserted before the next begins.
#include "mainroad/route.h"

#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/scene.h"
#include "dungeon/loading_views.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "files/atomic_write.h"
#include "items/equipment.h"
#include "items/item_lists.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/autopilot.h"
#include "town/facility_menu.h"
#include "town/home_diary.h"
#include "town/play_records.h"
#include "town/play_scene.h"
#include "town/system_menu.h"
#include "town/title_scene.h"
#include "town/wmap_requests.h"
#include "town/world_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <tuple>
#include <set>

namespace mainroad {
namespace {

// The steps of the route in the order they are played. PhaseName uses the value as an index into
// its table, so a new phase needs its name at the same place there. With the fault asked for,
// QuitFailed leads back to QuitMenu, and the four quit phases run twice.
enum class Phase {
    NewGame, StartOfPlay, ToDungeon, Panel, Entry, FloorOneWait, Fight, Pickup, ExitOne, FloorTwoWait, ExitTwo,
    Results, ToHome, Diary, DiarySaved, QuitMenu, QuitDown, QuitConfirm, QuitYes, QuitFailed, Leaving, Done,
};

const char* PhaseName(Phase p) {
    static const char* names[] = {"new game", "start of play", "to dungeon 2", "panel", "entry", "floor 1",
                                  "fight", "pickup", "exit 1", "floor 2", "exit 2", "results", "to home",
                                  "diary", "diary saved", "quit menu", "quit down", "quit confirm", "quit yes",
                                  "quit failed", "leaving", "done"};
    return names[static_cast<int>(p)];
}

// Counts pieces and not slots: a bag stack of 3 and two filled gear slots give 5. The sum
// therefore rises whether a pickup joins a stack, takes a new slot or goes into the gear.
int CountBagAndGear() {
    int n = 0;
    for (const ItemSlot& slot : DungeonBag) n += slot.handle >= 0 ? slot.count : 0;
    for (ItemHandle h : GearSlots) n += h >= 0 ? 1 : 0;
    return n;
}

// A state machine driven from two sides. RunGame's driver calls Step at each message pump, and
// Step hands over to the method of the current phase. Watch.onStart calls SceneStarted, which ends
// the first and the last phase. A phase method looks at the game's globals, presses keys through
// pilot_, and calls Next once it has seen what it waits for; until then it returns and is called
// again at the next pump.
class RouteA {
public:
    RouteA(std::string writable, bool faultOnFirstQuit) : writable_(std::move(writable)), fault_(faultOnFirstQuit) {}

    void Step(int call) {
        // Runs before the Done test, so the autopilot is still pumped between the close request
        // and the end of GameMain.
        pilot_.Pump(call);
        if (phase_ == Phase::Done) return;
        if (Watch.scene == 1 && dynamic_cast<LOADVIEW4*>(PlayStartView))
            startViewCount_ = std::max(startViewCount_, PlayStartView->counter);
        // Keeps the last count seen, because SceneStarted needs it when the title starts again.
        if (Watch.scene == 1 && dynamic_cast<LOADVIEW3*>(TitleLoadingView)) quitViewCount_ = TitleLoadingView->counter;
        // Taken before any phase acts, so each step up to the end of the route adds one hash,
        // waiting steps included.
        record.hashes.push_back(PlayStateHash(Watch.scene));
        ++inPhase_;
        // Two limits stop a stuck run: 40000 pumps in all and 6000 steps in one phase.
        if (call > 40000 || inPhase_ > 6000) return Fail("no progress");
        if (std::getenv("POMURA_ROUTE_TRACE") && call % 100 == 0)
            std::fprintf(stderr, "call %d phase %s scene %d area %d floor %d ev %d '%s' menu %d/%d\n", call,
                         PhaseName(phase_), Watch.scene, GameArea, GameFloor, EventRunning(), EventFileName,
                         SystemMenuOpen, SystemMenuState);
        // The dive and the world map must never exist together; this is tested on each step,
        // whatever the phase.
        if (CurrentSession && CurrentWMap) return Fail("a dive and the map at once");
        switch (phase_) {
        case Phase::NewGame: return NewGame();
        case Phase::StartOfPlay: return StartOfPlay();
        case Phase::ToDungeon: return ToDungeon();
        case Phase::Panel: return Panel();
        case Phase::Entry: return Entry();
        case Phase::FloorOneWait: return FloorWait(1, Phase::Fight);
        case Phase::Fight: return Fight();
        case Phase::Pickup: return Pickup();
        case Phase::ExitOne: return ExitOne();
        case Phase::FloorTwoWait: return FloorWait(2, Phase::ExitTwo);
        case Phase::ExitTwo: return ExitTwo();
        case Phase::Results: return Results();
        case Phase::ToHome: return ToHome();
        case Phase::Diary: return Diary();
        case Phase::DiarySaved: return DiarySaved();
        case Phase::QuitMenu: return QuitMenu();
        case Phase::QuitDown:
            // The phase moves on only when Tap returns true; otherwise the same key is tried again
            // at the next pump.
            if (SystemMenuState > 40 && pilot_.Tap(KEY_DOWN)) Next(Phase::QuitConfirm);
            return;
        case Phase::QuitConfirm:
            if (pilot_.Tap(KEY_Z)) Next(Phase::QuitYes);
            return;
        case Phase::QuitYes: return QuitYes();
        case Phase::QuitFailed: return QuitFailed();
        case Phase::Leaving: return Leaving();
        case Phase::Done: return;
        }
    }

    // Called after a scene's Start.
    void SceneStarted(int scene) {
        // NewGame ends here and not in its own method, since the start of the play scene is the
        // proof that the title's choices were taken. At that moment the new slot's files can be
        // checked before play changes them.
        if (scene == 1 && phase_ == Phase::NewGame) {
            NewGameChecks();
        }
        if (scene == 0 && phase_ == Phase::Leaving) {
            // The title took the farewell view over at this count.
            record.restartedTitleCount = quitViewCount_;
            EXPECT_EQ(record.restartedTitleCount, kQuitViewHandOver);
            Checkpoint("title again");
            phase_ = Phase::Done;
            kit::testing::RequestClose();
            // Tells that the route was walked to its end. A failed EXPECT does not clear it; only
            // Fail sets failed_.
            record.finished = !failed_;
        }
    }

    RouteRecord record;
    bool toFloorTwo = false;

private:
    // Ends the route at once. The message is built before phase_ becomes Done, so it names the
    // phase that failed. It returns nothing, which lets a phase method write "return Fail(...)".
    void Fail(const std::string& why) {
        ADD_FAILURE() << "route A at \"" << PhaseName(phase_) << "\": " << why << " (area " << GameArea
                      << ", floor " << GameFloor << ", scene " << Watch.scene << ")";
        failed_ = true;
        phase_ = Phase::Done;
        kit::testing::RequestClose();
    }
    void Next(Phase p) {
        phase_ = p;
        // Step adds one before it calls the phase, so a phase sees 1 on its first step.
        inPhase_ = 0;
    }
    // Adds to both lists together, so a name and its slot bytes share an index. Results relies on
    // this order.
    void Checkpoint(const char* name) {
        record.checkpoints.push_back(name);
        record.slots.push_back(ReadSaved(writable_, "00.sdd"));
        if (std::getenv("POMURA_ROUTE_TRACE")) std::fprintf(stderr, "checkpoint %s\n", name);
    }
    std::string Slot() const { return ReadSaved(writable_, "00.sdd"); }
    // Returns true as long as an event runs, whether or not Z went down this time, so callers can
    // leave and wait for the event's end.
    bool ZThroughEvents(int pause = 8) {
        if (!EventRunning()) return false;
        pilot_.Tap(KEY_Z, pause);
        return true;
    }
    // The state in which the map takes a walk or a menu key: no panel or result code in GameFloor,
    // the points read, and the map at rest.
    bool MapReady() const {
        return CurrentWMap && GameFloor == 0 && WMapPointsLoaded && Autopilot::MapStill(*CurrentWMap);
    }

    void NewGame() {
        scTitle* t = Watch.title;
        if (t == nullptr) return;
        // The wait for the menu holds only before the first key. After that the title leaves this
        // state, and the pauses alone set the pace.
        if (titleKey_ == 0 && !(t->state == kTitleMenu && t->stateTimer >= 60)) return;
        // The menu, slot 0, four "あ", the name's end, the heroine, the difficulty.
        static constexpr int kPauses[] = {2, 2, 2, 2, 2, 2, 19, 2, 2};
        // Nine presses for nine pauses; the seventh, which ends the name, has 19 where the others
        // have 2. After the ninth this does nothing until SceneStarted ends the phase.
        if (titleKey_ < 9 && pilot_.Tap(KEY_Z, kPauses[titleKey_])) ++titleKey_;
    }
    void NewGameChecks() {
        const std::string slot = Slot();
        EXPECT_EQ(slot.size(), 574u);
        const uint8_t head[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC1, 0x12, 0, 0, 0x7F, 0xF5};
        // The size is tested first, so memcmp does not read past the end of a short slot.
        EXPECT_TRUE(slot.size() >= 14 && std::memcmp(slot.data(), head, 14) == 0) << "the slot's first bytes";
        EXPECT_EQ(ReadSaved(writable_, "general.sdd").size(), 134u);
        const std::string config = ReadSaved(writable_, "config.cfg");
        EXPECT_EQ(config.size(), 36u);
        EXPECT_EQ(ReadSaved(writable_, "00.cfg"), config);
        // ReadSaved looks in savedata, so the "../" reaches default.dat in the writable folder
        // itself.
        EXPECT_NE(ReadSaved(writable_, "../default.dat").find("S0"), std::string::npos);
        EXPECT_FALSE(HasTemporaryFile(writable_ + "/savedata"));
        EXPECT_EQ(Watch.made[1], 1);
        Checkpoint("new game");
        Next(Phase::StartOfPlay);
    }
    void StartOfPlay() {
        // Noted before the event is clicked through, because the next line returns as long as it
        // runs.
        if (std::strcmp(EventFileName, "000000") == 0) sawStartEvent_ = true;
        if (ZThroughEvents()) return;
        if (!MapReady()) return;
        EXPECT_GE(startViewCount_, kNewGameViewCount) << "LOADVIEW4 stepped to 450";
        EXPECT_TRUE(sawStartEvent_) << "event 000000";
        EXPECT_EQ(GameArea, -10);
        EXPECT_EQ(GameFloor, 0);
        // A Fail and not an EXPECT, since the later weapon counts need a real handle.
        if (GearSlots[0] < 0) return Fail("no starter weapon in the front gear slot");
        weapon_ = GearSlots[0];
        // The count at home before the dive; Entry expects it to be lower once the weapon has been
        // taken along.
        weaponAtHome_ = CountItemInSlots(HomeInventory, kBagSize, weapon_);
        EXPECT_GT(weaponAtHome_, 0) << "the starter weapon at home";
        Checkpoint("start of play");
        Next(Phase::ToDungeon);
    }
    void ToDungeon() {
        if (ZThroughEvents() || !CurrentWMap || !WMapPointsLoaded) return;
        if (!pilot_.WalkMapTo(*CurrentWMap, 2, true)) return;
        if (pilot_.Tap(KEY_Z, 10)) Next(Phase::Panel);
    }
    void Panel() {
        // On the map GameFloor also carries screen codes: the panel is open from kPanelCode up to,
        // but not including, kEntryCode. The panel has 30 steps to appear.
        if (GameFloor < kPanelCode || GameFloor >= kEntryCode) {
            if (inPhase_ > 30) Fail("the panel did not open");
            return;
        }
        if (inPhase_ > 30 && pilot_.Tap(KEY_Z, 10)) Next(Phase::Entry);  // " 挑戦する "
    }
    void Entry() {
        if (CurrentSession == nullptr) {
            // Without a session the entry may still be under way. It has failed only if, after 3
            // steps, the code is below the entry's, no event runs and the map is still there.
            if (inPhase_ > 3 && GameFloor < kEntryCode && !EventRunning() && CurrentWMap)
                return Fail("the entry did not start");
            ZThroughEvents();
            return;
        }
        EXPECT_EQ(GameArea, 2);
        EXPECT_EQ(VisitedDungeonList[0], 2);
        // The 0 after the first entry ends the list, so dungeon 2 is the only one visited.
        EXPECT_EQ(VisitedDungeonList[1], 0);
        EXPECT_LT(CountItemInSlots(HomeInventory, kBagSize, weapon_), weaponAtHome_) << "the weapon leaves home";
        Checkpoint("dive");
        Next(Phase::FloorOneWait);
    }
    // Serves both floors. It first notes that the floor view was up, then waits for the right
    // floor, the end of events and 20 dungeon frames, and last for the view to go idle. Only then
    // is the floor taken as ready.
    void FloorWait(int floor, Phase next) {
        if (!CurrentSession) return Fail("the dive ended");
        if (FloorLoadingView && FloorLoadingView->counter > LOADDRAWER::kLoadViewIdle) sawFloorView_ = true;
        if (GameFloor != floor || EventRunning() || DungeonFrameCounter < 20) {
            ZThroughEvents();
            return;
        }
        if (FloorLoadingView && FloorLoadingView->counter > LOADDRAWER::kLoadViewIdle) return;
        EXPECT_TRUE(sawFloorView_) << "floor " << floor << " under the floor view";
        // Cleared so that floor 2 must show its own view and cannot pass on floor 1's.
        sawFloorView_ = false;
        Checkpoint(floor == 1 ? "floor 1" : "floor 2");
        Next(next);
        // The short run ends here, after the checkpoint, and this Done replaces the phase that
        // Next has just set.
        if (floor == 2 && toFloorTwo) {
            record.finished = !failed_;
            phase_ = Phase::Done;
            kit::testing::RequestClose();
        }
    }
    void Fight() {
        const DungeonSession* s = CurrentSession;
        if (!s || GameFloor != 1) return Fail("left floor 1 while fighting");
        if (enemySlot_ < 0) {
            if (std::getenv("POMURA_ROUTE_TRACE") && inPhase_ % 200 == 1) {
                std::fprintf(stderr, "heroine %.2f %.2f floor %dx%d\n", s->player->x, s->player->y, s->width,
                             s->height);
                for (int i = kFirstEnemySlot; i < kSessionCharacterCount; ++i) {
                    const CharState* c = s->characters[i];
                    if (c)
                        std::fprintf(stderr, " slot %d at %.2f %.2f hp %d enemy %d path %zu\n", i, c->x, c->y, c->hp,
                                     dynamic_cast<const Enemy*>(c) != nullptr,
                                     Autopilot::FindPath(*s, int(s->player->x), int(s->player->y), int(c->x),
                                                         int(c->y)).size());
                }
            }
            // Searched again on each step until an enemy can be reached; after 600 steps without
            // one the route fails.
            enemySlot_ = Autopilot::NearestEnemy(*s);
            if (enemySlot_ < 0) {
                if (inPhase_ < 600) return;  // they may come later
                int characters = 0;
                for (int i = kFirstEnemySlot; i < kSessionCharacterCount; ++i) characters += s->characters[i] != nullptr;
                return Fail("no enemy within reach among " + std::to_string(characters) + " characters");
            }
            // Kept only to compare addresses. The slot number alone would not do, as another
            // character can take the slot later.
            enemy_ = s->characters[enemySlot_];
        }
        // The enemy is beaten when its slot is empty or holds another character, or when the
        // autopilot says so. The slot is tested first, so the autopilot is not sent against a
        // newcomer.
        if (s->characters[enemySlot_] != enemy_ || pilot_.Fight(*s, enemySlot_)) {
            EXPECT_TRUE(s->characters[enemySlot_] == nullptr || s->characters[enemySlot_] != enemy_);
            // Lets go of keys held in the fight, so that none carries over into the walk to the
            // item.
            pilot_.ReleaseAll();
            Checkpoint("enemy defeated");
            Next(Phase::Pickup);
        }
    }
    void Pickup() {
        const DungeonSession* s = CurrentSession;
        if (!s || GameFloor != 1) return Fail("left floor 1 before the pickup");
        // The item is chosen once, on the first step, so the walk keeps one target even if another
        // becomes nearer.
        if (itemX_ < 0) {
            std::tie(itemX_, itemY_) = Autopilot::NearestItem(*s, true);
            if (itemX_ < 0) return Fail("no item within reach");
            carried_ = CountBagAndGear();
            // An item lies on the floor as its handle plus 10000, so object 10025 is handle 25. It
            // is read now because the cell holds 0 after the pickup, and Results looks for this
            // handle at home.
            found_ = s->floorObjects[itemX_ * kFloorGridSize + itemY_] - 10000;
        }
        if (std::getenv("POMURA_ROUTE_TRACE") && inPhase_ % 100 == 1)
            std::fprintf(stderr, "pickup %d %d (object %d) heroine %.2f %.2f state %d cell obj %d\n", itemX_, itemY_,
                         s->floorObjects[itemX_ * kFloorGridSize + itemY_], s->player->x, s->player->y,
                         s->player->state, s->player->CellObjectCode);
        if (!pilot_.TakeItem(*s, itemX_, itemY_)) return;
        EXPECT_EQ(s->floorObjects[itemX_ * kFloorGridSize + itemY_], 0);
        EXPECT_GT(CountBagAndGear(), carried_) << "the bag or a gear slot gains the item";
        Checkpoint("item taken");
        Next(Phase::ExitOne);
    }
    void ExitOne() {
        const DungeonSession* s = CurrentSession;
        if (!s) return Fail("the dive ended on floor 1");
        if (GameFloor == 2) {
            // Cells found on floor 1 mean nothing on floor 2, so the exit and the warps are
            // searched anew there.
            exitX_ = warpX_ = -1;
            usedWarps_.clear();
            return Next(Phase::FloorTwoWait);
        }
        GoToExit(*s, 121);
    }
    // Walks to the exit with `code` and presses Z there. A shut exit room
    // opens by the floor's switches; a part of the floor out of walking
    // reach is reached by warps.
    void GoToExit(const DungeonSession& s, int code) {
        // Searched on each step until found, since a switch, a beaten boss or a warp can bring the
        // exit within reach. Once found it is kept, and the steps below are no longer used.
        if (exitX_ < 0) std::tie(exitX_, exitY_) = Autopilot::NearestCellWithCode(s, code);
        if (exitX_ >= 0) return pilot_.UseExit(s, exitX_, exitY_);
        // Comes before Step's limit of 6000, so the message names the exit that was missing.
        if (inPhase_ > 5000) return Fail("no exit " + std::to_string(code) + " within reach");
        // The goal room stays locked while the floor's boss lives.
        if (const int boss = Autopilot::LivingBoss(s); boss >= 0) {
            pilot_.Fight(s, boss);
            return;
        }
        // Looked up afresh each time and not remembered. Warps are tried only when neither kind of
        // switch can be reached.
        for (int c : {kCellSwitch, kCellDoorSwitch}) {
            const auto [sx, sy] = Autopilot::NearestCellWithCode(s, c);
            if (sx >= 0) return pilot_.UseExit(s, sx, sy);
        }
        const Player& h = *s.player;
        // A warp is picked when there is none yet, when the heroine has stood on the present one
        // for more than 60 steps, or when her state is -1800 or lower. The old one is then marked
        // as used, so she is not led to and fro between the same warps.
        if (warpX_ < 0 || (int(h.x) == warpX_ && int(h.y) == warpY_ && warpUsed_ > 60) || h.state <= -1800) {
            // The cell is packed into one number: x 12 and y 34 give 12034. The search below
            // builds the same key.
            if (h.state <= -1800 || warpX_ >= 0) usedWarps_.insert(warpX_ * 1000 + warpY_);
            warpX_ = -1;
            warpUsed_ = 0;
            // No new warp is chosen while she is in such a state; the search waits for a later
            // step.
            if (h.state <= -1800) return;
            std::tie(warpX_, warpY_) = Autopilot::NearestCell(s, [&](int x, int y, int c) {
                return c >= kCellWarpFirst && c < kCellBlockingFirst && !usedWarps_.count(x * 1000 + y);
            });
            if (warpX_ < 0) return Fail("no exit " + std::to_string(code) + ", switch or warp within reach");
        }
        if (int(h.x) == warpX_ && int(h.y) == warpY_) ++warpUsed_;
        pilot_.UseExit(s, warpX_, warpY_);
    }
    void ExitTwo() {
        const DungeonSession* s = CurrentSession;
        if (std::strcmp(EventFileName, "020000") == 0) sawExitEvent_ = true;
        // Noted while the session lives, because the player's state can no longer be read once the
        // dive is over.
        if (s && s->player && (s->player->state == -2100 || s->player->state == -2101)) sawReturnCircle_ = true;
        if (!s) {
            // The session went: the map came in the same frame (its points
            // are read again once the results are over).
            if (!CurrentWMap) return Fail("no map after the dive");
            EXPECT_TRUE(sawExitEvent_) << "event 020000";
            EXPECT_TRUE(sawReturnCircle_) << "the return circle";
            // Only event 020010, which the circle starts, writes the outcome.
            EXPECT_EQ(GameFloor, kResultCleared) << "event 020010 on the last floor";
            Checkpoint("dive ended");
            return Next(Phase::Results);
        }
        // Events come first: the walk to the exit waits until they have been clicked through.
        if (ZThroughEvents(10)) return;
        if (s->player && s->player->state >= 2000) return;  // the return circle
        if (GameFloor != 2) return;
        GoToExit(*s, 122);
    }
    void Results() {
        // The result codes count downward, from kResultCleared to just above kResultLast. The
        // outcome is kept here because GameFloor is back at 0 when the checks below run.
        if (GameFloor <= kResultCleared && GameFloor > kResultLast) {
            sawOutcome_ = ResultOutcome(GameFloor);
            sawResults_ = true;
        }
        if (!CurrentWMap) return Fail("the map went during the results");
        if (GameFloor != 0 || !MapReady()) {
            // Z leads through the result screens until the map is ready again.
            pilot_.Tap(KEY_Z, 12);
            return;
        }
        EXPECT_TRUE(sawResults_);
        EXPECT_EQ(sawOutcome_, 0) << "cleared";
        EXPECT_GT(CurrentWMap->pointCount, 0) << "the map read its points again";
        const WMapPoint& p = CurrentWMap->points[CurrentWMap->currentPoint];
        EXPECT_TRUE(p.isDungeon && p.id == 2) << "on dungeon 2's point";
        statistics_[0] = PlayStatistics[2];
        statistics_[1] = PlayStatistics[3];
        EXPECT_EQ(PlayStatistics[2], 1u) << "dives";
        EXPECT_EQ(PlayStatistics[3], 1u) << "clears";
        EXPECT_GT(CountItemInSlots(HomeInventory, kBagSize, found_), 0) << "the found item at home";
        // The last two entries are "floor 2" and "dive ended", so size() - 2 is the slot as it was
        // on floor 2. A save made just before or just after the dive's end therefore counts.
        EXPECT_NE(Slot(), record.slots[record.slots.size() - 2]) << "the slot auto-saved";
        const std::vector<int> dumped = DumpedStatistics(writable_, "00.sdd");
        // The dump has the same order as PlayStatistics: 2 is dives, 3 clears and 4 falls. The
        // size is tested before the values are read.
        EXPECT_TRUE(dumped.size() >= 5 && dumped[2] == 1 && dumped[3] == 1 && dumped[4] == 0)
            << "save-tool dump of the auto-saved slot: dives 1, clears 1, falls 0";
        Checkpoint("results");
        Next(Phase::ToHome);
    }
    void ToHome() {
        if (ZThroughEvents() || !MapReady()) return;
        // The home is point 1000 and not a dungeon, hence the false; the walk to dungeon 2 passes
        // true.
        if (!pilot_.WalkMapTo(*CurrentWMap, 1000, false)) return;
        if (pilot_.Tap(KEY_Z, 10)) Next(Phase::Diary);
    }
    void Diary() {
        if (GameFloor != kDiaryCode || !CurrentWMap) {
            if (inPhase_ > 60) Fail("the diary did not open");
            return;
        }
        const auto* diary = dynamic_cast<const HomeDiary*>(CurrentWMap->openMenu.get());
        // The diary gets 62 frames before the first key.
        if (!diary || diary->menuFrame < 62) return;
        // Read again on each try, so it holds the slot as it was just before the Z that saves.
        before_ = Slot();
        // Z is tapped only when the cursor is on row 0, as the second test is skipped until
        // ChooseRow returns true.
        if (pilot_.ChooseRow(diary->cursor, 0) && pilot_.Tap(KEY_Z, 10)) Next(Phase::DiarySaved);  // "セーブする"
    }
    void DiarySaved() {
        // Waits for the diary to close by itself; no key is pressed here.
        if (GameFloor == kDiaryCode) return;
        if (!MapReady()) return;
        EXPECT_NE(Slot(), before_) << "the diary rewrote the slot";
        Checkpoint("diary");
        Next(Phase::QuitMenu);
    }
    void QuitMenu() {
        if (!MapReady()) return;
        if (fault_ && !faultDone_) {
            // Set before the menu opens, so the save of this first quit already meets the failing
            // hook.
            SetAtomicWriteFaultHook([](const std::string&) { return false; });
        }
        before_ = Slot();
        // Taken on each try and again for a second quit, so the record ends with the state at the
        // quit that went through.
        record.homeBeforeQuit = HomeState();
        if (pilot_.Tap(KEY_ESCAPE, 10)) Next(Phase::QuitDown);
    }
    void QuitYes() {
        if (SystemMenuState <= kSystemMenuConfirm + 30) return;
        // The menu's own cursor is not read; quitRow_ stands for it. It starts at 1, the first
        // call asks for row 0, and from then on it is taken as 0.
        if (!pilot_.ChooseRow(quitRow_, 0)) {
            // "はい" is above "いいえ".
            quitRow_ = 0;
            return;
        }
        // The same key leads two ways: to QuitFailed if the hook is still to do its work,
        // otherwise to Leaving.
        if (pilot_.Tap(KEY_Z, 10)) Next(fault_ && !faultDone_ ? Phase::QuitFailed : Phase::Leaving);
    }
    // Checks that a failed save neither leaves play nor touches the slot. The farewell view is
    // watched for during all 120 steps, so a late one is caught too. The menu is then closed with
    // X, and the quit starts again from the map.
    void QuitFailed() {
        // The save fails: the game stays in play.
        if (dynamic_cast<LOADVIEW3*>(TitleLoadingView)) return Fail("left for the title after a failed save");
        if (inPhase_ < 120) return;
        // Removed before the second quit, which has to save for real.
        SetAtomicWriteFaultHook(nullptr);
        faultDone_ = true;
        EXPECT_EQ(Watch.scene, 1);
        EXPECT_EQ(Slot(), before_) << "the failed save left the slot";
        if (SystemMenuOpen) {
            pilot_.Tap(KEY_X, 10);
            return;
        }
        Checkpoint("quit failed");
        // The menu will open on "いいえ" again, so the row kept here goes back with it.
        quitRow_ = 1;
        Next(Phase::QuitMenu);
    }
    // Waits for the title to come back; SceneStarted ends this phase. The farewell view has until
    // step 60 to appear, as long as the play scene is current.
    void Leaving() {
        if (inPhase_ == 1) return;
        if (!dynamic_cast<LOADVIEW3*>(TitleLoadingView) && inPhase_ > 60 && Watch.scene == 1)
            return Fail("no farewell view");
        // Compared once, at step 40, with the slot read just before the menu was opened.
        if (inPhase_ == 40) {
            EXPECT_NE(Slot(), before_) << "the quit saved the slot";
            slotAtQuit_ = Slot();
        }
        pilot_.Tap(KEY_Z, 3);  // ignored while the farewell view runs
    }

    std::string writable_;
    bool fault_;
    bool faultDone_ = false;
    bool failed_ = false;
    Phase phase_ = Phase::NewGame;
    int inPhase_ = 0;
    Autopilot pilot_;
    int titleKey_ = 0;
    // Starts far down, so the first count seen replaces it in std::max.
    int startViewCount_ = -1000;
    int quitViewCount_ = -1;
    bool sawStartEvent_ = false, sawFloorView_ = false, sawExitEvent_ = false, sawReturnCircle_ = false;
    bool sawResults_ = false;
    int sawOutcome_ = -1;
    ItemHandle weapon_ = -1;
    int weaponAtHome_ = 0;
    int enemySlot_ = -1;
    const void* enemy_ = nullptr;
    int itemX_ = -1, itemY_ = -1, carried_ = 0;
    ItemHandle found_ = -1;
    int exitX_ = -1, exitY_ = -1;
    int warpX_ = -1, warpY_ = -1, warpUsed_ = 0;
    std::set<int> usedWarps_;
    uint32_t statistics_[2] = {};
    int quitRow_ = 1;
    std::string before_, slotAtQuit_;
};

}  // namespace

// Joins the route to RunGame and takes the hooks off again. They refer to the local route, so they
// must not outlive this call.
RouteRecord RunRouteA(const std::string& writable, bool faultOnFirstQuit, bool toFloorTwo) {
    RouteA route(writable, faultOnFirstQuit);
    route.toFloorTwo = toFloorTwo;
    // Set before RunGame, which clears the rest of Watch but keeps this callback.
    Watch.onStart = [&](int scene) { route.SceneStarted(scene); };
    const char* seed = std::getenv("POMURA_ROUTE_SEED");
    // The environment can give another seed for a trial. Text that is not a number becomes seed 0,
    // and without the variable it is 4821.
    RunGame(writable, seed ? static_cast<uint32_t>(std::atoi(seed)) : 4821, [&](int call) { route.Step(call); });
    Watch.onStart = nullptr;
    // A route that fails between the first quit and QuitFailed's check leaves the write fault in
    // place, so it is removed here too.
    SetAtomicWriteFaultHook(nullptr);
    return route.record;
}

}  // namespace mainroad
