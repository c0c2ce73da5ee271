/*
 * Runs the whole game inside a test process and gathers what the tests compare afterwards. RunGame
 * swaps in a virtual clock, scripted keys, a fixed seed and a scene factory, calls GameMain, then
 * takes them out again. The factory wraps each title or play scene so that the shared Watch tells
 * the driver which scene is current. Other helpers read the slot files, ask the save tool for a
 * slot's statistics, put the home's state into text and write a run's record to disk. A test can
 * also start its own program again in a child process and collect the exit code.
 */
#include "mainroad/route.h"

#include "core/game_state.h"
#include "core/loading_view.h"
#include "items/item_lists.h"
#include "town/play_records.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/startup.h"
#include "kit/folders.h"
#include "kit/testing.h"
#include "support/dive_stage.h"
#include "town/play_scene.h"

#include "town/title_scene.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace mainroad {

SceneWatch Watch;

namespace {
// The real scene, watched: the title is reachable while it lives.
class WatchedScene final : public Scene {
public:
    WatchedScene(int select, Scene* inner) : select_(select), inner_(inner) {
        Watch.scene = select;
        ++Watch.made[select];
        // The cast rests on select 0 being the title scene, so the factory must keep that number
        // for it.
        Watch.title = select == 0 ? static_cast<scTitle*>(inner) : nullptr;
    }
    ~WatchedScene() override {
        // This body runs before inner_ is destroyed, so Watch.title is already null when the
        // title's own destructor begins.
        if (select_ == 0) Watch.title = nullptr;
    }
    bool Start() override {
        const bool ok = inner_->Start();
        // The callback comes after the inner Start and runs even when Start returned false.
        if (Watch.onStart) Watch.onStart(select_);
        return ok;
    }
    void Step() override { inner_->Step(); }

private:
    int select_;
    std::unique_ptr<Scene> inner_;
};

Scene* MakeWatchedScene(int select) {
    Scene* scene = CreateScene(select);
    // Other scene numbers pass through unwrapped, and Watch then keeps its earlier values.
    if (scene == nullptr || select < 0 || select > 1) return scene;
    return new WatchedScene(select, scene);
}
}  // namespace

std::string ReadSaved(const std::string& writable, const std::string& name) {
    std::ifstream in(writable + "/savedata/" + name, std::ios::binary);
    // A missing file gives an empty string, the same as an empty file.
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<int> DumpedStatistics(const std::string& writable, const std::string& name) {
    // The single quotes keep a folder name with spaces as one shell argument.
    const std::string command = "POMURA_DATA_DIR='" GAMEDATA_DIR "' '" SAVE_TOOL "' dump '" + writable + "/savedata/" +
                                name + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    // The dump counts only when the tool exits with 0 and also prints "result 0".
    if (pclose(pipe) != 0 || text.find("result 0") == std::string::npos) return {};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key != "stats") continue;
        std::vector<int> values;
        // The first word that is not a number ends the list: "stats 30 0 1 1 0" gives {30, 0, 1,
        // 1, 0}.
        for (long v = 0; words >> v;) values.push_back(static_cast<int>(v));
        return values;
    }
    return {};
}

bool HasTemporaryFile(const std::string& folder) {
    std::error_code ec;
    // With an error code given, a folder that cannot be opened acts as an empty one, and the
    // answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("temp") != std::string::npos || name.find(".tmp") != std::string::npos) return true;
    }
    return false;
}

