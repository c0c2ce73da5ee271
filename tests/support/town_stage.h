// The play scene's update for tests, town and dive together: while GameArea
// is -10 or below a WMap (built after srand(0) and SeedRandom when none
// exists) takes UpdateWorldMap, otherwise a DungeonSession takes PlayUpdate;
// a dive that starts or ends swaps the two within the frame. Then the money
// figure, one event frame, and the frame again when a facility menu asked
// for its set-up. Drawn frames show the event layers only, then step the
// floor view. Run it with RunScene under the virtual clock and scripted
// input; BuildFloor steps and floor-view frames cost DiveStage's times.
#pragma once

#include "core/scene.h"

#include <functional>
#include <memory>

class EventSystem;
class WMap;

// The SceneSelect value with which the stage ends its scene.
constexpr int kTownStageEnded = 98;

class TownStage : public Scene {
public:
    TownStage();
    ~TownStage() override;

    // The event system, the floor view (counter -41, 460, 330), the map's
    // request flags cleared; GameArea and the rest stay as the test set them.
    bool Start() override;
    void Step() override;

    WMap* map() const { return map_.get(); }
    EventSystem* events() { return events_.get(); }

    // After the update and the event frame; after the drawing.
    std::function<void(int frame)> afterUpdate;
    std::function<void(int frame)> afterFrame;
    int maxFrames = 0;  // 0: no limit
    int frame = 0;
    int divesStarted = 0;
    int divesEnded = 0;
    int lastResult = 0;  // GameFloor as the last dive left it
    bool updateFailed = false;

private:
    // One pass of the update's loop: false when it is to run again.
    bool UpdateOnce();
    void End();

    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<WMap> map_;
};
