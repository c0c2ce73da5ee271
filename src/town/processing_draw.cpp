// Drawing the workshop: which panels show, where and how they slide depends
// only on GameFloor and menuFrame; every frame is drawn from the fields.
#include "town/processing.h"

#include "town/processing_paint.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "items/item_handle.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {
using namespace workshop_paint;

// Distances in pixels. They are added to the resting positions below, so a panel at full distance
// stands off its place and at 0 is at rest.
constexpr int kSlide = 540;     // sideways, around waits and results
constexpr int kDrop = 460;      // up and down, between the top menu and the lists
constexpr int kListTop = 30;
constexpr int kMenuRow = 149;
// DrawMenuList gets the address of the first entry and the row size, so the entries must stay in
// rows of equal length. A row's 48 bytes include the closing zero.
constexpr char kModeEntries[3][48] = {"レシピから合成（オート）", "アイテムから合成（マニュアル）", "所持品を確認"};

// sin(min(max(t, 0), 1) × π / 2).
double Ease(double t) { return std::sin(std::clamp(t, 0.0, 1.0) * kPi / 2); }

uint32_t Pulse() { return PackColor(255, 255, PulseGreen()); }

// An item's icon at half size centred at (x, y) and its name from nameX.
void IconAndName(ItemHandle h, double x, double y, int nameX, int nameY, int font = MenuFont) {
    DrawGraphRotated(x, y, 0.5, 0.0, IconOf(h), 1, 0);
    char name[kItemNameTextSize];
    FormatItemName(h, name, sizeof name);
    // The name's tint would carry over to whatever is drawn next, so white is set again after the
    // text.
    SetItemNameColour(h);
    Text(nameX, nameY, name, White(), font);
    SetDrawTint(255, 255, 255);
}

// Gives an empty text when there is no record, so callers can pass the result straight to strlen
// and snprintf.
const char* ItemName(ItemHandle h) {
    const ItemRecord* r = LoadedItemRecordOf(h);
    return r ? r->name : "";
}
}  // namespace

