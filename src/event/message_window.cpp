/*
 * Keeps the message window's pages, clocks, name plates and blips, and draws them. SetMessage
 * fills a page and restarts typing; Update then moves the clocks, the opening, the scroll and the
 * plates. The text walk behind Draw or AdvanceText raises typedCount and leaves a blip request in
 * blipKind, which the next Update answers. StepTyping reads typedCount and messageTimer to reveal
 * or close a typed message, and closing itself runs through Update's countdown.
 */
#include "event/message_window.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_windows.h"
#include "core/sound_objects.h"
#include "items/item_table.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/sound.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

int TextSpeedStep = 1;
MsgContainer MessageWindow;

namespace {
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr int kOpenFull = 40;
constexpr int kScrollSteps = 22;
constexpr int kPlateSteps = 25;
constexpr int kPlateLeaving = -25;
constexpr int kInstantStep = 10;  // a step this large opens and closes at once
constexpr int kRevealFrames = 19;
constexpr int kAutoCloseAfter = 80;
// Kind 2 in the high nibble and 0 in the low one, so Update sees a request whose volume is still
// to be set.
constexpr int kBlipKindReveal = 32;

bool ValidBlipSet(int set) { return set >= 0 && set < kMessageBlipSets; }

// Adds without passing INT_MAX (the clocks run for as long as the game does).
int AddHeld(int value, int step) { return value > INT_MAX - step ? INT_MAX : value + step; }

// A plate that is shown or still arriving begins its way out at -25; one already leaving is gone
// at once.
void SendAway(SpeakerSlot& slot) { slot.state = slot.state >= 0 ? kPlateLeaving : -1; }
}  // namespace

MsgContainer::MsgContainer() { Reset(); }

void MsgContainer::ClearPage(int page) { pages[page] = MessagePage{}; }

void MsgContainer::ClearMessagePages() {
    for (int i = 0; i < kMessagePageCount; ++i) ClearPage(i);
    for (SpeakerSlot& slot : speakers) slot = SpeakerSlot{};
}

void MsgContainer::Reset() {
    ClearMessagePages();
    typedCount = 0;
    typingClock = 0;
    blipSet = 0;
    blipKind = 0;
    skipNextBlip = 0;
    speakerSide = 0;
    flushRequest = 0;
    messageTimer = kMessageClosed;
    openAmount = 0;
    typingCost = 1024;
    autoClose = -1;
    flushNext = 0;
    pendingQueuedLines = 0;
    BeginMotion();
}

void ResetMessageWindow() { MessageWindow.Reset(); }

void MsgContainer::SendSpeakersAway() {
    for (SpeakerSlot& slot : speakers) SendAway(slot);
}

int MsgContainer::SetMessage(const char* line1, const char* line2, int time, int face, bool noInterrupt) {
    if (messageTimer >= kMessageTyped && noInterrupt) return -1;
    int p;
    if (messageTimer == kMessageClosed) {
        p = 0;
        pages[1].line1[0] = pages[1].line2[0] = '\0';
    } else {
        p = 1;
        // The newer text becomes the older page even if its scroll had not finished. With page 1
        // unused, page 0 simply stays as the older text.
        if (pages[1].used) pages[0] = pages[1];
    }
    MessagePage& page = pages[p];
    page.used = 1;
    CopyShiftJisBounded(page.line1, kMessageLineSize, line1 ? line1 : "");
    CopyShiftJisBounded(page.line2, kMessageLineSize, line2 ? line2 : "");
    page.face = face;
    // Must come before hasSpeaker is worked out: plates sent away here have negative states, so
    // the page counts as having no speaker.
    if (face < 0) {
        blipSet = 0;
        SendSpeakersAway();
    }
    page.hasSpeaker = speakers[0].state >= 0 || speakers[1].state >= 0;
    // Restarts typing and, for a message on page 1, the scroll, since both run on this clock.
    typingClock = 0;
    blipKind = 0;
    typedCount = 0;
    skipNextBlip = 0;
    pendingQueuedLines = 0;
    if (messageTimer != kMessageHeld || noInterrupt) messageTimer = time;
    if (flushRequest) {
        FlushPage();
        flushRequest = 0;
    }
    return p;
}

