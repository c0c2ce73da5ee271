// The reading shared by the passes over a floor parameter file
// "data/map/<name>.mapdata": lines of at most 127 bytes, macros replaced
// (quoted), comments and empty lines skipped, control statements and macro
// commands run, the section lines "<MAP>", "<ITEM>", "<ENEMY>", and
// "SCRIPT name args…" includes read by the same pass with the arguments in
// the defines "_m1" … "_m6" (the macro table is restored afterwards).
#pragma once

#include <functional>

class LOADDRAWER;
class ScriptReader;

enum FloorFileSection { kSectionMap = 0, kSectionItem = 1, kSectionEnemy = 2 };

// "SCRIPT" files nested deeper than this are not read, so a file that
// includes itself ends.
constexpr int kFloorIncludeDepth = 8;
// At most this many "SCRIPT" files are read under one outermost file (and
// the generator's own key pass keeps the same budget): files that each
// include several others would otherwise multiply at every level.
constexpr int kFloorIncludeBudget = 64;

// One statement of a pass, in ScriptTokens; `line` is its text.
using FloorLineHandler = std::function<void(const char* line, ScriptReader& reader, int& section)>;

// Reads the file through `handle`, stepping `view` after every line (when
// given). A missing file or an empty name reads nothing.
void ReadFloorFile(const char* name, const FloorLineHandler& handle, LOADDRAWER* view);

// The lines every pass treats alike: a section line sets `section`; a
// "SCRIPT" line reads its file through `handle` (at most kFloorIncludeDepth
// deep). True when the line in ScriptTokens was one of them.
bool HandleCommonFloorLine(int& section, const FloorLineHandler& handle, LOADDRAWER* view);
