// A dungeon session on the heap, as the game makes it, with a small item
// table and a temporary game folder for floor files.
#pragma once

#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "items/item_fixture.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace testing_dungeon {
// The bytes of a fixture file under tests/fixtures/dungeon.
inline std::string DungeonFixture(const std::string& name) {
    std::ifstream in(std::string(FIXTURE_DIR) + "/dungeon/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Compares `got` with the text kept under tests/fixtures/dungeon/`name`; with
// POMURA_UPDATE_GOLDEN=1 writes it instead (only on purpose).
inline void ExpectDungeonGolden(const std::string& got, const std::string& name) {
    const std::string path = std::string(FIXTURE_DIR) + "/dungeon/" + name;
    const char* update = std::getenv("POMURA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << got;
        return;
    }
    const std::string want = DungeonFixture(name);
    ASSERT_FALSE(want.empty()) << "missing " << path << " (write it with POMURA_UPDATE_GOLDEN=1)";
    EXPECT_EQ(got, want) << name;
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_items::ClearItemState();
        ClearFixedRandomSeed();
        Macros = MacroTable{};
        GameArea = 1;
        GameFloor = 0;
        WatchMode = 0;
        session_ = std::make_unique<DungeonSession>();
        CurrentSession = session_.get();
        // As a floor's start does: this also stills a screen shake and ends
        // a field fade that an earlier test in the process left running.
        ClearMapEffects(session_.get(), false);
    }
    void TearDown() override {
        CurrentSession = nullptr;
        session_.reset();
        ClearFixedRandomSeed();
        Macros = MacroTable{};
        testing_items::ClearItemState();
    }
    DungeonSession& S() { return *session_; }
    // A floor of w × h cells, all `code`.
    void MakeFloor(int w, int h, int code) {
        S().width = w;
        S().height = h;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) S().cells[x * kFloorGridSize + y] = code;
        }
    }
    void SetCellCode(int x, int y, int code) { S().cells[x * kFloorGridSize + y] = code; }

    TempGameFolder game_;
    std::unique_ptr<DungeonSession> session_;
};
}  // namespace testing_dungeon
