// The heroine's sprite sets: one table of kit picture handles per animation,
// filled by ten step loaders that load one picture per call, so the same
// loaders serve a loading view (all at once), the world map (one picture a
// frame) and the heroine's defeat (a few calls during play). Each group of
// tables remembers the heroine whose pictures it holds; loading for the
// other heroine first deletes the group's old pictures. Which picture goes
// where is core/player_sprite_layout.h.
#pragma once

#include <cstdint>

class LOADDRAWER;
class StActiveSound;

// -1: not loaded; 0: the file could not be loaded (it is not tried again).
// Rows are directions unless said otherwise.
struct PlayerSpriteHandleSet {
    int normal[8][4];
    int legNormal[8][2];
    int run[8][12];
    int legRun[8][12];
    int damage[8][2];
    int backDamage[8][2];
    int down[4][4];  // rows are file numbers
    int flow[4][4];  // rows are file numbers
    int wakeup[4];   // by file number
    int crouch[8][7];
    int ko[18];
    int ya[13];
    int fly[1];
    int wait0[3];
    int wait1[4];
    int punch[5][4];
    int attack[5][25];
    int sliding[5][2];
    int dash[5][10];
    int rod[7];
    int chant[8][3];
    int magic[8][3];
    // Four bits per group: the heroine whose pictures the group holds.
    // A: normal, run, damage, flow, down (bits 16 … 19), crouch, ko, ya;
    // B: the action sets, rod.
    uint32_t groupHeroineA;
    uint32_t groupHeroineB;
};

extern PlayerSpriteHandleSet PlayerSpriteHandles;

// The heroine's defeat sound ("sound\se\Nplayerko.ogg" at the effect
// volume): made on the first defeat; null before, and again after the sound
// objects have been released.
extern StActiveSound* PlayerKoSound;

// The step loaders, each (heroine, view or null): 0 the view's Step asked to
// stop, 1 one picture was loaded, 2 the group is complete (always for a
// heroine other than 0 and 1).
int LoadPlayerAnimNormal(int heroine, LOADDRAWER* view);
int LoadPlayerAnimRun(int heroine, LOADDRAWER* view);
int LoadPlayerAnimDamage(int heroine, LOADDRAWER* view);
int LoadPlayerAnimDown(int heroine, LOADDRAWER* view);
int LoadPlayerAnimFlow(int heroine, LOADDRAWER* view);
int LoadPlayerAnimCrouch(int heroine, LOADDRAWER* view);
int LoadPlayerAnimKo(int heroine, LOADDRAWER* view);
int LoadPlayerAnimYa(int heroine, LOADDRAWER* view);
int LoadPlayerAnimAction(int heroine, LOADDRAWER* view);
int LoadPlayerAnimRod(int heroine, LOADDRAWER* view);

// Runs the ten loaders in order. With `all` each until its group is complete
// (2 at the end); without, 1 as soon as one picture was loaded. 0 when a
// loader reports 0.
int LoadPlayerSprites(int heroine, bool all, LOADDRAWER* view);
// The run, "ya" and rod groups until complete: 0 or 2.
int LoadPlayerSpritesLite(int heroine, LOADDRAWER* view);

// Heroine 1 after a defeat: one rod-less back-damage or down picture per call
// (1), 2 when both tables are full; other heroines 2 at once. The group's
// heroine is neither tested nor changed.
int LoadPlayerDamageSprites(int heroine);
// The defeat: for heroine 1 empties the back-damage and down tables (their
// pictures deleted) for the rod-less pictures; makes PlayerKoSound once.
void LoadPlayerKoSound(int heroine);
// The end of the dungeon: for heroine 1 empties the back-damage and down
// tables and marks the group as hers, so that the next LoadPlayerAnimDown(1)
// loads the rod pictures again without deleting anything.
void ReleasePlayerDamageSprites(int heroine);

// Sets every handle to -1 without deleting (the kit already did) and both
// group words to 0.
void ResetPlayerSpriteHandles();
