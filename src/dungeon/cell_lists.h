// Ordering helpers of the per-cell character lists (the lists themselves are
// DungeonSession members).
#pragma once

class CharState;

// Strict order for drawing a set of characters: ascending height; null
// entries last. Equal heights compare equal, so a stable sort keeps their
// list order.
bool CompareCharactersByDepth(const CharState* a, const CharState* b);
// Sorts `count` entries by CompareCharactersByDepth, keeping the list order
// of equal heights.
void SortCharactersByDepth(CharState** list, int count);