// In a change of screen the panel that leaves and the one that enters are both drawn, driven by
// the same eased value, so they move together.
void Processing::Draw() {
    const int code = GameFloor;
    // Runs from 0 to 1 in 18 frames, fast at first and slow at the end: frame 9 already gives
    // about 0.71. Negative frames give 0 and later ones stay at 1.
    const double e = Ease(menuFrame / 18.0);
    if (code == kWorkshopCode) {
        // Fades the WorkScreen picture out over 40 frames: opacity 255 at frame 0, 127 at frame 20
        // and 0 from frame 40. The menu is drawn on top of it.
        SetBlendMode(1, std::clamp((40 - menuFrame) * 255 / 40, 0, 255));
        DrawGraphAt(0, 0, WorkScreen, 0);
        SetBlendMode(0, 255);
    }
    // Each pair runs in opposite directions. At frame 9 up is 325 and down is 134, so one panel
    // leaves while the other arrives.
    const int up = static_cast<int>(kDrop * e), down = static_cast<int>(kDrop * (1 - e));
    const int away = static_cast<int>(kSlide * e), back = static_cast<int>(kSlide * (1 - e));
    switch (code) {
    case kWorkshopCode:
    case kWorkshopGearBack: DrawModeMenu(kMenuRow, static_cast<int>(255 * e), e); break;
    // Back from a list: the menu comes down from above the screen to its row while the list drops
    // out below.
    case kWorkshopMenuRecipe:
        DrawModeMenu(kMenuRow - down, 255, 1);
        DrawRecipeList(kListTop + up, 0, false);
        break;
    case kWorkshopMenuMaterial:
        DrawModeMenu(kMenuRow - down, 255, 1);
        DrawMaterialPicker(kListTop + up, 0, true);
        break;
    // The reverse of the way back: the menu leaves upwards and the list rises from below.
    case kWorkshopRecipeList:
        DrawModeMenu(kMenuRow - up, 255, 1);
        DrawRecipeList(kListTop + down, 0, false);
        break;
    case kWorkshopPicker:
        DrawModeMenu(kMenuRow - up, 255, 1);
        DrawMaterialPicker(kListTop + down, 0, true);
        break;
    // The list stands still here; only the panel in front of it closes, as 1 - e falls to 0.
    case kWorkshopRecipeListBack:
        DrawRecipeList(kListTop, 0, true);
        DrawConfirmPanel(1 - e);
        break;
    case kWorkshopRecipeListResult:
        DrawRecipeList(kListTop, 0, true);
        DrawResultAnimation(false, 1 - e);
        break;
    case kWorkshopPanelRecipe:
        DrawRecipeList(kListTop, 0, true);
        DrawConfirmPanel(e);
        break;
    case kWorkshopPanelPair:
        DrawMaterialPicker(kListTop, 0, true);
        DrawConfirmPanel(e);
        break;
    // The list's two halves slide apart while the panel closes, which leaves them at full distance
    // when the wait goes on.
    case kWorkshopWaitListReached:
    case kWorkshopWaitListMissed:
        DrawRecipeList(kListTop, away, true);
        DrawConfirmPanel(1 - e);
        break;
    case kWorkshopWaitUnmatched:
    case kWorkshopWaitPairReached:
    case kWorkshopWaitPairMissed:
        DrawMaterialPicker(kListTop, away, true);
        DrawConfirmPanel(1 - e);
        break;
    // A completely known recipe has no wait, so its list never slid away and is drawn at rest.
    case kWorkshopResultList:
        DrawRecipeList(kListTop, 0, false);
        DrawResultAnimation(true, e);
        break;
    // Starts at the distance where the wait left the list, so it slides back in without a jump.
    case kWorkshopResultListGuessed:
    case kWorkshopResultListFailed:
        DrawRecipeList(kListTop, back, false);
        DrawResultAnimation(true, e);
        break;
    case kWorkshopResultPair:
        DrawMaterialPicker(kListTop, 0, false);
        DrawResultAnimation(true, e);
        break;
    case kWorkshopResultLearnt:
    case kWorkshopResultNoRecipe:
    case kWorkshopResultIncomplete:
    case kWorkshopResultNoCount:
        DrawMaterialPicker(kListTop, back, false);
        DrawResultAnimation(true, e);
        break;
    case kWorkshopPickerSecond:
        DrawMaterialPicker(kListTop, 0, true);
        // This slide counts from frame 500: the panel is fully open up to there and closed from
        // frame 518.
        DrawConfirmPanel(1 - Ease((menuFrame - 500) / 18.0));
        break;
    case kWorkshopPickerResult:
        DrawMaterialPicker(kListTop, 0, true);
        DrawResultAnimation(false, 1 - e);
        break;
    default: break;
    }
    // Only the two menu entries slide the money box in, from x 775 to 515; on the other screens it
    // stays at 515.
    const double f = code == kWorkshopCode || code == kWorkshopGearBack ? e : 1.0;
    DrawMoneyBox(static_cast<int>(515 + (1 - f) * 260), 326, 1.0);
    // Blend mode and tint are shared drawing state, so they are put back for whatever is drawn
    // after the workshop.
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
}

// The frame grows out of a point at (274, y) to its full size as open goes from 0 to 1. The
// entries stand at their final place from the start and appear through alpha alone.
void Processing::DrawModeMenu(int y, int alpha, double open) const {
    DrawWindowFrame(static_cast<int>(274 - 105 * open), static_cast<int>(y - 10.5 * open), static_cast<int>(210 * open),
                    static_cast<int>(21 * open), alpha);
    DrawMenuList(169, y - 9, kModeEntries[0], 3, sizeof kModeEntries[0], 0, modeCursor, 0, alpha, 0);
}

