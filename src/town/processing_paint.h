// Small painting helpers the workshop's drawing files share.
#pragma once

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "items/item_handle.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace workshop_paint {
constexpr double kPi = std::numbers::pi;
constexpr int kUnknownIcon = 176;  // ItemIcons entry of the unknown item

inline uint32_t White() { return PackColor(255, 255, 255); }
inline uint32_t Red() { return PackColor(170, 60, 60); }
// The green part of the pulsing cursor colour (255, 255, green).
inline int PulseGreen() { return static_cast<int>(100 - 100 * std::cos(2 * kPi * SceneFrameCount / 30.0)); }

// The icon of an item's record; -1 for none.
inline int IconOf(ItemHandle h) {
    const ItemRecord* r = LoadedItemRecordOf(h);
    return r && r->icon < kItemIconCount ? ItemIcons[r->icon] : -1;
}

inline void Text(int x, int y, const char* text, uint32_t colour = White(), int font = MenuFont) {
    DrawStringWithFont(x, y, text, colour, font, 0, 0);
}

// The turning cursor star, additive, tinted with the pulse.
inline void CursorStar(double x, double y, int alpha) {
    SetBlendMode(2, alpha);
    SetDrawTint(255, 255, PulseGreen());
    DrawGraphRotated(x, y, 0.6, 2 * kPi * SceneFrameCount / 50.0, CursorStarImages[0], 0, 0);
    SetDrawTint(255, 255, 255);
    SetBlendMode(1, alpha);
}
}  // namespace workshop_paint
