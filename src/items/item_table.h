// The item table: every kind of item the game knows, read once at start-up
// from "data/item.ddb". Items elsewhere are ItemHandles that name a record by
// its index here; data files, saves and scripts use the item ID instead.
#pragma once

#include <cstdint>

constexpr int kItemTableSize = 900;
constexpr int kItemNameSize = 40;   // 39 bytes of Shift-JIS and the terminator
constexpr int kItemDescSize = 100;

// ID bands shared by the whole game.
constexpr int kGearIdEnd = 10000;         // 0 … 9999 can sit in the gear slots
constexpr int kMagicItemIdBegin = 2000;   // 2000 … 2999 magic items
constexpr int kWeaponItemIdBegin = 3000;  // 3000 … 3999 weapons and heroine 0's other items
constexpr int kWeaponItemIdEnd = 4000;
constexpr int kRingIdBegin = 10000;       // 10000 … 19999 rings
constexpr int kMaterialIdBegin = 20000;   // 20000 … 29999 materials
constexpr int kPowerUpMaterialIds[2] = {900, 901};

struct ItemRecord {
    int id = -1;
    char name[kItemNameSize] = {};
    uint8_t baseRank = 255;  // rarity from the file, 0 the most common
    uint8_t rank = 255;      // current rank; drawn as a signed byte, so 128 … 255 never come up
    uint8_t icon = 0;        // into ItemIcons
    uint8_t ringIcon = 0;    // into RingIcons; 0 none
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    char desc1[kItemDescSize] = {};
    char desc2[kItemDescSize] = {};
    int price = 0;
    int8_t chargeDivisor = 0;  // charges per shown use; 0 without charges, else at least 1
    int8_t maxCharges = 0;     // 0: no charges, the item is used up whole
    uint16_t chargeRule = 0;   // how a new instance's charges are drawn
};

extern ItemRecord ItemTable[kItemTableSize];
extern int ItemCount;    // records filled, the first ItemCount entries
extern int MaxItemRank;  // the largest rank in the file

// Puts every record back to its defaults and empties the table.
void ClearItemTable();
// The item table's file; the game takes a folder without it for one that
// holds no game data.
constexpr const char* kItemTablePath = "data/item.ddb";
// Reads "data/item.ddb"; false (and an empty table) when the file is missing.
bool LoadItemTable();
// The handle (index × 64, no charges) of the first loaded record with that
// ID; -1 when none has it.
int FindItemHandleById(const ItemRecord* table, int id);
// rank = baseRank for every record with lo ≤ id < hi.
void ResetItemRanks(ItemRecord* table, int lo, int hi);

// Splits one field line of the item file into `record` (fields 0 … 11) and
// raises `maxRank` to the rank it holds; the number of fields stored.
int ParseItemFieldLine(const char* line, ItemRecord& record, int& maxRank);
// Copies `text` into `out` (`size` bytes with the terminator), never
// splitting a double-byte character.
void CopyShiftJisBounded(char* out, int size, const char* text);
