// The fixture of the ghost, BAKETSU and cannon-ball tests: their enemy
// files, spawning next to the heroine, and pictures of a given size.
#pragma once

#include "enemies/baketsu.h"
#include "enemies/bk_cannon.h"
#include "enemies/ghost.h"
#include "enemies/kind_fixture.h"

#include <string>

namespace testing_enemies {

constexpr char kGhostFile[] = "maxhp 100\natk 10 0 0\nr 20\nignorewall 1\ninfl 7\ninfl2 9\n";
constexpr char kBaketsuFile[] = "maxhp 1000\natk 30 0 0\nr 40\nweight 6\ninfl 12\ninfl2 16\n";
constexpr char kCannonFile[] = "atk 40 0 0\nmaxhp 30\nr 12\ninfl 30\ninfl2 30\ndrop_powerorb 0\n";

class GhostBaketsuTest : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        for (int id : {5000, 5001, 5002, 5003}) WriteEnemy(id, kGhostFile);
        WriteEnemy(6000, kBaketsuFile);
        WriteEnemy(6040, kCannonFile);
    }
    // A w × h picture at `relative` below the game folder.
    void WriteSizedPicture(const std::string& relative, int w, int h) {
        const int g = CreateDrawableScreen(w, h, 0);
        FillGraphColor(g, 120, 160, 200);
        const std::string host = game_.Write(relative, "");
        SaveGraphPng(g, host.c_str());
        DeleteGraphHandle(g);
    }
    ENK_ghost* Ghost(int id, double x, double y, bool targeted = true) {
        auto* g = SpawnKind<ENK_ghost>(id, x, y);
        if (g && targeted) g->target = &Heroine();
        return g;
    }
    ENK_BAKETSU* Baketsu(double x, double y, bool targeted = true) {
        auto* b = SpawnKind<ENK_BAKETSU>(6000, x, y);
        if (b && targeted) b->target = &Heroine();
        return b;
    }
};
}  // namespace testing_enemies
