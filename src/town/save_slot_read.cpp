// Decoding the slot and general files. Literals stay ASCII: the reader is
// fuzzed. Every byte is taken through In::Get, which tests the end first.
#include "core/game_state.h"
#include "items/equipment.h"
#include "items/item_lists.h"
#include "town/known_recipes.h"
#include "town/play_records.h"
#include "town/recipes.h"
#include "town/ring_carry_list.h"
#include "town/save_draws.h"
#include "town/save_scrambler.h"
#include "town/save_slot_codec.h"

#include <algorithm>
#include <iterator>

using namespace save_format;

namespace {

// A cursor over bytes the caller owns. Get hands out values 0 to 255 as int, so subtracting an
// addend or a draw can go negative and be range-checked. At the end it returns false and leaves b
// and at unchanged.
struct In {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool Get(int& b) {
        if (at >= size) return false;
        b = data[at++];
        return true;
    }
};

// Reads one byte or returns 201 from the enclosing function.
#define READ(in, b)                              \
    do {                                         \
        if (!(in).Get(b)) return kSlotTooShort;  \
    } while (0)

// An item entry: ID high, ID low, charges. The handle, or -1 for bad data.
int ReadItem(In& in, ItemHandle& h, int& id, int& charges, bool& ended) {
    // A short file and a bad item both return -1, and ended tells them apart. h is not set when
    // the bytes run out, but after a complete entry id and charges hold what was read even if the
    // lookup failed, which lets ReadHome go on to the count byte.
    int hi, lo;
    ended = !(in.Get(hi) && in.Get(lo) && in.Get(charges));
    if (ended) return -1;
    id = hi * 256 + lo;
    const int found = charges < kChargesPerRecord ? FindItemHandleById(ItemTable, id) : -1;
    h = found < 0 ? -1 : SetItemCharges(found, charges);
    return h;
}

// Compares stored bytes with the next draws. The reseeds mix in decoded values, so a wrong value
// accepted earlier normally shows up here as a mismatch. The caller picks the code that names its
// block.
int ReadChecks(In& in, int n, int code) {
    for (int i = 0; i < n; ++i) {
        int b;
        READ(in, b);
        if (b != DrawCheckByte()) return code;
    }
    return kSaveOk;
}

// Has to take its draws in the same order as PutFlagsAndCounters, since one draw too many or too
// few shifts the bytes expected afterwards. Both blocks are collected in local arrays first and
// merged after their own loop has succeeded.
int ReadFlagsAndCounters(In& in, bool peek) {
    SaveFlagPairs pairs;
    DrawSaveFlagPairs(pairs);
    uint8_t flags[kStoryFlagCount];
    for (int i = 0; i < kStoryFlagCount; ++i) {
        // The pairs are used as a ring from the drawn start: with start 198, i = 5 takes pair 3.
        const int pair = (pairs.start + i) % 200;
        int b;
        READ(in, b);
        if (b == pairs.set[pair]) {
            flags[i] = 1;
            // A set flag costs one extra draw and a clear one none, so the four check bytes below
            // also depend on which flags were set.
            NextSaveScrambler();
        } else if (b == pairs.clear[pair]) {
            flags[i] = 0;
        } else {
            return kSlotFlagError;
        }
    }
    for (uint32_t modulus : kFlagChecks) {
        int b;
        READ(in, b);
        if (static_cast<uint32_t>(b) != NextSaveScrambler() % modulus) return kSlotFlagError;
    }
    // Merged only once the block and its checks read cleanly.
    for (int i = 0; i < kStoryFlagCount; ++i) GFB[i] = peek ? (GFB[i] | flags[i]) : flags[i];
    int8_t counters[kStoryCounterCount];
    for (int i = 0; i < kStoryCounterCount; ++i) {
        int table[16];
        DrawSaveCounterTable(table);
        int b;
        READ(in, b);
        // The position of the byte in the drawn table is the counter's value: a match at index 3
        // means 3. The result is therefore 0 to 15, and a byte that is not in the table is damage.
        const int* found = std::find(table, table + 16, b);
        if (found == table + 16) return kSlotCounterError;
        counters[i] = static_cast<int8_t>(found - table);
    }
    for (int i = 0; i < kStoryCounterCount; ++i) GFC[i] = peek ? std::max(GFC[i], counters[i]) : counters[i];
    return kSaveOk;
}

int ReadGearAndRings(In& in) {
    int b;
    READ(in, b);
    // Bytes 77 to 79 stand for modes 0 to 2.
    if (b - kSettingAddend < 0 || b - kSettingAddend > 2) return kSlotOtherError;
    MiniMapMode = b - kSettingAddend;
    for (int slot = 0; slot < kGearSlotCount; ++slot) {
        int hi, lo, charges;
        READ(in, hi);
        READ(in, lo);
        READ(in, charges);
        // Three zero bytes mark an empty slot. It steps the generator by a number that depends on
        // the slot instead of reseeding, exactly as PutGearAndRings does, so the next check byte
        // still matches.
        if (hi == 0 && lo == 0 && charges == 0) {
            GearSlots[slot] = -1;
            for (int k = 0; k < GearSkipCount(slot); ++k) NextSaveScrambler();
            continue;
        }
        const int id = hi * 256 + lo;
        const int found = charges < kChargesPerRecord ? FindItemHandleById(ItemTable, id) : -1;
        if (found < 0) return kSlotGearError;
        GearSlots[slot] = SetItemCharges(found, charges);
        ReseedAfterGear(id, charges);
    }
    if (const int code = ReadChecks(in, 1, kSlotGearError)) return code;
    READ(in, b);
    // Bytes 90 to 100 give 0 to 10 rings. The limit is tested before the loop writes to
    // RingCarryList, and entries past the count keep the -1 of the earlier reset.
    const int rings = b - kRingAddend;
    if (rings < 0 || rings > kMaxSlotRings) return kSlotRingError;
    for (int i = 0; i < rings; ++i) {
        ItemHandle h;
        int id = 0, charges = 0;
        bool ended = false;
        if (ReadItem(in, h, id, charges, ended) < 0) return ended ? kSlotTooShort : kSlotRingError;
        RingCarryList[i] = h;
        ReseedAfterRing(id, charges);
    }
    return ReadChecks(in, kRingCheckRun, kSlotRingError);
}

int ReadHome(In& in) {
    int b0, b1, b2;
    READ(in, b0);
    READ(in, b1);
    READ(in, b2);
    // High byte first: 1, 134, 159 gives 65536 + 34304 + 159 = 99999.
    const int money = (b0 << 16) | (b1 << 8) | b2;
    if (money > kHomeMoneyCap) return kSlotOtherError;
    HomeMoney = MoneyShown = money;
    ReseedAfterMoney(money);
    READ(in, b0);
    READ(in, b1);
    const int home = b0 * 256 + b1;
    if (home > kBagSize) return kSlotHomeError;
    for (int i = 0; i < home; ++i) {
        ItemHandle h;
        int id = 0, charges = 0, countByte;
        bool ended = false;
        // A bad item is remembered rather than returned at once, so an entry cut off before its
        // count byte reports 201 and not 208.
        const bool bad = ReadItem(in, h, id, charges, ended) < 0;
        if (ended) return kSlotTooShort;
        READ(in, countByte);
        // The cast undoes the writer's wrap at 256. With a draw of 150, a count of 126 is stored
        // as 276 - 256 = 20, and 20 - 150 = -130 becomes 126 again. The range test follows. This
        // draw must come before the reseed below.
        const int count = static_cast<uint8_t>(countByte - static_cast<int>(NextSaveScrambler() % kHomeCountModulus));
        if (bad || count < 1 || count > kMaxStackCount) return kSlotHomeError;
        HomeInventory[i] = {h, static_cast<uint8_t>(count)};
        ReseedAfterHomeEntry(id, charges, count);
    }
    return ReadChecks(in, kHomeCheckRun, kSlotHomeError);
}

int ReadRecipesAndRest(In& in, int version) {
    int hi, lo;
    READ(in, hi);
    READ(in, lo);
    const int count = hi * 256 + lo;
    // count can be as high as 65535 without a test of its own, but each pass takes three bytes, so
    // an inflated count stops at the end of the data with 201.
    for (int i = 0; i < count; ++i) {
        int b;
        READ(in, b);
        // The draw is at most 252 and the flags at most 3, so the stored sum never passes 255 and
        // plain subtraction is enough. A result of 2 means the first count is known and the second
        // is not.
        const int flags = b - static_cast<int>(NextSaveScrambler() % kRecipeFlagModulus);
        READ(in, hi);
        READ(in, lo);
        if (flags < 0 || flags > 3) return kSlotRecipeError;
        const int id = hi * 256 + lo;
        // The clamp keeps the search inside RecipeTable whatever RecipeCount holds.
        const RecipeRecord* end = RecipeTable + std::clamp(RecipeCount, 0, kRecipeTableSize);
        const RecipeRecord* record = std::find_if(static_cast<const RecipeRecord*>(RecipeTable), end, [id](const RecipeRecord& r) { return r.id == id; });
        if (record == end) return kSlotRecipeError;
        // An entry whose recipe is marked notSaved is not added, yet it still reseeds below,
        // because the following bytes were masked after that reseed.
        if (!record->notSaved) AddKnownRecipe(static_cast<int>(record - RecipeTable), flags >= 2, flags % 2 == 1);
        ReseedAfterRecipe(id, flags >= 2 ? 1 : 0, flags % 2);
    }
    // Version 17 lacks the last statistic, which then keeps the value ResetGameProgress gave it.
    const int stats = version == kSlotOldVersion ? kPlayStatCount - 1 : kPlayStatCount;
    for (int i = 0; i < stats; ++i) {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k) {
            int b;
            READ(in, b);
            value = (value << 8) | static_cast<uint32_t>(b);
        }
        PlayStatistics[i] = value;
        ReseedAfterStatistic(value);
    }
    if (const int code = ReadChecks(in, kSaveCheckRun, kSlotRecipeError)) return code;
    int visited;
    READ(in, visited);
    if (visited > kVisitedDungeonCount) return kSlotOtherError;
    for (int i = 0; i < visited; ++i) {
        int b;
        READ(in, b);
        VisitedDungeonList[i] = static_cast<uint8_t>(b);
    }
    return kSaveOk;
}

}  // namespace

