// The Star's data, runs, bombs and drawing.
#include "enemies/star.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/floor_search.h"
#include "kit/blend.h"

#include <cmath>

namespace {
// Moves a flyer that climbs to a fixed height and then flies straight runs. Behave picks a heading
// at the start of a run and keeps it in facing, so the later frames need no aiming; at state 100
// and above it also drops bombs on the way. Behave and Draw share actionCode: Behave writes 0x1000
// at a run's start and 0x3000 at its end, and Draw, after 8 frames of either, moves it on to
// 0x2000 or 0. Draw therefore advances the animation as well as showing it.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kStarVariants = 1;
constexpr int kBulletImages = 6;  // StarImages 6-9: the falling bomb's pictures
constexpr int kSndAlraBomb = 64;
constexpr int kSndStarFall = 87;
constexpr int kRunFrames = 100;
constexpr int kShotPeriod = 32;
}  // namespace

EDB_Star::EDB_Star(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 40;
    if (variant >= 0 && variant < kStarVariants)
        LoadKindImages(StarImages, variant,
                       {{"N\\star%02d\\%04d.png", 0, 3}, {"N\\star%02d\\dmg.png", 0, 1}, {"N\\star%02d\\rot__%04d.png", 0, 2}},
                       progress);
    // The bombs' pictures always come from the first folder.
    LoadKindImages(StarImages + kBulletImages, 0, {{"N\\star%02d\\blt_%04d.jpg", 0, 4}}, progress);
    LoadKindSounds({{kSndAlraBomb, "Nbomb_alrashot"}, {kSndStarFall, "Nstar_fall"}}, progress);
}

Enemy* EDB_Star::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_Star>(this, slot); }

EnemyDB* MakeStarDb(int id, LOADDRAWER* progress) {
    if (id - 560 < 0 || id - 560 >= kStarVariants) return nullptr;
    return MakeKindDb<EDB_Star>(id, progress);
}

bool ENK_Star::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    state = 0;
    z = 2.2;
    return true;
}

bool ENK_Star::Behave(DungeonSession* session) {
    if (state < 0) return false;
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        actionCode = 0;
    }
    const double v = GetSpeedFactor() * 0.075;
    bool start = false;
    // From the spawn height 2.2 the climb of 0.07 a call takes 19 calls. The early return keeps
    // the Star from moving sideways or bombing meanwhile, and the call that reaches the height
    // starts a run whatever actionTimer says.
    if (z < kStarHeight) {
        z += 0.07;
        if (z < kStarHeight) return false;
        z = kStarHeight;
        start = true;
    } else {
        start = actionTimer == 0;
    }
    if (start) {
        if (state < 100) {
            // The id term gives Stars in different slots different table entries in the same
            // frame. The heading is in turns, from 0 to 998/999.
            facing = KindMod(RandomTable[KindMod(PlayFrame + 18LL * id, kRandomTableSize)], 999) / 999.0;
        } else {
            // The lead is worked out with v, the same step length the run then flies with.
            facing = AimAngleWithLead(*this, target, v);
        }
        actionCode = 0x1000;
    }
    // A timer running from 0 to 100 passes 0, 32, 64 and 96, so a run has up to four chances to
    // bomb.
    if (state >= 100 && KindMod(actionTimer, kShotPeriod) == 0) {
        const double ax = GetAimX(0.0), ay = GetAimY(0.0);
        if (IsLineClear(session, x, y, ax, ay, true)) {
            const int r = RandomTable[KindMod(23LL * id + PlayFrame, kRandomTableSize)];
            // Ranges from 0.001 to just under 0.036; a remainder of 87 gives 0.001 + 0.035 * 0.2 =
            // 0.008.
            const double s = 0.001 + 0.035 * KindMod(r, 435) / 435.0;
            SpawnOwnedMg(session, 15090, id, false, GetAttackFactor() * KindDb->atk[0], x, y, z, 0.0, 0.0, s);
        }
    }
    x += TableCos(kTwoPi * facing) * v;
    y += TableSin(kTwoPi * facing) * v;
    if (actionTimer == kRunFrames) {
        actionCode = 0x3000;
        return true;
    }
    return false;
}

void ENK_Star::Draw(DungeonSession* session, int) {
    if (KindDb->ownerId % 40 != 0) return;
    int n = ActionFrames(*this);
    const int a = ActionBand(*this);
    int entry = 0;
    double angle = 0.0;
    switch (a) {
    case 0x1000:
    case 0x3000:
        entry = 2;
        angle = -0.5969026041820606;
        if (n >= 8) actionCode = a == 0x1000 ? 0x2000 : 0;
        break;
    case 0x2000: {
        int k = n / 4;
        if (k >= 2) k = (k - 2) % 2;
        // Folds a large frame count back without changing picture or phase: n = 11 gives k = 0 and
        // is stored as 3.
        if (n >= kFrameGuard) actionCode = 0x2000 + n % 4 + 4 * k;
        entry = 4 + k;
        break;
    }
    case 0x20000:
    case 0x25000: entry = 3; break;
    default: {
        const int raw = n / 6;
        const int k = raw >= 4 ? (raw - 4) % 4 : raw;
        // Takes off whole rounds of 24 frames: n = 30 has raw 5 and k 1, so 24 go and 6 remain.
        if (n >= kFrameGuard) actionCode -= 6 * (raw - k);
        static constexpr int kCycle[] = {0, 1, 2, 1};
        entry = kCycle[k];
        break;
    }
    }
    const KindView v = ProjectEnemy(*this);
    if (actionCode >= 0x25000 && actionCode <= 0x2FFFF) angle += TumbleDegrees(*this) / 360.0 * kTwoPi;
    DrawCharacterStatusRota(session, v.x, v.y, *this, 255, StarImages[entry], 1, 0, kit::kBlendAlpha,
                            v.scale * 1.6, angle);
}
