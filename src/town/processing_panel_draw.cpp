// Drawing the workshop's confirmation panel and its result with the burst
// of sparkles.
#include "town/processing.h"

#include "town/processing_paint.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/item_panel.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "core/random.h"
#include "items/item_handle.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
using namespace workshop_paint;

// The burst draws while menuFrame runs from 0 to 75; DrawResultAnimation divides by the same 76,
// so both numbers must change together.
constexpr int kBurstFrames = 76;
constexpr int kPlaceA[2] = {84, 125}, kPlaceB[2] = {326, 125}, kPlaceResult[2] = {196, 185};

// Up and down arrows about a number at (x, y), bobbing every 15 frames.
void Arrows(int x, int y, bool up, bool down) {
    // Integer division gives two steps: frames 0 to 14 give 0 and frames 15 to 29 give 3, and the
    // two arrows move apart by that much.
    const int bob = (SceneFrameCount % 30) / 15 * 3;
    if (up) DrawGraphRotated(x, y - 8 - bob, 1.0, 0.0, ListArrowImage, 1, 0);
    if (down) DrawGraphRotated(x, y + 24 + bob, 1.0, kPi, ListArrowImage, 1, 0);
}

// Draws the icon and the coloured name of one panel place, and leaves the tint white, so a tint
// set by the caller does not outlast the call.
void ItemAt(ItemHandle h, int px, int py) {
    DrawGraphAt(px, py + 20, IconOf(h), 1);
    char name[kItemNameTextSize];
    FormatItemName(h, name, sizeof name);
    SetItemNameColour(h);
    Text(px + 38, py + 32, name);
    SetDrawTint(255, 255, 255);
}
}  // namespace

// The opening share drives both the fade and the height: at 0.5 alpha is 127 and h is 35, so the
// frame's top lies at 143 and it grows about y 160.
void Processing::DrawConfirmPanel(double open) const {
    if (open <= 0) return;
    const int alpha = static_cast<int>(255 * open);
    const int h = static_cast<int>(70 * open);
    DrawWindowFrame(54, 160 - h / 2, 420, h, alpha);
    SetBlendMode(1, alpha);
    const bool dim = lacksMaterials || lacksMoney;
    // For a completely known recipe quantityA counts repeats of the whole synthesis; otherwise it
    // is the amount of the first material and one synthesis is made.
    const int reps = completelyKnown ? quantityA : 1;
    char text[48];

    const ItemSlot* materials[2] = {&workingRecipe.materialA, &workingRecipe.materialB};
    const int* places[2] = {kPlaceA, kPlaceB};
    const int held[2] = {heldA, heldB};
    const int quantity[2] = {quantityA, quantityB};
    const bool countKnown[2] = {workingKnown.countAKnown != 0, workingKnown.countBKnown != 0};
    for (int m = 0; m < 2; ++m) {
        const ItemHandle handle = materials[m]->handle;
        // A recipe with one material has a negative second handle, and its place stays blank.
        if (handle < 0) continue;
        const int px = places[m][0], py = places[m][1];
        ItemAt(handle, px, py);
        Text(px + 38, py + 52, "所持　 使用", White(), SmallFont);
        uint32_t colour = White();
        if (countKnown[m]) {
            // The use is the recipe's count times the repeats: a count of 3 made twice shows 6.
            // Red marks too few held for even one synthesis.
            std::snprintf(text, sizeof text, "%2d - %2d", held[m], materials[m]->count * reps);
            if (held[m] < materials[m]->count) colour = Red();
        } else {
            std::snprintf(text, sizeof text, "%2d - %2d", held[m], quantity[m]);
        }
        Text(px + 46, py + 66, text, colour);
        // The arrows follow the limits UpdatePanel sets for the amounts, 1 up to the number held,
        // so an arrow shows only where a step is left.
        if (field == m) Arrows(px + 90, py + 66, quantity[m] < held[m], quantity[m] > 1);
    }

    const int rx = kPlaceResult[0], ry = kPlaceResult[1];
    if (completelyKnown) {
        if (dim) SetDrawTint(100, 100, 100);
        ItemAt(workingRecipe.result.handle, rx, ry);
        Text(rx + 38, ry + 52, "所持　 作成", White(), SmallFont);
        // The number made is cut to the room left in the stack: 2 items made 3 times are 6, but
        // with room for 4 the panel shows 4.
        const int made = std::min(workingRecipe.result.count * reps, kMaxStackCount - heldResult);
        std::snprintf(text, sizeof text, "%2d + %2d", heldResult, made);
        Text(rx + 46, ry + 66, text);
        SetDrawTint(255, 255, 255);
        if (field == 3) Arrows(rx + 90, ry + 66, quantityA < maxRepeats, quantityA > 1);
    } else {
        // Until the recipe is completely known the result stays hidden behind the unknown icon and
        // a slowly shifting colour. Its three parts run on different periods; blue would reach 300
        // at its peak and is held to 255 to fit a colour byte.
        DrawGraphAt(rx, ry + 20, ItemIcons[kUnknownIcon], 1);
        const double f = SceneFrameCount;
        const int red = static_cast<int>(110 + 50 * std::cos((f + 122) / 24));
        const int green = static_cast<int>(90 + 40 * std::sin((f + 22) / 99));
        const int blue = static_cast<int>(std::min(255.0, 200 + 100 * std::cos(f / 160)));
        Text(rx + 38, ry + 42, "？？？？？？", PackColor(red, green, blue));
    }

    // Field 2 is the start button and field 3 the repeat count of a known recipe; Z starts the
    // synthesis from either, so both light the star. CursorStar returns to blend mode 1 with the
    // same alpha, which keeps the rest fading with the panel.
    if (field >= 2) CursorStar(458, 227, alpha);
    if (dim) SetDrawTint(100, 100, 100);
    DrawStringScaledWithFont(474, 217, 2.0, 2.0, "合成！", White(), SmallFont, 0, 0);
    SetDrawTint(255, 255, 255);
    DrawGraphAt(477, 186, ScorePlateImage, 1);
    // The product is taken in 64 bits, so a high price times many repeats cannot overflow an int.
    const long long fee = completelyKnown ? static_cast<long long>(workingRecipe.price) * reps : FlatFee;
    std::snprintf(text, sizeof text, "%6lld", fee);
    Text(493, 186, text);
    Text(300 + (SceneFrameCount % 30) / 6, 228, "→");
    SetBlendMode(0, 255);
}

