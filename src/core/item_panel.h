// The panel that presents one item on its own (magic shop, synthesis, the
// item panel picture of events): a window frame opening from the centre,
// the icon, the name in large edged text blinking its edge, rarity stars,
// the count and the two description lines.
#pragma once

// (x, y) is the panel's centre; open 0.0 … 1.0 sizes the frame and fades the
// rest in at full size. Nothing is drawn for a handle that names no loaded
// item. The blend mode is left at alpha with the panel's strength: the
// caller resets it.
void DrawItemEntryWithIcon(int handle, int count, int x, int y, double open);
