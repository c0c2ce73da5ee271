// RunEventFrame: one frame of the event runner. It starts the named event,
// lets the player advance and skip, counts the waits down, types the
// message, runs the choice window and the event's lines until one waits,
// and ends the event or the whole chain.
#include "event/event_files.h"
#include "event/event_globals.h"
#include "event/event_system.h"

#include "characters/char_state.h"
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "core/system_state.h"
#include "dungeon/session.h"
#include "event/mask_transition_run.h"
#include "event/message_window.h"
#include "kit/input.h"
#include "kit/timing.h"
#include "script/control.h"
#include "script/macro_table.h"
#include "script/text_tests.h"
#include "town/system_menu.h"
#include "town/world_map.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr int kFacilityFloor = 20000;
// Skipping shortens a frame wait to this length at most; it does not remove it.
constexpr int kSkipWaitFrames = 10;
constexpr int kChainEndFade = 25;
constexpr int kTimerEndFade = 30;
// One sixtieth of a second in microseconds, rounded down.
constexpr int64_t kFrameMicros60 = 16666;
constexpr int kKeyEnter = 0x1C, kKeySpace = 0x39;

// Tells the loop in RunEventFrame how to go on: FrameDone leaves it, NextEvent runs it again
// within the same frame, and SceneEnd makes the whole frame return false.
enum class Step { FrameDone, NextEvent, SceneEnd };

// The name read as a decimal number: a sign and digits, anything else 0.
long long NameNumber(const char* text) {
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long n = 0;
    // Reading stops at the first character that is no digit, and the limit keeps a long name from
    // overflowing. "000042" gives 42, "-00002" gives -2 and "town" gives 0.
    for (; std::isdigit(static_cast<unsigned char>(*p)) && n < 1000000000LL; ++p) n = n * 10 + (*p - '0');
    return negative ? -n : n;
}

// True in the one frame where the button goes down; Down stays true for as long as it is held.
bool Pressed(uint32_t bit) { return (GameInput.ButtonsNow & ~GameInput.ButtonsPrevious & bit) != 0; }
bool Down(uint32_t bit) { return (GameInput.ButtonsNow & bit) != 0; }
bool KeyPressed(int key) { return GameInput.KeysNow[key] && !GameInput.KeysPrevious[key]; }

// The first eleven keys (all but Q) as the default assignment has them.
bool DefaultAssignment() {
    ButtonAssignment defaults;
    SetDefaultKeyConfig(defaults);
    for (int i = 0; i < kVirtualButtonCount - 1; ++i) {
        if (GameInput.Assignment.keys[i] != defaults.keys[i]) return false;
    }
    return true;
}

void FinishAllMotions(EventSystem& es, bool keepOneFrame) {
    for (EvPicture& p : es.pictures) p.FinishMotion(keepOneFrame);
}

// Sets up once for a whole chain of events, when the first one starts from idle. EndChain undoes
// it.
void StartChain(EventSystem& es, bool& wasStopped) {
    es.TickTimers();
    FinishAllMotions(es, false);
    // Both values must be kept before GameMainStopped is set below, as EndChain puts them back.
    es.savedGameStop = GameMainStopped;
    es.savedFieldHidden = FieldHidden;
    es.returnEvent[0] = '\0';
    es.startLine = 0;
    es.returnLine = 0;
    es.skipping = 0;
    if (MessageWindow.messageTimer > kMessageTyped) MessageWindow.messageTimer = 0;
    es.skipDenied = 0;
    MsgCmdInGameDenied = MapViewDenied = UseItemDenied = 1;
    es.handlingAllowed = 1;
    GameMainStopped = 1;
    // Tells RunEventFrame that the world was held, so a chain that starts and ends within one
    // frame still brings the default music back.
    wasStopped = true;
    Macros.ClearArguments();
    DropLocalDefines();
    if (es.masksInUse) EndMaskTransitions(es);
    // Has to come before StartEventFile, whose scan fills the caches for the new event.
    es.ClearCaches();
    es.idle = 0;
    const long long number = NameNumber(EventFileName);
    // Names without a number read as 0 and are stored too; numbers from 100000 up are not.
    if (number >= 0 && number <= 99999) {
        CopyTextBounded(SysState.LastEventText, EventFileName, sizeof SysState.LastEventText);
    }
    MessageWindow.ResetMotion();
}

