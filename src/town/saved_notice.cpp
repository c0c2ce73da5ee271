/*
 * Draws the notice with alpha and edge colour taken from the timer, then restores the blend mode
 * and advances the timer.
 */
#include "town/saved_notice.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>

// Timer 77 gives 43 * 700 / 120 = 250, the first value under the cap.
int SavedNoticeStrength(int timer) { return std::min((120 - timer) * 700 / 120, 255); }

uint32_t SavedNoticeEdge(int timer) {
    return (timer / 4) % 2 == 1 ? PackColor(120, 135, 240) : PackColor(30, 45, 110);
}

void DrawSavedNotice(int& timer) {
    SetBlendMode(1, SavedNoticeStrength(timer));
    DrawStringToHandle(250, 430, "■セーブしました。■", StandardColours.White, MenuFont, SavedNoticeEdge(timer));
    SetBlendMode(0, 255);
    ++timer;
}
