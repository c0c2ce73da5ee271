// The synthesis recipes: "data/recipe.ddb", read once at start-up into
// RecipeTable and grouped into the named categories of RecipeCategoryTable.
// A recipe is named everywhere by its index in the table.
//
// The file is Shift-JIS text read with the script reader (no macros or
// control statements). A line starting with '/' or ';' or empty is passed
// over; "CATEG name" opens a category at the next recipe kept; any other
// line is a recipe's first line and the next line of the file its second:
//     id price materialA countA [materialB countB]
//     result count [notSaved]
// A recipe whose first material or result names no item is dropped (both
// lines); a second material naming no item leaves one material. Counts are
// held to 1 … 255.
#pragma once

#include "items/item_lists.h"

#include <cstdint>

constexpr int kRecipeTableSize = 500;
constexpr int kRecipeCategoryCount = 50;
constexpr int kRecipeCategoryNameSize = 18;  // 17 bytes of Shift-JIS and the terminator
constexpr const char* kRecipeTablePath = "data/recipe.ddb";

struct RecipeRecord {
    uint16_t id = 0;        // as the file gives it; the save slot keeps recipes by it
    int price = 0;          // fee of one synthesis once the recipe is completely known
    ItemSlot materialA;     // handle without charges and count
    ItemSlot materialB;     // -1 and 0 when the recipe takes one kind only
    ItemSlot result;        // the item made and how many
    uint8_t notSaved = 0;   // 1: never written to a save slot
};

struct RecipeCategory {
    int firstRecipe = -1;   // index of its first recipe; -1: empty entry
    char name[kRecipeCategoryNameSize] = {};
};

extern RecipeRecord RecipeTable[kRecipeTableSize];
extern int RecipeCount;
// A category covers its recipes up to the next category that begins later.
extern RecipeCategory RecipeCategoryTable[kRecipeCategoryCount];

// Clears the three tables and reads the recipe file; the item table must be
// read first. A missing file leaves no recipes.
void LoadRecipeTable();
