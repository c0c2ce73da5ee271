// The play scene's frame for tests that set the game state up themselves:
// Start makes the event system and a floor view whose frames cost virtual
// time (GameArea and the rest stay as the test set them); each Step is the
// play scene's own, UpdatePlay then DrawPlay, with hooks around them and
// counts of the dives started and ended. Run it under the virtual clock with
// scripted input; BuildFloor steps and floor-view frames cost DiveStage's
// times.
#pragma once

#include "core/scene.h"

#include <functional>

class EventSystem;
class WMap;

// The SceneSelect value with which the stage ends its scene.
constexpr int kTownStageEnded = 98;

class TownStage : public Scene {
public:
    TownStage();
    ~TownStage() override;

    bool Start() override;
    void Step() override;

    WMap* map() const;
    EventSystem* events() const;

    // After the update (before the drawing); after the drawing.
    std::function<void(int frame)> afterUpdate;
    std::function<void(int frame)> afterFrame;
    int maxFrames = 0;  // 0: no limit
    int frame = 0;
    int divesStarted = 0;
    int divesEnded = 0;
    int lastResult = 0;  // GameFloor as the last dive left it (what the map's first update saw)
    bool updateFailed = false;
};