Step EndChain(EventSystem& es) {
    // The empty name ends the loop in RunEventFrame and stands for no event running.
    EventFileName[0] = '\0';
    es.startLine = 0;
    es.returnLine = 0;
    MessageWindow.messageTimer = 0;
    eventframe = -1;
    GameMainStopped = es.savedGameStop;
    FieldHidden = es.savedFieldHidden;
    es.idle = 1;
    // An open choice window starts closing; one already closing or closed keeps its state.
    if (es.choiceState >= 0) es.choiceState = kChoiceClosing;
    CloseEvtFile(es.reader);
    DropLocalDefines();
    es.skipping = 0;
    for (EvPicture& p : es.pictures) StartEvPictureFadeOut(p, kChainEndFade);
    es.ClearQueuedLines();
    MessageWindow.blipSet = 0;
    for (SpeakerSlot& speaker : MessageWindow.speakers) speaker.state = speaker.state >= 0 ? -25 : -1;
    MsgCmdInGameDenied = MapViewDenied = UseItemDenied = 0;
    const bool transitionLeft = std::any_of(std::begin(es.pictures), std::end(es.pictures),
                                            [](const EvPicture& p) { return p.transition.kind > 0; });
    // A picture still in transition needs the masks, so they are then left in use; StartChain ends
    // them if they are still there when the next chain begins.
    if (es.masksInUse && !transitionLeft) EndMaskTransitions(es);
    SysState.EventLineNow = 0;
    SysState.EventLineNext = 0;
    if (CurrentSession) {
        if (CharState* heroine = CurrentSession->characters[0]) heroine->UpdatePosition(CurrentSession, 1, 0);
        SetButton20HoldTo60();
    }
    if (CurrentWMap) {
        CurrentWMap->scrollX = 0;
        CurrentWMap->scrollY = 0;
    }
    return Step::FrameDone;
}

// The event ends: back to the stored return event, or the chain ends.
Step EndEvent(EventSystem& es) {
    SysState.EventLineNow = es.reader.LineCounter;
    if (es.returnEvent[0] == '\0') return EndChain(es);
    CopyTextBounded(EventFileName, es.returnEvent, sizeof EventFileName);
    eventframe = -1;
    // Cleared so that the return happens once. The next end of an event closes the chain unless a
    // new return place has been stored.
    es.returnEvent[0] = '\0';
    es.startLine = es.returnLine;
    es.returnLine = 0;
    return Step::NextEvent;
}

Step FrameEnds(EventSystem& es) {
    ++eventframe;
    SysState.EventLineNow = es.reader.LineCounter;
    return Step::FrameDone;
}

// Sub-step 1: false when the event ended before it opened (the result is then
// in `step`).
bool StartEvent(EventSystem& es, bool& wasStopped, Step& step) {
    if (NameNumber(EventFileName) == -2) {
        step = EndEvent(es);
        return false;
    }
    if (es.skipping || es.idle) {
        es.ExpireTimers();
        FinishAllMotions(es, true);
    }
    // Later events of a chain skip this, which is why the arguments set by CmdChangeEventFlag
    // survive into the event it starts.
    if (es.idle) StartChain(es, wasStopped);
    MessageWindow.blipSet = 0;
    MessageWindow.blipKind = 0;
    MessageWindow.autoClose = -1;
    MessageWindow.messageTimer = 1;
    es.ClearQueuedLines();
    es.waitForFloor = 0;
    es.waitFrames = 0;
    es.waitButton = 0;
    eventframe = 0;
    UpdateInput(GameInput);
    SysState.EventFastForward = 0;
    es.reader.Close();
    const int line = es.startLine;
    es.startLine = 0;
    // A file that does not open counts as an event that has ended, so the chain returns or closes
    // instead of hanging.
    if (!es.StartEventFile(es.reader, EventFileName, line)) {
        step = EndEvent(es);
        return false;
    }
    return true;
}

struct FrameInput {
    bool advance = false;
    bool hold = false;
};

