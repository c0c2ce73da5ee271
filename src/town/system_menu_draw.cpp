// Drawing the system menu over the play frame.
#include "town/system_menu.h"

#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "dungeon/session.h"
#include "event/event_system.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/book_reader.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int kRowSize = 32;  // room for the UTF-8 form of the longest row
// The first index is the dungeon flag: 0 in town, 1 while a session runs. Only the quit row
// differs, as it tells whether the game is saved.
constexpr char kMenuRows[2][4][kRowSize] = {
    {"チュートリアル", "オプション", "戻る", "セーブしてゲーム終了"},
    {"チュートリアル", "オプション", "戻る", "セーブせずにゲーム終了"},
};
constexpr char kConfirmRows[2][kRowSize] = {"はい、ゲームを終了します", "いいえ、ゲームを続けます"};
constexpr char kQuestionTown[] = "終了してもよろしいですか？";
constexpr char kQuestionDungeon[] = "セーブはされません。終了してもよろしいですか？";

// The list numbers of the two lists' cursor pulses.
constexpr int kMenuList = 0, kConfirmList = 1;

// Reaches full strength after 25 frames; n = 12 gives 122.
int FadeIn(int n) { return n < 25 ? static_cast<int>(n / 25.0 * 255) : 255; }

// Darkens along a quarter sine to 130 in 30 frames and holds there: n = 15 gives 91. Blending is
// reset at the end so that the book itself is drawn at full strength.
void DrawBookVeil(int n) {
    const int alpha = static_cast<int>(130 * std::sin(std::numbers::pi / 2 * std::min(n / 30.0, 1.0)));
    SetBlendMode(1, alpha);
    DrawRectShape(0, 0, 640, 480, PackColor(0, 0, 0), 1);
    SetBlendMode(0, 255);
}
}  // namespace

void DrawSystemMenu(EventSystem& events) {
    const int state = SystemMenuState;
    if (state >= kSystemMenuBook && state < kSystemMenuOptions) {
        DrawBookVeil(state % 1000);
        if (events.book) events.book->Draw();
        return;
    }
    if (state >= kSystemMenuOptions && state < kSystemMenuOptions + 1000) {
        if (events.options) DrawOptionsMenu(*events.options);
        return;
    }
    if (state < 0) return;
    const bool dungeon = CurrentSession != nullptr;
    // The whole state is passed, not its remainder, so under the confirmation (4000 and up) the
    // menu stays at 255. After a return to state 0 it fades in anew.
    const int alpha = FadeIn(state);
    DrawWindowFrame(170, 325, 207, 42, alpha);
    DrawMenuList(170, 325, kMenuRows[dungeon][0], 4, kRowSize, kMenuList, events.menuCursor, 0, alpha, 0);
    if (state >= kSystemMenuConfirm && state < kSystemMenuConfirm + 1000) {
        // The remainder starts the confirmation's own fade from 0, so 4012 gives 122 while the
        // menu behind it is already full.
        const int confirmAlpha = FadeIn(state % 1000);
        DrawWindowFrame(200, 180, 190, 6, confirmAlpha);
        DrawMenuList(200, 180, kConfirmRows[0], 2, kRowSize, kConfirmList, events.confirmCursor, 0, confirmAlpha, 0);
        // The question is not part of the list, so it needs the blend set for it to fade in step
        // with the window.
        SetBlendMode(1, confirmAlpha);
        DrawStringToHandle(160, 150, dungeon ? kQuestionDungeon : kQuestionTown, PackColor(255, 255, 255), MenuFont);
        SetBlendMode(0, 255);
    }
}
