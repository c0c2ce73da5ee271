/*
 * Defines the world map's request globals, with nothing loaded or requested.
 */
#include "town/wmap_requests.h"

uint8_t WMapReloadRequest = 0;
uint8_t WMapBackgroundLoaded = 0;
uint8_t WMapPointsLoaded = 0;
uint8_t WMapMoveToDungeon = 0;
int WMapMoveToPoint = -1;
