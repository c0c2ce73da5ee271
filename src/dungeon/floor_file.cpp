/*
 * Reads a floor parameter file line by line and hands each statement to the calling pass.
 * ReadFloorFile substitutes macros and splits the line into the global ScriptTokens, then offers
 * it to control statements, macro commands, the common lines and last the handler. A "SCRIPT" line
 * calls ReadFloorFile again with the same handler, so the counters below span the whole nest of
 * files.
 */
#include "dungeon/floor_file.h"

#include "core/loading_view.h"
#include "script/control.h"
#include "script/macro_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
constexpr int kIncludeArgumentCount = 6;
int includeDepth = 0;
int includesRead = 0;  // under the outermost file being read
int filesOpen = 0;     // files being read, includes or not
}  // namespace

void ReadFloorFile(const char* name, const FloorLineHandler& handle, LOADDRAWER* view) {
    if (name == nullptr || name[0] == '\0') return;
    char path[160];
    std::snprintf(path, sizeof path, "data/map/%s.mapdata", name);
    ScriptReader reader;
    if (!reader.Open(path)) return;
    // Only the outermost file starts a new budget. A file that a handler opens during a read
    // shares the budget of the file around it.
    if (filesOpen == 0) includesRead = 0;
    ++filesOpen;
    int section = kSectionMap;
    char line[128];
    while (!reader.AtEnd()) {
        reader.ReadLine(line, sizeof line);
        Macros.Substitute(line, sizeof line, true);
        const char c = line[0];
        if (c != '\0' && c != '\n' && c != '\r' && c != '/' && c != ';') {
            TokenizeLine(line, reader.Separators);
            if (!ExecuteControlStatement(reader) && !Macros.HandleCommand() && ScriptTokens[0][0] != '\0' &&
                !HandleCommonFloorLine(section, handle, view))
                handle(line, reader, section);
        }
        if (!StepLoadView(view)) break;
    }
    --filesOpen;
}

bool HandleCommonFloorLine(int& section, const FloorLineHandler& handle, LOADDRAWER* view) {
    const char* key = ScriptTokens[0];
    if (KeywordEquals(key, "<MAP>")) return section = kSectionMap, true;
    if (KeywordEquals(key, "<ITEM>")) return section = kSectionItem, true;
    if (KeywordEquals(key, "<ENEMY>")) return section = kSectionEnemy, true;
    if (!KeywordEquals(key, "SCRIPT")) return false;
    // Returns true even when the limit is reached, so the skipped line does not go on to the
    // handler.
    if (includeDepth >= kFloorIncludeDepth || includesRead >= kFloorIncludeBudget) return true;
    ++includesRead;
    char file[kScriptTokenSize];
    char args[kIncludeArgumentCount][kScriptTokenSize];
    // The nested read overwrites ScriptTokens, so the name and the arguments are copied out first.
    std::memcpy(file, ScriptTokens[1], sizeof file);
    for (int i = 0; i < kIncludeArgumentCount; ++i) std::memcpy(args[i], ScriptTokens[2 + i], sizeof args[i]);
    // The copy is taken before "_m1" is set, so the arguments and whatever the included file
    // defines both vanish afterwards.
    const auto saved = std::make_unique<MacroTable>(Macros);
    for (int i = 0; i < kIncludeArgumentCount; ++i) {
        char define[8];
        std::snprintf(define, sizeof define, "_m%d", i + 1);
        Macros.Set(args[i], define, false);
    }
    ++includeDepth;
    // The nested read has its own section, starting at the map section, so the includer's section
    // is kept.
    ReadFloorFile(file, handle, view);
    --includeDepth;
    Macros = *saved;
    return true;
}
