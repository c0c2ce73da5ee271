// Route B headless: the key script of tests/fixtures/mainroad/route_b.keys
// played through GameMain in forked children (each "@restart" of the script
// is a fresh process: only the files carry over) on the virtual clock, its
// milliseconds turned into frames. At every milestone the child notes what
// the game shows and keeps a copy of the frame and of the slot; the parent
// checks them, and the slot saved at each milestone with save-tool.
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/startup.h"
#include "dungeon/session.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "items/item_handle.h"
#include "items/equipment.h"
#include "items/item_lists.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "kit/timing.h"
#include "mainroad/game_copy.h"
#include "mainroad/key_script.h"
#include "town/config_file.h"
#include "town/options.h"
#include "town/play_scene.h"
#include "town/world_map.h"
#include "support/dive_stage.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace mainroad;

namespace {

// What the game showed at a milestone.
struct Seen {
    int scene = -1, area = 0, floor = 0, session = 0, map = 0, enemies = -1, breads = 0, heroineX = -1;
};

// Bread in the gear slots, the bag and at home.
int CountBread() {
    int n = 0;
    for (const ItemHandle h : GearSlots) n += h >= 0 && ItemIdOf(h) == 1;
    for (const ItemSlot* list : {DungeonBag, HomeInventory}) {
        for (int i = 0; i < kBagSize; ++i) {
            if (list[i].handle >= 0 && ItemIdOf(list[i].handle) == 1) n += list[i].count;
        }
    }
    return n;
}

Seen Look() {
    Seen s;
    s.scene = SceneSelect;
    s.area = GameArea;
    s.floor = GameFloor;
    s.session = CurrentSession != nullptr;
    s.map = CurrentWMap != nullptr;
    s.breads = CountBread();
    if (CurrentSession) {
        s.enemies = 0;
        for (int i = 1; i < kSessionCharacterCount; ++i) s.enemies += dynamic_cast<Enemy*>(CurrentSession->characters[i]) != nullptr;
        if (CurrentSession->player) s.heroineX = static_cast<int>(CurrentSession->player->x);
    }
    return s;
}

// The child: one game process playing its part of the script.
[[noreturn]] void PlayInChild(const GameCopy& game, const std::vector<TimedKey>& keys, const std::string& out,
                              bool drawEveryOtherFrame) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kit::SetGameFolder(game.Root());
    kit::SetWritableFolder(game.Root());
    kit::testing::UseVirtualClock(true);
    kit::testing::UseScriptedInput(true);
    // The new game's start view runs its frames inside the play scene's
    // start on the clock alone: move the virtual one a frame each time.
    PlayHooks.beforeStartViewStep = [] { kit::testing::AdvanceClock(16667); };
    // The floor view and the floor build cost time on the virtual clock as
    // they would on a real one, so that the view's frames come due.
    PlayHooks.makeFloorView = &NewTimedFloorView;
    ChargeBuildSteps(DiveStage::buildStepMicros);
    if (drawEveryOtherFrame) {
        // The options' 30 frames a second: every second frame is drawn, which
        // halves a frame's cost under the sanitizers; the road is the same.
        OptionsMenu options{};
        InitOptionsMenu(options, true);
        options.option[kOptFrameRate] = 1;
        WriteConfigFile(options);
    }
    std::vector<int> state(keys.size(), 0);  // 0 waiting, 1 down, 2 done
    const int lastFrame = keys.empty() ? 0 : keys.back().upFrame;
    FILE* log = std::fopen((out + "/milestones.txt").c_str(), "a");
    const bool trace = std::getenv("POMURA_MAINROAD_TRACE") != nullptr;
    int lastTraced = -1;
    bool stopped = false;
    kit::testing::SetMessagePumpHook([&](int) {
        const int frame = static_cast<int>(GetTickMicros(0) / 16667);
        if (trace && frame / 30 != lastTraced) {
            lastTraced = frame / 30;
            const Seen s = Look();
            std::fprintf(stderr, "f %d scene %d area %d floor %d session %d map %d enemies %d bread %d x %d\n", frame,
                         s.scene, s.area, s.floor, s.session, s.map, s.enemies, s.breads, s.heroineX);
        }
        if (const char* shots = std::getenv("POMURA_MAINROAD_SHOTS")) {
            int a = 0, b = 0, step = 10;
            std::sscanf(shots, "%d-%d-%d", &a, &b, &step);
            static int lastShot = -1;
            if (frame >= a && frame <= b && frame % step == 0 && frame != lastShot) {
                lastShot = frame;
                SaveFramePng((out + "/shot" + std::to_string(frame) + ".png").c_str());
            }
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            const TimedKey& k = keys[i];
            if (state[i] == 0 && frame >= k.downFrame) {
                state[i] = 1;
                if (k.key.IsMilestone()) {
                    const std::string name = k.key.key.substr(1);
                    const Seen s = Look();
                    std::fprintf(log, "%s %d %d %d %d %d %d %d %d\n", name.c_str(), s.scene, s.area, s.floor,
                                 s.session, s.map, s.enemies, s.breads, s.heroineX);
                    std::fflush(log);
                    if (trace) std::fprintf(stderr, "milestone %s at frame %d\n", name.c_str(), frame);
                    SaveFramePng((out + "/" + name + ".png").c_str());
                    std::error_code ec;
                    fs::copy_file(game.Save("00.sdd"), out + "/" + name + ".sdd",
                                  fs::copy_options::overwrite_existing, ec);
                } else {
                    for (const int code : ScriptKeyCodes(k.key.key)) kit::testing::SetKey(code, true);
                }
            }
            if (state[i] == 1 && frame >= k.upFrame) {
                state[i] = 2;
                if (!k.key.IsMilestone())
                    for (const int code : ScriptKeyCodes(k.key.key)) kit::testing::SetKey(code, false);
            }
        }
        // A script that does not end the game is stopped a minute later.
        if (frame > lastFrame + 3600) {
            stopped = true;
            kit::testing::RequestClose();
        }
    });
    const int code = GameMain();
    if (stopped) _exit(30);  // the game did not end by itself
    std::fclose(log);
    std::fflush(stderr);
    _exit(code == 0 ? 0 : 10 + (code & 0xff));
}

