// Rounding shared by charges, item effects and floor sizes.
#pragma once

// Rounds by the first decimal digit: x.5 and above go up, below stay; negative
// values are cut toward zero (2.45 → 2, 2.5 → 3, -2.7 → -2).
int RoundHalfUp(double x);

// The whole part of a double, held to the int range (NaN gives 0).
int TruncToInt(double v);
