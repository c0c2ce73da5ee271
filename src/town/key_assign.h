// The key and pad assignment pages of the options screen (pages 10 and 11).
#pragma once

struct OptionsMenu;

// One frame of the assignment page. For now the page is left at once as a
// cancel would leave it: back to the option page with the cursor on its row
// (15 keys, 16 pads), nothing changed. The full page takes a new key or pad
// button for each of the 11 buttons in turn and keeps them on confirming.
void StepKeyAssignPage(OptionsMenu& options);
// Draws the assignment page; nothing for now (it is left before it shows).
void DrawKeyAssignPage(const OptionsMenu& options);
