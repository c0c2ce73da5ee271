// Reading the library's catalogue "data\library.ddb". Player-replaceable
// data: bad lines are skipped. (Literals stay ASCII: this file is built by
// the fuzzing compiler too.)
#include "town/library.h"

#include "core/graphic_tables.h"
#include "kit/font.h"
#include "script/control.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"
#include "town/book_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The label's brackets in Shift-JIS: "【" and "】".
const char kLibraryLabelOpen[] = "\x81\x79";
const char kLibraryLabelClose[] = "\x81\x7A";

namespace {

// The title of a book file: the second token of its first line that is not
// a statement; empty when the file has none. False when the file is missing.
bool ReadBookTitle(const char* name, char (&title)[30]) {
    title[0] = '\0';
    if (std::strlen(name) > static_cast<size_t>(kBookFileNameMax)) return false;
    char path[64];
    std::snprintf(path, sizeof path, "data\\book\\%s.dbk", name);
    ScriptReader book;
    if (!book.Open(path)) return false;
    if (ReadStatement(book)) CopyTextBounded(title, ScriptTokens[1], sizeof title);
    book.Close();
    return true;
}

void AddCategory(LibraryCatalogue& catalogue) {
    if (catalogue.categoryCount >= kLibraryCategoryCapacity) return;
    LibraryCategory& category = catalogue.categories[catalogue.categoryCount++];
    CopyTextBounded(category.name, ScriptTokens[1], sizeof category.name);
    CopyTextBounded(category.text1, ScriptTokens[2], sizeof category.text1);
    CopyTextBounded(category.text2, ScriptTokens[3], sizeof category.text2);
    category.colour = PackColorFromText(category.name);
}

void MakeLabel(LibraryBook& book, const LibraryCategory& category) {
    char label[160];
    std::snprintf(label, sizeof label, "%s%s%s%s", kLibraryLabelOpen, category.name, kLibraryLabelClose, book.title);
    CopyTextBounded(book.label, label, sizeof book.label);
    const int width = MeasureStringWidth(book.label, static_cast<int>(std::strlen(book.label)), MenuFont);
    book.labelHalfWidth = std::max(width, 0) / 2;
}

// A book line; false when it ends the catalogue.
bool AddBook(LibraryCatalogue& catalogue) {
    // The book file is read below, which overwrites the tokens.
    char idText[kScriptTokenSize], name[kScriptTokenSize], condition[kScriptTokenSize];
    std::memcpy(idText, ScriptTokens[0], sizeof idText);
    std::memcpy(name, ScriptTokens[1], sizeof name);
    std::memcpy(condition, ScriptTokens[2], sizeof condition);
    // A book before the first category belongs to none: left out.
    if (catalogue.categoryCount == 0) return true;
    const int id = std::atoi(idText);
    if (id < 1 || id > kLibraryMaxId) return true;
    if (std::strlen(name) > static_cast<size_t>(kLibraryBookNameMax)) return true;
    if (condition[0] != '\0' && !EvalLogicCondition(condition)) return true;
    if (catalogue.bookCount >= kLibraryBookCapacity) return false;
    LibraryBook book;
    if (!ReadBookTitle(name, book.title)) return true;
    if (book.title[0] == '\0') return false;
    book.id = id;
    book.category = catalogue.categoryCount - 1;
    CopyTextBounded(book.name, name, sizeof book.name);
    MakeLabel(book, catalogue.categories[book.category]);
    catalogue.books[catalogue.bookCount++] = book;
    return true;
}

}  // namespace

void ReadLibraryCatalogue(LibraryCatalogue& catalogue) {
    catalogue.bookCount = catalogue.categoryCount = 0;
    std::fill(std::begin(catalogue.books), std::end(catalogue.books), LibraryBook{});
    std::fill(std::begin(catalogue.categories), std::end(catalogue.categories), LibraryCategory{});
    ScriptReader file;
    if (!file.Open("data\\library.ddb")) return;
    while (ReadStatement(file)) {
        if (KeywordEquals(ScriptTokens[0], "CATEG")) {
            AddCategory(catalogue);
        } else if (!AddBook(catalogue)) {
            break;
        }
    }
    file.Close();
}