// shift moves the list to the left and the material boxes to the right, so 540 puts them at x -500
// and 890. detail adds the cursor star and the materials of the recipe under the cursor.
void Processing::DrawRecipeList(int y, int shift, bool detail) const {
    const int x = 40 - shift;
    const int bx = 350 + shift;
    DrawWindowFrame(x, y, 190, 202, 255);
    DrawWindowFrame(bx, y, 110, 32, 255);
    DrawWindowFrame(bx, y + 124, 110, 32, 255);
    Text(x + 19, y - 8, "完成予定アイテム", White(), SmallFont);
    Text(339 + shift, y - 8, "←　 使用するアイテム", White(), SmallFont);

    // The last row shown, inclusive: a scroll of 5 shows entries 5 to 16 at most. With recipeLast
    // at -1 the loop does not run.
    const int last = std::min(recipeLast, recipeScroll + kWorkshopRows - 1);
    SetBlendMode(1, 255);
    for (int k = std::max(recipeScroll, 0); k <= last; ++k) {
        // The place comes from the index, so a skipped entry leaves an empty row and the others
        // keep their places.
        const int ry = y + 32 + 21 * (k - recipeScroll);
        const KnownRecipe& known = KnownRecipeList[k];
        if (known.recipe < 0 || known.recipe >= RecipeCount) continue;
        const RecipeRecord& r = RecipeTable[known.recipe];
        const uint32_t colour = k == recipeCursor ? Pulse() : White();
        if (detail && k == recipeCursor) CursorStar(x + 36, ry + 6, 255);
        // Greys the whole row, fee included, until the tint is reset at the end of the loop.
        if (!canMake[k]) SetDrawTint(100, 100, 100);
        char text[kItemNameTextSize + 8];
        int fee = FlatFee;
        // The result's name, count and own price show only once both counts are known; until then
        // the row has question marks and the flat fee.
        if (known.countAKnown && known.countBKnown) {
            DrawGraphRotated(x + 58, ry + 11, 0.5, 0.0, IconOf(r.result.handle), 1, 0);
            const char* name = ItemName(r.result.handle);
            Text(x + 66, ry, name, colour);
            if (r.result.count >= 2) {
                std::snprintf(text, sizeof text, "x%d", r.result.count);
                // Places the count behind the name at 8.5 pixels a byte: a name of 10 bytes puts
                // it at x + 157.
                Text(static_cast<int>(x + 72 + 8.5 * std::strlen(name)), ry + 4, text, colour, SmallFont);
            }
            fee = r.price;
        } else {
            Text(x + 52, ry, "　？？？？", colour);
        }
        std::snprintf(text, sizeof text, "%6d", fee);
        Text(x + 200, ry, text, colour);
        SetDrawTint(255, 255, 255);
    }

    // The test against recipeLast keeps the cursor inside the filled part of the list.
    if (detail && recipeLast >= 0 && recipeCursor <= recipeLast) {
        const KnownRecipe& known = KnownRecipeList[recipeCursor];
        if (known.recipe >= 0 && known.recipe < RecipeCount) {
            const RecipeRecord& r = RecipeTable[known.recipe];
            SetBlendMode(1, static_cast<int>(255 * Ease(pickTimer[0] / 17.0)));
            const ItemSlot* materials[2] = {&r.materialA, &r.materialB};
            // These are fields, not counted here, so they must already have been set for the
            // recipe under the cursor.
            const int held[2] = {heldA, heldB};
            const bool countKnown[2] = {known.countAKnown != 0, known.countBKnown != 0};
            for (int m = 0; m < 2; ++m) {
                if (materials[m]->handle < 0) continue;
                const int by = y + 124 * m;
                IconAndName(materials[m]->handle, bx + 30, by + 22, bx + 44, by + 14);
                Text(bx + 44, by + 38, "所持　 使用", White(), SmallFont);
                char text[32];
                // An unknown count needs at least 1, as in BuildLists. With 2 held, a known count
                // of 3 is shown in red and an unknown one in white.
                const int need = countKnown[m] ? materials[m]->count : 1;
                if (countKnown[m]) {
                    std::snprintf(text, sizeof text, "%2d - %2d", held[m], materials[m]->count);
                } else {
                    std::snprintf(text, sizeof text, "%2d - ？", held[m]);
                }
                Text(bx + 50, by + 54, text, held[m] < need ? Red() : White());
            }
        }
    }

    SetBlendMode(1, 255);
    const int n = recipeLast + 1;
    // The integer division comes first, so the arrows jump between 0 and 3 pixels every 15 frames
    // and do not glide.
    const int bob = (SceneFrameCount % 30) / 15 * 3;
    if (recipeScroll > 0) DrawGraphRotated(x + 150, y + 27 - bob, 1.0, 0.0, ListArrowImage, 1, 0);
    const int shown = std::max(std::min(n - recipeScroll, kWorkshopRows), 0);
    // The same arrow image, turned by half a circle, marks that there are rows below.
    if (recipeScroll + kWorkshopRows < n) {
        DrawGraphRotated(x + 150, y + 32 + 21 * shown + 5 + bob, 1.0, kPi, ListArrowImage, 1, 0);
    }
    if (n > kWorkshopRows) {
        const int bar = x + 269;
        // The bar covers the shown share of a 250-pixel track. With 24 entries and a scroll of 6
        // it runs from 62 to 187 pixels down the track.
        const double span = 21.0 * kWorkshopRows - 2;
        const int top = y + 32 + static_cast<int>(span * recipeScroll / n);
        const int bottom = y + 32 + static_cast<int>(span * std::min(recipeScroll + kWorkshopRows, n) / n);
        DrawLineShape(bar, top, bar, bottom, White());
    }
    SetBlendMode(0, 255);
}

