// The heroine's sprite sets, as the shared loaders call them. Until the sprite
// sets are drawn from files, there is nothing to load or forget.
#pragma once

class LOADDRAWER;

// Runs the sprite step loaders: 0 failed (the view asked to stop), 1 one
// picture loaded (without `all`), 2 every set is loaded.
int LoadPlayerSprites(int heroine, bool all, LOADDRAWER* view);
// Sets every sprite handle to -1 without deleting (the kit already did).
void ResetPlayerSpriteHandles();
