#include "town/options.h"

uint8_t EffectsReduced = 0;
