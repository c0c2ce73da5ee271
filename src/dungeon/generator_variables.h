// The names a floor's ".mapdata" and ".mapf" expressions can read while the
// floor is built: the script cursor, the start and goal cells, the floor
// size, the cell-code and door names and random positions.
#pragma once

struct EvalValue;

// The generator values the names read.
struct GeneratorVariableSource {
    int nr = -1, df = -1;  // item ranks of the floor; -1 unset
    int area = 0, floor = 0;
    int width = 0, height = 0;
    int cursorX = 0, cursorY = 0;
    int previousX = 0, previousY = 0;
    int startX = -1, startY = -1;
    int endX = -1, endY = -1;
    int startDir = 0;
};

// Fills `out` for a generator name (ASCII case ignored; `index` the number in
// brackets, 0 without); false for any other name.
bool LookupGeneratorVariable(const GeneratorVariableSource& v, EvalValue& out, const char* name, int index);
