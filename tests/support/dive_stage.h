// The dive half of the play scene, as a scene for tests: Start makes the
// event system and the floor loading view and fills CurrentDungeon for the
// dive; each Step is the play scene's own frame (UpdatePlay, then DrawPlay)
// with the world map left out: the update builds the session when none
// exists, runs the dive and the event frame and deletes the session when
// the dive ends (GameArea -10 or below); no map follows, only the event
// frame runs until a new dive is set up. Run it with RunScene under the virtual clock and
// scripted input; every BuildFloor step and every Step of the floor view
// costs a fixed time on that clock, so a dive replays identically.
#pragma once

#include "core/scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DungeonSession;
class EventSystem;

// The SceneSelect value with which the stage ends its scene.
constexpr int kDiveStageEnded = 99;

struct DiveSetup {
    int area = 1;          // the dungeon (GameArea)
    int depth = 3;         // its last floor
    std::string name = "The Quiet Cellar";
    std::string floorView = "B%dF";
    std::string lastFloor = "Depths";
    int preField = 10;     // the world-map field the dive ends back on
};

class DiveStage : public Scene {
public:
    explicit DiveStage(DiveSetup setup = {});
    ~DiveStage() override;

    // Makes the event system (InitEventSystem) and FloorLoadingView (counter
    // -41, 460, 330), puts the play scene's hooks for a dive alone in place,
    // then StartDive(setup).
    bool Start() override;
    // One frame as described above; afterUpdate runs after the update (the
    // dive and the event frame), afterFrame at the end. Ends the scene
    // (SceneSelect kDiveStageEnded) when the update returns false or after
    // maxFrames.
    void Step() override;

    // Fills CurrentDungeon and sets GameArea, GameFloor 0 and preField: the
    // next Step builds a session and starts the dive.
    static void StartDive(const DiveSetup& setup);

    DungeonSession* session() const;
    EventSystem* events() { return events_.get(); }

    DiveSetup setup;
    // µs charged on the virtual clock per BuildFloor step (0: none) and per
    // Step of the floor loading view (the time its frame takes).
    static inline uint64_t buildStepMicros = 250;
    static inline uint64_t viewStepMicros = 100;
    int maxFrames = 0;  // 0: no limit
    // Called inside the update when a dive has ended and its session is
    // deleted; the stage then starts a new dive with `setup` when `diveAgain`
    // is set (built and updated in the same frame).
    std::function<void(DiveStage&)> onDiveEnd;
    bool diveAgain = false;
    std::function<void(int frame)> afterUpdate;
    std::function<void(int frame)> afterFrame;

    int frame = 0;
    int divesEnded = 0;
    bool updateFailed = false;
    int lastDepth = 0;        // CurrentDungeon.depth after the last dive
    int lastResult = 0;       // GameFloor after the last dive

private:
    std::unique_ptr<EventSystem> events_;
};

// A floor loading view whose every Step costs DiveStage::viewStepMicros on
// the virtual clock (for PlayHooks.makeFloorView).
class LOADDRAWER;
LOADDRAWER* NewTimedFloorView();

// The build step cost hook on its own (for tests that call PlayUpdate
// without the stage): charges `micros` per BuildFloor step; 0 removes it.
void ChargeBuildSteps(uint64_t micros);
// Puts a LOADVIEW2 into FloorLoadingView (counter -41 at 460, 330) whose
// every Step costs DiveStage::viewStepMicros on the virtual clock.
void PutTimedFloorView();