void MsgContainer::Update() {
    StepEvMoverMotion(*this);
    const int step = TextSpeedStep;
    const bool instant = step >= kInstantStep;
    if (messageTimer != kMessageClosed) {
        // Fully open after 40 updates at step 1, or 14 at step 3.
        openAmount = instant ? kOpenFull : std::min(openAmount + std::max(step, 0), kOpenFull);
        // Held (-1) and typed (10000 and up) windows lie outside this range and do not run down.
        if (messageTimer >= 1 && messageTimer < kMessageTyped) {
            if (--messageTimer == 0) {
                for (SpeakerSlot& slot : speakers) {
                    if (slot.state >= 0) slot.state = kPlateLeaving;
                }
            }
        }
    }
    // Tested after the countdown, so a timer that has just reached 0 starts closing in the same
    // update.
    if (messageTimer == kMessageClosed) {
        if (typedCount > 0) typedCount = -1;
        if (openAmount > 0) {
            openAmount = instant ? 0 : std::max(openAmount - std::max(step, 0), 0);
            // Page 0 keeps its text until the window is fully shut, so it can still be drawn while
            // closing.
            if (openAmount == 0) ClearPage(0);
        }
    }
    typingClock = AddHeld(typingClock, std::max(step, 0));
    if (pages[1].used && typingClock >= kScrollSteps) {
        pages[0] = pages[1];
        ClearPage(1);
    }
    // Blips: the kind the text asked for this frame becomes the current one.
    const int asked = blipKind / 16;
    const int current = blipKind % 16;
    if (asked > 0) {
        if (asked != current) SetMessageBlipVolume(blipSet, asked);
        // Storing the kind alone empties the high nibble: a request is answered once, and the
        // volume is set again only when the kind changes.
        blipKind = static_cast<uint8_t>(asked);
        if (!skipNextBlip) {
            if (ValidBlipSet(blipSet)) {
                RequestPooledSound(&MessageBlipPool[blipSet * 4], 4, true, static_cast<int>(kNoSoundPosition));
            }
            // Slow typing blips at most every second frame.
            skipNextBlip = blipSet >= 0 && typingCost >= 1024 && SceneFrameCount % 2 == 0;
        } else {
            skipNextBlip = 0;
        }
    } else {
        skipNextBlip = 0;
    }
    // Counts the updates since the text was completed; StepTyping's 80-frame wait reads it.
    if (typedCount < 0 && typedCount > INT_MIN) --typedCount;
    for (SpeakerSlot& slot : speakers) {
        if (slot.state >= 0 && slot.state < kPlateSteps) {
            slot.state = std::min(slot.state + std::max(step, 0), kPlateSteps);
        } else if (slot.state < -1) {
            // Stops at -1, where the name is emptied as well.
            slot.state = std::min(slot.state + std::max(step, 0), -1);
            if (slot.state == -1) slot.name[0] = '\0';
        }
    }
}

bool MsgContainer::StepTyping(bool advance, bool reveal, bool skip, bool handleKeys) {
    if (pages[1].used && (advance || skip)) FlushPage();
    if (messageTimer >= kMessageTyped) {
        messageTimer = AddHeld(messageTimer, 1);
        const int shown = messageTimer - kMessageTyped;
        // Closes on confirm once the text is complete, or on skip from the third frame. Without
        // keys it closes more than 80 frames after completion, unless autoClose is set; autoClose
        // counts from the start of the message, complete or not.
        const bool close = (handleKeys && advance && typedCount < 0) || (handleKeys && skip && shown >= 3) ||
                           (!handleKeys && typedCount < -kAutoCloseAfter && autoClose < 0) ||
                           (autoClose >= 0 && shown >= autoClose);
        if (close) {
            // Setting 2 rather than 0 lets Update's countdown close the window, which also sends
            // the plates away.
            messageTimer = 2;
            if (ValidBlipSet(blipSet)) {
                const int volume = std::clamp(static_cast<int>(SeVolume * 0.5), 0, 255);
                for (int k = 0; k < 4; ++k) SetSoundVolume(volume, MessageBlipPool[blipSet * 4 + k].handle);
            }
            typedCount = -2;
            return true;
        }
    }
    // The message must have been up for 19 frames. A typedCount of -1 then makes the next text
    // walk show the whole page regardless of the clock.
    if (handleKeys && (reveal || skip) && typedCount >= 0 && messageTimer >= kMessageTyped + kRevealFrames) {
        typedCount = -1;
        blipKind = kBlipKindReveal;
    }
    // An Update between completion and this call has already turned -1 into -2, so both values
    // release the queued lines.
    if (typedCount == -1 || typedCount == -2) pendingQueuedLines = 32;
    return false;
}