// As in the recipe list, shift moves the two windows apart. related adds the right-hand window
// with the known recipes of the first pick.
void Processing::DrawMaterialPicker(int y, int shift, bool related) const {
    const int x = 25 - shift;
    const int x2 = 346 + shift;
    const int code = GameFloor;
    DrawWindowFrame(x, y, 220, 202, 255);
    if (related) DrawWindowFrame(x2, y + 39, 150, 120, 255);
    Text(x + 19, y - 8, "合成に使用するアイテム", White(), SmallFont);

    int marked[2] = {firstPick, secondPick};
    int nmarked = 0;
    // The panel marks both picks, or one when there is no second; the picker marks the first pick
    // only while the second is being chosen. Other screens mark nothing.
    if (code >= kWorkshopPanelRecipe && code < 21300) {
        nmarked = secondPick >= 0 ? 2 : 1;
    } else if (pickStep == 1 && code >= kWorkshopPicker && code < 21610) {
        nmarked = 1;
    }
    DrawItemList(materialList, materialScroll, kWorkshopRows, materialLast + 1, materialCursor, x, y, 255, marked,
                 nmarked, 260);

    if (pickStep == 1) {
        double alpha = 255;
        // On the picker screens the hint fades in from frame 500, the same start as the closing
        // panel in Draw, and is invisible before that.
        if (code >= kWorkshopPicker && code < 21610) alpha = 255 * Ease((menuFrame - 500) / 18.0);
        SetBlendMode(1, static_cast<int>(alpha));
        Text(x - 30, y + 300, "１種類で合成したい時は同じアイテムをもう一度選択して下さい。", White(), SmallFont);
    }

    if (related) {
        // firstPick is checked against the list's current end, so an empty list gives -1 and no
        // icon or name is drawn.
        const ItemHandle first = firstPick >= 0 && firstPick <= materialLast ? materialList[firstPick].handle : -1;
        SetBlendMode(1, 255);
        if (first >= 0) {
            DrawGraphAt(x2 - 10, y + 12, IconOf(first), 1);
            char name[kItemNameTextSize];
            FormatItemName(first, name, sizeof name);
            SetItemNameColour(first);
            Text(x2 + 43, y + 8, name);
            SetDrawTint(255, 255, 255);
        }
        Text(x2 + 63, y + 30, "に関連する既知レシピ", White(), SmallFont);

        // The entries are filled from the front, so the first -1 ends them.
        int n = 0;
        while (n < kRelatedRecipeCount && relatedRecipes[n] >= 0) ++n;
        const double alpha = 255 * Ease(pickTimer[0] / 18.0);
        // Up to 6 rows fill the 168-pixel window and stand still. More scroll up one pixel every
        // two frames, in a loop one row longer than the list: 8 rows give 252 pixels, with an
        // empty row between the last and the first.
        const int period = 28 * n + 28;
        const int offset = n > 6 ? 28 * n - (SceneFrameCount / 2) % period : 0;
        for (int i = 0; i < n; ++i) {
            int pos = 28 * i + offset;
            // Wraps the position into -28 to period - 29, so a row that leaves at the top comes in
            // again from below.
            if (n > 6) pos = ((pos + 28) % period + period) % period - 28;
            // Rows leaving the 168-pixel window fade over 28 pixels.
            const double fade = std::clamp(std::min(pos + 28, 168 - pos) / 28.0, 0.0, 1.0);
            // The fade is 0 at positions -28 and 168 and one half at -14 and 154, so rows wholly
            // outside the window are skipped here.
            if (fade <= 0) continue;
            SetBlendMode(1, static_cast<int>(alpha * fade));
            DrawRelatedRow(relatedRecipes[i], x2 + 20, y + 69 + pos);
        }
    }
    SetBlendMode(0, 255);
}

