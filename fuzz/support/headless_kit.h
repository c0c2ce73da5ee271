// A headless kit for harnesses that load pictures and draw: SDL's dummy
// drivers, the virtual clock and scripted input, and a small 16 × 16 PNG
// served for every "graphic" path and decoded once (the data files still
// come through the file table).
#pragma once

namespace fuzzing {
// Starts the kit once per process; later calls do nothing.
void StartHeadlessKitOnce();
// Points the kit's picture and sound reads at nothing: every such file is
// missing, as it is for a run outside the game folder, without asking the
// disk for each one.
void FindNoKitFiles();
}  // namespace fuzzing
