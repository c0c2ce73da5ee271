#include "town/recipes.h"

void LearnRecipeCategory(const char*) {}
