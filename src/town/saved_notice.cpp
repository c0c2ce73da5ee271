#include "town/saved_notice.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "kit/font.h"
#include "kit/frame.h"

void DrawSavedNotice(int& timer) {
    // The edge alternates between two blues every four frames.
    const uint32_t edge = (timer / 4) % 2 == 0 ? PackColor(120, 135, 240) : PackColor(30, 45, 110);
    DrawStringToHandle(250, 430, "■セーブしました。■", StandardColours.White, MenuFont, edge);
    ++timer;
}
