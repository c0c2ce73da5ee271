// The global variable provider: how every script expression reads the game's
// state by name ("GFB[5]", "money", "pr.x", "itemhave[100]" …). Start-up makes
// the one instance into the last evaluator slot, so the floor generator's and
// the world map's own names are asked first.
#pragma once

#include "script/eval.h"

class GlobalVariableProvider final : public evalListener {
public:
    // Compares the name with the provider's names in a fixed order, ignoring
    // ASCII case, and answers the first that matches. The heroine's names
    // need a dungeon in play, the event-picture names the event system;
    // without them, and for unknown names, the answer is false. Indexes are
    // held to their tables (the story flags 0 … 199, the counters 0 … 149,
    // the pictures 0 … 11), as the statements that write them hold them.
    bool Lookup(EvalValue& out, const char* name, int index) override;
};
