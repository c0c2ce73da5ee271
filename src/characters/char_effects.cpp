/*
 * Looks sounds up by name when first needed and places map effects at a character's position.
 */
#include "characters/char_effects.h"

#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"

StSound* NamedSound::Get() {
    // A separate flag records the lookup, so a name that gave null is not searched again.
    if (!looked_) {
        sound_ = SoundEffectNamed(name_);
        looked_ = true;
    }
    return sound_;
}

void NamedSound::Request(double x) { RequestSoundEffect(Get(), true, x); }

void NamedSound::PlayNear(double x, double y) { PlaySoundNearPlayer(Get(), x, y); }

void PlaceEffectAt(DungeonSession* session, const CharState& c, int group, int type, int parameter, int delay,
                   bool skippable) {
    PlaceMapEffect(session, group, type, c.x, c.y, c.z, parameter, delay, skippable);
}
