// The map-forming script ".mapf": blocks of lines tied to build phases
// ("<START> n" runs when phase n is entered, "<END> n" when it is left),
// drawing on the generator grid with a cursor, one line a build step.
#include "dungeon/map.h"

#include "characters/enemy_spawn.h"
#include "core/random.h"
#include "dungeon/floor_build.h"
#include "dungeon/floor_file.h"
#include "dungeon/floor_keys.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"
#include "items/drop_table.h"
#include "items/item_table.h"
#include "script/control.h"
#include "script/macro_table.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Modules and script changes nested deeper than this do nothing, so a
// module that runs itself ends.
constexpr int kMaxScriptNesting = 8;
// Tokens 2 to 7 of a MODULE or CHANGE_MAPF line, which become the macros _m1 to _m6.
constexpr int kModuleArgumentCount = 6;
// One counter for all maps, raised by OpenMapfScript, CHANGE_MAPF and MODULE. Each raise needs its
// matching decrease, or later scripts would be refused at the limit.
int scriptNesting = 0;
// Modules run under one outermost MODULE line: modules that each run several
// others would otherwise multiply at every level.
constexpr int kModuleBudget = 64;
// Counts modules already finished as well as those running; it restarts when a MODULE line runs
// while modulesRunning is 0.
int modulesRun = 0;
int modulesRunning = 0;  // modules whose lines are being run

const char* Token(int i) { return ScriptTokens[i]; }
bool Given(int i) { return ScriptTokens[i][0] != '\0'; }
int Int(int i) { return EvalInt(ScriptTokens[i]); }
bool Key(const char* keyword) { return KeywordEquals(ScriptTokens[0], keyword); }

void SetModuleArguments() {
    char args[kModuleArgumentCount][kScriptTokenSize];
    // All six are copied out before the first macro is set, so the values come from the line as it
    // was tokenised. An argument left out is set to empty text and so replaces an outer module's
    // value.
    for (int i = 0; i < kModuleArgumentCount; ++i) std::memcpy(args[i], ScriptTokens[2 + i], sizeof args[i]);
    for (int i = 0; i < kModuleArgumentCount; ++i) {
        char define[8];
        std::snprintf(define, sizeof define, "_m%d", i + 1);
        Macros.Set(args[i], define, false);
    }
}

bool OpenScriptFile(ScriptReader& reader, const char* name) {
    char path[160];
    std::snprintf(path, sizeof path, "data/map/%s.mapf", name);
    return reader.Open(path);
}

}  // namespace

void MAP::ClampMapfCursor(int x, int y) {
    // The inner max keeps the upper bound from falling below 0 on a map without size, which
    // std::clamp does not allow.
    cursor.x = std::clamp(x, 0, std::max(width - 1, 0));
    cursor.y = std::clamp(y, 0, std::max(height - 1, 0));
}

// Takes 64-bit values so callers can pass sums that would overflow an int. In a grid 50 wide, x is
// held between -kMapCursorReach and 49 + kMapCursorReach.
CellPoint MAP::NearGrid(long long x, long long y) const {
    auto hold = [](long long v, int size) {
        return static_cast<int>(std::clamp<long long>(v, -kMapCursorReach, size - 1LL + kMapCursorReach));
    };
    return {hold(x, width), hold(y, height)};
}

// Resets the block state and both cursors, then runs the new script's opening lines up to its
// first block header. An empty name only closes the current script. Since the reset comes before
// the tests, a refused or missing file also leaves no script active.
bool MAP::OpenMapfScript(const char* name) {
    mapfActive = 0;
    // -2 means no script, -1 a script that is in no block, and 0 or more the phase of the block
    // being read.
    blockPhase = -2;
    blockAtStart = 1;
    cursor = {};
    prevCursor = {};
    CloseMapfScript();
    if (name == nullptr || name[0] == '\0' || scriptNesting >= kMaxScriptNesting) return false;
    char file[kScriptTokenSize];
    std::snprintf(file, sizeof file, "%s", name);
    if (!OpenScriptFile(mapf, file)) return false;
    blockPhase = -1;
    // Raised while the opening lines run, since a CHANGE_MAPF among them comes back into this
    // function.
    ++scriptNesting;
    bool found = false;
    for (;;) {
        const int result = RunMapfLine(nullptr, nullptr, nullptr);
        if (result == 1) found = true;
        // A CHANGE_MAPF in the opening lines may already have brought another script to its first
        // block, or closed the script; blockPhase is then no longer -1 and reading on here would
        // eat that script's lines.
        if (result != 0 || blockPhase != -1) break;
    }
    --scriptNesting;
    return found;
}

// Works only from the state outside a block, such as after a "<START>" whose number is out of
// range, and reads on to the next header.
bool MAP::SeekMapfBlock(LOADDRAWER* view) {
    if (blockPhase != -1) return false;
    for (;;) {
        const int result = RunMapfLine(nullptr, view, nullptr);
        if (result == -1) return false;
        if (result == 1) return true;
    }
}

