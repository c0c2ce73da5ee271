/*
 * Resolves item handles against ItemTable and works out how charges are capped, spent, added and
 * set. Queries go through ItemRecordOf, which turns a bad handle into null and so into a neutral
 * result. The functions that change charges build a new handle with WithCharges, since the count
 * is part of the handle's own value; a copy held elsewhere keeps the old count. What may be used
 * and what it costs depends on NOWCHARACTER and PlayerStatBlock at the moment of the call, so
 * answers should not be kept across a change of heroine or stats.
 */
#include "items/item_handle.h"

#include "characters/player_stats.h"
#include "core/game_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kWeaponStep = 1;
constexpr int kItemStep = 4;

// The heroine rule: heroine 0 cannot use magic items, heroine 1 not the
// 3000 band.
bool HeroineRefuses(int id) {
    if (NOWCHARACTER == MORINE) return id >= kMagicItemIdBegin && id < kWeaponItemIdBegin;
    if (NOWCHARACTER == KEIRA) return id >= kWeaponItemIdBegin && id < kWeaponItemIdEnd;
    return false;
}

// Charges are kept in multiples of the unit.
int ChargeUnit(const ItemRecord& r, int step) {
    // Divisor 3 at step 4 gives unit 3, divisor 10 gives 4. A divisor of 0 falls back to the step,
    // because callers divide by the unit.
    return r.chargeDivisor == 0 ? step : std::min(step, static_cast<int>(r.chargeDivisor));
}

// `charges` must be 0 to 63: 64 on record 2 would make 192, which is record 3 with no charges.
ItemHandle WithCharges(ItemHandle h, int charges) {
    return HandleRecordIndex(h) * kChargesPerRecord + charges;
}
}  // namespace

const ItemRecord* ItemRecordOf(ItemHandle h) {
    // The sign needs its own test, since -1 / 64 is 0 and would name the first record.
    if (h < 0 || HandleRecordIndex(h) >= kItemTableSize) return nullptr;
    return &ItemTable[HandleRecordIndex(h)];
}

const ItemRecord* LoadedItemRecordOf(ItemHandle h) {
    if (h < 0 || HandleRecordIndex(h) >= ItemCount) return nullptr;
    return ItemRecordOf(h);
}

int ItemIdOf(ItemHandle h) {
    const ItemRecord* r = ItemRecordOf(h);
    return r ? r->id : -1;
}

// 3149 is a weapon, 3150 is not.
bool IsWeaponId(int id) { return id >= kWeaponItemIdBegin && id < kWeaponItemIdEnd && id % 100 < 50; }

// A negative maxCharges counts by its size, so -20 gives 20.
int GetMaxCharges(ItemHandle h) {
    const ItemRecord* r = ItemRecordOf(h);
    // A handle holds at most 63 charges, whatever the file says.
    return r ? std::min(std::abs(static_cast<int>(r->maxCharges)), kMaxHandleCharges) : 0;
}

int GetChargesPerUse(ItemHandle h) { return IsWeaponId(ItemIdOf(h)) ? kWeaponStep : kItemStep; }

int GetUseCost(ItemHandle h) {
    const ItemRecord* r = ItemRecordOf(h);
    if (!r || GetMaxCharges(h) == 0) return 0;
    const int unit = ChargeUnit(*r, GetChargesPerUse(h));
    // Rounded up to whole units so that the charges left stay on the unit: divisor 10, factor 0.5
    // and unit 4 give 1.25, so 2 units, a cost of 8.
    const double perUse = r->chargeDivisor * PlayerStatBlock.ChargeCostFactor / unit;
    return static_cast<int>(std::ceil(perUse)) * unit;
}

int GetUsableCharges(ItemHandle h) {
    if (!ItemRecordOf(h)) return 0;
    const int id = ItemIdOf(h);
    if (HeroineRefuses(id)) return 0;
    if (IsWeaponId(id)) return HandleCharges(h);
    // One item stands for one use; its cost is 0, so CanUseItem accepts it.
    if (GetMaxCharges(h) == 0) return 1;
    return HandleCharges(h);
}

bool CanUseItem(ItemHandle h) {
    const int id = ItemIdOf(h);
    if (!ItemRecordOf(h) || HeroineRefuses(id)) return false;
    // True even at 0 charges.
    if (IsWeaponId(id)) return true;
    return GetUsableCharges(h) >= GetUseCost(h);
}

bool ConsumeItemCharges(ItemHandle* h, int uses) {
    if (!h || !ItemRecordOf(*h)) return false;
    const int id = ItemIdOf(*h);
    // Weapons spend their charges in the weapon code.
    if (HeroineRefuses(id) || IsWeaponId(id)) return false;
    if (GetMaxCharges(*h) == 0) return true;
    if (uses <= 0) return false;
    // Widened so that a large `uses` cannot overflow. A cost above what is left empties the item
    // instead of being refused, so callers ask CanUseItem first if that matters.
    const long long cost = static_cast<long long>(GetUseCost(*h)) * uses;
    const int charges = HandleCharges(*h);
    *h = WithCharges(*h, charges < cost ? 0 : charges - static_cast<int>(cost));
    // False after a successful spend too: it only says that no whole item has to be removed.
    return false;
}

bool RechargeItem(ItemHandle* h, int uses) {
    // Items without charges count as full and are refused here, so the room below is at least 1.
    if (!h || !ItemRecordOf(*h) || uses <= 0 || IsItemFull(*h)) return false;
    const int room = GetMaxCharges(*h) - HandleCharges(*h);
    const long long wanted = static_cast<long long>(GetChargesPerUse(*h)) * uses;
    *h = WithCharges(*h, HandleCharges(*h) + static_cast<int>(std::min<long long>(wanted, room)));
    return true;
}

ItemHandle SetItemCharges(ItemHandle h, int charges) {
    const ItemRecord* r = ItemRecordOf(h);
    if (!r) return -1;
    const int maximum = GetMaxCharges(h);
    if (maximum == 0) return WithCharges(h, 0);
    const int unit = ChargeUnit(*r, GetChargesPerUse(h));
    // The cut comes before the clamp, so a maximum off the unit is still reachable: at unit 4 and
    // maximum 63, 70 gives 68 and then 63, while 63 gives 60.
    const int rounded = charges / unit * unit;
    return WithCharges(h, std::clamp(rounded, 0, maximum));
}

bool IsItemFull(ItemHandle h) {
    if (!ItemRecordOf(h)) return false;
    return HandleCharges(h) >= GetMaxCharges(h);
}
