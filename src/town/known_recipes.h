// The recipes the heroine knows, kept with the save slot. Knowledge is
// partial: a recipe may be known with or without the counts of its
// materials, and only grows. Used entries come first; the first entry whose
// recipe is -1 ends the list; a recipe stands in it at most once.
#pragma once

#include <cstdint>

constexpr int kKnownRecipeCount = 500;

struct KnownRecipe {
    int16_t recipe = -1;       // index into RecipeTable; -1 ends the list
    uint8_t countAKnown = 0;   // the count of the first material is known
    uint8_t countBKnown = 0;   // the count of the second; always 1 without one
};

extern KnownRecipe KnownRecipeList[kKnownRecipeCount];

// Every entry empty (a new game; a slot load starts from it).
void ClearKnownRecipes();
// Records the recipe, or raises the flags of its entry; the entry's index,
// or -1 for an index outside the table (nothing changes then).
int AddKnownRecipe(int recipe, bool countAKnown, bool countBKnown);
// Teaches every recipe of every category of that name, completely. Names
// compare byte for byte, ending at NUL, LF or CR (ADDRECIPECATEG).
void LearnRecipeCategory(const char* name);
// Sorts the used entries by their recipes' IDs (unsigned), equal IDs keeping
// their order.
void SortKnownRecipes();
