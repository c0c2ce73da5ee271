// Names and charge texts shown in lists.
#include "items/item_handle.h"

#include <cstdio>

void FormatItemCharges(ItemHandle h, char* text, size_t size) {
    if (!text || size == 0) return;
    text[0] = '\0';
    const ItemRecord* r = ItemRecordOf(h);
    if (!r) return;
    const int d = r->chargeDivisor;
    const int charges = HandleCharges(h);
    // Whole uses only, with the remainder dropped: 7 charges at divisor 2 show "3".
    if (d == 1 || d == 2 || d == 4) {
        std::snprintf(text, size, "%d", charges / d);
    } else if (d == 3 || d >= 5) {
        // 5 charges at divisor 3 show "1.7". A divisor of 0 or below reaches neither branch and
        // leaves the text empty.
        std::snprintf(text, size, "%2.1f", static_cast<double>(charges) / d);
    }
}

void FormatItemName(ItemHandle h, char* text, size_t size) {
    if (!text || size == 0) return;
    text[0] = '\0';
    const ItemRecord* r = ItemRecordOf(h);
    if (!r) return;
    // A weapon at 0 charges shows its bare name, while other items with charges still show their
    // zero in brackets.
    if (GetMaxCharges(h) == 0 || (IsWeaponId(r->id) && HandleCharges(h) == 0)) {
        std::snprintf(text, size, "%s", r->name);
        return;
    }
    char charges[kChargeTextSize];
    FormatItemCharges(h, charges, sizeof charges);
    std::snprintf(text, size, IsWeaponId(r->id) ? "%s +%s" : "%s (%s)", r->name, charges);
}
