#include "core/frame_timing.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr int kMaxEffectAge = 1700;

bool IsSceneEffectType(int type) { return type >= 3000 && type <= 4999; }

void AgeMapEffect(MapEffect& e) {
    if (e.endFlag) return;
    if (IsSceneEffectType(e.type)) {
        ++e.age;
        return;
    }
    const double distance = std::fabs(FieldCamera.centreX - e.x) + std::fabs(FieldCamera.centreY - e.y);
    if (!(distance < kMapEffectCullDistance) || e.age >= kMaxEffectAge) {
        e.endFlag = 1;
        return;
    }
    ++e.age;
}
// Frees the slot: its type becomes 0 (the other fields stay as they were)
// and it leaves the row list it was placed in, wherever it has moved since.
void EndMapEffect(DungeonSession& s, int slot) {
    MapEffect& e = s.mapEffects[slot];
    e.type = 0;
    const int layer = slot / kMapEffectGroupSize;
    if (layer < kMapEffectOverlayGroup && e.listedRow >= -kMapEffectRowOffset &&
        e.listedRow < kMapEffectRowCount - kMapEffectRowOffset) {
        uint16_t* list = s.mapEffectRows.entries[layer][e.listedRow + kMapEffectRowOffset];
        uint16_t* entry = std::find(list, list + kMapEffectRowEntries, static_cast<uint16_t>(slot));
        if (entry != list + kMapEffectRowEntries) *entry = kMapEffectRowEmpty;
    }
    e.listedRow = kMapEffectNotListed;
}
}  // namespace

void UpdateMapEffects(DungeonSession* session) {
    if (session == nullptr) return;
    DungeonSession& s = *session;
    // A one-frame record of a frame that was not drawn would be drawn next
    // to its owner's new copy.
    const bool lastFrameSkipped = FrameTiming.DrawSkipPrevious != 0;
    for (int slot = 0; slot < kMapEffectCount; ++slot) {
        MapEffect& e = s.mapEffects[slot];
        if (e.type == 0) continue;
        if (e.delay != 0) {
            --e.delay;
            if (e.delay != 0) continue;
        }
        if (lastFrameSkipped && IsOneFrameEffectType(e.type)) e.endFlag = 1;
        AgeMapEffect(e);
        if (e.endFlag) EndMapEffect(s, slot);
    }
    for (TextEffect& t : s.textEffects) {
        if (t.type == 0) continue;
        if (t.delay != 0) {
            --t.delay;
            if (t.delay != 0) continue;
        }
        ++t.age;
    }
}
