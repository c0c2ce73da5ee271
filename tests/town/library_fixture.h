// A library over a catalogue and books written into the test's game folder,
// with the global variables answering conditions such as "GFB[5]==1".
#pragma once

#include "core/game_state.h"
#include "core/menu_cursor.h"
#include "core/menu_lists.h"
#include "event/global_variables.h"
#include "event/message_window.h"
#include "script/eval.h"
#include "support/temp_game_folder.h"
#include "town/book_fixture.h"
#include "town/library.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

// Prepares a clean library environment for each test and offers helpers that write catalogues,
// books and the read-books file into its temporary folder. SetUp clears the global variables,
// message window, menu timers and GameFloor, because they outlive a single test. A derived fixture
// calls this SetUp before its own preparations and this TearDown after releasing its objects.
class LibraryTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        std::memset(GFB, 0, sizeof GFB);
        // Lets catalogue conditions look up GFB values. The registration refers to a member of
        // this fixture, so TearDown must remove it before the fixture is destroyed.
        RegisterEvalListener(&provider_);
        ResetMessageWindow();
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        std::fill(std::begin(MenuPulseTimers), std::end(MenuPulseTimers), 0);
        GameFloor = 0;
    }
    void TearDown() override {
        UnregisterEvalListener(&provider_);
        std::memset(GFB, 0, sizeof GFB);
        ResetMessageWindow();
        GameFloor = 0;
        BookTest::TearDown();
    }

    void WriteCatalogue(const std::string& text) const { folder_.Write("data/library.ddb", text); }
    // A book of `pages` pages titled `title`.
    void WriteTitled(const std::string& name, const std::string& title, int pages = 2) const {
        // WriteTitled("one", "First") produces the header "2 'First'" followed by one line of body
        // text.
        WriteBook(name, std::to_string(pages) + " '" + title + "'\n本文\n");
    }
    // Categories A (books 1 and 2) and B (book 3).
    void WriteThreeBooks() const {
        WriteTitled("one", "First");
        WriteTitled("two", "Second");
        WriteTitled("three", "Third", 3);
        WriteCatalogue("CATEG A 'A one' 'A two'\n1 one\n2 two\nCATEG B 'B one' 'B two'\n3 three\n");
    }
    // gamedata's catalogue and books.
    void CopySampleBooks() const {
        const std::filesystem::path data(GAMEDATA_DIR "/data");
        folder_.Write("data/library.ddb", TempGameFolder::Read((data / "library.ddb").string()));
        for (const auto& entry : std::filesystem::directory_iterator(data / "book")) {
            folder_.Write("data/book/" + entry.path().filename().string(), TempGameFolder::Read(entry.path().string()));
        }
    }
    std::string ReadBooksFile() const { return TempGameFolder::Read((folder_.path() / "savedata/library.sdd").string()); }
    void WriteReadBooks(const std::string& bytes) const { folder_.Write("savedata/library.sdd", bytes); }

    // The newest message of the window.
    static std::string Message(int line) {
        // The second page holds the newest message once it is in use; until then the first page
        // does.
        const MessagePage& page = MessageWindow.pages[MessageWindow.pages[1].used ? 1 : 0];
        return line == 1 ? page.line1 : page.line2;
    }

    GlobalVariableProvider provider_;
};
