/*
 * Runs the three-slot gear wheel. RotateItemGear moves the items in GearSlots at the first step of
 * a turn, and DrawItemGearRing then hides the jump by drawing the wheel turned back and letting it
 * swing forward as GearTurn falls. Game logic therefore sees the new order at once, while the
 * picture catches up.
 */
#include "core/gear_ring.h"

#include "characters/char_state.h"
#include "characters/player_item_use.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_lists.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"

#include <algorithm>
#include <numbers>

int GearTurn = 0;

void RotateItemGear() {
    // Only the value 10 moves the items; the other values just count toward 0, so one request
    // gives one move.
    if (GearTurn == 10) {
        const ItemHandle front = GearSlots[0];
        GearSlots[0] = GearSlots[1];
        GearSlots[1] = GearSlots[2];
        GearSlots[2] = front;
        if (CurrentSession) {
            // Uses not charged yet follow their item to its new slot.
            for (int8_t& entry : QuickUseLog) {
                if (entry == -1) continue;
                // An entry packs the slot in v % 8 and a further number in v / 8, which is kept.
                // Slot 0 becomes 2, 1 becomes 0 and 2 becomes 1, so 9 turns into 8. The unsigned
                // cast keeps entries above 127 from dividing as negatives.
                const int v = static_cast<uint8_t>(entry);
                entry = static_cast<int8_t>(8 * (v / 8) + (v % 8 + 2) % 3);
            }
            if (CurrentSession->player) UpdateUsableItemFlag(*CurrentSession->player);
        }
        RequestSoundEffect(&SoundEffectPool[kSeItemGear], true, kNoSoundPosition);
    }
    if (GearTurn > 0) --GearTurn;
    else if (GearTurn < 0) ++GearTurn;
}

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kRingRadius = 27.0;
constexpr int kDescriptionHold = 26;  // frames of X before the description shows

int Trunc(double v) { return static_cast<int>(v); }

// The selected item's name and description, fading in and sliding down over
// ten frames while X is held.
void DrawHeldDescription() {
    const ItemRecord* record = ItemRecordOf(GearSlots[0]);
    if (!record || ButtonHoldCounters.X < kDescriptionHold) return;
    const int e = std::min(ButtonHoldCounters.X - kDescriptionHold, 10);
    // Strength runs from 15 at e = 0 to 255 at e = 10, the most a blend strength can be.
    SetBlendMode(1, 15 + 24 * e);
    char name[kItemNameTextSize];
    FormatItemName(GearSlots[0], name, sizeof name);
    DrawStringWithFont(170, 74 + 2 * e, name, StandardColours.White, SmallFont);
    DrawStringWithFont(188, 90 + 2 * e, record->desc1, StandardColours.White, SmallFont);
    DrawStringWithFont(188, 106 + 2 * e, record->desc2, StandardColours.White, SmallFont);
}
}  // namespace

void DrawItemGearRing(const Player* heroine, double cx, double cy, double angle) {
    double turn = 0.0, scale = 1.0;
    if (GearTurn > 0) {
        // The items swing back over a third of a turn into their new places
        // while the wheel is drawn enlarged.
        turn = 2 * kPi / 3 * (TableCos(GearTurn / 10.0 * kPi / 2) - 1);
        // The wheel grows during the turn, from 1.07 at 10 to about 1.28 at 1, and returns to 1 at
        // rest.
        scale = 1.3 - 0.023 * GearTurn;
    }
    turn += angle;
    DrawGraphRotated(Trunc(cx), Trunc(cy), scale, turn, FramePanelImages[2], 1, 0);
    const bool freeUse = heroine && heroine->hyper;
    for (int i = 0; i < kGearSlotCount; ++i) {
        if (GearSlots[i] == -1) continue;
        // At rest the slots lie at 30, -90 and -210 degrees. An item moved from slot 1 to slot 0
        // with a turn of -120 degrees is thus still drawn at -90, its old place.
        const double theta = 2 * kPi * (0.0833333 - 0.333333 * i) + turn;
        DrawItemEntry(GearSlots[i], Trunc(TableCos(theta) * kRingRadius + cx), Trunc(TableSin(theta) * kRingRadius + cy),
                      i == 0, freeUse);
    }
    if (heroine) {
        if (heroine->statusTimers[kStatusCurse] >= 0) {
            SetBlendMode(1, 160);
            DrawGraphRotated(Trunc(cx), Trunc(cy), 0.9, 0.0, CrossImage, 1, 0);
        }
        if (GearSlots[0] != -1) DrawHeldDescription();
    }
    // The curse cross and the description change the blend mode, so it is reset for whatever is
    // drawn next.
    SetBlendMode(0, 255);
}
