// The enemy fixture with the real kinds: the factory of the game, empty
// picture tables and sound entries at the start and end, picture files
// written into the test's game folder, and a loading view that counts.
#pragma once

#include "characters/enemy_fixture.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "kit/draw_shape.h"
#include "kit/frame.h"
#include "kit/graph.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_enemies {

// A loading view that counts its steps and runs a hook at each.
class CountingView : public LOADDRAWER {
public:
    bool Step() override {
        ++steps;
        if (onStep) onStep();
        return true;
    }
    void Start(int, int) override {}
    void End() override {}
    int steps = 0;
    std::function<void()> onStep;
};

class KindTest : public testing_characters::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        SetEnemyDbFactory(nullptr);
        ReleaseEnemyImages();
        ReleaseSoundTable();
    }
    void TearDown() override {
        for (int h : madePictures_) DeleteGraphHandle(h);
        madePictures_.clear();
        RemoveAllEnemies(&S());
        FreeEnemyDbCache(&S());
        ReleaseEnemyImages();
        ReleaseSoundTable();
        EnemyTest::TearDown();
    }
    // A small picture at `relative` below the game folder.
    void WritePicture(const std::string& relative) {
        const int g = CreateDrawableScreen(4, 4, 0);
        FillGraphColor(g, 200, 100, 50);
        const std::string host = game_.Write(relative, "");
        SaveGraphPng(g, host.c_str());
        DeleteGraphHandle(g);
    }
    // A w × h picture of one colour with a white mark along its top, for
    // drawing tests; freed at the end of the test.
    int MarkedPicture(int w, int h, int r, int g, int b) {
        const int p = CreateDrawableScreen(w, h, 0);
        FillGraphColor(p, r, g, b);
        SetDrawTargetScreen(p);
        DrawRectShape(0, 0, w, 3, PackColor(255, 255, 255), 1);
        SetDrawTargetScreen(-2);
        madePictures_.push_back(p);
        return p;
    }
    template <class Kind>
    Kind* SpawnKind(int id, double x, double y) {
        int entry = -1;
        if (SpawnEnemyGroup(&S(), -1, id, 1, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), 0,
                            nullptr, nullptr, &entry) <= 0)
            return nullptr;
        auto* k = dynamic_cast<Kind*>(S().characters[entry]);
        if (k) {
            k->x = x;
            k->y = y;
            k->prevX = x;
            k->prevY = y;
        }
        return k;
    }
    // Steps until `done` or `limit` frames; the frames taken.
    int StepUntil(const std::function<bool()>& done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
    std::vector<int> madePictures_;
};
}  // namespace testing_enemies
