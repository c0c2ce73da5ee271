// The characters of a save name: 208 cells in 22 columns (18 of 10 cells,
// then 4 of 7), each one full-width Shift-JIS character or empty. A save
// name stores cell indexes, so the table never changes. Cell 207 is the name
// entry's end button.
#pragma once

#include <cstdint>

constexpr int kNameTableSize = 208;
constexpr int kNameEndButton = 207;
constexpr uint8_t kNameBlank = 0xFF;

// One cell: the character's two bytes and the terminator, or an empty string.
using NameCell = char[3];

// Copies the fixed table into `table`.
void FillNameTable(NameCell* table);

// The text shown for a stored name index: the cell's character, or the
// full-width space for a blank and for any index that names no character
// (an empty cell, the end button, 208 and above).
const char* NameCharacterText(const NameCell* table, uint8_t index);

// The name grid: the column (0 … 21) of a cell, its first cell and its
// number of rows (10 or 7).
struct NameColumn {
    int column;
    int first;
    int rows;
};
NameColumn NameColumnOf(int cell);

// The horizontal steps of the grid, shown right to left: Left goes to the
// next column, Right to the previous one.
int NameGridLeft(int cell);
int NameGridRight(int cell);
