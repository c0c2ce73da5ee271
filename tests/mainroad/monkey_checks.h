// What must hold in every frame of the whole game under random input, and the
// item counts the camp menu must keep.
#pragma once

#include <map>
#include <string>

namespace mainroad {

// The frame's invariants over the live globals, the map and the dive; ""
// when they hold. `scene` is the scene the loop runs (0 title, 1 play).
std::string GameInvariants(int scene);

// Every item the heroine has on this floor, by handle: the bag's counts, one
// for each gear slot, one for each item lying on a cell of the floor.
std::map<int, int> FloorItemCounts();

// The slot file "NN.sdd" a finished atomic write produced (from the
// temporary's path), or "" for any other file.
std::string SlotFileOf(const std::string& temporaryPath);

}  // namespace mainroad
