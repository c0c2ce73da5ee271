// The enemy kinds by ID range: each row makes the kind's EnemyDB. A row
// stays empty until its kind is written; its IDs then have no kind. A
// kind's maker answers null for the IDs of its range that have no picture
// row.
#include "characters/enemy_db.h"
#include "enemies/bat.h"
#include "enemies/baketsu.h"
#include "enemies/bk_cannon.h"
#include "enemies/block.h"
#include "enemies/force.h"
#include "enemies/ghost.h"
#include "enemies/kamen.h"
#include "enemies/lily.h"
#include "enemies/mash.h"
#include "enemies/nezume.h"
#include "enemies/slime.h"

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
    {400, 439, nullptr},   // witch
    {440, 479, nullptr},   // witchrod
    {480, 519, nullptr},   // windy
    {520, 559, nullptr},   // Shark
    {560, 599, nullptr},   // Star
    {600, 639, nullptr},   // Uni
    {640, 679, nullptr},   // Kai
    {5000, 5099, MakeGhostDb}, // ghost
    {6000, 6039, MakeBaketsuDb}, // BAKETSU
    {6040, 6079, MakeBkCannonDb}, // BkCannon
    {6080, 6119, nullptr}, // Alra
    {6120, 6159, nullptr}, // AlraRoot
    {7000, 7039, nullptr}, // Gaia
    {7040, 7079, nullptr}, // GaiaBody
    {7080, 7119, nullptr}, // GaiaBlock
};
static_assert(std::size(kKinds) == 23);
}  // namespace

EnemyDB* CreateEnemyDb(int id, LOADDRAWER* progress) {
    for (const KindRange& k : kKinds) {
        if (id >= k.first && id <= k.last) return k.make ? k.make(id, progress) : nullptr;
    }
    return nullptr;
}
