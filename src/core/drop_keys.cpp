/*
 * Turns a script line into a drop-table entry by finding its key in a fixed name list; "item_ring
 * 3*4" stores 12 in entry 12.
 */
#include "core/drop_keys.h"

#include "script/eval.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>

namespace {
// A name's position is its index in the DropTable, so reordering this list would send values to
// other entries.
constexpr const char* kDropKeys[kDropTableSize] = {
    "item_rev",  "item_hs",   "item_hm",     "item_hl",   "item_ss",   "item_sm",   "item_sl",
    "item_scp0", "item_scp1", "item_scp2",   "item_d0",   "item_scroll", "item_ring", "item_mat",
    "item_bomb", "bluemine0", "bluemine1",   "bluemine2", "redmine0",  "redmine1",  "redmine2",
};
}  // namespace

bool ParseItemDropKey(DropTable& table) {
    const int value = EvalInt(ScriptTokens[1]);
    for (int i = 0; i < kDropTableSize; ++i) {
        if (KeywordEquals(ScriptTokens[0], kDropKeys[i])) {
            table[i] = static_cast<uint16_t>(std::clamp(value, 0, 65535));
            return true;
        }
    }
    return false;
}
