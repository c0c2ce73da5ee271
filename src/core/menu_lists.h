// Text lists and item lists of the menus: lines 21 pixels apart, the cursor
// line pulsing in yellow with a spinning star 16 pixels left of it, small
// scroll arrows and a scroll bar; rarity stars and the single-item icon
// with its charges. Painters do nothing for a handle that names no loaded
// item, and leave out an icon that lies outside its table.
#pragma once

#include "items/item_lists.h"

#include <cstdint>

// One pulse timer per list number 0 … 9 that callers give DrawMenuList: 0
// after a key press, then DrawInterval more at every draw. A list number
// outside 0 … 9 has no timer (its cursor line stays at pulse time 0).
constexpr int kMenuPulseTimerCount = 10;
extern int MenuPulseTimers[kMenuPulseTimerCount];

// The first min(n, 30) texts, text i at texts + i × stride, line i at
// (x + xoff + 52 + i × xstep, y + 32 + 21 i) in white under alpha blending at
// `alpha`; the line `cursor` pulses. A new Down, Up, Z, X or Esc press
// restarts the list's pulse.
void DrawMenuList(int x, int y, const char* texts, int n, int stride, int list, int cursor, int xoff, int alpha,
                  int xstep);

// Entries first … min(first + lines, n) − 1 of `slots`, line k's top at
// y + 32 + 21 k, text from x + 52: icon, rarity stars, name, "x%2d" count.
// `marked` lists `nmarked` entry indexes drawn with a blue edge and an "E".
// cursor -1 is none. Up and down arrows when more lies above or below, and a
// scroll bar at x + 52 + width − 8 when n exceeds lines. Fonts: MenuFont, or
// SmallFont when width is below 200.
void DrawItemList(const ItemSlot* slots, int first, int lines, int n, int cursor, int x, int y, int alpha,
                  const int* marked, int nmarked, int width);

// `stars` rarity stars from (x, y), `step` pixels apart, for items 2000 …
// 3999, 10000 … 29999 and the ID -1 only; the 8th and later are tinted
// (255, 255, 90).
void DrawRarityStars(double x, double step, int y, int stars, int id);

// The item's icon centred at (x, y) with its charges (the gear ring and the
// message window's item line). Not `bright`, or a magic or weapon item the
// heroine cannot use, draws grey; with `freeUse` a usable item that is no
// weapon blinks blue with the infinity mark instead of its charges.
void DrawItemEntry(int handle, int x, int y, bool bright, bool freeUse);

// The draw tint an item name takes by its ID band (the kit multiplies text
// by it): magic items pale blue, weapons pale orange, rings pale green,
// materials pale yellow, everything else (and -1) white. The caller sets
// the tint back to white.
void SetItemNameColour(ItemHandle h);
