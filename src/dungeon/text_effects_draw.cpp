// Floating texts: numbers popping out of characters, the critical mark over
// the heroine, and the banners of items picked up, whose icons fly to a list
// at the right while their names are typed out.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/random.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_draw_parts.h"
#include "dungeon/session.h"
#include "items/item_handle.h"
#include "items/item_table.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "kit/sjis.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Draws the session's floating texts from their records. DrawTextEffects walks the array and hands
// each record whose delay has run out to DrawNumberText or DrawItemBanner by its type. Both work
// out position, size and strength from age and duration, and free a finished record by setting its
// type to 0. Banners also share a running offset, so their order in the array is their order down
// the list. Age and delay are only read here, not advanced.
constexpr double kPi = 3.141592653589793;

// The camera centre lands on (660, 575) and one cell is 64 units, so a record one cell to the
// right projects from x = 724. The result is in slot 0 and must be read before the next
// projection.
void ProjectRecord(const TextEffect& t) {
    FieldView.Project(0, (t.x - FieldCamera.centreX) * 64 + 660, (t.y - FieldCamera.centreY) * 64 + 575, t.height);
}

void DrawNumberText(TextEffect& t) {
    const int a = t.age, d = t.duration;
    if (a >= d) {
        t.type = 0;
        return;
    }
    ProjectRecord(t);
    const double sx = FieldView.slots[0].x, sy = FieldView.slots[0].y;
    // The text pops in large and shrinks: 4.2 at age 0, 1.8 at age 4 and 1.2 from age 5 on, before
    // the factor for types 11 and 21.
    double k = a < 5 ? 1.2 + 0.6 * (5 - a) : 1.2;
    if (t.type == 11) k *= 2.6;
    if (t.type == 21) k *= 1.5;
    const double rise = a < 5 ? 3.0 * a : a + 15.0;
    // Fades over the last 15 frames: 238 with 14 frames left, 17 with one left.
    const int strength = d - a < 15 ? (d - a) * 255 / 15 : 255;
    const double y0 = sy - 4 - CellFontMetrics[3].height * k / 2 - 1.4 * rise;
    const int advance = static_cast<int>(9 * k);
    const bool firstHalf = PositiveMod(a, 6) < 3;
    if (t.type == 21) {
        switch (PositiveMod(a, 6) / 2) {
        case 0: SetBlendMode(1, strength); SetDrawTint(255, 20, 20); break;
        case 1: SetBlendMode(2, strength); SetDrawTint(255, 230, 255); break;
        default: SetBlendMode(3, strength); SetDrawTint(0, 255, 255); break;
        }
        // PlayFrame minus age stays the same while both advance together, so the mark keeps one
        // sideways offset, from -26 to 33, for its whole life instead of jittering.
        const double x = sx + PositiveMod(RandomTable[PositiveMod(static_cast<long long>(PlayFrame) - a, 128)], 60) - 26;
        const double y = y0 - (40 * TableSin(kPi / 2 * std::min(a / 13.0, 1.0)) - 5);
        DrawGraphRotated(x, y, k, 0, CriticalImage, 1, 0);
    } else {
        const char* text = t.text;
        int length = t.textLength;
        // The length still counts a minus sign, which is not drawn: for "-25" with an advance of
        // 10 the digits stand at sx - 15 and sx - 5.
        double x = sx - (advance / 2.0) * length;
        const bool minus = text[0] == '-';
        if (minus) {
            ++text;
            --length;
            if (firstHalf) { SetBlendMode(2, strength); SetDrawTint(230, 255, 10); }
            else { SetBlendMode(1, strength); SetDrawTint(20, 255, 20); }
        } else {
            if (firstHalf) { SetBlendMode(3, strength); SetDrawTint(20, 200, 200); }
            else { SetBlendMode(1, strength); SetDrawTint(255, 20, 20); }
        }
        for (int i = 0; i < length && text[i]; ++i, x += advance) {
            const int digit = std::clamp(text[i] - '0', 0, 9);
            DrawGraphRotated(x, y0, k, 0, DigitsMedium[digit], 1, 0);
        }
    }
    // DrawItemBanner sets no tint of its own, so a tint left over from the digits would colour the
    // icon of a banner drawn next.
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}