// entry is an index into KnownRecipeList, not into RecipeTable. The row is laid out from left to
// right, with x moved on by the measured width of each text.
void Processing::DrawRelatedRow(int entry, int x, int y) const {
    const KnownRecipe& known = KnownRecipeList[entry];
    if (known.recipe < 0 || known.recipe >= RecipeCount) return;
    const RecipeRecord& r = RecipeTable[known.recipe];
    const ItemSlot* materials[2] = {&r.materialA, &r.materialB};
    const bool countKnown[2] = {known.countAKnown != 0, known.countBKnown != 0};
    char text[kItemNameTextSize + 8];
    for (int m = 0; m < 2; ++m) {
        // x does not move for an absent material, so the arrow follows directly after the first
        // one.
        if (materials[m]->handle < 0) continue;
        DrawGraphRotated(x, y + 6, 0.5, 0.0, IconOf(materials[m]->handle), 1, 0);
        if (countKnown[m]) {
            std::snprintf(text, sizeof text, "%s x%2d", ItemName(materials[m]->handle), materials[m]->count);
        } else {
            std::snprintf(text, sizeof text, "%s x??", ItemName(materials[m]->handle));
        }
        Text(x + 10, y, text, White(), SmallFont);
        x += 16 + MeasureStringWidth(text, static_cast<int>(std::strlen(text)), SmallFont);
    }
    Text(x, y, "→", White(), SmallFont);
    x += 16;
    // One unknown count is enough to hide the result behind the unknown icon and question marks,
    // as in the recipe list.
    if (known.countAKnown && known.countBKnown) {
        DrawGraphRotated(x + 4, y + 6, 0.5, 0.0, IconOf(r.result.handle), 1, 0);
        std::snprintf(text, sizeof text, "%s x%2d", ItemName(r.result.handle), r.result.count);
    } else {
        DrawGraphRotated(x + 4, y + 6, 0.5, 0.0, ItemIcons[kUnknownIcon], 1, 0);
        std::snprintf(text, sizeof text, "????");
    }
    Text(x + 14, y, text, White(), SmallFont);
}
