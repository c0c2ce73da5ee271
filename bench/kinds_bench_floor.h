// The open floor the enemy-kind benchmarks run on: 60 x 60 cells of road,
// the heroine in the middle, and `count` enemies of a mix of IDs (taken in
// turn) spawned around her on a grid `spread` cells apart, every one with
// huge hit points, her as target and engaged (parts keep their parent's
// state).
#pragma once

#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <memory>
#include <span>
#include <vector>

struct KindsFloor {
    std::unique_ptr<DungeonSession> session;
    std::vector<Enemy*> enemies;  // every enemy on the floor, parts included
};

inline KindsFloor MakeKindsFloor(std::span<const int> mix, int count, double spread, int area) {
    KindsFloor f;
    BuildSinCosTable();
    SetFixedRandomSeed(5);
    SeedRandom();
    EffectsReduced = 0;
    GameRank = 2;
    GameArea = area;
    PlayFrame = 0;
    PlayerStatBlock.ownerId = -1;
    SetEnemyDbFactory(nullptr);
    f.session = std::make_unique<DungeonSession>();
    DungeonSession* s = f.session.get();
    CurrentSession = s;
    s->width = s->height = 60;
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 60; ++y) s->cells[x * kFloorGridSize + y] = kCellRoad;
    }
    FieldCamera.centreX = FieldCamera.centreY = 30.0;
    Player& h = *s->player;
    h.InitBase();
    h.stats = &PlayerStatBlock;
    h.state = 1;
    h.hp = h.maxHp = 1000000000;
    h.x = h.y = 30.5;
    h.prevX = h.prevY = 30.5;
    h.radius = 0.15;
    s->MoveCharacterInCells(&h, 0, 0, 30, 61, true);
    for (int i = 0; i < count && !mix.empty(); ++i) {
        const int cx = 30 + static_cast<int>((i % 10 - 5) * spread), cy = 30 + static_cast<int>((i / 10 - 2) * spread);
        SpawnEnemyGroup(s, -1, mix[i % mix.size()], 1, cx, cy, 0, nullptr, nullptr, nullptr);
    }
    for (int slot = 10; slot < kSessionCharacterCount; ++slot) {
        auto* e = dynamic_cast<Enemy*>(s->characters[slot]);
        if (!e) continue;
        e->hp = e->maxHp = 1000000000;
        e->target = &h;
        if (e->state < 100 && !e->parent) {
            e->state = 100;
            e->actionTimer = -1;
        }
        f.enemies.push_back(e);
    }
    return f;
}
