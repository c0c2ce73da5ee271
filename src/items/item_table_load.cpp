// Reading "data/item.ddb": records of three lines, a field line and two
// description lines, read with the script reader (no macros or control
// statements).
#include "items/item_table.h"
#include "script/script_reader.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr size_t kFieldLineSize = 400;
constexpr size_t kReaderLineSize = 128;

bool IsSkippedFieldLine(const char* line) {
    const char c = line[0];
    return c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';';
}

// A description line, whole, cut to 99 bytes on a character boundary.
void ReadDescription(ScriptReader& reader, char* out) {
    char line[kReaderLineSize] = {};
    reader.ReadLine(line, sizeof line);
    CopyShiftJisBounded(out, kItemDescSize, line);
}
}  // namespace

bool LoadItemTable() {
    ClearItemTable();
    ScriptReader reader;
    if (!reader.Open(kItemTablePath)) return false;
    while (!reader.AtEnd() && ItemCount < kItemTableSize) {
        char line[kFieldLineSize] = {};
        reader.ReadLine(line, sizeof line);
        if (IsSkippedFieldLine(line)) continue;
        ItemRecord& r = ItemTable[ItemCount];
        if (ParseItemFieldLine(line, r, MaxItemRank) == 0) continue;
        ReadDescription(reader, r.desc1);
        ReadDescription(reader, r.desc2);
        if (r.maxCharges != 0) {
            r.chargeDivisor = static_cast<int8_t>(std::clamp(std::abs(static_cast<int>(r.chargeDivisor)), 1, 127));
        } else {
            r.chargeDivisor = 0;
        }
        ++ItemCount;
    }
    reader.Close();
    return true;
}
