// The colours of item names by their ID bands.
#include "core/menu_lists.h"

#include "items/item_handle.h"
#include "kit/draw_state.h"

// The bands are half-open and tested in order; an ID outside them, such as -1 or 30000, reaches
// the white branch, so a tint is set on every path and an earlier one cannot colour the name.
void SetItemNameColour(ItemHandle h) {
    const int id = ItemIdOf(h);
    if (id >= kMagicItemIdBegin && id < kWeaponItemIdBegin) {
        SetDrawTint(170, 210, 255);
    } else if (id >= kWeaponItemIdBegin && id < kWeaponItemIdEnd) {
        SetDrawTint(255, 215, 170);
    } else if (id >= kRingIdBegin && id < kMaterialIdBegin) {
        SetDrawTint(190, 255, 190);
    } else if (id >= kMaterialIdBegin && id < 30000) {
        SetDrawTint(255, 245, 180);
    } else {
        SetDrawTint(255, 255, 255);
    }
}
