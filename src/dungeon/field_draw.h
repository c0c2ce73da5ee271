// Drawing the play field of a dungeon session: the pseudo-3D view of the
// floor with its walls, objects, characters and effects, the field's own
// indicators and the floating texts.
#pragma once

class DungeonSession;

// Draws the whole play field of the session into the current draw target.
// With heroineSideOnly only the heroine's side of the characters, and no
// floor marks, standing objects, shadows, map effects or overlays (a paused
// game at the hard levels, and the floor-building loading view).
void DrawField(DungeonSession* session, bool heroineSideOnly);

// While the heroine's darkness status runs, tints all later drawing down to
// `level` (fading in over 14 frames and out after 660) and returns whether
// the dark part still lasts; otherwise changes nothing and returns false.
bool SetTimedFadeBright(DungeonSession* session, int level);

// The field's indicators over the finished field: boss title and bars, the
// switch counter, the floor name, then the floating texts.
void DrawFieldIndicators(DungeonSession* session);
// Draws the live floating texts (numbers, the critical mark, item banners)
// and frees those whose time is up.
void DrawTextEffects(DungeonSession* session);

// The heroine's HUD and, when open, the camp menu over it.
void DrawHudThenCampMenu();
// A warp cell's look (kind 0) or an exit leading to a warp (kind 1), at the
// plane point of the cell centre.
void DrawWarpCircle(int code, int kind, int planeX, int planeY);
// The size of a pickup on cell (x, y): bouncing just after it dropped, else a
// slow pulse. May switch the blending to additive for the caller's next
// drawing.
double GetPickupScale(DungeonSession* session, int x, int y);
