// Pass 1 of the floor parameter file: the generator keys. Every pass reads
// the file the same way: lines of at most 127 bytes, macros replaced (quoted),
// comments and empty lines skipped, control statements and macro commands
// run, sections "<MAP>", "<ITEM>" and "<ENEMY>", and "SCRIPT" includes.
#include "dungeon/map.h"
#include "dungeon/floor_file.h"

#include "core/drop_keys.h"
#include "script/control.h"
#include "script/macro_table.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// "SCRIPT" files nested deeper than this are not read: a file that includes
// itself ends.
constexpr int kMaxIncludeDepth = 8;
// The arguments reach the included file as the macros _m1 to _m6.
constexpr int kIncludeArgumentCount = 6;

// Points into the shared token array, so the text holds only until another line is tokenized.
const char* Value() { return ScriptTokens[1]; }

bool Key(const char* keyword) { return KeywordEquals(ScriptTokens[0], keyword); }

// Returns true when the keyword matched, whatever its value, so that a chain of these calls stops
// at its own key. A number out of range is held to the nearer limit and not refused: 25 for a key
// of 0 … 20 is stored as 20.
template <class T>
bool IntKey(const char* keyword, T& field, int lo, int hi) {
    if (!Key(keyword)) return false;
    field = static_cast<T>(std::clamp(EvalInt(Value()), lo, hi));
    return true;
}

// A number 0 … 1 stored as trunc(value × 255).
bool ByteShareKey(const char* keyword, uint8_t& field) {
    if (!Key(keyword)) return false;
    // 0.5 gives 127.5 and is stored as 127; 255 needs a value of 1 or more.
    field = static_cast<uint8_t>(std::clamp(EvalDouble(Value()), 0.0, 1.0) * 255.0);
    return true;
}

template <class T>
bool NumberKey(const char* keyword, T& field, double lo, double hi) {
    if (!Key(keyword)) return false;
    field = static_cast<T>(std::clamp(EvalDouble(Value()), lo, hi));
    return true;
}

// Fits a 32-bit int, so a value held to this limit can still be cast to an integer field.
constexpr double kNoLimit = 1.0e9;
}  // namespace

void MAP::ReadGeneratorKeys(const char* name) {
    keyIncludeDepth_ = 0;
    keyIncludesRead_ = 0;
    ReadKeysFile(name);
    // Limits between two keys wait until the file and its includes are read, because the keys may
    // come in any order. With lroom_smin 50, an lroom_hmin of 10 is lowered to 7, the truncated
    // root of 50.
    sroom_worp = std::max(sroom_worp, sroom_worp_min);
    sroom_itembox_lock = std::min(sroom_itembox_lock, sroom_itembox);
    lroom_hmin = std::min(lroom_hmin, static_cast<int>(std::sqrt(static_cast<double>(lroom_smin))));
}

// Runs again through ApplyGeneratorKey for each include it reads, so reader, line buffer and
// section are local: an included file starts in section 0, and the including file goes on in the
// section it was in. An empty name or a file that does not open changes no key.
void MAP::ReadKeysFile(const char* name) {
    if (!name || !name[0]) return;
    char path[160];
    std::snprintf(path, sizeof path, "data/map/%s.mapdata", name);
    ScriptReader reader;
    if (!reader.Open(path)) return;
    int section = 0;
    char line[128];
    while (!reader.AtEnd()) {
        reader.ReadLine(line, sizeof line);
        // Macros are replaced before the first character is tested, so a line that turns into a
        // comment or an empty line this way is skipped as well.
        Macros.Substitute(line, sizeof line, true);
        const char c = line[0];
        if (c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';') continue;
        TokenizeLine(line, reader.Separators);
        if (ExecuteControlStatement(reader)) continue;
        if (Macros.HandleCommand()) continue;
        if (ScriptTokens[0][0] == '\0') continue;
        ApplyGeneratorKey(line, reader, section);
    }
}

