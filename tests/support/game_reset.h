// The game's state as the tests and benchmarks start it: the tables a
// started game has, and the state a new dive finds.
#pragma once

#include <cstdint>

// The tables a started game has: angles, frame timing, input, the standard
// colours, empty voice slots and the status inflictions.
void ResetStartedGameTables();

// The state a new dive finds, for the dive tests and the dive benchmarks:
// the started game's tables, the fixed seed every floor is built from, rank
// 2 with heroine 0 and her stat block, the small map in mode 1 (a saved
// setting that A turns over in play), no stop, suspension, hidden field or
// system menu (open, in a state or blocked), the effect pictures to load,
// the game's own enemy kinds and the play scene selected. Items are left to
// the caller (the tests start without an item table, the benchmarks load the
// sample one): do them first, as clearing them also resets the heroine and
// her stat block.
void ResetGameStateForDive(uint32_t seed);
