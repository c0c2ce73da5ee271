// The known recipes. Literals stay ASCII: fuzzed with the recipe reader.
#include "town/known_recipes.h"

#include "town/recipes.h"

#include <algorithm>
#include <iterator>

// Keeps the known recipes packed at the front of one list. LearnRecipeCategory adds its recipes
// through AddKnownRecipe, which looks for an existing entry first and so keeps a recipe from
// standing twice. SortKnownRecipes moves entries, so an index AddKnownRecipe returned earlier may
// then name another recipe.
KnownRecipe KnownRecipeList[kKnownRecipeCount];

namespace {
bool IsNameEnd(char c) { return c == '\0' || c == '\n' || c == '\r'; }

bool NamesEqual(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // Both names must end at the same place: "Bow" matches "Bow\r" but not "Bowl".
        if (IsNameEnd(*a) || IsNameEnd(*b)) return IsNameEnd(*a) && IsNameEnd(*b);
        if (*a != *b) return false;
    }
}

uint16_t IdOf(const KnownRecipe& k) {
    return k.recipe >= 0 && k.recipe < kRecipeTableSize ? RecipeTable[k.recipe].id : 0;
}
}  // namespace

void ClearKnownRecipes() { std::fill(std::begin(KnownRecipeList), std::end(KnownRecipeList), KnownRecipe{}); }

int AddKnownRecipe(int recipe, bool countAKnown, bool countBKnown) {
    if (recipe < 0 || recipe >= RecipeCount) return -1;
    const uint8_t a = countAKnown ? 1 : 0;
    const uint8_t b = countBKnown || RecipeTable[recipe].materialB.handle == -1 ? 1 : 0;
    // Used entries have no gaps, so the first empty one proves the recipe is not further on.
    // RecipeCount must not exceed kKnownRecipeCount.
    for (int i = 0; i < RecipeCount; ++i) {
        KnownRecipe& k = KnownRecipeList[i];
        if (k.recipe == -1) {
            k = {static_cast<int16_t>(recipe), a, b};
            return i;
        }
        if (k.recipe == recipe) {
            k.countAKnown |= a;
            k.countBKnown |= b;
            return i;
        }
    }
    return -1;
}

void LearnRecipeCategory(const char* name) {
    if (!name) return;
    bool learning = false;
    for (int r = 0; r < RecipeCount; ++r) {
        const auto first = std::find_if(std::begin(RecipeCategoryTable), std::end(RecipeCategoryTable),
                                         [r](const RecipeCategory& c) { return c.firstRecipe == r; });
        // The answer holds until the next category starts: with starts at 0, 5 and 9 and only the
        // second name matching, recipes 5 to 8 are learned.
        if (first != std::end(RecipeCategoryTable)) learning = NamesEqual(first->name, name);
        if (learning) AddKnownRecipe(r, true, true);
    }
}

void SortKnownRecipes() {
    if (RecipeCount < 2) return;
    const auto begin = std::begin(KnownRecipeList);
    const auto end = std::find_if(begin, begin + RecipeCount, [](const KnownRecipe& k) { return k.recipe == -1; });
    std::stable_sort(begin, end, [](const KnownRecipe& a, const KnownRecipe& b) { return IdOf(a) < IdOf(b); });
}
