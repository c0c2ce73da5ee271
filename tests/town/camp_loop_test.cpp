// The camp menu through the real scene loop: a slot is continued from the
// title into a copy of the sample data whose start file begins play on the
// first floor of a small test dungeon with the general store in a small
// room. The heroine walks to the store's circle and settles down; she rests,
// looks at the whole map, wears a ring, opens the store and leaves it, opens
// the options and the key page, swaps Left and Right and keeps them, and
// leaves with X; once she stands again the swapped keys move her. Frames at
// fixed counts are compared with golden pictures (write them anew only on
// purpose).
#include "title_fixture.h"

#include "characters/player.h"
#include "core/sound_objects.h"
#include "dungeon/loading_views.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/item_lists.h"
#include "kit/frame.h"
#include "support/autopilot.h"
#include "support/golden_frame.h"
#include "town/camp_menu.h"
#include "town/play_scene.h"
#include "town/world_map.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <utility>

using namespace title_test;
namespace fs = std::filesystem;

namespace {
int g_plays = 0;
std::map<std::string, bool> g_shots;
std::string g_shotFolder;

constexpr int kStoreCell = 172;

Player* Heroine() { return CurrentSession ? CurrentSession->player : nullptr; }
int HerState() { return Heroine() ? Heroine()->state : -99999; }
int HerFrame() { return Heroine() ? Heroine()->PoseTimer : -1; }
CampMenu* Menu() { return CurrentSession ? CurrentSession->campMenu : nullptr; }
OptionsMenu* Options() { return Menu() ? Menu()->options.get() : nullptr; }

void Shot(const char* name) {
    if (g_shots[name]) return;
    g_shots[name] = true;
    SaveFramePng((g_shotFolder + "/" + name + ".png").c_str());
}

// The real play scene, keeping the camp's frames.
class CampPlay final : public Scene {
public:
    bool Start() override {
        ++g_plays;
        return play.Start();
    }
    void Step() override {
        play.Step();
        const int state = HerState(), n = HerFrame();
        if (state == kCampOpening && n == 20) Shot("camp_blur");
        if (state == kCampMenuFromOpening && n == 20 && !g_shots["camp_main_menu"]) Shot("camp_main_menu");
        if (state == kCampWholeMap && n == 30) Shot("camp_whole_map");
        const OptionsMenu* o = Options();
        if (o && o->page == kKeyAssignPage && o->cursor == 4 && o->pageFrame >= 40) Shot("camp_key_page");
    }
    scPlay play;
};

Scene* MakeCampScene(int select) {
    if (select == 0) return new WatchedTitle();
    return select == 1 ? new CampPlay() : nullptr;
}

// Dungeon 14: one floor with a large room and the general store in a small
// room, no enemies and no other small rooms.
constexpr const char* kDungeon =
    "name\nCamp Test Cave\nfloor_view\nCave B%dF\nlast_floor\nCave Depths\ndifficulty 1\nitem_max 3\n"
    "equip_max 3\ndepth 1\ndescription\nA cave.\nA store.\nA camp.\nthumbnail_filepath cellar01\n";
constexpr const char* kFloor =
    "<MAP>\nx 30\ny 30\nlroom 1\nsroom_itembox 0\nsroom_itembox_lock 0\nsroom_worp 0\nsroom_worp_min 0\n"
    "sroom_store_itemstore d02shop\nitem_rev 0\nenemy_min 0\nenemy_max 0\nmapchip stone\nfootsnd 1\n"
    "BGM dungeon01\n";
// Play begins on floor 1 of dungeon 14 (a jump to floor 1).
constexpr const char* kStart = "1\n-1\n14\n-101\n-1\n";

class CampLoopTest : public TitleSceneTest {
protected:
    void SetUp() override {
        TitleSceneTest::SetUp();
        if (IsSkipped()) return;
        // The sample data copied (pictures, sounds and music linked) with
        // the test dungeon laid over it.
        for (const auto& entry : fs::directory_iterator(GAMEDATA_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "savedata" || name == "default.dat") continue;
            if (name == "data" || !entry.is_directory())
                fs::copy(entry.path(), game_.path() / name, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(fs::absolute(entry.path()), game_.path() / name);
        }
        Write("data/wmap/0014.dgn", kDungeon);
        Write("data/map/01401.mapdata", kFloor);
        Write("data/KT.txt", kStart);
        kit::SetGameFolder(game_.str());
        SetFixedRandomSeed(4747);  // the same floor every run
        EffectGraphicsLoaded = 0;  // the dive loads its effect pictures as the game does
        SetSceneFactory(&MakeCampScene);
        g_plays = 0;
        g_shots.clear();
        g_shotFolder = folder_.str();
    }
    void TearDown() override {
        kit::testing::SetMessagePumpHook(nullptr);
        PlayHooks = PlaySceneHooks{};
        for (int key : {KEY_Z, KEY_X, KEY_S, KEY_ESCAPE, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT})
            kit::testing::SetKey(key, false);
        SetDefaultKeyConfig(GameInput.Assignment);
        ClearFixedRandomSeed();
        SceneFrameCount = 0;  // the play time of slots written later starts at 0
        TitleSceneTest::TearDown();
    }
    void Write(const std::string& relative, const char* text) {
        std::ofstream(game_.path() / relative, std::ios::binary) << text;
    }
    TempFolder game_;
};

// The keys of the key page's eleven steps: Left and Right swapped.
constexpr int kAssignKeys[] = {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT, KEY_Z,     KEY_X,
                               KEY_C,  KEY_A,    KEY_LSHIFT, KEY_S,   KEY_ESCAPE};

TEST_F(CampLoopTest, RestMapRingStoreKeysAndBackOnHerFeet) {
    WriteStartSlot();
    Autopilot pilot;
    int stage = 0, storeX = -1, storeY = -1, closedAt = -1, startX = 0;
    ItemHandle ring = -1;
    int restedHp = -1, restedMax = -1, ringWorn = -1, storeFloor = -1, keptLeft = -1, keptRight = -1;
    int restFullness = -1, fullnessAfterRest = -1, stateAfterPose = -1, movedBy = 0;
    std::pair<int, int> poseAt25;
    bool settled = false, backFromStore = false, optionsOpened = false;
    kit::testing::SetMessagePumpHook([&](int call) {
        pilot.Pump(call);
        if (call > 9000) kit::testing::RequestClose();
        if (g_plays == 0) {
            if (g_title && g_title->stateTimer >= 60 &&
                (g_title->state == kTitleMenu || g_title->state == kTitleSlotList))
                pilot.Tap(KEY_Z, 20);
            return;
        }
        DungeonSession* s = CurrentSession;
        Player* h = Heroine();
        const int state = HerState();
        CampMenu* menu = Menu();
        switch (stage) {
        case 0:  // the first floor stands ready
            if (s && h && GameFloor == 1 && !EventRunning() && FloorLoadingView &&
                FloorLoadingView->counter <= LOADDRAWER::kLoadViewIdle && state >= 0 && state < 200) {
                std::tie(storeX, storeY) = Autopilot::NearestCellWithCode(*s, kStoreCell);
                ring = FindItemHandleById(ItemTable, 12730);
                AddToSlotList(DungeonBag, kBagSize, ring, 1);
                h->hp = h->maxHp / 2;  // something to rest for
                stage = 1;
            }
            break;
        case 1:  // to the store's circle, then S
            if (storeX >= 0 && pilot.WalkToCell(*s, storeX, storeY) && h->useCode == 1000 + kStoreCell &&
                pilot.Tap(KEY_S))
                stage = 2;
            break;
        case 2:  // the main menu has slid in: rest
            settled = settled || state == kCampSettling;
            if (state == kCampMenuFromOpening && HerFrame() >= 25 && pilot.Tap(KEY_Z)) {
                restFullness = h->Fullness;
                stage = 3;
            }
            break;
        case 3:  // rested: the whole map
            if (state == kCampMenuFromRest && HerFrame() >= 20) {
                restedHp = h->hp;
                restedMax = h->maxHp;
                fullnessAfterRest = h->Fullness;
                if (pilot.ChooseRow(menu->menuCursor, 1) && pilot.Tap(KEY_Z)) stage = 4;
            }
            break;
        case 4:
            if (state == kCampWholeMap && HerFrame() >= 40 && pilot.Tap(KEY_X)) stage = 5;
            break;
        case 5:  // the ring list
            if (state == kCampMenuFromMap && HerFrame() >= 20 && pilot.ChooseRow(menu->menuCursor, 2) &&
                pilot.Tap(KEY_Z))
                stage = 6;
            break;
        case 6:
            if (state == kCampRingList && HerFrame() >= 25 && pilot.Tap(KEY_Z)) stage = 7;
            break;
        case 7:
            if (state == kCampRingList && RingSlots[0] != -1 && pilot.Tap(KEY_X)) {
                ringWorn = RingSlots[0];
                stage = 8;
            }
            break;
        case 8:  // Right to the last row: the store
            if (state == kCampMenuFromRings && HerFrame() >= 20) {
                if (menu->menuCursor != 7) pilot.Tap(KEY_RIGHT);
                else if (pilot.Tap(KEY_Z)) stage = 9;
            }
            break;
        case 9:  // in the store: X until it has closed
            if (IsCampScreenState(state) && GameFloor >= 20000) storeFloor = std::max(storeFloor, GameFloor);
            if (state == kCampMenuFromStore) {
                backFromStore = true;
                stage = 10;
            } else if (storeFloor >= 0 && IsCampScreenState(state) && PlayFrame >= 40) {
                pilot.Tap(KEY_X, 20);
            }
            break;
        case 10:  // the options
            if (state == kCampMenuFromStore && HerFrame() >= 20 && pilot.ChooseRow(menu->menuCursor, 4) &&
                pilot.Tap(KEY_Z))
                stage = 11;
            break;
        case 11:  // to the key page
            if (Options() && Options()->page == kOptionPageMain && Options()->pageFrame >= 20) {
                optionsOpened = true;
                if (pilot.ChooseRow(Options()->cursor, kRowKeyAssign) && pilot.Tap(KEY_Z)) stage = 12;
            }
            break;
        case 12: {  // one key a step, then Z keeps them
            const OptionsMenu* o = Options();
            if (!o || o->page != kKeyAssignPage || o->pageFrame < 30) break;
            if (o->cursor < 11) pilot.Tap(kAssignKeys[o->cursor], 10);
            else if (pilot.Tap(KEY_Z)) stage = 13;
            break;
        }
        case 13:  // X to "終了", X again leaves the options
            if (Options() && Options()->page == kOptionPageMain) {
                keptLeft = GameInput.Assignment.keys[2];
                keptRight = GameInput.Assignment.keys[3];
                pilot.Tap(KEY_X, 10);
            } else if (state == kCampMenuFromOpening) {
                stage = 14;
            }
            break;
        case 14:
            if (state == kCampMenuFromOpening && HerFrame() >= 25 && pilot.Tap(KEY_X)) stage = 15;
            break;
        case 15:  // she stands up after 25 frames of her pose; Right (now left) moves her
            if (closedAt < 0 && state == kCampClosed) closedAt = call;
            if (closedAt < 0) break;
            if (call == closedAt + 25) poseAt25 = {state, HerFrame()};
            if (call == closedAt + 26) {
                stateAfterPose = state;
                startX = static_cast<int>(h->x * 100);
                kit::testing::SetKey(KEY_RIGHT, true);
            }
            if (call == closedAt + 56) {
                kit::testing::SetKey(KEY_RIGHT, false);
                movedBy = static_cast<int>(h->x * 100) - startX;
                kit::testing::RequestClose();
            }
            break;
        }
        if (std::getenv("POMURA_CAMP_TRACE") && call % 25 == 0)
            std::fprintf(stderr, "call %d stage %d floor %d area %d state %d n %d ev %d\n", call, stage, GameFloor,
                         GameArea, state, HerFrame(), EventRunning());
    });
    RunSceneLoop();
    EXPECT_EQ(stage, 15);
    EXPECT_TRUE(settled);
    EXPECT_EQ(restedHp, restedMax);
    EXPECT_EQ(ringWorn, ring);
    EXPECT_EQ(storeFloor, 23000);
    EXPECT_TRUE(backFromStore);
    EXPECT_TRUE(optionsOpened);
    EXPECT_EQ(keptLeft, KEY_RIGHT);
    EXPECT_EQ(keptRight, KEY_LEFT);
    EXPECT_EQ(fullnessAfterRest, restFullness - 200);
    EXPECT_EQ(poseAt25, std::make_pair(static_cast<int>(kCampClosed), 25));  // the last frame of her pose
    EXPECT_EQ(stateAfterPose, 1);
    EXPECT_LT(movedBy, -20);  // physical Right now walks her left
    for (const char* name : {"camp_blur", "camp_main_menu", "camp_whole_map", "camp_key_page"}) {
        ASSERT_TRUE(g_shots[name]) << name;
        ExpectGoldenFrame(g_shotFolder + "/" + name + ".png", std::string("camp/") + name);
    }
}

}  // namespace
