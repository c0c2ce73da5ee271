// Copies of the message window: a screen that opens over the game (the
// options, the camp menu, the ring change during play) keeps the game's
// message, empties the window for its own texts (ResetMessageWindow), and
// puts the message back when it closes.
#pragma once

#include "event/message_window.h"

#include <memory>

// A new copy of the whole MessageWindow: motion, pages, speakers, typing
// position and clock, timers, typing cost, auto-close and blip set. Null
// when the copy cannot be allocated; then nothing is restored later.
std::unique_ptr<MsgContainer> CloneMessageWindow();
// Copies a kept copy back over the MessageWindow; nothing for null. The
// caller frees the copy afterwards.
void RestoreMessageWindow(const MsgContainer* copy);

namespace testing_hooks {
// While set, CloneMessageWindow fails as an exhausted allocation would.
extern bool FailMessageCopyAllocation;
}  // namespace testing_hooks
