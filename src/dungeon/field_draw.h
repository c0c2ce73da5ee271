// Drawing the play field of a dungeon session.
#pragma once

class DungeonSession;

// Draws the whole play field of the session into the current draw target;
// with `loading` only the heroine's side and no effects (the floor view's
// fade-in draws it so).
void DrawField(DungeonSession* session, bool loading);