FrameInput ReadFrameInput(EventSystem& es) {
    FrameInput in;
    // Enter and Space count as Z while the keys are assigned as by default.
    const bool keys = DefaultAssignment();
    const bool confirm = Pressed(BTN_Z) || (keys && (KeyPressed(kKeyEnter) || KeyPressed(kKeySpace)));
    // Holding A blocks the confirm in the same cases where EventWindowsHiddenByA hides the
    // windows, so the player cannot advance a message that is out of sight.
    in.advance = confirm && es.handlingAllowed &&
                 ((GameMainStopped == 0 && CurrentSession) || GameFloor >= kFacilityFloor || !Down(BTN_A));
    in.hold = Down(BTN_Z) || (keys && (GameInput.KeysNow[kKeyEnter] || GameInput.KeysNow[kKeySpace]));
    // Skipping needs a fresh press of X to begin and then lasts while X is held.
    es.skipping = es.skipping ? Down(BTN_X) : Pressed(BTN_X);
    if (es.skipDenied || !es.handlingAllowed) es.skipping = 0;
    // Comes after the denial above, so a fast-forward skips even where the event denies it to the
    // player.
    if (SysState.EventFastForward) {
        if (es.reader.LineCounter < SysState.EventLineNext) es.skipping = 1;
        else SysState.EventFastForward = 0;
    }
    return in;
}

// Handles one kind of wait per frame: the floor first, then frames or clock, then the button. A
// later kind stands still until the earlier one is over.
void StepWaits(EventSystem& es, const FrameInput& in) {
    if (es.waitForFloor) {
        if (GameFloor >= 0) {
            es.waitForFloor = 0;
            es.skipping = 0;
            UpdateInput(GameInput);
        }
    } else if (es.waitFrames > 0) {
        if (es.waitClock > 0) {
            // With waitFrames at 30 the wait ends after about half a second, or after ten
            // sixtieths while skipping.
            const int64_t elapsed = (static_cast<int64_t>(GetTickMicros(0)) - es.waitClock) / kFrameMicros60;
            if ((es.skipping && elapsed >= kSkipWaitFrames) || elapsed >= es.waitFrames) es.waitFrames = 0;
        } else if (es.skipping) {
            // Cut down but not counted while skipping, since RunLines passes over the wait then.
            // When X is let go, ten frames at most are left.
            es.waitFrames = std::min(es.waitFrames, kSkipWaitFrames);
        } else {
            --es.waitFrames;
        }
    } else if (es.waitButton) {
        if (in.advance || es.skipping || (DiveEnding && Pressed(BTN_ESC))) {
            es.waitButton = 0;
            UpdateInput(GameInput);
        }
    }
}

void StepMessage(EventSystem& es, const FrameInput& in) {
    const bool free =
        (!es.waitFrames && !es.waitButton && !es.waitForFloor && es.handlingAllowed) || es.skipping;
    if (MessageWindow.StepTyping(in.advance, in.hold, es.skipping, free)) {
        if (es.closeBlipSet >= 0 && es.closeBlipSet < kMessageBlipSets) {
            // Each set has four sounds in a row in the pool; set 2 begins at entry 8.
            RequestPooledSound(&MessageBlipPool[es.closeBlipSet * 4], 4, true, static_cast<int>(kNoSoundPosition));
        }
        es.RunQueuedLines(0);
        if (free) FinishAllMotions(es, false);
    }
    if (MessageWindow.pendingQueuedLines) {
        es.RunQueuedLines(MessageWindow.pendingQueuedLines);
        MessageWindow.pendingQueuedLines = 0;
    }
}

// Sub-step 6: true when the event frame ends here.
bool StepChoice(EventSystem& es, const FrameInput& in) {
    if (es.choiceState < 0) return false;
    // The window goes on opening during a wait, but the checks below keep the player from choosing
    // until the wait is over.
    es.choiceState = std::min(es.choiceState + 1, 20);
    if (es.waitFrames || es.waitButton) return false;
    if (es.waitForFloor) return true;
    if (!es.handlingAllowed) return false;
    if (es.choiceCount > 0) MoveMenuCursorVertical(&es.choiceCursor, 0, es.choiceCount - 1, false);
    bool confirm = in.advance;
    // The first press moves the cursor to the cancel choice and a second press there confirms it.
    // A negative cancelChoice turns this off.
    if ((Pressed(BTN_X) || Pressed(BTN_ESC)) && es.cancelChoice >= 0) {
        if (es.choiceCursor == es.cancelChoice) {
            confirm = true;
        } else {
            es.choiceCursor = es.cancelChoice;
        }
    }
    if (confirm) {
        es.choiceState = kChoiceClosing;
        RequestSoundEffect(&SoundEffectPool[kSeSysEnter], true, kNoSoundPosition);
        // The jump is made before RunLines, so the next line read is the one at the chosen label.
        // The clamp keeps the index inside the label array.
        GotoLabel(es.reader, es.choiceLabels[std::clamp(es.choiceCursor, 0, kChoiceCount - 1)]);
    }
    return false;
}

