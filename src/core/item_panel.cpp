/*
 * Draws one item's panel from back to front: the frame first, then icon, name, stars, count and
 * descriptions over it. One opening factor gives both the frame's size and the strength that the
 * contents fade in with.
 */
#include "core/item_panel.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "items/item_handle.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"

#include <cstdio>

void DrawItemEntryWithIcon(int handle, int count, int x, int y, double open) {
    const ItemRecord* record = LoadedItemRecordOf(handle);
    if (!record) return;
    const int strength = static_cast<int>(255.0 * open);
    const int height = static_cast<int>(80.0 * open);
    const int width = static_cast<int>(420.0 * open);
    // DrawWindowFrame ends with blending off, so the alpha blend for the contents has to follow
    // it. At open 0.5 it gets 210 by 40 at strength 127, starting 105 left of and 20 above the
    // centre.
    DrawWindowFrame(x - width / 2, y - height / 2, width, height, strength);
    // The contents fade in with `open` at their full size and place.
    SetBlendMode(1, strength);
    if (record->icon < kItemIconCount) DrawGraphRotated(x - 145, y + 17, 1.0, 0.0, ItemIcons[record->icon], 1, 0);
    // Counts 0 … 3 of SceneFrameCount give a black edge, 4 … 7 a muted blue one.
    const uint32_t edge = (SceneFrameCount / 4) % 2 == 0 ? StandardColours.Black : StandardColours.MutedBlue;
    const uint32_t white = StandardColours.White;
    char text[kItemNameTextSize];
    FormatItemName(handle, text, sizeof text);
    DrawStringScaledWithFont(x - 110, y, 1.4, 1.4, text, white, MenuFont, edge, 0);
    DrawRarityStars(x + 52, 9.0, y + 20, static_cast<int8_t>(record->baseRank), record->id);
    std::snprintf(text, sizeof text, "x%2d", count);
    DrawStringWithFont(x + 175, y + 10, text, white, MenuFont, edge, 0);
    DrawStringWithFont(x - 110, y + 53, record->desc1, white, MenuFont, 0, 0);
    DrawStringWithFont(x - 110, y + 74, record->desc2, white, MenuFont, 0, 0);
}
