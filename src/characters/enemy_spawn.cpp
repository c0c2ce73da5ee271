// Enemy groups: the spawner every way of creating enemies goes through, and
// the floor's first population.
#include "characters/enemy_spawn.h"

#include "characters/enemy.h"
#include "core/angle.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "dungeon/floor_search.h"
#include "dungeon/map.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kFlyerTries = 400;
constexpr int kRoomTries = 900;
constexpr int kPopulationDistance = 8;

double Uniform() { return (NextRandom() % 10000) / 10000.0; }

int NextFreeSlot(const DungeonSession& s, int from) {
    for (int i = std::max(from, kFirstEnemySlot); i < kSessionCharacterCount; ++i) {
        if (!s.characters[i]) return i;
    }
    return kSessionCharacterCount;
}

// Draws a row of the floor table; false when the table is empty.
bool DrawRow(const DungeonSession& s, int& id, int& count) {
    long total = 0;
    int rows = 0;
    for (; rows < kFloorEnemyRowCount && s.floorEnemies[rows].weight > 0; ++rows) total += s.floorEnemies[rows].weight;
    if (total == 0) return false;
    long pick = static_cast<long>(Uniform() * static_cast<double>(total));
    const FloorEnemyRow* row = &s.floorEnemies[rows - 1];
    for (int i = 0; i < rows; ++i) {
        if (s.floorEnemies[i].weight > pick) {
            row = &s.floorEnemies[i];
            break;
        }
        pick -= s.floorEnemies[i].weight;
    }
    id = row->enemyId;
    if (count <= 0) {
        const int span = std::abs(row->countMax - row->countMin) + 1;
        count = row->countMin + static_cast<int>(Uniform() * span);
    }
    return true;
}

double ClampToFloor(double v, int size) { return std::clamp(v, 0.5, std::max(0.5, size - 0.5)); }

// Where a flyer with a distance rule is put: a widening random circle
// until the heroine is far enough, kept inside the floor.
void PlaceFlyer(const DungeonSession& s, double& px, double& py, int minDistance) {
    const CharState* heroine = s.characters[0];
    const double sx = ClampToFloor(px, s.width), sy = ClampToFloor(py, s.height);
    px = sx;
    py = sy;
    if (!heroine) return;
    double radius = 0.0;
    for (int t = 0; t < kFlyerTries && std::hypot(px - heroine->x, py - heroine->y) < minDistance; ++t) {
        radius += 0.4;
        const double theta = kTwoPi * Uniform();
        px = ClampToFloor(sx + TableCos(theta) * radius, s.width);
        py = ClampToFloor(sy + TableSin(theta) * radius, s.height);
    }
}
}  // namespace

int SpawnEnemyGroup(DungeonSession* session, int slot, int id, int count, int x, int y, int minHeroineDistance,
                    LOADDRAWER* progress, int* outSlot, int* outEntry, GroupEnd* outEnd) {
    GroupEnd end = GroupEnd::Refused;
    const auto finish = [&](int made) {
        if (outEnd) *outEnd = end;
        return made;
    };
    if (!session) return finish(0);
    DungeonSession& s = *session;
    if (slot < 0) {
        slot = NextFreeSlot(s, kFirstEnemySlot);
        if (slot >= kSessionCharacterCount) {
            end = GroupEnd::NoSlot;
            return finish(0);
        }
    } else {
        if (slot < 1 || slot >= kSessionCharacterCount) return finish(0);
        s.RemoveCharacter(s.characters[slot]);
    }
    if (id <= 0 && !DrawRow(s, id, count)) return finish(0);
    if (id <= 0 || count <= 0) return finish(0);
    EnemyDB* db = GetEnemyDb(id, nullptr, session);
    if (!db) return finish(0);
    int made = 0;
    int i = 0;
    end = GroupEnd::Complete;
    for (; i < count && slot < kSessionCharacterCount; ++i) {
        double px = x + 0.5, py = y + 0.5;
        if (!db->ignorewall) {
            if (!FindSpawnPositionAround(session, slot - 65536, &px, &py, minHeroineDistance, false, x + 0.5,
                                         y + 0.5, i * 0.7 * db->radius)) {
                end = GroupEnd::NoPlace;
                break;
            }
        } else if (minHeroineDistance > 0 && db->infl < 255.0) {
            PlaceFlyer(s, px, py, minHeroineDistance);
        }
        x = static_cast<int>(std::floor(px));
        y = static_cast<int>(std::floor(py));
        Enemy* e = db->CreateEnemy(session, slot);
        s.characters[slot] = e;
        if (e) {
            if (!e->Setup(session, px, py, progress)) {
                s.RemoveCharacter(e);
            } else {
                if (outEntry) *outEntry = slot;
                ++made;
            }
        }
        // A member that could not be made or set up ends the group, as one
        // with no place does. Tried again in the same slot, a kind that
        // cannot be set up (a multi-part kind in the last free slot) would
        // be made and removed for the whole count, which a floor file sets.
        if (!s.characters[slot]) {
            end = GroupEnd::Refused;
            break;
        }
        slot = NextFreeSlot(s, slot + 1);
    }
    if (end == GroupEnd::Complete && i < count) end = GroupEnd::NoSlot;
    if (outSlot) *outSlot = slot;
    return finish(made);
}

void PopulateFloorEnemies(DungeonSession* session, const RoomRecord* rooms, double minGroups, double maxGroups,
                          LOADDRAWER* progress) {
    if (!session || !rooms || session->floorEnemies[0].weight == 0) return;
    if (GameRank <= 2) {
        minGroups *= session->normal_enemy;
        maxGroups *= session->normal_enemy;
        const double f = GameRank == 1 ? 0.8 : GameRank == 0 ? 0.6 : 1.0;
        minGroups *= f;
        maxGroups *= f;
    }
    for (int r = 0; r < kMapRoomCount; ++r) {
        const RoomRecord& room = rooms[r];
        if (!room.used || room.w <= 0) continue;
        int groups;
        if (minGroups == maxGroups) {
            groups = static_cast<int>(std::clamp(maxGroups, -1e6, 1e6));
        } else {
            const double v = std::clamp(minGroups + (maxGroups - minGroups) * Uniform(), -1e6, 1e6);
            groups = static_cast<int>(v) + (static_cast<long long>(v * 10) % 10 >= 5 ? 1 : 0);
        }
        for (int t = 0; t < kRoomTries && groups > 0; ++t) {
            // Every room may take its 900 tries, and a kind that is refused
            // each time makes every try cost a whole setup: the view answers
            // the window meanwhile and ends the population when it closes.
            if (!StepLoadView(progress)) return;
            const int cx = static_cast<int>(room.x - 2 + Uniform() * (room.w + 4));
            const int cy = static_cast<int>(room.y - 2 + Uniform() * (room.h + 4));
            int cursor = 0;
            GroupEnd end = GroupEnd::Complete;
            if (SpawnEnemyGroup(session, -1, -1, -1, cx, cy, kPopulationDistance, progress, &cursor, nullptr, &end) >
                0) {
                --groups;
                if (cursor >= kSessionCharacterCount) return;
            }
            if (end == GroupEnd::NoSlot) return;
        }
    }
}

void RemoveAllEnemies(DungeonSession* session) {
    if (session == nullptr) return;
    for (int slot = kFirstEnemySlot; slot < kSessionCharacterCount; ++slot)
        session->RemoveCharacter(session->characters[slot]);  // deletes it and clears the slot
    for (int i = 0; i < kBossSlotCount; ++i) session->bossTable.bossSlots[i] = session->bossTable.shownHp[i] = -1;
}
