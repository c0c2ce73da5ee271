/*
 * Turns a name and its bracket index into a number for the expression evaluator, reading the
 * generator's state from the source struct it is given. The public lookup answers the fractional
 * "pr." names itself and passes the others to LookupWhole, which tries ranks, plain fields,
 * computed names and lastly the constant table. The first match wins. The random names draw a new
 * number at each lookup, so reading one twice can give two positions.
 */
#include "dungeon/generator_variables.h"

#include "core/random.h"
#include "script/eval.h"
#include "script/text_tests.h"

#include <algorithm>

namespace {

struct NamedCode {
    const char* name;
    int value;
};

// Cell codes, directions and door patterns by name.
constexpr NamedCode kNamedCodes[] = {
    {"left", 0}, {"top", 1}, {"right", 2}, {"bottom", 3},
    {"p_start", 120}, {"p_goal", 121},
    {"p_f", 111}, {"p_f_sroom", 101}, {"p_f_road", 24999}, {"p_f_lroom", 110},
    {"p_w", 0}, {"p_w_well", 15}, {"p_w_lroom", 21}, {"p_w_secure", 10}, {"p_w_secure2", 12},
    {"p_w_separator", 13}, {"p_w_fence", 20},
    {"p_w_goup", 6}, {"p_w_goleft", 5}, {"p_w_godown", 8}, {"p_w_goright", 7},
    {"p_door_red", 99}, {"p_door_yellow", 90}, {"p_door_green", 103}, {"p_door_open", 102},
    {"p_itembox", 70}, {"p_ringbox", 71}, {"p_itembox2", 72}, {"p_ringbox2", 73},
    {"door_one", 0}, {"door_start", 1}, {"door_goal", 2}, {"door_item", 3},
    {"door_i", 4}, {"door_l", 5}, {"door_t", 6}, {"door_x", 7},
    {"nosecure", 0},
};

// A negative rank passes through, so an unset -1 stays -1 whatever the index. Otherwise the sum
// stops at 0: rank 3 with index -5 gives 0.
int RankValue(int rank, int index) { return rank < 0 ? rank : std::max(0, index + rank); }

// A random line at least `index` cells from both edges of a side `size` long.
int RandomLine(int size, int index) {
    // Size 40 with index 3 gives a span of 34, so results run from 3 to 36. The floor of 1 keeps
    // the modulo from dividing by zero when the margins use up the side.
    const long long span = std::max(1LL, static_cast<long long>(size) - 2LL * index);
    const long long r = static_cast<long long>(NextRandom() % static_cast<unsigned long long>(span));
    // An index beyond the side is pulled back to the last cell: size 10 with index 12 gives 9.
    const long long v = std::min(r + index, static_cast<long long>(size) - 1);
    return v < 0 ? 0 : static_cast<int>(v);
}

bool LookupWhole(const GeneratorVariableSource& v, const char* name, int index, int& out) {
    const struct {
        const char* name;
        int value;
    } fields[] = {
        {"GameArea", v.area}, {"GameFloor", v.floor}, {"x", v.cursorX}, {"y", v.cursorY},
        {"xpre", v.previousX}, {"ypre", v.previousY}, {"startx", v.startX}, {"starty", v.startY},
        {"endx", v.endX}, {"endy", v.endY},
    };
    if (KeywordEquals(name, "nr")) return out = RankValue(v.nr, index), true;
    if (KeywordEquals(name, "df")) return out = RankValue(v.df, index), true;
    for (const auto& f : fields)
        if (KeywordEquals(name, f.name)) return out = f.value, true;
    if (KeywordEquals(name, "MX")) return out = v.width, true;
    if (KeywordEquals(name, "MY")) return out = v.height, true;
    if (KeywordEquals(name, "startdir")) return out = v.startDir, true;
    // The index is part of the code itself: index 3 gives 203.
    if (KeywordEquals(name, "p_worp")) return out = 200 + index, true;
    if (KeywordEquals(name, "randomx")) return out = RandomLine(v.width, index), true;
    if (KeywordEquals(name, "randomy")) return out = RandomLine(v.height, index), true;
    for (const NamedCode& c : kNamedCodes)
        if (KeywordEquals(name, c.name)) return out = c.value, true;
    return false;
}

}  // namespace

bool LookupGeneratorVariable(const GeneratorVariableSource& v, EvalValue& out, const char* name, int index) {
    if (name == nullptr) return false;
    if (KeywordEquals(name, "pr.x")) return out.SetDouble(v.startX + 0.5), true;
    if (KeywordEquals(name, "pr.y")) return out.SetDouble(v.startY + 0.5), true;
    if (KeywordEquals(name, "pr.z")) return out.SetDouble(0.75), true;
    int whole = 0;
    // On an unknown name `out` is left as the caller had it.
    if (!LookupWhole(v, name, index, whole)) return false;
    out.Whole = whole;
    out.Fraction = 0.0;
    return true;
}
