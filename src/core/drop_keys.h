// The drop-rate keys of enemy and floor files ("item_ring 3*4").
#pragma once

#include "items/drop_table.h"

// Reads the current script line as a key and a value: a key of the drop
// table (ASCII case ignored) stores the value, held to 0 … 65535, in its
// entry and gives true; any other key gives false and changes nothing.
bool ParseItemDropKey(DropTable& table);
