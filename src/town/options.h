// Game-wide settings that the options screen applies.
#pragma once

#include <cstdint>

// Set while the effect amount option is at its reduced setting: transitions
// fall back to plain fades and skippable map effects are refused.
extern uint8_t EffectsReduced;

// The options screen the system menu opens. The system menu will make it
// while it shows the options and draw and step it from there; the event
// system only owns and deletes it.
struct OptionsMenu {};