// The head is stored unmasked and must be read first, because its play time seeds the generator
// for what follows. Values go into the globals as they are decoded, so after an error the earlier
// parts stay changed; ReadSaveSlot clears them on a full load.
int DecodeSaveSlot(const uint8_t* data, size_t size, bool peek) {
    In in{data, size};
    for (uint8_t& b : SaveName) {
        int v;
        READ(in, v);
        b = static_cast<uint8_t>(v);
    }
    int h, m, s, f;
    READ(in, h);
    READ(in, m);
    READ(in, s);
    READ(in, f);
    // Frames at 60 a second: 1, 2, 3, 4 gives 3723 * 60 + 4 = 223384.
    PlayTimeBase = ((h * 60 + m) * 60 + s) * 60 + f;
    int marker, version, reserved;
    READ(in, marker);
    if (marker != kSlotMarker) return kSlotReadError;
    READ(in, version);
    if (version != kSlotVersion && version != kSlotOldVersion) return kSlotVersionError;
    READ(in, reserved);
    READ(in, reserved);
    int hi, lo;
    READ(in, hi);
    READ(in, lo);
    // The offset lets negative areas fit in two unsigned bytes: -10 is stored as 32757, the bytes
    // 127 and 245.
    GameArea = hi * 256 + lo - 32767;
    SeedFromPlayTime(static_cast<uint32_t>(PlayTimeBase));
    if (const int code = ReadFlagsAndCounters(in, peek)) return code;
    if (peek) return kSaveOk;
    // A peek has already returned, so a slot with a larger NOWCHARACTER can be peeked but not
    // loaded.
    if (NOWCHARACTER > 1) return kSlotOtherError;
    if (const int code = ReadGearAndRings(in)) return code;
    if (const int code = ReadHome(in)) return code;
    return ReadRecipesAndRest(in, version);
}