std::map<std::string, Seen> ReadMilestones(const std::string& path) {
    std::map<std::string, Seen> seen;
    std::istringstream in(ReadBytes(path));
    std::string name;
    Seen s;
    while (in >> name >> s.scene >> s.area >> s.floor >> s.session >> s.map >> s.enemies >> s.breads >> s.heroineX)
        seen[name] = s;
    return seen;
}

// The "stats" line of save-tool's dump of a copied slot (the items read
// through the game copy's item table): dives, clears.
std::pair<int, int> DivesAndClears(const std::string& game, const std::string& slot) {
    const std::string command = "POMURA_DATA_DIR='" + game + "' " + SAVE_TOOL + " dump '" + slot + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, -1};
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    const int status = pclose(pipe);
    if (status != 0 || text.find("result 0") == std::string::npos) return {-2, -2};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        unsigned v[7] = {};
        if ((words >> key) && key == "stats" && (words >> v[0] >> v[1] >> v[2] >> v[3]))
            return {static_cast<int>(v[2]), static_cast<int>(v[3])};
    }
    return {-3, -3};
}

bool SingleColour(const std::string& png) { return ReadBytes(png).size() < 2000; }

// POMURA_MAINROAD_TRACE=1 prints the state every 30 frames;
// POMURA_MAINROAD_SHOTS=<from>-<to>-<step> saves those frames as PNGs.
TEST(RouteBTest, TheKeyScriptPlaysTheWholeRoadHeadless) {
    if (!GameCopy::AssetsPresent()) GTEST_SKIP() << "placeholders not generated";
    std::vector<KeyLine> lines;
    std::string error;
    ASSERT_TRUE(ReadKeyScript(std::string(FIXTURE_DIR) + "/mainroad/route_b.keys", lines, error)) << error;
    const auto runs = TimeKeyScript(lines);
    GameCopy game;
    const std::string out = game.Root() + "/route_b_out";
    fs::create_directories(out);
    for (size_t run = 0; run < runs.size(); ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) PlayInChild(game, runs[run], out, run == 0);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "run " << run;
        ASSERT_EQ(WEXITSTATUS(status), 0) << "run " << run << " did not end on the title's X, X";
    }
    const auto seen = ReadMilestones(out + "/milestones.txt");
    auto at = [&](const char* name) {
        const auto it = seen.find(name);
        EXPECT_NE(it, seen.end()) << "milestone " << name << " not reached";
        return it == seen.end() ? Seen{} : it->second;
    };
    EXPECT_EQ(at("town").area, -10);
    EXPECT_EQ(at("town").floor, 0);
    EXPECT_TRUE(at("town").map);
    EXPECT_GE(at("panel").floor, 1000);
    EXPECT_LT(at("panel").floor, 2000);
    EXPECT_EQ(at("floor1").area, 30);
    EXPECT_EQ(at("floor1").floor, 1);
    EXPECT_EQ(at("floor1").enemies, 1);
    EXPECT_EQ(at("floor1").breads, 0);
    EXPECT_EQ(at("item").breads, 1) << "the bread taken";
    EXPECT_EQ(at("enemy").enemies, 0) << "the block defeated";
    EXPECT_EQ(at("floor2").floor, 2);
    EXPECT_EQ(at("floor2").enemies, 1);
    EXPECT_EQ(at("enemy2").enemies, 0) << "the second block defeated";
    EXPECT_EQ(at("enemy2").breads, 1) << "the second bread left lying";
    EXPECT_EQ(at("results").session, 0) << "the dive's session ended before the map came";
    EXPECT_TRUE(at("save_results").map);
    EXPECT_EQ(at("save_results").session, 0);
    EXPECT_EQ(at("diary").floor, 26000);
    EXPECT_EQ(at("save_quit").scene, 0) << "the quit ends on the title";
    EXPECT_EQ(at("continued").scene, 1);
    EXPECT_EQ(at("continued").area, -10);
    EXPECT_TRUE(at("continued").map);
    EXPECT_EQ(at("save_end").scene, 0);
    for (const auto& [name, s] : seen) {
        (void)s;
        EXPECT_FALSE(SingleColour(out + "/" + name + ".png")) << name;
    }
    // The slot after each save, through save-tool: it reads with 0; the dive
    // is counted from the results on.
    const std::pair<int, int> none{0, 0}, dived{1, 1};
    EXPECT_EQ(DivesAndClears(game.Root(), out + "/save_new.sdd"), none);
    for (const char* name : {"save_results", "save_diary", "save_quit", "save_end"})
        EXPECT_EQ(DivesAndClears(game.Root(), out + "/" + name + ".sdd"), dived) << name;
    EXPECT_NE(ReadBytes(out + "/save_results.sdd"), ReadBytes(out + "/save_diary.sdd")) << "the diary saved";
    EXPECT_NE(ReadBytes(out + "/save_diary.sdd"), ReadBytes(out + "/save_quit.sdd")) << "the quit saved";
    EXPECT_NE(ReadBytes(out + "/save_quit.sdd"), ReadBytes(out + "/save_end.sdd")) << "the continued slot saved";
}

}  // namespace