int RunGame(const std::string& writable, uint32_t seed, const std::function<void(int call)>& driver) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kit::SetGameFolder(GAMEDATA_DIR);
    kit::SetWritableFolder(writable);
    kit::testing::UseVirtualClock(true);
    kit::testing::UseScriptedInput(true);
    kit::testing::ResetCloseRequest();
    kit::testing::ReleaseAllKeys();
    SetFixedRandomSeed(seed);
    // Clears the counts and the title but keeps onStart, which RunRouteA sets before it calls
    // here.
    Watch = SceneWatch{Watch.scene, {}, nullptr, Watch.onStart};
    Watch.scene = -1;
    SetSceneFactory(&MakeWatchedScene);
    // Loading work costs time on the virtual clock as it would on a real one.
    PlayHooks.beforeStartViewStep = [] { kit::testing::AdvanceClock(4000); };
    PlayHooks.makeFloorView = &NewTimedFloorView;
    ChargeBuildSteps(DiveStage::buildStepMicros);
    kit::testing::SetMessagePumpHook(driver);
    const int code = GameMain();
    // From here the hooks are undone, so a later test in this process gets the real clock, input
    // and scenes. The folders and the SDL variables stay set.
    ChargeBuildSteps(0);
    PlayHooks = PlaySceneHooks{};
    kit::testing::SetMessagePumpHook(nullptr);
    SetSceneFactory(nullptr);
    ClearFixedRandomSeed();
    kit::testing::ReleaseAllKeys();
    kit::testing::UseScriptedInput(false);
    kit::testing::UseVirtualClock(false);
    kit::testing::ResetCloseRequest();
    return code;
}

int StartFreshProcess(const std::string& testName, const std::string& name, const std::string& value) {
    // Empties the buffers before the fork, so what the parent has printed comes ahead of the
    // child's output.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Set in the child only; the parent's environment stays as it was.
        setenv(name.c_str(), value.c_str(), 1);
        const std::string filter = "--gtest_filter=" + testName;
        char self[4096] = {};
        // readlink adds no end mark. Reading one byte less than the zero-filled buffer leaves one
        // in place.
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) _exit(120);
        execl(self, self, filter.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the exit handlers copied
        // from the parent.
        _exit(121);
    }
    return pid;
}

int WaitFreshProcess(int pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal gives 128 plus its number, so signal 11 gives 139. A failed fork
    // or wait gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunFreshProcess(const std::string& testName, const std::string& name, const std::string& value) {
    return WaitFreshProcess(StartFreshProcess(testName, name, value));
}

std::string HomeState() {
    std::ostringstream out;
    out << "money " << HomeMoney << "\nitems";
    for (const ItemSlot& slot : HomeInventory) {
        if (slot.handle >= 0) out << ' ' << slot.handle << 'x' << int(slot.count);
    }
    out << "\nstatistics";
    for (int i = 0; i < 5; ++i) out << ' ' << PlayStatistics[i];
    out << "\nvisited";
    for (uint8_t d : VisitedDungeonList) {
        // The list ends at the first 0. The cast below prints the number, where a plain uint8_t
        // would print as a character.
        if (d == 0) break;
        out << ' ' << int(d);
    }
    return out.str();
}

void SaveRecord(const RouteRecord& record, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << record.finished << ' ' << record.restartedTitleCount << ' ' << record.checkpoints.size() << '\n';
    for (size_t i = 0; i < record.checkpoints.size(); ++i) {
        out << record.checkpoints[i] << ' ' << record.slots[i].size() << '\n';
        out.write(record.slots[i].data(), static_cast<std::streamsize>(record.slots[i].size()));
        out << '\n';
    }
    // The length goes ahead of the text, because HomeState's text holds spaces and newlines.
    out << record.homeBeforeQuit.size() << '\n' << record.homeBeforeQuit << '\n';
    out << record.hashes.size() << '\n';
    for (uint64_t h : record.hashes) out << h << '\n';
}

RouteRecord LoadRecord(const std::string& path) {
    RouteRecord record;
    std::ifstream in(path, std::ios::binary);
    size_t count = 0;
    // A missing file or an unreadable header gives the default record: not finished, title count
    // -1.
    if (!(in >> record.finished >> record.restartedTitleCount >> count)) return {};
    for (size_t i = 0; i < count; ++i) {
        std::string name;
        size_t size = 0;
        in >> name >> size;
        in.get();
        std::string bytes(size, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        record.checkpoints.push_back(name);
        record.slots.push_back(bytes);
    }
    size_t homeSize = 0;
    in >> homeSize;
    in.get();
    record.homeBeforeQuit.resize(homeSize);
    in.read(record.homeBeforeQuit.data(), static_cast<std::streamsize>(homeSize));
    size_t hashes = 0;
    in >> hashes;
    for (size_t i = 0; i < hashes; ++i) {
        uint64_t h = 0;
        in >> h;
        record.hashes.push_back(h);
    }
    return record;
}

}  // namespace mainroad
