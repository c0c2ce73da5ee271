// The mask images of the event pictures' transitions, beside the shared
// picture tables: kit mask handles, -1 when not loaded.
#pragma once

struct TransitionMaskTable {
    int square[12];
    int diamond[40];
    int circle[10];
    int door[6];
    int check[4][21];
};
extern TransitionMaskTable TransitionMaskSets;

// Deletes every mask of the five sets and sets it to -1.
void ReleaseTransitionMasks();
