/*
 * Expands a sparse list of status strengths into a table and gives read access to its rows by
 * index. InitStatusInflictTable has to run before the lookups, because StatusInflictRecordAt
 * returns a pointer into the shared table itself and not a copy.
 */
#include "characters/weapons.h"

#include <iterator>

StatusInflictRecord StatusInflictTable[kStatusInflictRecordCount];

namespace {
// One filled cell of the table. A cell without an entry stays as cleared, which holds for the
// whole of record 40. The value is stored in a byte, so 255 is the ceiling.
struct Strength {
    int record, status, value;
};
// Statuses: 0 poison, 1 burned, 2 frozen, 3 paralysis, 4 confuse,
// 5 darkness, 6 curse, 7 anger, 8 sad, 9 sleep, 10 drain.
constexpr Strength kStrengths[] = {
    {0, 1, 60},    {1, 2, 60},    {2, 3, 60},    {3, 4, 60},    {4, 5, 60},    {5, 6, 60},
    {6, 1, 120},   {7, 2, 120},   {8, 3, 120},   {9, 4, 120},   {10, 5, 120},  {11, 6, 120},
    {12, 1, 240},  {13, 2, 240},  {14, 3, 240},  {15, 4, 240},  {16, 5, 240},  {17, 6, 240},
    {18, 0, 60},   {19, 0, 120},  {20, 0, 240},  {21, 1, 150},  {22, 1, 70},   {23, 2, 230},
    {24, 2, 40},   {25, 2, 90},   {26, 3, 150},  {27, 3, 230},  {28, 3, 60},   {29, 3, 60},
    {30, 4, 50},   {31, 4, 80},   {32, 5, 120},  {33, 5, 200},  {34, 5, 100},  {35, 5, 90},
    {36, 0, 100},  {36, 5, 60},   {36, 6, 120},  {37, 0, 140},  {37, 4, 160},  {37, 5, 80},
    {37, 6, 190},  {37, 9, 60},   {38, 0, 100},  {38, 5, 100},  {38, 6, 160},  {39, 0, 190},
    {39, 4, 80},   {39, 5, 100},  {39, 6, 160},  {39, 9, 100},  {41, 3, 255},  {41, 4, 255},
    {41, 5, 255},  {42, 8, 255},  {42, 9, 120},  {43, 0, 250},  {43, 3, 250},  {43, 4, 250},
};
}  // namespace

void InitStatusInflictTable() {
    // Clearing first makes a repeated call give the same table.
    for (StatusInflictRecord& r : StatusInflictTable) r = StatusInflictRecord{};
    for (const Strength& s : kStrengths) StatusInflictTable[s.record].strength[s.status] = static_cast<uint8_t>(s.value);
}

const uint8_t* StatusInflictRecordAt(int index) {
    if (index < 0 || index >= kStatusInflictRecordCount) return nullptr;
    return StatusInflictTable[index].strength;
}
