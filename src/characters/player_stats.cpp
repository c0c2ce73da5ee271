#include "characters/player_stats.h"

PlayerStats PlayerStatBlock;