// Draws the item entry at any time, but the sparkles only for the burst's frames. Nothing about a
// sparkle is stored: each frame works out all of them again from the random table and menuFrame.
void Processing::DrawResultAnimation(bool burst, double open) const {
    DrawItemEntryWithIcon(resultHandle, resultCount, 264, 164, open);
    SetBlendMode(0, 255);
    if (!burst || menuFrame < 0 || menuFrame >= kBurstFrames) return;
    // A last digit below 5 in the screen code means success, the same test UpdateResult makes.
    const bool success = GameFloor % 10 < 5;
    const int count = success ? 250 : 100;
    // A quarter sine wave, quick at first and slow at the end: at frame 38 p is about 0.71 and the
    // alpha has dropped to 74.
    const double p = std::sin(std::min(menuFrame / 76.0, 1.0) * kPi / 2);
    SetBlendMode(2, static_cast<int>(255 * (1 - p)));
    constexpr int kRemainders[9] = {937, 1131, 777, 153, 291, 133, 3221, 2333, 91};
    for (int i = 0; i < count; ++i) {
        // While both counters advance together their difference stays the same, so each sparkle
        // keeps its random number through the burst. The second remainder keeps the index from
        // going negative.
        const int index = ((i + SceneFrameCount - menuFrame) % kRandomTableSize + kRandomTableSize) % kRandomTableSize;
        // Sparkles from 128 on use half of their table value, and the nine remainders then split
        // that one number into nine fractions below 1.
        const int v = RandomTable[index] / (i / 128 + 1);
        double u[9];
        for (int k = 0; k < 9; ++k) u[k] = static_cast<double>(v % kRemainders[k]) / kRemainders[k];
        const double hx = 54 + 498 * u[0], hy = 124 + 168 * u[1];
        const double dx = hx - 303, dy = hy - 208;
        // The start area is centred on (303, 208); the small floor avoids a division by zero for a
        // sparkle that starts exactly there.
        const double length = std::max(std::hypot(dx, dy), 1e-9);
        const double flight = (40 + 170 * u[2]) * p;
        const double x = hx + dx / length * flight, y = hy + dy / length * flight;
        SetDrawTint(static_cast<int>(200 - 40 * u[5]), static_cast<int>(100 + 155 * u[3]),
                    static_cast<int>(100 + 155 * u[4]));
        const double size = success ? (0.3 + 2.8 * u[6]) * (1 - 0.6 * p) : (0.26 + 0.37 * u[6]) * (1 - 0.9 * p);
        const double s = i % 2 == 1 ? 1.0 : -1.0;
        // Odd and even sparkles turn opposite ways, one full turn taking 120 to 160 frames.
        const double turn = (u[7] + s * menuFrame / (120 + 40 * u[8])) * 2 * kPi;
        DrawGraphRotated(x, y, size, turn, StardustImages[0], 1, 0);
    }
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}