// The name typed out one character (a double-byte one counting as one) every
// two frames; the newest character edged in blue-grey.
void DrawTypedName(const char* name, int shown, int y, uint32_t colour) {
    const int length = static_cast<int>(std::strlen(name));
    int count = 0;
    for (int i = 0; i < length && count < shown; ++count) {
        // A lead byte at the very end of the string is taken as a single byte, so the copy never
        // reads past the name.
        const int bytes = kit::IsSjisLead(static_cast<unsigned char>(name[i])) && i + 1 < length ? 2 : 1;
        char one[3] = {};
        std::memcpy(one, name + i, static_cast<size_t>(bytes));
        const bool last = count + 1 == shown || i + bytes >= length;
        // Seven pixels a byte, so a double-byte character takes 14. Once the whole name is out,
        // its final character keeps the blue-grey edge.
        DrawStringWithFont(458 + 7 * i, y, one, colour, SmallFont,
                           last ? PackColor(100, 100, 140) : StandardColours.Black);
        i += bytes;
    }
}

void DrawItemBanner(TextEffect& t, double& offset) {
    const ItemHandle handle = t.type - 10000;
    const ItemRecord* item = LoadedItemRecordOf(handle);
    const int a = t.age;
    const int d = AutoItemDescription ? 2 * t.duration : t.duration;
    if (!item || a >= d) {
        t.type = 0;
        return;
    }
    // Fades in over the first 15% of the time and out over the last 20%: with d = 100, full from
    // age 15 to 80 and half at 90.
    double f = 1;
    if (a < 0.15 * d) f = a / (0.15 * d);
    else if (a > 0.8 * d) f = 1 - (a - 0.8 * d) / (0.2 * d);
    f = std::clamp(f, 0.0, 1.0);
    // Eases from 0 to 1 in 25 frames. It carries the icon from the projected pick-up point to the
    // list and also opens the row for the banners below.
    const double g = TableSin(kPi / 2 * std::min(a / 25.0, 1.0));
    const int y = static_cast<int>(offset + 128);
    SetBlendMode(1, static_cast<int>(f * 255));
    ProjectRecord(t);
    const double sx = FieldView.slots[0].x, sy = FieldView.slots[0].y;
    // A ring icon takes precedence over the item icon; a number of 47 or more draws no icon at
    // all.
    if (item->ringIcon != 0) {
        const int icon = item->ringIcon < 47 ? RingIcons[item->ringIcon] : -1;
        if (icon != -1)
            DrawGraphRotated((1 - g) * sx + g * 435, (1 - g) * sy + g * (y + 8), 1.0, 0, icon, 1, 0);
    } else if (item->icon < kItemIconCount) {
        DrawGraphRotated((1 - g) * sx + g * 438, (1 - g) * sy + g * (y + 11), 0.6, 0, ItemIcons[item->icon], 1, 0);
    }
    DrawRarityStars(473, 9 * TableSin(kPi / 2 * std::min(a / 22.0, 1.0)), y + 11, item->baseRank, item->id);
    uint32_t colour = StandardColours.White;
    if (item->id >= 10000 && item->baseRank >= 8 && PositiveMod(SceneFrameCount, 12) >= 6)
        colour = PackColor(255, 255, 90);
    if (AutoItemDescription) {
        DrawStringWithFont(397, y + 20, item->desc1, colour, SmallFont, StandardColours.Black);
        DrawStringWithFont(397, y + 38, item->desc2, colour, SmallFont, StandardColours.Black);
    }
    char name[kItemNameTextSize];
    FormatItemName(handle, name, sizeof name);
    DrawTypedName(name, a / 2, y, colour);
    // Scaled by g so that later banners slide down as this one arrives. An expired banner returns
    // before this line and takes up no room.
    offset += (AutoItemDescription ? 64 : 26) * g;
    SetBlendMode(0, 255);
}
}  // namespace

void DrawTextEffects(DungeonSession* session) {
    if (!session) return;
    double offset = 0;
    for (TextEffect& t : session->textEffects) {
        if (t.type == 0 || t.delay != 0) continue;
        if (t.type == 10 || t.type == 11 || t.type == 21) DrawNumberText(t);
        else if (t.type >= 10000) DrawItemBanner(t, offset);
    }
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}
