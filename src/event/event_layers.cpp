/*
 * Turns the state of the current event system into drawing. Each of the three drawing entry points
 * fetches CurrentEventSystem anew and does nothing when it is null. The lower layer draws pictures
 * 0 to 3 and uses up the darkening, and the upper layer draws the other pictures with the windows
 * over them. A movie handle other than -1 empties the lower layer and fills the upper one. A
 * pending wait hides the choice cursor but leaves the windows standing.
 */
#include "event/event_layers.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "core/system_state.h"
#include "dungeon/session.h"
#include "event/ev_picture_draw.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/system_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

constexpr int kChoiceCentreX = 264;
constexpr int kChoiceCentreY = 180;
constexpr int kChoiceOpenFrames = 20;
// GameFloor values from here on stand for facility menus; there the upper pictures and the choice
// window are not drawn.
constexpr int kFacilityMenus = 20000;

bool WaitPending(const EventSystem& es) {
    return es.waitFrames != 0 || es.waitButton != 0 || es.waitForFloor != 0 || es.movieHandle != -1;
}

void DrawChoiceWindow(const EventSystem& es) {
    const ChoiceWindowFrame f = ChoiceWindowFrameOf(es.choiceState, es.choiceCount);
    const int x = kChoiceCentreX - f.width / 2;
    const int y = kChoiceCentreY - f.height / 2;
    DrawWindowFrame(x, y, f.width, f.height, f.alpha);
    DrawMenuList(x, y, es.choiceTexts[0], es.choiceCount, kChoiceTextSize, 0, ShownChoiceCursor(es), 0, f.alpha, 0);
}

void DrawMessageWindow(const EventSystem& es) {
    // The flag passed is the same condition that shows the choice cursor: no wait pending and
    // handling allowed.
    if (MessageWindow.openAmount != 0) MessageWindow.Draw(!WaitPending(es) && es.handlingAllowed);
}

}  // namespace

bool EventWindowsHiddenByA() {
    if ((GameInput.ButtonsNow & BTN_A) == 0) return false;
    // Without a session the dungeon does not count as running, so on the world map A hides the
    // windows even when no event holds the game.
    const bool dungeonRuns = GameMainStopped == 0 && CurrentSession != nullptr;
    return !dungeonRuns && GameFloor < kFacilityMenus;
}

int ShownChoiceCursor(const EventSystem& es) { return !WaitPending(es) && es.handlingAllowed ? es.choiceCursor : -1; }

// The size follows a quarter sine wave. State 10 of 20 gives a factor of about 0.71, so alpha is
// 180, width 77 and, for four choices, height 29. The absolute value lets the negative closing
// states run the same curve backwards. Two choices or fewer give height 0.
ChoiceWindowFrame ChoiceWindowFrameOf(int choiceState, int count) {
    const double a = std::clamp(std::abs(choiceState) / static_cast<double>(kChoiceOpenFrames), 0.0, 1.0);
    const double s = TableSin(a * std::numbers::pi / 2.0);
    ChoiceWindowFrame f;
    f.alpha = static_cast<int>(255.0 * s);
    f.width = static_cast<int>(110.0 * s);
    f.height = static_cast<int>(21.0 * std::max(count - 2, 0) * s);
    return f;
}

void DrawEventOverlay() {
    EventSystem* es = CurrentEventSystem;
    if (es == nullptr || es->movieHandle != -1) return;
    if (es->overlayDarkness != 0) {
        SetBlendMode(1, es->overlayDarkness);
        DrawRectShape(0, 0, 640, 480, StandardColours.Black, 1);
        // Back to normal blending, or the pictures drawn next would take on the darkness as well.
        SetBlendMode(0, 255);
        // The darkening lasts one frame, so whoever wants it must set it again for the next.
        es->overlayDarkness = 0;
    }
    for (int i = 0; i < 4; ++i) {
        if (es->pictures[i].state != kPicHidden) DrawEvPicture(*es, es->pictures[i]);
    }
}

void DrawEventLayer() {
    EventSystem* es = CurrentEventSystem;
    if (es == nullptr) return;
    if (es->movieHandle != -1) {
        DrawGraphStretched(0, 0, 640, 480, es->movieHandle, 0);
        return;
    }
    const bool hidden = EventWindowsHiddenByA();
    // The system menu takes the place of the pictures and the choice window.
    if (SystemMenuOpen) {
        DrawSystemMenu(*es);
        // The options screen shows its help in the message window.
        if (es->options && !hidden) DrawMessageWindow(*es);
        return;
    }
    // While events are suspended or a facility is open, the message window below is the one part
    // of this layer still drawn.
    if (!EventsSuspended && GameFloor < kFacilityMenus) {
        for (int i = 4; i < kEvPictureCount; ++i) {
            if (es->pictures[i].state != kPicHidden) DrawEvPicture(*es, es->pictures[i]);
        }
        if (!hidden && es->choiceState != kChoiceClosed) DrawChoiceWindow(*es);
    }
    if (!hidden) DrawMessageWindow(*es);
}

void DrawEventDebugList() {
    EventSystem* es = CurrentEventSystem;
    if (es == nullptr || !SysState.DebugDisplay) return;
    SetBlendMode(1, 150);
    DrawRectShape(0, 0, 640, 480, StandardColours.Black, 1);
    SetBlendMode(0, 255);
    char text[160];
    for (int k = 0; k < es->pictureCache.capacity(); ++k) {
        const EvCacheEntry& e = es->pictureCache[k];
        uint32_t colour = PackColor(100, 100, 100);
        if (e.handle != -1) {
            colour = StandardColours.White;
            for (const EvPicture& p : es->pictures) {
                // Grey marks an empty slot, white a loaded picture and yellow one on show. An
                // image handle is compared in these four picture states alone.
                const bool showsImage = p.state == kPicImage || p.state == kPicBackground ||
                                        p.state == kPicSmallWindow || p.state == kPicAnimation;
                if (showsImage && p.content.image == e.handle) colour = PackColor(255, 255, 30);
            }
        }
        std::snprintf(text, sizeof text, "%02d: %s", k, e.name.c_str());
        DrawStringToHandle(20, 10 + 11 * k, text, colour, SmallFont);
    }
    for (int k = 0; k < es->soundCache.capacity(); ++k) {
        std::snprintf(text, sizeof text, "%02d: %s", k, es->soundCache[k].name.c_str());
        DrawStringToHandle(380, 10 + 11 * k, text, StandardColours.White, SmallFont);
    }
}
