// The event system: the one event-script runner of a game in play. It starts
// here with the twelve event pictures; the picture caches, sound channels,
// overlay darkness and masks-in-use flag, the runner's state and the global
// pointer join it as those parts of the event system are built.
//
// Pictures 0 … 3 are drawn right after the dungeon field or the world map,
// below the heads-up display; 4 … 11 above it and below the choice and
// message windows; within each group the lower number first. The runner
// updates every picture whose state is not 0 once a frame.
#pragma once

#include "event/ev_picture.h"

constexpr int kEvPictureCount = 12;

class EventSystem {
public:
    EvPicture pictures[kEvPictureCount];
};