bool DecodeGeneralSave(const uint8_t* data, size_t size) {
    In in{data, size};
    ItemSlot stock[kStoreStockSize];
    // The lambda gives the failures one common exit, after which the stock is either replaced or
    // emptied. Empty data fails at the first Get, which is how ReadSaveSlot clears the stock after
    // a read error.
    auto decode = [&]() {
        SeedGeneralFile();
        int n;
        if (!in.Get(n) || n > kMaxGeneralEntries) return false;
        for (int i = 0; i < n; ++i) {
            ItemHandle h;
            int id = 0, charges = 0, countByte;
            bool ended = false;
            const bool bad = ReadItem(in, h, id, charges, ended) < 0;
            if (ended || !in.Get(countByte)) return false;
            const int count =
                static_cast<uint8_t>(countByte - static_cast<int>(NextSaveScrambler() % kStockCountModulus));
            if (bad || count < 1 || count > kMaxStackCount) return false;
            stock[i] = {h, static_cast<uint8_t>(count)};
            ReseedAfterStockEntry(id, charges, count);
        }
        return ReadChecks(in, kSaveCheckRun, 1) == kSaveOk;
    };
    const bool ok = decode();
    std::copy(std::begin(stock), std::end(stock), TownStoreStock);
    if (!ok) std::fill(std::begin(TownStoreStock), std::end(TownStoreStock), ItemSlot{});
    return ok;
}
