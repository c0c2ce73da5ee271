// The kinds' dives through the test dive stage (virtual clock, scripted
// keys, fixed seed, the real kinds). BeginDive resets what a dive depends on
// and starts the stage; NextFloorFrame runs frames until one of a live floor
// (the session built and its first frame counted), keeps the heroine alive
// and tracks the floor and the frames on it. SampleKindsDiveTest dives the
// sample dungeons of gamedata.
#pragma once

#include "dungeon/dive_fixture.h"
#include "enemies/dive_hash.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace testing_enemies {
class KindsDiveTest : public testing_dive::DiveTest {
protected:
    void SetUp() override {
        DiveTest::SetUp();
        SetEnemyDbFactory(nullptr);
    }
    // Starts a dive of `depth` floors of dungeon `area` with `seed`, for at
    // most `frames` frames.
    void BeginDive(int area, int depth, const char* name, unsigned seed, int frames) {
        ReleaseAllResources();  // each dive loads its pictures anew
        // A heroine felled by an earlier test without an event runner leaves
        // her defeat event named; the dive's runner would start it at once.
        EventFileName[0] = '\0';
        eventframe = -1;
        // The next floor is built in the time a frame leaves over, drawing on
        // the same random numbers as play: each dive starts its frame timing
        // afresh, or a second dive would share them out differently.
        InitFrameTiming();
        PlayFrame = 0;
        DungeonFrameCounter = 0;
        SetFixedRandomSeed(seed);
        SeedRandomFrom(seed);
        floor_ = onFloor_ = floors_ = 0;
        framesLeft_ = frames;
        DiveSetup setup;
        setup.area = area;
        setup.depth = depth;
        setup.name = name;
        StartStage(setup);
        kit::testing::ReleaseAllKeys();
    }
    // The next frame on a live floor, or null once the stage has ended or
    // the dive's frames are spent.
    DungeonSession* NextFloorFrame() {
        while (framesLeft_ > 0) {
            --framesLeft_;
            if (!Frame()) return nullptr;
            if (!CurrentSession || GameFloor < 1 || DungeonFrameCounter < 1) continue;
            DungeonSession& s = *CurrentSession;
            s.player->hp = std::max(s.player->hp, 1);
            if (GameFloor != floor_) {
                floor_ = GameFloor;
                onFloor_ = 0;
                ++floors_;
            }
            ++onFloor_;
            return &s;
        }
        return nullptr;
    }
    void EndDive() {
        kit::testing::ReleaseAllKeys();
        stage_.reset();
    }
    // Holds the arrow toward (x, y) unless she is within `stopWithin` of it
    // (or within 0.3 on that axis), and X as `punch` says.
    static void Steer(const Player& h, double x, double y, double stopWithin, bool punch) {
        const double dx = x - h.x, dy = y - h.y;
        const bool go = std::hypot(dx, dy) >= stopWithin;
        kit::testing::SetKey(KEY_LEFT, go && dx < -0.3 && std::fabs(dx) >= std::fabs(dy));
        kit::testing::SetKey(KEY_RIGHT, go && dx > 0.3 && std::fabs(dx) >= std::fabs(dy));
        kit::testing::SetKey(KEY_UP, go && dy < -0.3 && std::fabs(dy) > std::fabs(dx));
        kit::testing::SetKey(KEY_DOWN, go && dy > 0.3 && std::fabs(dy) > std::fabs(dx));
        kit::testing::SetKey(KEY_X, punch);
    }
    template <class K>
    static K* FindKind(DungeonSession& s) {
        for (int i = kFirstEnemySlot; i < kSessionCharacterCount; ++i) {
            if (auto* k = dynamic_cast<K*>(s.characters[i])) return k;
        }
        return nullptr;
    }
    // Whether a boss gate (20010, 20011) stands in the object table.
    static bool GateSet(const DungeonSession& s) {
        return std::any_of(std::begin(s.mgs), std::end(s.mgs),
                           [](const MgRecord& r) { return r.type == 20010 || r.type == 20011; });
    }
    // The frame hashes of a capturing dive without the marks (0) left where
    // a frame was saved.
    static std::vector<uint64_t> WithoutMarks(const std::vector<uint64_t>& hashes) {
        std::vector<uint64_t> out;
        for (uint64_t h : hashes) {
            if (h) out.push_back(h);
        }
        return out;
    }

    int floor_ = 0;    // GameFloor of the last live frame
    int onFloor_ = 0;  // live frames on it so far
    int floors_ = 0;   // floors seen
    int framesLeft_ = 0;
};

class SampleKindsDiveTest : public KindsDiveTest {
protected:
    void SetUp() override {
        KindsDiveTest::SetUp();
        UseSampleData();
    }
};
}  // namespace testing_enemies
