// The end of an enemy: the defeat settled once (parts, forgetting, the
// gate, the tutorial, the drops), and the effects as it is removed.
#include "characters/enemy.h"

#include "characters/bosses.h"
#include "characters/char_effects.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/tutorial_events.h"
#include "items/drop_table.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
NamedSound g_itemDrop("itemdrop");
NamedSound g_crashBoss("crashboss");
NamedSound g_disappear("enemydisappear");
constexpr int kHealPickupBase = 110;
}  // namespace

// The result counts in thousandths, since DropLoot compares it with a roll modulo 1000. A last
// landed hit by the heroine multiplies it by 3.5 and cuts the fraction, so 25 becomes 87. Without
// an enemyDb it is 0 and no item drops.
int Enemy::DropChance() const {
    const int chance = enemyDb ? enemyDb->dropTable[kDropChanceEntry] : 0;
    return hitByHeroine ? static_cast<int>(chance * 3.5) : chance;
}

// A positive rarehosei_rv brings the dungeon money into the luck: Luck 50 and DungeonMoney 350
// over 200 give 2.0. The sum becomes a double before the division, so fractions survive. Zero and
// negative values fall back to Luck / 133.
double EnemyDropLuck(const EnemyDB* db) {
    const int rv = db ? db->rarehosei_rv : 0;
    return rv > 0 ? static_cast<double>(PlayerStatBlock.Luck + DungeonMoney) / rv : PlayerStatBlock.Luck / 133.0;
}

// One roll is spent on three stacked bands, highest index first. With chances {10, 5, 2}, a roll
// of 0 or 1 gives 112, 2 to 6 gives 111, 7 to 16 gives 110, and the rest gives 0, meaning no
// pickup.
int HealPickupFor(int r) {
    for (int k = 2; k >= 0; --k) {
        if (r < PlayerStatBlock.HealDropChance[k]) return kHealPickupBase + k;
        r -= PlayerStatBlock.HealDropChance[k];
    }
    return 0;
}

void Enemy::HandleDefeat(DungeonSession* session) {
    if (defeatHandled || !session) return;
    // The flag goes up before any of the work below, so a second call, even one made from inside
    // these steps, returns at once and cannot drop loot twice.
    defeatHandled = true;
    DungeonSession& s = *session;
    // The parts are marked as defeated while the list still holds them; the forgetting below
    // empties entries.
    if (links) KillLinkedParts();
    ClearOnDefeat(session);
    for (CharState* c : s.characters) {
        if (c) c->ForgetCharacter(session, this);
    }
    UpdateBossGate(session, id);
    const CharState* heroine = s.characters[0];
    const int enemyId = stats ? stats->ownerId : 0;
    if (!heroine || heroine->state >= -250) PickTutorialEvent(session, -enemyId, 0);
    // A dropChoice of 0 means no loot at all, -1 lets DropLoot roll the table, and a positive
    // value is itself the outcome to place.
    if (dropChoice == 0) return;
    DropLoot(session);
}

void Enemy::DropLoot(DungeonSession* session) {
    DungeonSession& s = *session;
    CharState* heroine = s.characters[0];
    const double statsRadius = stats ? stats->radius : 0.0;
    const int chance = DropChance();
    const int orbChance = enemyDb ? enemyDb->drop_powerorb : 0;
    const int r = static_cast<int>(NextRandom() % 255);
    // The orb is tried first and excludes the item: its roll is modulo 255, so a chance of 255
    // passes whatever comes. While the heroine is hyper this branch is skipped and the item gets
    // its roll instead.
    if (r < orbChance && !(heroine && heroine->hyper)) {
        // The second point passed on lies along the knockback, 40 times its speed away: a
        // knockSpeed of 0.05 puts it 2.0 from the enemy.
        const double a = knockDirection * kTwoPi, d = knockSpeed * 40.0;
        SpawnMg(session, 20000, id, 0.0, x, y, z + statsRadius, x + TableCos(a) * d, y + TableSin(a) * d, 6.0);
    } else if (static_cast<int>(NextRandom() % 1000) < chance) {
        const double luck = EnemyDropLuck(enemyDb);
        int outcome = dropChoice;
        if (dropChoice == -1 && enemyDb)
            outcome = RollDrop(enemyDb->dropTable, enemyDb->item_rare_max, enemyDb->scroll_rare_max, luck);
        if (outcome > 0) {
            if (outcome >= kDroppedItemBase) g_itemDrop.Request(x);
            int cx = -1, cy = -1;
            const int ex = static_cast<int>(std::floor(x)), ey = static_cast<int>(std::floor(y));
            // PlaceObjectNear reports the cell it used through cx and cy. The heroine is updated
            // only if the object landed in the very cell she stands in.
            if (PlaceObjectNear(session, ex, ey, outcome, 0, true, &cx, &cy) && heroine &&
                static_cast<int>(std::floor(heroine->x)) == cx && static_cast<int>(std::floor(heroine->y)) == cy)
                heroine->UpdatePosition(session, 1, 0);
        }
    }
    // The healing pickup comes on top of an orb or item. An enemy with a parent yields none, but
    // KillLinkedParts clears the parent first, so parts that die that way pass this test.
    // HealDropChance[1] switches off all three kinds when it is 0 or less.
    if (parent || PlayerStatBlock.HealDropChance[1] <= 0) return;
    const int pickup = HealPickupFor(static_cast<int>(NextRandom() % 100));
    int cx = -1, cy = -1;
    const int ex = static_cast<int>(std::floor(x)), ey = static_cast<int>(std::floor(y));
    if (pickup == 0 || !FindFreeCellSpiral(session, ex, ey, 0, &cx, &cy)) return;
    s.floorObjects[cx * kFloorGridSize + cy] = pickup;
    // The recent drops form a ring: the cursor moves on before the write and wraps at
    // kRecentDropCount, so a full ring loses its oldest entry.
    recentDropCursor = (recentDropCursor + 1) % kRecentDropCount;
    s.recentDrops[recentDropCursor] = {cx, cy, 0};
}

void Enemy::PlaceDefeatEffects(DungeonSession* session) {
    if (!session) return;
    const bool boss = ReleaseBossSlot(session, id);
    const double top = z + (stats ? stats->radius : 0.0);
    if (boss) {
        // The three effects at fixed positions and the voice delay belong to the last boss. While
        // another boss lives, only the two effects and the crash sound below are used.
        if (CountLivingBosses(session) == 0) {
            if (session->player) session->player->VoiceTimer = 140;
            PlaceMapEffect(session, 3, 3000, 30, 0, 0, 50, 0, false);
            PlaceMapEffect(session, 3, 3020, 0, 0.3, 20, 80, 0, false);
            PlaceMapEffect(session, 3, 3010, 4, 4, 0, 100, 0, false);
        }
        PlaceMapEffect(session, 3, 3010, 11, 11, 0, 14, 0, false);
        PlaceMapEffect(session, 3, 59050, x, y, top, 23, 0, false);
        g_crashBoss.Request(x);
    } else {
        ++session->extraSpawnCount;
        PlaceMapEffect(session, 1, 59000, x, y, top, 25, 0, false);
        g_disappear.Request(x);
    }
}
