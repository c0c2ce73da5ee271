/*
 * Turns a table of weights into one drop. RollDrop draws a number below the sum of the weights and
 * walks the entries until the number falls inside one, which gives a pickup code, a mine code or a
 * random item. For an item, RollItemRank first picks a rank up to the caller's limit, then
 * PickRandomItem looks for a record of that rank or lower. All results share one int, so their
 * code ranges must stay apart.
 */
#include "items/drop_table.h"

#include "core/random.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {
constexpr int kPickupCodes[9] = {100, 101, 102, 110, 111, 112, 120, 121, 122};

bool IdInKind(int kind, int id) {
    switch (kind) {
    case kKindConsumable: return (id >= 0 && id < 2000) || (id >= 4000 && id < 8000);
    case kKindMagicOrWeapon: return id >= kMagicItemIdBegin && id < kWeaponItemIdEnd;
    case kKindRing: return id >= kRingIdBegin && id < kMaterialIdBegin;
    case kKindMaterial: return id >= kMaterialIdBegin && id < 30000;
    case kKindBomb: return id >= 8000 && id < kGearIdEnd;
    default: return id >= 0 && id < 30000;
    }
}

// Mine j (0 … 5): blue 2000, 2020, 2040, red 2001, 2021, 2041, plus 100 per
// level; levels 4 and 5 come one time in eight each.
int RollMine(int j) {
    // For j = 4 this is 520 × 4 - 59 = 2021; the integer division turns the red offset on from j =
    // 3.
    const int base = (5 * j + 500) * 4 - 59 * (j / 3);
    int level;
    if (NextRandom() % 4 == 0) level = 4 + static_cast<int>(NextRandom() % 2);
    else level = static_cast<int>(NextRandom() % 4);
    return base + 100 * level;
}

int RollRandomItem(int kind, uint8_t itemRankLimit, uint8_t scrollRankLimit, double luck) {
    const int limit = kind == kKindMagicOrWeapon ? scrollRankLimit : itemRankLimit;
    const ItemHandle h = PickRandomItem(kind, ItemTable, RollItemRank(limit, luck));
    // Only a real handle gets the base: added to -1 it would give 9999 and hide the failure.
    return h == -1 ? -1 : kDroppedItemBase + h;
}
}  // namespace

unsigned int SumDropWeights(const DropTable& table) {
    return std::accumulate(table.begin() + 1, table.end(), 0u);
}

bool RollOneIn(uint16_t entry) { return entry != 0 && NextRandom() % entry == 0; }

void JitterDropTable(DropTable& table) {
    for (int i = 1; i < kDropTableSize; ++i) {
        const double w = table[i];
        const double scaled = w * 0.75 + w * 0.5 * static_cast<double>(NextRandom() % 10000) / 10000.0;
        // Held before the cast, since a double beyond the uint16_t range has no defined
        // conversion.
        table[i] = static_cast<uint16_t>(std::min(scaled, 65535.0));
    }
}

int RollItemRank(int n, double luck) {
    double p = std::pow(0.5, n);
    const double r = static_cast<double>(NextRandom() % 100000) / 100000.0;
    if (n < 1) return 0;
    // One r meets thresholds that double: with n = 3 and luck 0 they are about 0.083, 0.25 and
    // 0.5, so ranks 3, 2, 1 and 0 come about 8, 17, 25 and 50 percent of the time.
    for (int k = n; k >= 1; --k) {
        double chance = p * (1.0 + luck * luck);
        if (k == n) chance *= 0.66666;
        if (chance >= r) return k;
        p *= 2.0;
    }
    return 0;
}

ItemHandle PickRandomItem(int kind, const ItemRecord* table, int rank) {
    if (!table || rank < 0) return -1;
    const int count = std::clamp(ItemCount, 0, kItemTableSize);
    std::vector<int> found;
    for (; rank >= 0; --rank) {
        for (int i = 0; i < count; ++i) {
            if (static_cast<int8_t>(table[i].rank) == rank && IdInKind(kind, table[i].id)) found.push_back(i);
        }
        if (!found.empty()) break;
    }
    if (found.empty()) return -1;
    const int index = found[NextRandom() % found.size()];
    return RollInitialCharges(index * kChargesPerRecord);
}

int RollDrop(const DropTable& table, uint8_t itemRankLimit, uint8_t scrollRankLimit, double luck) {
    const unsigned int sum = SumDropWeights(table);
    if (sum == 0) return 0;
    unsigned int r = NextRandom() % sum;
    for (int entry = 1; entry < kDropTableSize; ++entry) {
        // With weights 3, 0, 5 and r = 4, entry 1 leaves 1, entry 2 is passed and entry 3 is
        // drawn; a zero weight never wins.
        if (r >= table[entry]) {
            r -= table[entry];
            continue;
        }
        if (entry < kFirstRandomItemEntry) return kPickupCodes[entry - kFirstPickupEntry];
        if (entry < kFirstMineEntry) {
            return RollRandomItem(entry - kFirstRandomItemEntry, itemRankLimit, scrollRankLimit, luck);
        }
        return RollMine(entry - kFirstMineEntry);
    }
    return 0;
}
