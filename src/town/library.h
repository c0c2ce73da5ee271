// The library: the town facility where the player browses a shelf of books
// and reads them with the book reader. Its catalogue "data\library.ddb"
// lists categories and books:
//
//     CATEG name text1 text2    a category (at most 20): its name and the two
//                               message lines shown while one of its books
//                               is under the cursor
//     id book [condition]       a book: id 1 … 65279, its book file's name,
//                               and an IF2-style condition ("GFB[5]==1")
//                               that must hold for it to be on the shelf
//
// A book line before the first category, with a bad id, a false condition
// or a missing book file is skipped; a book file without a title, or a
// 101st book, ends the catalogue. The books read are kept in
// "savedata\library.sdd", one file for every save slot: byte pairs
// (id / 255, id mod 255).
#pragma once

#include "town/facility_menu.h"

#include <cstdint>
#include <vector>

class BookReader;

constexpr int kLibraryBookCapacity = 100;
constexpr int kLibraryCategoryCapacity = 20;
constexpr int kLibraryMaxId = 65279;  // the largest id the read-books file gives back
constexpr int kLibraryBookNameMax = 49;

// GameFloor codes of the library's screens (kLibraryCode, 27000, is the entry).
constexpr int kLibraryMenuBack = 27001;    // the menu, come back from the shelf
constexpr int kLibraryShelf = 27100;       // the shelf, entered from the menu
constexpr int kLibraryShelfBack = 27101;   // the shelf, come back from a book
constexpr int kLibraryReading = 27200;     // reading the book under the cursor
// Screen passes in one frame at most (each switch runs the new screen's
// first step at once).
constexpr int kLibraryPassesPerFrame = 8;

struct LibraryCategory {
    char name[30] = {};
    char text1[100] = {};
    char text2[100] = {};
    uint32_t colour = 0xFFFFFF;  // PackColorFromText(name); white until set
};

struct LibraryBook {
    int id = -1;        // -1: the entry is empty
    int category = -1;  // the category opened last before the book's line
    char name[50] = {};
    char title[30] = {};
    char label[60] = {};  // "【category】title"
    int labelHalfWidth = 0;
    uint8_t read = 0;
};

// The catalogue and what the read-books file held.
struct LibraryCatalogue {
    int bookCount = 0;
    int categoryCount = 0;
    LibraryBook books[kLibraryBookCapacity];
    LibraryCategory categories[kLibraryCategoryCapacity];
    // Every id the read-books file held, in file order: written back first,
    // so that books hidden here or known only to other save slots stay read.
    std::vector<uint16_t> readFileIds;
};

// The label's brackets, "【" and "】" in Shift-JIS.
extern const char kLibraryLabelOpen[];
extern const char kLibraryLabelClose[];

// Empties the catalogue and reads "data\library.ddb" into it (books whose
// condition holds now). A missing file leaves it empty.
void ReadLibraryCatalogue(LibraryCatalogue& catalogue);
// Reads "savedata\library.sdd": keeps its ids and marks the catalogue's
// books with them read. A missing file marks nothing.
void ReadReadBooksFile(LibraryCatalogue& catalogue);
// Writes "savedata\library.sdd" whole (a temporary file renamed over the old
// one): the ids the file held, then the catalogue's read books not among
// them. False when it could not be written; the old file then stays.
bool WriteReadBooksFile(const LibraryCatalogue& catalogue);

class Library : public WmapSpecialMenu, public LibraryCatalogue {
public:
    // Captures the screen, loads the spines, makes the label screen and the
    // blurred shelf background.
    Library();
    // Frees the pictures and an open book, then writes the read-books file.
    ~Library() override;

    void Reset() override;
    void Update() override;
    void Draw() override;
    // Empties both tables, reads the catalogue, then the read-books file.
    void LoadCatalogue();
    void SaveReadBooks();

    int shelfFrame = 0;
    double shelfScroll = 920.0;
    int menuChoice = 0;  // 0 "書物を閲覧", 1 "キャンセル"
    int bookCursor = 0;
    int cursorTimer = 0;
    BookReader* reader = nullptr;
    int shelfBackground = -1;
    int labelScreen = -1;
    int bookGraphs[3] = {-1, -1, -1};

private:
    // False when the library closed and the frame ends at once.
    bool UpdateMenu(bool begin);
    void UpdateShelf(bool begin);
    void UpdateReading(bool begin);
    void SwitchTo(int code);
    void ShowCategoryText();
    void CloseBook();
    void DrawMenu(double t) const;
    void DrawShelf(bool cursor, double alpha, double fade) const;
    void DrawBook(int i, bool selected, double alpha, double fade) const;
};
