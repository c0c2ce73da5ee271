// Fuzzes the recipe file: the input is "data/recipe.ddb" over a small item
// table, then the first category (and a fixed name) is learnt, a few
// recipes are added and the known list is sorted.
#include "items/item_table.h"
#include "support/memory_files.h"
#include "town/known_recipes.h"
#include "town/recipes.h"

#include <cstddef>
#include <cstdint>

namespace {
void PutItems() {
    ClearItemTable();
    const int ids[] = {20000, 20010, 20020, 20100, 3000, 2000, 8000};
    for (int id : ids) ItemTable[ItemCount++].id = id;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = (PutItems(), true);
    (void)once;
    fuzzing::ServeInput(data, size);
    LoadRecipeTable();
    ClearKnownRecipes();
    AddKnownRecipe(RecipeCount - 1, true, false);
    AddKnownRecipe(0, false, false);
    LearnRecipeCategory(RecipeCategoryTable[0].name);
    LearnRecipeCategory("Smith");
    AddKnownRecipe(RecipeCount / 2, false, true);
    SortKnownRecipes();
    fuzzing::EndInput();
    return 0;
}