// Returns -1 at the end of the script, 1 when a header is met outside a block or a command line is
// read in an inactive one, and otherwise 0. A module has its own reader but shares blockPhase,
// mapfActive and the cursor with the main script.
int MAP::RunMapfLine(DungeonSession* session, LOADDRAWER* view, ScriptReader* reader) {
    ScriptReader& r = reader ? *reader : mapf;
    if (!r.IsOpen() || r.AtEnd()) {
        if (reader) reader->Close();
        else OpenMapfScript(nullptr);
        return -1;
    }
    // Taken before the line runs, because the line itself may change blockPhase.
    const bool noBlock = blockPhase == -1;
    char line[400];
    r.ReadLine(line, sizeof line);
    // Macros are replaced before the comment test, so a line that expands to nothing or to a
    // leading slash is skipped as well.
    Macros.Substitute(line, sizeof line, true);
    const char c = line[0];
    if (c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';') return 0;
    TokenizeLine(line, r.Separators);
    if (ExecuteControlStatement(r) || Macros.HandleCommand()) return 0;
    if (Key("<START>") || Key("<END>")) {
        if (!Given(1)) return 0;
        const int n = Int(1);
        if (Key("<START>")) {
            blockAtStart = 1;
            blockPhase = n;
            // Only 1 to 99 open a block; "<START> 100" puts the script outside any block.
            if (n <= 0 || n >= 100) blockPhase = -1, mapfActive = 0;
            else mapfActive = phase == n ? 1 : 0;
        } else {
            blockPhase = std::clamp(n, 0, 99);
            blockAtStart = 0;
            mapfActive = 0;
        }
        return noBlock ? 1 : 0;
    }
    // Free commands run in inactive blocks too. mapfActive is read afresh afterwards, since
    // CHANGE_MAPF may have altered it.
    if (!RunFreeMapfCommand(session, view, r) && mapfActive && blockPhase >= 0) RunBlockMapfCommand(session, view);
    if (mapfActive) return 0;
    return noBlock ? 0 : 1;
}

// Returns true when the keyword belongs here, even if nothing was done, so the line is not passed
// on to RunBlockMapfCommand.
bool MAP::RunFreeMapfCommand(DungeonSession* session, LOADDRAWER* view, ScriptReader& reader) {
    if (Key("CHANGE_MAPF")) {
        // The name needs its own copy: running the new script's lines refills ScriptTokens.
        char name[kScriptTokenSize];
        std::memcpy(name, Token(1), sizeof name);
        SetModuleArguments();
        // When the line stands in a module, this ends that module: its loop finds the reader
        // closed and stops.
        reader.Close();
        // Together with the raise in OpenMapfScript, each change costs two levels: a script that
        // changes to itself in its opening lines is opened at levels 0, 2, 4 and 6 and refused at
        // 8.
        ++scriptNesting;
        OpenMapfScript(name);
        --scriptNesting;
        return true;
    }
    if (Key("MODULE")) {
        if (scriptNesting >= kMaxScriptNesting) return true;
        if (modulesRunning == 0) modulesRun = 0;  // an outermost MODULE line
        if (modulesRun >= kModuleBudget) return true;
        ++modulesRun;
        char name[kScriptTokenSize];
        std::memcpy(name, Token(1), sizeof name);
        ScriptReader module;
        if (!OpenScriptFile(module, name)) return true;
        // Must be saved before the arguments are set; restoring it afterwards removes the _m
        // macros and anything else the module defined.
        const auto saved = std::make_unique<MacroTable>(Macros);
        SetModuleArguments();
        ++scriptNesting;
        ++modulesRunning;
        // Runs the module to its end within this one call, so the whole module counts as a single
        // line of the calling script.
        while (RunMapfLine(session, view, &module) != -1) {
        }
        --modulesRunning;
        --scriptNesting;
        Macros = *saved;
        return true;
    }
    if (Key("ENDFLAG")) {
        phase = std::clamp(Int(1), 0, kBuildDonePhase);
        return true;
    }
    if (Key("MAPDATA")) {
        char name[kScriptTokenSize];
        if (Given(1)) std::memcpy(name, Token(1), sizeof name);
        else std::snprintf(name, sizeof name, "%05d", area * 100 + floor);
        // The phase decides which keys are read: generator keys before the live floor, floor keys
        // up to the end of the build, enemy keys after it. From kBuildLivePhase on, nothing is
        // read without a session.
        if (phase < kBuildLivePhase) ReadGeneratorKeys(name);
        else if (session && phase < kBuildDonePhase) ReadFloorKeys(*session, name, view);
        else if (session) ReadEnemyKeys(*session, name, view, false);
        return true;
    }
    if (Key("MAPDATA2")) {
        // Copied because tokenising the lines that follow overwrites the token.
        char word[64];
        std::snprintf(word, sizeof word, "%s", Token(1));
        RunInlineMapData(session, view, reader, word);
        return true;
    }
    return false;
}

// The lines up to one that starts with `word` are floor-file statements.
void MAP::RunInlineMapData(DungeonSession* session, LOADDRAWER* view, ScriptReader& reader, const char* word) {
    int section = kSectionMap;
    const size_t length = std::strlen(word);
    char line[128];
    while (!reader.AtEnd()) {
        reader.ReadLine(line, sizeof line);
        // Compared before macros are replaced, so the end word must stand literally at the start
        // of the line; a longer word with the same beginning ends the data too. If it never comes,
        // the rest of the script is consumed.
        if (std::strncmp(line, word, length) == 0) return;
        Macros.Substitute(line, sizeof line, true);
        const char c = line[0];
        if (c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';') continue;
        TokenizeLine(line, reader.Separators);
        if (ScriptTokens[0][0] == '\0') continue;
        if (phase < kBuildLivePhase) ApplyGeneratorKey(line, reader, section);
        else if (session && phase < kBuildDonePhase) ApplyFloorKey(*session, line, reader, section, view);
        else if (session) ApplyEnemyKey(*session, line, reader, section, view, false);
    }
}
