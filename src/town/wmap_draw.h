// Drawing the world map and what lies over it. The play scene calls
// DrawWorldMap, its event overlay, DrawDungeonPanel, then its event layer on
// every drawn frame while a WMap exists; both read CurrentWMap and change
// nothing.
#pragma once

#include <cstddef>

// Background, roads, points, the next-dungeon pointer, the road arrows, the
// heroine's marker and the name of her point. Nothing while GameFloor is
// 20000 or more or FieldHidden is set.
void DrawWorldMap();
// The dungeon panel (1000 … 2999), the result screens, then the gear screen
// or the open facility menu.
void DrawDungeonPanel();
// The two result screens' block (second and third screen).
void DrawResultScreen();

// sin(clamp(x, 0, 1) × π/2).
double EaseIn(double x);

// The floor text of a dive: `format` (a ".dgn" floor_view) with the floor.
// At most one integer conversion (d or i; flags "-+ 0"; width up to two
// digits) and any "%%" are honoured; any other text is shown as it stands,
// followed by the number. The result is cut on a character boundary.
void FormatFloorText(char* out, size_t size, const char* format, int floor);
// snprintf into `out`, cut on a character boundary when it does not fit.
void FormatBounded(char* out, size_t size, const char* format, ...);

// The screen direction of an off-screen point (turns, 0 up, 0.5 down,
// -0.25 left, 0.25 right, diagonals between) and the pointer's place;
// false when (x, y) lies on the screen.
bool NextDungeonPointer(double x, double y, double& px, double& py, double& turn);
