// Reading "data/recipe.ddb". Literals stay ASCII: the reader is fuzzed.
#include "town/recipes.h"

#include "items/item_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>

RecipeRecord RecipeTable[kRecipeTableSize];
int RecipeCount = 0;
RecipeCategory RecipeCategoryTable[kRecipeCategoryCount];

namespace {
constexpr size_t kRecipeLineSize = 200;

bool IsSkippedLine(const char* line) {
    const char c = line[0];
    return c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';';
}

// A count byte: below 1 is 1, above 255 is held to 255 (a count that
// wrapped to 0 would make a free material).
uint8_t CountOf(const char* token) { return static_cast<uint8_t>(std::clamp(std::atoi(token), 1, 255)); }

ItemHandle HandleOf(const char* token) { return FindItemHandleById(ItemTable, std::atoi(token)); }

void OpenCategory(const char* name) {
    if (name[0] == '\0') return;
    for (RecipeCategory& c : RecipeCategoryTable) {
        if (c.firstRecipe != -1) continue;
        c.firstRecipe = RecipeCount;
        // A long name is cut on a character boundary.
        CopyShiftJisBounded(c.name, kRecipeCategoryNameSize, name);
        return;
    }
}

// The recipe of the first line in ScriptTokens and the next line of the file.
void ReadRecipe(ScriptReader& reader) {
    RecipeRecord r;
    r.id = static_cast<uint16_t>(std::atoi(ScriptTokens[0]));
    r.price = std::atoi(ScriptTokens[1]);
    r.materialA = {HandleOf(ScriptTokens[2]), CountOf(ScriptTokens[3])};
    if (ScriptTokens[4][0] != '\0') {
        const ItemHandle b = HandleOf(ScriptTokens[4]);
        if (b != -1) r.materialB = {b, CountOf(ScriptTokens[5])};
    }
    char line[kRecipeLineSize] = {};
    reader.ReadLine(line, sizeof line);
    TokenizeLine(line, reader.Separators);
    r.result = {HandleOf(ScriptTokens[0]), CountOf(ScriptTokens[1])};
    r.notSaved = std::atoi(ScriptTokens[2]) != 0 ? 1 : 0;
    if (r.materialA.handle == -1 || r.result.handle == -1) return;
    RecipeTable[RecipeCount++] = r;
}
}  // namespace

void LoadRecipeTable() {
    std::fill(std::begin(RecipeTable), std::end(RecipeTable), RecipeRecord{});
    std::fill(std::begin(RecipeCategoryTable), std::end(RecipeCategoryTable), RecipeCategory{});
    RecipeCount = 0;
    ScriptReader reader;
    if (!reader.Open(kRecipeTablePath)) return;
    while (!reader.AtEnd() && RecipeCount < kRecipeTableSize) {
        char line[kRecipeLineSize] = {};
        reader.ReadLine(line, sizeof line);
        if (IsSkippedLine(line)) continue;
        TokenizeLine(line, reader.Separators);
        if (KeywordEquals(ScriptTokens[0], "CATEG")) {
            OpenCategory(ScriptTokens[1]);
        } else {
            ReadRecipe(reader);
        }
    }
    reader.CloseFile();
}
