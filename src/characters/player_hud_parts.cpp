/*
 * Works out where the HUD's moving pieces go and which image they use, without drawing anything.
 * The functions keep no state of their own: results come from the arguments plus globals such as
 * PlayFrame and RingSlots.
 */
#include "characters/player_hud_parts.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "items/item_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
constexpr double kPi = 3.14159265358979323846;

HudPoint Turn(double x, double y, double angle) {
    return {x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
}

int PortraitImage(const HudView& v) {
    // A reaction outranks the rest: 3020 is kind 3 and picks image 12, and kinds from 8 up share
    // image 17. Without one, distress picks 0 to 5, or 6 to 8 while ownMgCount is above 0.
    if (v.faceReaction >= 0) return std::min(9 + v.faceReaction / 1000, 17);
    const int level = std::clamp(v.distress, 0, 5);
    if (v.ownMgCount > 0) return level <= 1 ? 6 : level <= 3 ? 7 : 8;
    return level;
}
}  // namespace

HudPoint OpeningGearRingCentre(double a, double b) {
    const HudPoint first = Turn(123, -39, b), second = Turn(34, 9, a + b);
    return {-42 + first.x + second.x, 126 + first.y + second.y};
}

HudPortrait PortraitPlacement(const HudView& v, int faceAlpha) {
    HudPortrait p{PortraitImage(v), 53, 49, 1.0};
    const int r = v.faceReaction;
    // Kinds 0 to 3 bob vertically, dying out over 14 frames: 1025 gives t = 0 and y = 63. Later
    // kinds count from 40, swing wider and shake sideways too.
    if (r >= 0 && r < 4000) {
        const double t = 25 - r % 1000;
        const double a = 14 * (1 - std::sin(kPi / 2 * std::min(t / 14, 1.0)));
        p.y = static_cast<int>(49 + a * std::cos(2 * kPi * t / 3.3));
    } else if (r >= 4000) {
        const double t = 40 - r % 1000;
        const double u = std::min(t / 22, 1.0);
        const double fall = 1 - std::sin(kPi / 2 * u);
        p.y = static_cast<int>(49 + 23 * fall * std::cos(2 * kPi * t / 3.3));
        p.x = static_cast<int>(53 + 6 * fall * std::sin(2 * kPi * PlayFrame / 2.1));
    }
    if (faceAlpha < 255) p.scale = 0.8 + 0.2 * faceAlpha / 255;
    return p;
}

HudRing RingPlacement(int slot) {
    HudRing ring{105 + 115 * slot, kNoRingDrawn, nullptr};
    // A slot outside the array counts as empty instead of being read.
    const ItemHandle h = slot >= 0 && slot < kRingSlotCount ? RingSlots[slot] : -1;
    if (h < 0) {
        if (slot == 0) ring.image = RingPlateImage;
        return ring;
    }
    const ItemRecord* record = ItemRecordOf(h);
    if (record == nullptr) return ring;  // a handle with no record is no ring
    ring.name = record->name;
    const int n = record->ringIcon;
    ring.image = n != 0 && n < static_cast<int>(std::size(RingIcons)) ? RingIcons[n] : RingPlateImage;
    return ring;
}
