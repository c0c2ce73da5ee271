// Pass 3 of the floor parameter file: the enemy section.
#include "dungeon/floor_keys.h"

#include "characters/char_state.h"
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "core/random.h"
#include "dungeon/floor_file.h"
#include "dungeon/session.h"
#include "script/eval.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool Key(const char* keyword) { return KeywordEquals(ScriptTokens[0], keyword); }
int IntValue(int token) { return EvalInt(ScriptTokens[token]); }
int DecimalValue(int token) { return std::atoi(ScriptTokens[token]); }

// "id weight [min [max]]": sizes 1-255, weights up to 65535, ids 1-65535.
void TableRow(DungeonSession& session) {
    const long id = std::strtol(ScriptTokens[0], nullptr, 10);
    if (id <= 0 || id > 65535 || ScriptTokens[1][0] == '\0') return;
    FloorEnemyRow* row = nullptr;
    for (FloorEnemyRow& r : session.floorEnemies)
        if (r.weight != 0 && r.enemyId == id) row = &r;
    for (FloorEnemyRow& r : session.floorEnemies)
        if (row == nullptr && r.weight == 0) row = &r;
    if (row == nullptr) return;
    row->enemyId = static_cast<uint16_t>(id);
    row->weight = static_cast<uint16_t>(std::clamp(IntValue(1), 1, 65535));
    if (ScriptTokens[2][0] != '\0') {
        const int least = std::clamp(IntValue(2), 1, 255);
        int most = least;
        if (ScriptTokens[3][0] != '\0') most = std::clamp(IntValue(3), least, 255);
        row->countMin = static_cast<uint8_t>(least);
        row->countMax = static_cast<uint8_t>(most);
    }
}

// Tries a group with the spread, then with each smaller spread down to 1
// while it finds no place: a smaller distance from the heroine gives no
// slot and sets up no kind that was refused. Returns how the last try ended.
GroupEnd SpawnWithShrinkingSpread(DungeonSession& session, int slot, int id, int count, int x, int y, int spread,
                                  LOADDRAWER* view) {
    GroupEnd end = GroupEnd::NoPlace;
    for (; spread >= 1; --spread) {
        if (SpawnEnemyGroup(&session, slot, id, count, x, y, spread, view, nullptr, nullptr, &end) > 0 ||
            end != GroupEnd::NoPlace)
            break;
    }
    return end;
}

void PutGroups(DungeonSession& session, LOADDRAWER* view) {
    const int id = DecimalValue(1);
    const int count = std::max(DecimalValue(2), 1);
    const int groups = std::max(DecimalValue(3), 1);
    const int w = std::max(session.map.width, 2), h = std::max(session.map.height, 2);
    int spread = h / 4;
    if (spread > 8) spread = 9;
    // The line ends at a full table, and at a kind that was refused (its
    // parts found no slot, or its data is missing): a refusal leaves the
    // table as it was, and each costs a creation, a set-up and a removal
    // that a file reading itself again would repeat by the hundred thousand.
    for (int g = 0; g < groups && g < 300 && spread >= 1; ++g) {
        const int x = static_cast<int>(NextRandom() % static_cast<uint32_t>(w / 2)) + w / 4;
        const int y = static_cast<int>(NextRandom() % static_cast<uint32_t>(h / 2)) + h / 4;
        const GroupEnd end = SpawnWithShrinkingSpread(session, -1, id, count, x, y, spread, view);
        if (end == GroupEnd::NoSlot || end == GroupEnd::Refused) break;
    }
}

void PlaceBoss(DungeonSession& session, LOADDRAWER* view) {
    const int entry = RegisterBoss(&session, -2, "");
    if (entry < 0) return;
    const int slot = session.bossTable.bossSlots[entry];
    CharState* boss = slot >= 0 && slot < kSessionCharacterCount ? session.characters[slot] : nullptr;
    CharState* heroine = session.characters[0];
    if (boss == nullptr || heroine == nullptr) return;
    const int d = std::min(session.map.height / 4, 10);
    const int hx = static_cast<int>(heroine->x), hy = static_cast<int>(heroine->y);
    const int y = hy <= d ? hy + d : hy - d;
    // Placed again in its own slot with its own enemy ID. The parts its first
    // spawn made go with it: the new spawn makes its own, and left behind they
    // would stay on the floor unlinked.
    const int enemyId = boss->stats ? boss->stats->ownerId : 0;
    if (auto* e = dynamic_cast<Enemy*>(boss); e && e->links) {
        for (int i = 0; i < e->links->entryCount; ++i) {
            Enemy* part = e->links->entries[i].part;
            if (part && part != boss) session.RemoveCharacter(part);
        }
    }
    SpawnWithShrinkingSpread(session, slot, enemyId, 1, hx, y, d >= 9 ? 9 : d, view);
}

}  // namespace

void ReadEnemyKeys(DungeonSession& session, const char* name, LOADDRAWER* view, bool noPlacement) {
    MapVariableScope answering(session.map);
    ReadFloorFile(name, [&](const char* line, ScriptReader& reader, int& section) {
        ApplyEnemyKey(session, line, reader, section, view, noPlacement);
    }, view);
}

void ApplyEnemyKey(DungeonSession& session, const char*, ScriptReader&, int& section, LOADDRAWER* view,
                   bool noPlacement) {
    const FloorLineHandler again = [&](const char* l, ScriptReader& r, int& s) {
        ApplyEnemyKey(session, l, r, s, view, noPlacement);
    };
    if (HandleCommonFloorLine(section, again, view)) return;
    if (Key("MSET")) {
        SpawnMg(&session, IntValue(1), IntValue(2), EvalDouble(ScriptTokens[3]), EvalDouble(ScriptTokens[4]),
                EvalDouble(ScriptTokens[5]), EvalDouble(ScriptTokens[6]), 0.0, 0.0, 0.0);
        return;
    }
    if (section != kSectionEnemy) return;
    if (Key("RESETDB")) FreeUnusedEnemyDbs(&session);
    else if (Key("RESET")) {
        RemoveAllEnemies(&session);
        for (FloorEnemyRow& r : session.floorEnemies) r = FloorEnemyRow{0, 0, 1, 1};
    } else if (std::isdigit(static_cast<unsigned char>(ScriptTokens[0][0]))) TableRow(session);
    else if (Key("NDB")) GetEnemyDb(IntValue(1), view, &session);
    else if (Key("PUT")) {
        if (!noPlacement) PutGroups(session, view);
    } else if (Key("BOSS")) {
        if (!noPlacement) PlaceBoss(session, view);
    }
}
