#include "dungeon/map_effects.h"

#include "core/game_state.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <algorithm>

int PlaceMapEffect(DungeonSession* session, int group, int type, double x, double y, double height, int parameter,
                   int delay, bool skippable) {
    if (session == nullptr) return -1;
    if (skippable && EffectsReduced) return -1;
    group = std::clamp(group, 0, kMapEffectGroups - 1);
    for (int slot = group * kMapEffectGroupSize; slot < kMapEffectCount; ++slot) {
        MapEffect& e = session->mapEffects[slot];
        if (e.type != 0) continue;
        e = MapEffect{};
        e.type = type;
        e.delay = delay;
        e.parameter = parameter;
        e.startFrame = PlayFrame + delay;
        e.x = x;
        e.y = y;
        e.height = height;
        return slot;
    }
    return -1;
}
