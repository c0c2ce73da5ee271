// The event part of the play frame without a dungeon or a world map, as a
// scene: Start makes the event system, Step runs the runner and draws the
// shown pictures and the message window. Run it with RunScene under the
// virtual clock and scripted input.
#pragma once

#include "core/scene.h"

#include <functional>
#include <memory>

class EventSystem;

class EventStage : public Scene {
public:
    EventStage();
    ~EventStage() override;

    // Makes the event system, points CurrentEventSystem at it and resets it.
    bool Start() override;
    // RunEventFrame (false: back to the title, SceneSelect 0), then the
    // drawing on drawn frames or the message typing on the others; then
    // `afterFrame` with the frame number (1 for the first Step).
    void Step() override;

    EventSystem* events() { return events_.get(); }

    std::function<void(int frame)> afterFrame;
    int frame = 0;

private:
    std::unique_ptr<EventSystem> events_;
};
