// The minimap of a floor (revealed as the heroine walks and looks around,
// drawn small or large over the field and in full in the camp menu) and the
// darkness that limits sight on dark floors. The stored values and
// MarkMiniMapCell are in floor_cells.h.
#pragma once

class DungeonSession;

// Marks every cell (x + dx, y + dy) with |dx|, |dy| ≤ r and |dx| + |dy| ≤
// 2r − cut at level 0.
void RevealMiniMapAround(DungeonSession* session, int x, int y, int r, int cut);
// The heroine's view ahead from her cell; octant = (facing + 0.5) × 8.
void RevealAreaOnMiniMap(DungeonSession* session, int x, int y, double octant);
// Reveals a large room round the heroine standing on a 110 or 115 cell.
void UpdateRoomCellsNear(DungeonSession* session, int x, int y);
// Mode 1 small, 2 large (also while A is held), any other the camp menu's
// map about (centreX, centreY); strength is the alpha of modes other than 1.
void DrawMiniMap(DungeonSession* session, int mode, bool centreOnHeroine, double centreX, double centreY,
                 double strength);
// Tests: false draws every minimap tile on its own in the cells' order (the
// plain way the merged rows must match pixel for pixel).
void UseMergedMiniMapTiles(bool merged);
// The darkness of a dark floor round the light's centre.
void DrawDarknessOverlay(DungeonSession* session);

// The minimap value of cell (x, y), 0 outside the stored margin.
int MiniMapValue(const DungeonSession* session, int x, int y);