Step RunLines(EventSystem& es) {
    const bool pending = es.waitFrames || es.waitButton || es.movieHandle != -1;
    // An open message or choice and a missing floor hold the lines even while skipping; frame and
    // button waits and a movie do not.
    if (es.waitForFloor || MessageWindow.messageTimer >= kMessageTyped || es.choiceState >= 0 ||
        (pending && !es.skipping)) {
        return FrameEnds(es);
    }
    es.RunQueuedLines(0);
    for (;;) {
        if (!es.reader.IsOpen() || es.reader.AtEnd()) return EndEvent(es);
        // Returns kLineWait once the frame's line budget is used up, so a script that loops
        // without waiting still leaves this loop.
        const int16_t result = es.ExecuteLine(nullptr, es.reader);
        if (SceneSelect == -1) return Step::SceneEnd;  // 255 as the signed scene byte
        if (result == kLineWait) return FrameEnds(es);
        if (result == kLineNewEvent) return Step::NextEvent;
    }
}

Step RunEventOnce(EventSystem& es, bool& wasStopped) {
    // With the start budget used up eventframe stays negative, so the start is tried again in the
    // next frame.
    if (eventframe < 0) {
        // An event that starts events without end waits for the next frame.
        if (es.startsThisFrame >= EventStartBudget) return Step::FrameDone;
        ++es.startsThisFrame;
        Step ended = Step::FrameDone;
        if (!StartEvent(es, wasStopped, ended)) return ended;
    }
    // The order matters: waits that end here free the message and the choice in the same frame,
    // and the lines run last on the state these steps leave.
    const FrameInput in = ReadFrameInput(es);
    StepWaits(es, in);
    StepMessage(es, in);
    if (StepChoice(es, in)) return FrameEnds(es);
    return RunLines(es);
}
}  // namespace

bool RunEventFrame() {
    EventSystem* es = CurrentEventSystem;
    if (!es) return true;
    es->linesThisFrame = 0;
    es->startsThisFrame = 0;
    if (SystemMenuOpen) {
        if (!RunSystemMenu(*es)) return false;
    } else {
        if (!EventsSuspended) {
            // Counts a closing choice window up to -1, also after the event that opened it has
            // ended.
            if (es->choiceState < -1) ++es->choiceState;
            if (GameFloor < kFacilityFloor) {
                bool wasStopped = GameMainStopped != 0;
                if (es->skipping) es->ExpireTimers();
                if (es->TickTimers() != -1 && EventFileName[0] == '\0') {
                    for (EvPicture& p : es->pictures) {
                        // A picture already fading out is left alone, so its fade does not begin
                        // again.
                        if (!p.fadingOut) StartEvPictureFadeOut(p, kTimerEndFade);
                    }
                }
                // Several events can start and end in one frame; the loop stops when one waits,
                // the chain ends or the start budget is gone.
                while (EventFileName[0] != '\0') {
                    const Step step = RunEventOnce(*es, wasStopped);
                    if (step == Step::SceneEnd) return false;
                    if (step == Step::FrameDone) break;
                }
                // Plays the default music when the world was held earlier in this frame and is
                // free now.
                if (wasStopped && GameMainStopped == 0) PlayDefaultBgm(20);
            }
            MessageWindow.Update();
        }
        // Runs while events are suspended too, so pictures keep moving when no line is executed.
        for (EvPicture& p : es->pictures) {
            if (p.state != 0) UpdateEvPicture(p);
        }
    }
    // Fades move on in one frame out of four, with a far larger step while skipping so that they
    // end quickly.
    if (SceneFrameCount % 4 == 0) StepEventSoundFades(es->soundChannels, es->skipping ? 404 : 4);
    return true;
}
