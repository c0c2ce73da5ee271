// The event system: the one event-script runner of a game in play. It holds
// the twelve event pictures, the picture and sound caches, the four event
// sound channels, the masks-in-use flag and the overlay darkness; the
// runner's state and the global pointer join it as the runner is built.
//
// Pictures 0 … 3 are drawn right after the dungeon field or the world map,
// below the heads-up display; 4 … 11 above it and below the choice and
// message windows; within each group the lower number first. The runner
// updates every picture whose state is not 0 once a frame.
#pragma once

#include "event/ev_picture.h"
#include "event/event_sound_channels.h"
#include "event/resource_cache.h"

#include <cstdint>

constexpr int kEvPictureCount = 12;

class EventSystem {
public:
    // Name-to-handle caches of the event pictures and sounds; empty (capacity
    // 0) until the runner's reset makes them with kPictureCacheSize and
    // kSoundCacheSize entries. The pictures' images belong to the picture cache.
    EvResourceCache pictureCache;
    EvResourceCache soundCache;
    EventSoundChannels soundChannels;
    // 1 once a mask transition was started during the event.
    uint8_t masksInUse = 0;
    // 0 … 255: a black full-screen box the pictures ask for while they draw
    // (a background raises it to its strength); the event layers draw and
    // reset it.
    int overlayDarkness = 0;
    EvPicture pictures[kEvPictureCount];
};
