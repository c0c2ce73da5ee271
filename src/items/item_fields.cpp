// The field line of an item record: up to 12 fields split by runs of tab,
// space or '|', with '…' quoting and double-byte characters kept whole.
#include "items/item_table.h"
#include "kit/text_codec.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr int kFieldLineLimit = 400;
constexpr int kItemFieldCount = 12;

// strtol and strtod stop at the first character that does not fit, so text without a leading
// number gives 0.
int ToInt(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }
double ToDouble(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// Fields must come in ascending order, because 9 to 11 test the id that field 0 has stored.
void StoreField(int index, const std::string& text, ItemRecord& r, int& maxRank) {
    switch (index) {
    case 0: r.id = ToInt(text); break;
    case 1: CopyShiftJisBounded(r.name, kItemNameSize, text.c_str()); break;
    case 2: {
        const int rank = ToInt(text);
        r.baseRank = r.rank = static_cast<uint8_t>(rank);
        // maxRank only rises here, so it has to be reset before another table is read.
        if (rank > maxRank) maxRank = rank;
        break;
    }
    case 3: r.icon = static_cast<uint8_t>(ToInt(text)); break;
    case 4: r.ringIcon = static_cast<uint8_t>(ToInt(text)); break;
    case 5: r.value1 = ToDouble(text); break;
    case 6: r.value2 = ToDouble(text); break;
    case 7: r.value3 = ToDouble(text); break;
    case 8: r.price = ToInt(text); break;
    // Rings and materials never carry charges.
    case 9: if (r.id < kGearIdEnd) r.chargeDivisor = static_cast<int8_t>(ToInt(text)); break;
    case 10: if (r.id < kGearIdEnd) r.maxCharges = static_cast<int8_t>(ToInt(text)); break;
    case 11: if (r.id < kGearIdEnd) r.chargeRule = static_cast<uint16_t>(ToInt(text)); break;
    default: break;
    }
}
}  // namespace

void CopyShiftJisBounded(char* out, int size, const char* text) {
    if (!out || size <= 0) return;
    int n = 0;
    while (text && text[n] != '\0') {
        // A lead byte right before the terminator counts as a single byte, so the scan cannot step
        // over the end.
        const bool wide = kit::IsShiftJisLead(static_cast<unsigned char>(text[n])) && text[n + 1] != '\0';
        const int len = wide ? 2 : 1;
        // One byte stays free for the terminator. With size 4 and two double-byte characters, the
        // second would need bytes 3 and 4, so only the first is copied.
        if (n + len > size - 1) break;
        n += len;
    }
    if (n > 0) std::memcpy(out, text, static_cast<size_t>(n));
    out[n] = '\0';
}

int ParseItemFieldLine(const char* line, ItemRecord& record, int& maxRank) {
    if (!line) return 0;
    int fields = 0;
    bool quoted = false;
    std::string current;
    auto endField = [&] {
        // Runs of separators collapse here: "7||9" is two fields. An empty pair of quotes makes no
        // field either and does not hold a place.
        if (current.empty()) return;
        // Fields past the twelfth still raise the count but are not stored.
        if (fields < kItemFieldCount) StoreField(fields, current, record, maxRank);
        ++fields;
        current.clear();
    };
    const int length = static_cast<int>(strnlen(line, kFieldLineLimit));
    for (int i = 0; i < length; ++i) {
        const char c = line[i];
        // This test must come first: the second byte of a Shift-JIS character can equal '|' and
        // would otherwise split the field.
        if (kit::IsShiftJisLead(static_cast<unsigned char>(c)) && i + 1 < length) {
            current += c;
            current += line[++i];
        } else if (c == '\'') {
            // The quote itself is dropped. Until the next one, separators are ordinary text, but a
            // line end still stops the scan.
            quoted = !quoted;
        } else if (!quoted && (c == '\t' || c == ' ' || c == '|')) {
            endField();
        } else if (c == '\r' || c == '\n') {
            break;
        } else {
            current += c;
        }
    }
    // The last field has no separator after it, so it is stored here.
    endField();
    return fields;
}
