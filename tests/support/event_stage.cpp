/*
 * Steps the event system without a dungeon, either drawing a frame or only moving its message text
 * on. Start must run before Step, which reads events_ when it draws.
 */
#include "support/event_stage.h"

#include "core/frame_timing.h"
#include "core/game_state.h"
#include "event/ev_picture_draw.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "kit/frame.h"

EventStage::EventStage() = default;

EventStage::~EventStage() {
    if (!events_) return;
    ShutdownEventSystem(*events_);
    if (CurrentEventSystem == events_.get()) CurrentEventSystem = nullptr;
}

bool EventStage::Start() {
    events_ = std::make_unique<EventSystem>();
    CurrentEventSystem = events_.get();
    InitEventSystem();
    return true;
}

void EventStage::Step() {
    ++frame;
    if (!RunEventFrame()) SceneSelect = 0;
    DecideDrawSkip();
    if (FrameTiming.DrawSkip == 0) {
        ClearDrawTarget();
        for (EvPicture& p : events_->pictures) DrawEvPicture(*events_, p);
        MessageWindow.Draw(MessageWindow.messageTimer >= kMessageTyped);
    } else {
        // A skipped frame never reaches Draw, so the text is advanced here to keep typing.
        MessageWindow.AdvanceText();
    }
    if (afterFrame) afterFrame(frame);
}
