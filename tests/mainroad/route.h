// The game run whole through GameMain under the virtual clock, the fixed
// seed and scripted keys: the scenes the loop makes are the real ones,
// watched; a driver sees every frame through the message-pump hook and
// answers with the autopilot's keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class scTitle;

namespace mainroad {

// The scene the loop runs (0 title, 1 play, -1 none yet) and the title
// while it exists.
struct SceneWatch {
    int scene = -1;
    int made[2] = {};
    scTitle* title = nullptr;
    // Called right after a scene's Start.
    std::function<void(int scene)> onStart;
};
extern SceneWatch Watch;

// The slot files of the writable folder.
std::string ReadSaved(const std::string& writable, const std::string& name);
bool HasTemporaryFile(const std::string& folder);
// The statistics of a slot file as save-tool's dump shows them (its "stats"
// line: play time, money earned, dives, clears, falls, ...); empty when the
// dump fails or the slot does not read.
std::vector<int> DumpedStatistics(const std::string& writable, const std::string& name);

// Runs GameMain with the game folder at the sample data and the writable
// folder given; `driver` is called at every message pump with the call
// count. The driver ends the run with kit::testing::RequestClose. Returns
// GameMain's exit code.
int RunGame(const std::string& writable, uint32_t seed, const std::function<void(int call)>& driver);

// Runs this test program again as a fresh process (fork and exec) with only
// the named test and the environment variable `name`=`value`; its exit code.
int RunFreshProcess(const std::string& testName, const std::string& name, const std::string& value);
// The same in two halves, so that several fresh processes run side by side:
// the child's id (or -1), then its exit code.
int StartFreshProcess(const std::string& testName, const std::string& name, const std::string& value);
int WaitFreshProcess(int pid);

// Route A from the title of a fresh installation to the title after save
// and quit: every checkpoint is asserted (a failure ends the run). The slot
// bytes at each checkpoint and the per-frame state hashes are recorded.
struct RouteRecord {
    std::vector<std::string> checkpoints;  // names, in order
    std::vector<std::string> slots;        // 00.sdd at each checkpoint
    std::vector<uint64_t> hashes;          // one per frame
    bool finished = false;
    int restartedTitleCount = -1;
    std::string homeBeforeQuit;  // HomeState() as the quit began
};

// The home's state as text: money, inventory, statistics 0-4, the visited
// dungeons.
std::string HomeState();
// `toFloorTwo` ends the run (finished) once floor 2 is entered.
RouteRecord RunRouteA(const std::string& writable, bool faultOnFirstQuit, bool toFloorTwo = false);

// Writes and reads a record (for a run in a fresh process).
void SaveRecord(const RouteRecord& record, const std::string& path);
RouteRecord LoadRecord(const std::string& path);

}  // namespace mainroad
