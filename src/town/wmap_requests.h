// Requests events leave for the world map, which acts on them in its update.
#pragma once

#include <cstdint>

// 1: the world map reloads its background and points from its map file,
// then clears it.
extern uint8_t WMapReloadRequest;
// Set by the world map's loaders; cleared when a dungeon is entered from
// town and by WMAP_FLAGINIT, so the map loads again.
extern uint8_t WMapBackgroundLoaded;
extern uint8_t WMapPointsLoaded;
// Once the points are loaded and WMapMoveToPoint is 0 or more, the world
// map moves its cursor to that point (a dungeon point when WMapMoveToDungeon
// is 1, else an event point) and sets it back to -1.
extern uint8_t WMapMoveToDungeon;
extern int WMapMoveToPoint;
