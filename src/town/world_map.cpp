#include "town/world_map.h"

WMap* CurrentWMap = nullptr;
