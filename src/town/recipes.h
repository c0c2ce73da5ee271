// The synthesis recipes the heroine knows.
#pragma once

// Marks every recipe of the category as known. Nothing for now; the
// workshop's version walks the recipe table.
void LearnRecipeCategory(const char* category);
