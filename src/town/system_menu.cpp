/*
 * Steps the pause menu one frame at a time, using SystemMenuState both to choose the screen and to
 * count the frames spent in it. RunSystemMenu passes each frame to StepState, which runs the book,
 * the options or the two lists, and then advances the count. The book and the options belong to
 * the EventSystem and are freed here when they report that they are done. Each way back to the
 * menu goes through state 0, which puts both cursors on their harmless rows before any key is
 * read.
 */
#include "town/system_menu.h"

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "dungeon/loading_views.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "kit/graph.h"
#include "town/book_reader.h"
#include "town/message_codes.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/save_slots.h"
#include "core/graphic_tables.h"

#include <new>

uint8_t SystemMenuOpen = 0;
int SystemMenuState = 0;
uint8_t SystemMenuBlocked = 0;

namespace {
// Far below 1000, so a count can't run into the range of the next screen: 1099 steps to 1100 and
// stays there.
constexpr int kStateCountHold = 100;

bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }

void Close() {
    SystemMenuState = kSystemMenuClosed;
    SystemMenuOpen = 0;
}

void ShowCode(int code) {
    char text[128];
    FormatMessageCode(code, text, sizeof text);
    MessageWindow.SetMessage(text, "", -1, -1, false);
}

// The new book replaces the old one only once it has opened. On a failure es.book and the state
// are untouched, so the menu stays up.
void OpenBook(EventSystem& es) {
    auto* book = new (std::nothrow) BookReader();
    if (book == nullptr) return;
    if (!book->Open(CurrentSession ? "tutorial_gamemain" : "tutorial_wmap")) {
        DeleteBookReader(book);
        return;
    }
    DeleteBookReader(es.book);
    es.book = book;
    SystemMenuState = kSystemMenuBook;
}

void OpenOptions(EventSystem& es) {
    es.options.reset(new (std::nothrow) OptionsMenu());
    if (!es.options) return;
    if (const int code = InitOptionsMenu(*es.options, false); code != 0) {
        // No save folder: the screen cannot keep its settings, so it stays shut.
        es.options.reset();
        RequestSoundEffect(&SoundEffectPool[kSeSysBoo], true, kNoSoundPosition);
        ShowCode(code);
        return;
    }
    SystemMenuState = kSystemMenuOptions;
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
}

// "はい": in town the game is saved first; a failed save keeps the player in
// play with the code shown (the title would overwrite it unseen).
void Quit() {
    // Only the town saves; with a session running the quit goes straight to the loading view and
    // TitleMessageCode is left alone.
    if (CurrentSession == nullptr) {
        TitleMessageCode = WriteSaveSlot();
        if (TitleMessageCode != 0) {
            SystemMenuState = kSystemMenuOpened;
            ShowCode(TitleMessageCode);
            return;
        }
    }
    auto* view = new (std::nothrow) LOADVIEW3();
    if (view != nullptr) {
        delete TitleLoadingView;
        TitleLoadingView = view;
        view->Start(NOWCHARACTER, 0);
    }
    Close();
}

// The menu or the confirmation.
void StepLists(EventSystem& es) {
    const bool confirming = SystemMenuState >= kSystemMenuConfirm;
    // Each list has its own cursor, so the menu's row stays put under the confirmation.
    int& cursor = confirming ? es.confirmCursor : es.menuCursor;
    bool chosen = false;
    if (Pressed(BTN_X) || Pressed(BTN_ESC)) {
        // Row 2 is "back" in the menu. The confirmation has only rows 0 and 1, but takes anything
        // except 0 as "no", and state 0 sets its cursor back to 1 before it is shown again.
        cursor = 2;
        chosen = true;
        SetButton20HoldTo60();
    } else {
        MoveMenuCursorVertical(&cursor, 0, confirming ? 1 : 3, false);
        chosen = Pressed(BTN_Z);
    }
    if (!chosen) return;
    if (confirming) {
        if (cursor == 0) {
            Quit();
        } else {
            SystemMenuState = kSystemMenuOpened;
        }
        return;
    }
    switch (cursor) {
    case kSystemRowTutorial: OpenBook(es); break;
    case kSystemRowOptions: OpenOptions(es); break;
    case kSystemRowBack: Close(); break;
    default: SystemMenuState = kSystemMenuConfirm; break;
    }
}

void StepState(EventSystem& es) {
    // No key is read in this state; the lists answer from state 1 on.
    if (SystemMenuState == kSystemMenuOpened) {
        es.menuCursor = kSystemRowBack;
        es.confirmCursor = 1;
        return;
    }
    FieldFadeLevel = 255;
    if (SystemMenuState >= kSystemMenuBook && SystemMenuState < kSystemMenuOptions) {
        if (es.book) es.book->Update();
        if (es.book == nullptr || es.book->readerState < 0) {
            DeleteBookReader(es.book);
            es.book = nullptr;
            SystemMenuState = kSystemMenuOpened;
        }
        return;
    }
    if (SystemMenuState >= kSystemMenuOptions && SystemMenuState < kSystemMenuOptions + 1000) {
        if (es.options) StepOptionsMenu(*es.options);
        if (es.options == nullptr || es.options->closing) {
            es.options.reset();
            SystemMenuState = kSystemMenuOpened;
        }
        return;
    }
    // 4000 divides the two lists inside StepLists, so the menu's 1 to 100 and the confirmation
    // share this call.
    if (SystemMenuState <= kSystemMenuConfirm + 999) StepLists(es);
}
}  // namespace

bool RunSystemMenu(EventSystem& events) {
    if (TitleLoadingView != nullptr) {
        Close();
        return true;
    }
    const int before = SystemMenuState;
    StepState(events);
    // A return to state 0 waits there a frame, so the cursors reset.
    const bool returned = SystemMenuState == kSystemMenuOpened && before != kSystemMenuOpened;
    if (SystemMenuOpen && !returned && SystemMenuState >= 0 && SystemMenuState % 1000 < kStateCountHold) {
        ++SystemMenuState;
    }
    return true;
}
