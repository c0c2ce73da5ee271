#include "town/saved_notice.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>

void DrawSavedNotice(int& timer) {
    // The edge alternates between two blues every four frames.
    const uint32_t edge = (timer / 4) % 2 == 1 ? PackColor(120, 135, 240) : PackColor(30, 45, 110);
    // Fully visible at first, fading out over the last quarter of the timer.
    const int strength = std::min((120 - timer) * 700 / 120, 255);
    SetBlendMode(1, strength);
    DrawStringToHandle(250, 430, "■セーブしました。■", StandardColours.White, MenuFont, edge);
    SetBlendMode(0, 255);
    ++timer;
}
