// What every enemy kind shares: the data constructor's image and sound
// lists, the enemy maker, the set-up that only accepts, and the drawing
// pattern (the field anchor, scale and projection, the tumble of a flung
// enemy, the mirror rule). A kind is a data class (EnemyDB plus its tuning)
// and a behaviour class (KindEnemy<its data>) with SpawnSetup, Behave and
// Draw.
#pragma once

#include "characters/enemy.h"
#include "characters/enemy_db.h"
#include "core/system_state.h"

#include <initializer_list>
#include <new>

class LOADDRAWER;
struct PartQuad;

// A run of image files of one kind: `pattern` lies under "graphic\" and is
// formatted with the variant and the frame, or with the variant, the set
// and the frame when `sets` is above 0; the run fills `sets` × `frames`
// handles (or `frames`), set by set.
struct KindImageRun {
    const char* pattern;
    int sets;
    int frames;
    int firstFrame = 0;  // the frame number of the run's first file
};
// Loads the runs into consecutive handles from `row`: a handle of -1 is
// loaded (a failed load stays -1) and the view stepped after it; others are
// kept. Returns the number of loads made.
int LoadKindImages(int* row, int variant, std::initializer_list<KindImageRun> runs, LOADDRAWER* progress);

// One sound of a kind: its entry of SoundObjectTable and its name in
// "sound\se\".
struct KindSound {
    int entry;
    const char* name;
};
// Makes each entry still null, in order, stepping the view after each.
void LoadKindSounds(std::initializer_list<KindSound> sounds, LOADDRAWER* progress);
// Requests a kind's sound entry at x (nothing for an empty entry).
void RequestKindSound(int entry, double x);
// The same, heard only within 12 cells of the heroine.
void RequestKindSoundNear(int entry, double x, double y);
// Requests the shared effect `name` at x.
void RequestPoolSound(const char* name, double x);

// The behaviour class of a kind: an enemy with its kind's data.
template <class Db>
class KindEnemy : public Enemy {
public:
    Db* KindDb = nullptr;  // the same object as enemyDb
};

// Makes an enemy of `Kind` for slot `slot` of data `db`: null when it
// cannot be allocated; counts it in LiveEnemyCount.
template <class Kind, class Db>
Enemy* CreateKindEnemy(Db* db, int slot) {
    auto* e = new (std::nothrow) Kind;
    if (!e) return nullptr;
    e->stats = db;
    e->id = slot;
    e->InitBase();
    e->enemyDb = db;
    ++SysState.LiveEnemyCount;
    e->KindDb = db;
    return e;
}

// The set-up of kinds that need none: accepts the enemy.
bool DefaultSpawnSetup(Enemy& enemy);

// Makes a kind's data object, null when allocation fails.
template <class Db>
EnemyDB* MakeKindDb(int id, LOADDRAWER* progress) {
    return new (std::nothrow) Db(id, progress);
}

// Where an enemy is drawn: its screen point (whole pixels) and scale.
struct KindView {
    int x = 0;
    int y = 0;
    double scale = 1.0;
    double planeX = 0.0;  // the anchor in plane pixels
    double planeY = 0.0;
};
// The anchor of (x, y) and the projection at height z (vertex slot 0).
KindView ProjectKindPoint(double x, double y, double z);
KindView ProjectEnemy(const Enemy& e);
// The flung tumble in radians (0 unless the enemy is at -210).
double TumbleAngle(const Enemy& e);
// The tumble angle in degrees (whatever the state).
double TumbleDegrees(const Enemy& e);
// Sprites are mirrored for facings in [-0.25, 0.25).
inline bool MirroredFacing(double facing) { return facing >= -0.25 && facing < 0.25; }
// A frame count at which the Draw routines fold the count back.
constexpr int kFrameGuard = 2384;
inline int ActionBand(const Enemy& e) { return e.actionCode & ~0xFFF; }
inline int ActionFrames(const Enemy& e) { return e.actionCode & 0xFFF; }
inline bool InKnockbackBand(int actionCode) { return actionCode >= 0x20000 && actionCode <= 0x2FFFF; }

// Sets a quad's corners to the rectangle (left, top) - (right, bottom).
void SetQuadCorners(PartQuad& q, double left, double top, double right, double bottom);
// Moves v toward `goal` by at most |step|, never past it.
void MoveToward(double& v, double goal, double step);
// The distance from the enemy's body centre to its aim point (spread 0).
double AimDistance(const Enemy& e);
// A uniform draw in [0, 1): (NextRandom mod 10000) / 10000.
double KindUniform();
// Non-negative remainder, also of negative values.
int KindMod(long long v, int n);