// The result tells whether the line was recognised; ReadKeysFile ignores it, so an unknown key is
// passed over. Here the section only decides whether RESET acts.
bool MAP::ApplyGeneratorKey(const char*, ScriptReader&, int& section) {
    if (Key("<MAP>")) return section = 0, true;
    if (Key("<ITEM>")) return section = 1, true;
    if (Key("<ENEMY>")) return section = 2, true;
    if (Key("RESET")) {
        if (section == 0) SetDefaults();
        return true;
    }
    if (Key("SCRIPT")) {
        // The depth bounds nesting, the budget the total. By depth alone, a file that includes
        // itself twice could cause 2 + 4 + … + 256 = 510 reads. At either limit the line counts as
        // handled and nothing is read.
        if (keyIncludeDepth_ >= kMaxIncludeDepth || keyIncludesRead_ >= kFloorIncludeBudget) return true;
        ++keyIncludesRead_;
        char file[kScriptTokenSize];
        char args[kIncludeArgumentCount][kScriptTokenSize];
        // File name and arguments are copied out first, because the nested file's lines are
        // tokenized into the same ScriptTokens.
        std::memcpy(file, ScriptTokens[1], sizeof file);
        for (int i = 0; i < kIncludeArgumentCount; ++i) std::memcpy(args[i], ScriptTokens[2 + i], sizeof args[i]);
        // Put back after the include, so neither the _m values nor macros set inside the included
        // file reach the rest of this one.
        auto saved = std::make_unique<MacroTable>(Macros);
        for (int i = 0; i < kIncludeArgumentCount; ++i) {
            char define[8];
            std::snprintf(define, sizeof define, "_m%d", i + 1);
            Macros.Set(args[i], define, false);
        }
        ++keyIncludeDepth_;
        ReadKeysFile(file);
        --keyIncludeDepth_;
        Macros = *saved;
        return true;
    }
    if (Key("MAPF")) {
        // A name that does not fit the map id is refused.
        const size_t length = std::strlen(Value());
        if (length > 0 && length < sizeof mapId) std::memcpy(mapId, Value(), length + 1);
        return true;
    }
    if (Key("sroom_store_itemstore")) {
        // Looks at the first character and evaluates no number: "1" and "yes" switch it on, while
        // an empty value, "0" and "0.5" switch it off.
        sroom_store_itemstore = Value()[0] != '\0' && Value()[0] != '0' ? 1 : 0;
        return true;
    }
    if (Key("allow_island")) return allow_island = EvalInt(Value()) != 0 ? 1 : 0, true;
    if (Key("sroom_wallpattern")) {
        // Negative values become 0 before the low 8 bits are taken, so −1 gives 0 and not 255,
        // while 257 gives 1.
        sroom_wallpattern = static_cast<uint8_t>(std::max(EvalInt(Value()), 0) & 0xFF);
        return true;
    }
    if (Key("findModeProb")) {
        findModeProb = static_cast<int>(std::clamp(EvalDouble(Value()), 0.0, 100.0));
        return true;
    }
    if (ParseItemDropKey(dropTable)) return true;
    // The chain stops at the first keyword that matches, so a line sets at most one of these
    // fields; false means that none matched.
    return IntKey("x", width, kMapMinSize, kMapMaxSize) || IntKey("y", height, kMapMinSize, kMapMaxSize) ||
           IntKey("sroom_switch", sroom_switch, 0, 19) || IntKey("lroom", lroom, 0, 200) ||
           IntKey("sroom_worp", sroom_worp, 0, 20) || IntKey("sroom_worp_min", sroom_worp_min, 0, 20) ||
           IntKey("sroom_itembox", sroom_itembox, 0, 20) ||
           IntKey("sroom_itembox_lock", sroom_itembox_lock, 0, 20) || ByteShareKey("ringbox_prob", ringbox_prob) ||
           IntKey("sroom_powerup", sroom_powerup, 0, 20) || IntKey("sroom_speedup", sroom_speedup, 0, 20) ||
           IntKey("sroom_regenerate", sroom_regenerate, 0, 20) || IntKey("sroom_hpcure", sroom_hpcure, 0, 20) ||
           IntKey("sroom_mpcure", sroom_mpcure, 0, 20) || IntKey("sroom_hyper", sroom_hyper, 0, 20) ||
           IntKey("sroom_lighten", sroom_lighten, 0, 20) || IntKey("sroom_powerup2", sroom_powerup2, 0, 20) ||
           IntKey("sroom_speedup2", sroom_speedup2, 0, 20) ||
           IntKey("sroom_regenerate2", sroom_regenerate2, 0, 20) ||
           IntKey("sroom_hpcure2", sroom_hpcure2, 0, 20) || IntKey("sroom_mpcure2", sroom_mpcure2, 0, 20) ||
           IntKey("sroom_hyper2", sroom_hyper2, 0, 20) || IntKey("sroom_lighten2", sroom_lighten2, 0, 20) ||
           IntKey("sroom_store_proc", sroom_store_proc, 0, 20) ||
           IntKey("sroom_store_magicstore", sroom_store_magicstore, 0, 20) ||
           NumberKey("sroom_road", sroom_road, 0.0, 100.0) || NumberKey("road_x", road_x, 0.0, kNoLimit) ||
           NumberKey("road_t", road_t, 0.0, kNoLimit) || IntKey("road_i", road_i, 0, 1000) ||
           NumberKey("m_rh", m_rh, -kNoLimit, kNoLimit) || ByteShareKey("lroom_mergerate", lroom_mergerate) ||
           IntKey("lroom_marumenum", lroom_marumenum, 0, 30000) ||
           IntKey("lroom_marumelgt", lroom_marumelgt, 0, 255) ||
           IntKey("lroom_marumeskiplgt", lroom_marumeskiplgt, 1, 255) ||
           IntKey("lroom_smin", lroom_smin, 6, 5000) || IntKey("lroom_smax", lroom_smax, 6, 5000) ||
           IntKey("lroom_hmin", lroom_hmin, 3, INT32_MAX) || IntKey("lroom_rmax", lroom_rmax, 0, 1000) ||
           IntKey("wallwell", wallwell, -1, INT32_MAX) || IntKey("floor20rev_lroom", floor20rev_lroom, 0, 255) ||
           IntKey("floor20rev_road", floor20rev_road, 0, 255) || IntKey("weedrev_lroom", weedrev_lroom, 0, 255) ||
           NumberKey("sibire", sibire, 0.0, kNoLimit) || NumberKey("enemy_min", enemy_min, -kNoLimit, kNoLimit) ||
           NumberKey("enemy_max", enemy_max, -kNoLimit, kNoLimit);
}