void MsgContainer::FlushPage() {
    if (pages[1].used) {
        pages[0] = pages[1];
        ClearPage(1);
    }
    // 10 is the clock value at which a page's first unit becomes due.
    typingClock = std::max(typingClock, 10);
    openAmount = std::max(openAmount, kOpenFull);
}

void MsgContainer::ResetMotion() {
    FinishMotion(false);
    patternClock = kEvIdle16;
    pattern = kPatternNone;
    patternCount = 0;
    // A closed window can jump unseen; an open one glides from where FinishMotion left it.
    if (openAmount <= 0) {
        x = targetX = GetBaseX();
        y = targetY = GetBaseY();
        scale = targetScale = GetBaseScale();
        return;
    }
    targetX = GetBaseX();
    targetY = GetBaseY();
    targetScale = GetBaseScale();
    motionFrame = 0;
    motionLength = 15;
    ease = kEaseSin;
}

void MsgContainer::ClearSpeakers() {
    blipSet = 0;
    SendSpeakersAway();
}

void MsgContainer::SetSpeaker(int set, const char* name, int colour) {
    speakerSide ^= 1;
    const int slot = speakerSide == 1 ? 0 : 1;
    if (set >= -1 && set < kMessageBlipSets) {
        blipSet = static_cast<int8_t>(set);
        // With the current kind at 0, the next request counts as a change, so Update sets the
        // volume for the new set.
        blipKind = 0;
    }
    SpeakerSlot& s = speakers[slot];
    CopyShiftJisBounded(s.name, kSpeakerNameMax + 1, name ? name : "");
    // Fits exactly: 17 bytes of name, 2 here and the terminator fill the 20-byte buffer.
    std::strcat(s.name, " :");
    s.colour = colour;
    s.state = 0;
    SendAway(speakers[1 - slot]);
}

void MsgContainer::Draw(bool showMarker) {
    const int fx = x + offsetX - 232;
    const int fy = y + offsetY - 52;
    const int strength = openAmount * 255 / 20;
    double m;
    if (openAmount <= 14) {
        m = openAmount / 12.0;
    } else {
        // The frame overshoots and settles: the factor is 1 at openAmount 12, about 1.18 at 14,
        // and eases back to 1 at 40.
        m = 1.0 + TableCos(std::min((openAmount - 14) / 26.0, 1.0) * kHalfPi) * 2.0 / 11.0;
    }
    DrawWindowFrame(fx, fy, static_cast<int>(340.0 * m), static_cast<int>(8.0 * m), strength);
    // The plate set last first.
    const int first = speakerSide == 1 ? 0 : 1;
    for (int slot : {first, 1 - first}) {
        const SpeakerSlot& s = speakers[slot];
        if (s.state == -1 || s.name[0] == '\0') continue;
        // The absolute value serves both directions: 0 to 25 slides the plate in, and -25 to -1
        // runs the same path back.
        const double v = std::min(std::abs(s.state) / static_cast<double>(kPlateSteps), 1.0);
        const double slide = TableSin(v * kHalfPi);
        SetBlendMode(1, static_cast<int>(slide * strength));
        DrawStringWithFont(static_cast<int>(fx - 10 + 52 * slide), fy + 23, s.name, static_cast<uint32_t>(s.colour),
                           MenuFont, 0, 0);
    }
    if (pages[1].used) {
        // Halfway, at c = 11, both pages are 21 higher, the older at strength 127 and the newer at
        // 128. At 22 the newer page sits at fy + 32, exactly where it is drawn once Update has
        // made it page 0.
        const int c = std::min(typingClock, kScrollSteps);
        const int dy = c * -42 / kScrollSteps;
        const int older = (kScrollSteps - c) * 255 / kScrollSteps;
        // Passing false shows the older text whole and keeps its walk from touching the typing
        // state.
        DrawText(0, fx + 52, fy + 32 + dy, older, false);
        DrawText(1, fx + 52, fy + 74 + dy, 255 - older, true);
    } else {
        DrawText(0, fx + 52, fy + 32, strength, true);
    }
    // The arrow needs a typed message that is complete; it moves by 3 pixels every 15 counts.
    if (messageTimer >= kMessageTyped && typedCount < 0 && showMarker) {
        DrawGraphRotated(fx + 227, fy + 82 + 3 * ((SceneFrameCount % 30) / 15), 1.0, std::numbers::pi,
                         ListArrowImage, 1, 0);
    }
    SetBlendMode(0, 255);
}
