// Item instances: an ItemHandle is one int, record index × 64 + charges
// (0 … 63), and -1 for no item. Equal handles are the same item and stack.
// Every operation here accepts -1 and then gives its neutral result.
#pragma once

#include "items/item_table.h"

#include <cstddef>

using ItemHandle = int;

constexpr int kChargesPerRecord = 64;
constexpr int kMaxHandleCharges = 63;
constexpr int kChargeTextSize = 8;
constexpr int kItemNameTextSize = 64;

inline int HandleRecordIndex(ItemHandle h) { return h / kChargesPerRecord; }
inline int HandleCharges(ItemHandle h) { return h % kChargesPerRecord; }
// The record a handle names; null for -1 and for handles beyond the table.
const ItemRecord* ItemRecordOf(ItemHandle h);
// The record only when it is one of the ItemCount records loaded from the
// file; null otherwise. Painters and scripts that must not show an empty
// record use this one.
const ItemRecord* LoadedItemRecordOf(ItemHandle h);
// The item ID of a handle, -1 for none.
int ItemIdOf(ItemHandle h);
// Weapons: 3000 … 3999 with the last two digits below 50.
bool IsWeaponId(int id);
// An item with charges has a maximum above 0; without, it is used up whole.
int GetMaxCharges(ItemHandle h);

// The charge step: 1 for a weapon, 4 for everything else (and for -1).
int GetChargesPerUse(ItemHandle h);
// Charges one use costs the current heroine (0 for an item without charges).
int GetUseCost(ItemHandle h);
// Charges the current heroine can draw on.
int GetUsableCharges(ItemHandle h);
// The current heroine may use it once now.
bool CanUseItem(ItemHandle h);
// Takes `uses` uses' worth of charges off *h. True when the item has no
// charges: the caller then removes one whole item (*h stays as it was).
bool ConsumeItemCharges(ItemHandle* h, int uses);
// Adds `uses` charge steps, up to the maximum; true when any were added.
bool RechargeItem(ItemHandle* h, int uses);
// The handle with its charges replaced: cut to a multiple of the unit, then
// held to 0 … the maximum. -1 for negative handles and those beyond the table.
ItemHandle SetItemCharges(ItemHandle h, int charges);
// Charges at the maximum (always, for an item without charges).
bool IsItemFull(ItemHandle h);
// The handle with random starting charges by the record's charge rule.
ItemHandle RollInitialCharges(ItemHandle h);
// Charges a material `m` adds when poured into the target `t`.
int GetPowerUpAmount(ItemHandle m, ItemHandle t);
// An item's power factor: value2, falling with a weapon's charges.
double GetChargeScaledPower(ItemHandle h);

// The charge text shown after a name ("3", "1.5"; empty without charges).
void FormatItemCharges(ItemHandle h, char* text, size_t size = kChargeTextSize);
// The display name with its charges: "name (3)", "name +5", or the name.
void FormatItemName(ItemHandle h, char* text, size_t size = kItemNameTextSize);
