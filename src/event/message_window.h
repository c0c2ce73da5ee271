// The message window: how every screen talks to the player. Menus, stores and
// hints show a text at once (face below 0), dungeon notices close after a set
// time, and event messages are typed character by character with inline codes
// (message_text.h), typing blips and two speaker name plates that slide in
// above the text. A message arriving while another shows scrolls in below it.
//
// Whoever shows the window calls Update once a frame and Draw when drawing;
// on frames that are not drawn (FrameTiming.DrawSkip) it calls AdvanceText
// instead of Draw, so typing, blips and queued lines keep their pace. The
// event runner drives typing and closing with StepTyping. Other code writes
// the public fields directly: it closes the window by setting messageTimer
// to 0 (and openAmount to 0 to hide it at once), reveals text by raising the
// typing clock, and menus save and restore the whole window by copy.
#pragma once

#include "event/ev_mover.h"

#include <cstdint>

constexpr int kMessageLineSize = 100;   // 99 bytes and the terminator
constexpr int kSpeakerNameSize = 20;    // 17 bytes of name, " :" and the terminator
constexpr int kSpeakerNameMax = 17;
constexpr int kMessagePageCount = 4;    // pages 2 and 3 are only ever cleared
constexpr int kMessageBlipSets = 18;    // blip sets 0 … 17 of MessageBlipPool

// Message timer values.
constexpr int kMessageClosed = 0;
constexpr int kMessageHeld = -1;        // open until replaced or closed
constexpr int kMessageTyped = 10000;    // 10000 + frames shown: a typed message waiting

// The per-frame step of the window (typing clock, opening, plates): 1, 3 or
// 127 (instant) by the text-speed option, whose default is 1.
extern int TextSpeedStep;

struct MessagePage {
    uint8_t used = 0;
    char line1[kMessageLineSize] = {};
    char line2[kMessageLineSize] = {};
    // 0 and above: typed text whose low 16 bits are the starting glyph
    // effect; below 0: shown at once without codes; -10000 and below also
    // the item line of item handle (-10000 - face).
    int face = -1;
    uint8_t hasSpeaker = 0;  // a plate showed when it came: the text sits 11 lower
};

struct SpeakerSlot {
    char name[kSpeakerNameSize] = {};
    int state = -1;   // 0 … 25 appearing and shown; -25 … -2 leaving; -1 none
    int colour = -1;  // PackColor value
};

class MsgContainer : public EvMover {
public:
    MsgContainer();

    bool IsVisible() const override { return openAmount > 0; }
    void FinishMotion(bool) override { JumpToTarget(); }
    int GetBaseX() const override { return 320; }
    int GetBaseY() const override { return 402; }
    double GetBaseScale() const override { return 1.0; }

    // Clears the four pages and both speaker slots.
    void ClearMessagePages();
    // Empty and closed, typing cost 1024, no auto-close, at rest at (320, 402).
    void Reset();

    // Shows a message; the page used (0 on a closed window, else 1, the old
    // newer page becoming page 0), or -1 when noInterrupt is set while a typed
    // message waits (nothing changes then). time: -1 held, 1 … 9999 frames,
    // 10000 typed and waiting. A window held with -1 stays held when a normal
    // message replaces its text. Lines are cut to 99 bytes on a character
    // boundary. face below 0 sends the speakers away.
    // The event message command fills its page exactly as
    // SetMessage(line1, line2, 10000, face, true) does while the timer is
    // below 10000, and may call it for that.
    int SetMessage(const char* line1, const char* line2, int time, int face, bool noInterrupt);

    // Once a frame: motion, opening and closing, the timer, the page scroll,
    // the typing blips and the name plates.
    void Update();

    // A typed message's frame for the event runner: advance (confirm pressed
    // this frame), reveal (confirm down), skip (skip key held), handleKeys (the
    // event takes keys now). True when the message closed this frame (the
    // window then closes two updates later).
    bool StepTyping(bool advance, bool reveal, bool skip, bool handleKeys);

    // Ends the page scroll at once and opens the window fully.
    void FlushPage();
    // Back to the base position: at once while closed, else a 15-frame "SIN"
    // motion; the motion pattern ends.
    void ResetMotion();
    // Both plates start leaving; blip set 0.
    void ClearSpeakers();
    // The speaker of the next message: the two slots take turns; blipSet -1
    // … 17 (-1 none) is taken, others leave the set as it is; the name is cut
    // to 17 bytes and gets " :".
    void SetSpeaker(int blipSet, const char* name, int colour);

    // Draws frame, plates, the pages' text and (showMarker) the waiting arrow.
    void Draw(bool showMarker);
    // One page's text at (x, y) with strength 0 … 255 (message_text.cpp).
    void DrawText(int page, int x, int y, int strength, bool newest);
    // The newest page's typing without drawing: the same walk as DrawText,
    // leaving the same typed count, blip kind, queued lines and completion.
    void AdvanceText();

    MessagePage pages[kMessagePageCount];
    SpeakerSlot speakers[2];
    int typedCount = 0;      // ≥ 0 typing; -1 complete; then -2, -3 … frames since
    int typingClock = 0;     // + TextSpeedStep a frame; text is revealed against it
    int8_t blipSet = 0;      // 0 … 17 into MessageBlipPool (sets of four); -1 none
    uint8_t blipKind = 0;    // high nibble: kind asked this frame; low: kind whose volume is set
    uint8_t skipNextBlip = 0;
    uint8_t speakerSide = 0; // flips at every SetSpeaker; 1: slot 0 was set last
    int messageTimer = 0;    // "Msg.time": see kMessage* above; 1 … 9999 frames left
    int openAmount = 0;      // 0 … 40
    int typingCost = 1024;   // per character in 1/1024 of a clock step; 0 all at once
    int autoClose = -1;      // frames after which a typed message closes; -1 never
    uint8_t flushRequest = 0;
    uint8_t flushNext = 0;
    uint8_t pendingQueuedLines = 0;  // queued event lines the runner is to run now

private:
    void ClearPage(int page);
    void SendSpeakersAway();
};

// The game's one message window.
extern MsgContainer MessageWindow;
// Puts MessageWindow back to empty and closed (play start, title, options,
// camp menu).
void ResetMessageWindow();
