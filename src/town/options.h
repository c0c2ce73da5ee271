// Game-wide settings that the options screen applies.
#pragma once

#include <cstdint>

// Set while the effect amount option is at its reduced setting: transitions
// fall back to plain fades and skippable map effects are refused.
extern uint8_t EffectsReduced;
