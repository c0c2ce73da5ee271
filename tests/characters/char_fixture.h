// A session on the heap with a plain floor, the heroine and test characters
// in the table, a fixed seed, and counters of the sounds and effects placed.
#pragma once

#include "dungeon/session_fixture.h"

#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "characters/mg_behaviours.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "characters/weapons.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "items/equipment.h"
#include "support/test_character.h"
#include "town/options.h"
#include "town/play_records.h"

#include <cmath>
#include <iterator>
#include <string>

namespace testing_characters {
// Builds on SessionTest, whose SetUp has to run first because S() is used from there on. The
// globals set here outlive a test, so they are put back to known values before each one.
class CharTest : public testing_dungeon::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        MakeFloor(60, 60, kCellRoad);
        SeVolume = 128;
        MonoSoundFlag = 0;
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
        PlayFrame = 1000;
        GameRank = 2;
        EffectsReduced = 0;
        WatchMode = 0;
        FrameTiming.DrawSkipPrevious = 0;
        FieldCamera.centreX = 30.5;
        FieldCamera.centreY = 30.5;
        std::fill(std::begin(PlayStatistics), std::end(PlayStatistics), 0);
        std::fill(std::begin(QuickUseLog), std::end(QuickUseLog), int8_t{-1});
        ClearMgTable(&S());
        ClearMgBehavioursForTest();
        InitStatusInflictTable();
        // A fixed seed makes the random rolls the same on each run, so tests of ranges don't pass
        // or fail by chance.
        SetFixedRandomSeed(12345);
        SeedRandom();
        PlayerStatBlock.ownerId = -1;
        // IsHeroine reads the owner id of the stats block; with 100, characters added without
        // their own block count as enemies.
        enemyStats_.ownerId = 100;
        Player& h = Heroine();
        // Runs before the values below, since the base reset puts hit points at 1 and the radius
        // at 0.1.
        h.InitBase();
        h.state = 1;
        h.hp = h.maxHp = 1000;
        h.x = 30.5;
        h.y = 30.5;
        h.radius = 0.15;
        List(&h);
    }
    void TearDown() override {
        // Behaviours are dropped before the session goes, so one test's do not reach the next.
        ClearMgBehavioursForTest();
        GameRank = 0;
        SessionTest::TearDown();
    }

    Player& Heroine() { return *S().player; }
    // A test character in table slot `id`, with 100 of 100 hit points.
    TestCharacter* Add(int id, double x, double y, const CharStateDB* stats = nullptr) {
        // Use a fresh id for each character: the table slot is overwritten without a look at what
        // it held.
        auto* c = new TestCharacter;
        c->id = id;
        c->stats = stats ? stats : &enemyStats_;
        // Keeps the id and stats set above but resets hit points to 1, so those are set after it.
        c->InitBase();
        c->hp = c->maxHp = 100;
        c->x = x;
        c->y = y;
        S().characters[id] = c;
        List(c);
        return c;
    }
    void List(CharState* c) {
        // Cells are half a unit high in y: a character at (20.5, 20.5) is listed in column 20, row
        // 41. Changing x or y later does not list it again.
        S().MoveCharacterInCells(c, 0, 0, static_cast<int>(std::floor(c->x)), static_cast<int>(std::floor(2 * c->y)),
                                 true);
    }
    // Requests of the pool sound `name` this frame.
    int Requests(const char* name) { return SoundEffectNamed(name)->requestCount; }
    // Live map effects of `type`.
    int Effects(int type) {
        int n = 0;
        for (const MapEffect& e : S().mapEffects) n += e.type == type ? 1 : 0;
        return n;
    }
    // Returns the first in slot order, or null if none is live, so check it before use.
    const MapEffect* FindEffect(int type) {
        for (const MapEffect& e : S().mapEffects) {
            if (e.type == type) return &e;
        }
        return nullptr;
    }
    // Texts of the floating numbers placed, in slot order.
    std::vector<std::string> Numbers() {
        std::vector<std::string> out;
        for (const TextEffect& t : S().textEffects) {
            // Type 0 marks a free slot, whose text is left out.
            if (t.type != 0) out.emplace_back(t.text);
        }
        return out;
    }
    int LiveMgs() {
        int n = 0;
        for (const MgRecord& r : S().mgs) n += r.type != 0 ? 1 : 0;
        return n;
    }

    // Shared by the characters added without a block of their own, so a change here affects them
    // together.
    CharStateDB enemyStats_;
};
}  // namespace testing_characters
