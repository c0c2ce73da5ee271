// The game's performance goals on one core, shown as the label of the
// benchmarks they bound so each figure is read beside its goal.
#pragma once

namespace bench_goals {
constexpr const char* kFrame = "goal 2 ms";      // the heaviest frame, update and drawing
constexpr const char* kStartUp = "goal 0.5 s";   // from start to the first frame
}  // namespace bench_goals
