// The enemy kinds by ID range: each row makes the kind's EnemyDB. A row
// stays empty until its kind is written; its IDs then have no kind. A
// kind's maker answers null for the IDs of its range that have no picture
// row.
#include "characters/enemy_db.h"
#include "enemies/alra.h"
#include "enemies/alra_root.h"
#include "enemies/bat.h"
#include "enemies/baketsu.h"
#include "enemies/bk_cannon.h"
#include "enemies/block.h"
#include "enemies/force.h"
#include "enemies/gaia.h"
#include "enemies/ghost.h"
#include "enemies/kai.h"
#include "enemies/kamen.h"
#include "enemies/lily.h"
#include "enemies/mash.h"
#include "enemies/nezume.h"
#include "enemies/shark.h"
#include "enemies/slime.h"
#include "enemies/star.h"
#include "enemies/uni.h"
#include "enemies/windy.h"
#include "enemies/witch.h"
#include "enemies/witch_rod.h"

#include <iterator>

namespace {
using KindMaker = EnemyDB* (*)(int id, LOADDRAWER* progress);

struct KindRange {
    int first;
    int last;
    KindMaker make;
};

constexpr KindRange kKinds[] = {
    {100, 119, MakeNezumeDb},   // nezume
    {120, 139, MakeForceDb},   // force
    {160, 179, MakeSlimeDb},   // slime
    {180, 199, MakeBlockDb},   // block
    {200, 219, MakeKamenDb},   // kamen
    {220, 239, MakeLilyDb},   // lily
    {320, 359, MakeBatDb},   // bat
    {360, 399, MakeMashDb},   // mash
    {400, 439, MakeWitchDb},   // witch
    {440, 479, MakeWitchRodDb},   // witchrod
    {480, 519, MakeWindyDb},   // windy
    {520, 559, MakeSharkDb},   // Shark
    {560, 599, MakeStarDb},   // Star
    {600, 639, MakeUniDb},   // Uni
    {640, 679, MakeKaiDb},   // Kai
    {5000, 5099, MakeGhostDb}, // ghost
    {6000, 6039, MakeBaketsuDb}, // BAKETSU
    {6040, 6079, MakeBkCannonDb}, // BkCannon
    {6080, 6119, MakeAlraDb}, // Alra
    {6120, 6159, MakeAlraRootDb}, // AlraRoot
    {7000, 7039, MakeGaiaDb}, // Gaia
    {7040, 7079, MakeGaiaBodyDb}, // GaiaBody
    {7080, 7119, MakeGaiaBlockDb}, // GaiaBlock
};
static_assert(std::size(kKinds) == 23);
}  // namespace

EnemyDB* CreateEnemyDb(int id, LOADDRAWER* progress) {
    for (const KindRange& k : kKinds) {
        if (id >= k.first && id <= k.last) return k.make ? k.make(id, progress) : nullptr;
    }
    return nullptr;
}
