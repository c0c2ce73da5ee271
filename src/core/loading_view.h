// The base of the loading views. A long piece of loading work (pictures,
// sounds, the building of a floor) calls its view's Step after every small
// piece; the view draws and presents a frame of its own animation when one is
// due and answers whether the work may go on.
#pragma once

#include <cstdint>

class LOADDRAWER {
public:
    LOADDRAWER() = default;
    LOADDRAWER(const LOADDRAWER&) = delete;
    LOADDRAWER& operator=(const LOADDRAWER&) = delete;
    // One progress call; false means the program is closing and the caller
    // must stop its work at once.
    virtual bool Step() = 0;
    // (Re)starts the view; the two values are the view's own.
    virtual void Start(int a, int b) = 0;
    // The loading work is done.
    virtual void End() = 0;
    // Releases the view's images and masks.
    virtual ~LOADDRAWER() = default;

    // -41 or below: idle or finished; 0 and up: running; -1 … -40: fading out.
    int counter = kLoadViewIdle;

    static constexpr int kLoadViewIdle = -41;
};

// The long-lived views: the play scene's floor view and the leaving view that
// the title takes over. Null when they do not exist.
extern LOADDRAWER* FloorLoadingView;
extern LOADDRAWER* TitleLoadingView;

// The pacing test of the self-pacing views: true while no frame is due yet
// (and `force` is false); otherwise moves the view's counter by DrawInterval
// (up from 0 and above, down below 0) and returns false: draw a frame now.
bool LoadViewFrameDue(LOADDRAWER& view, bool force);

// One Step of a loader's progress view: true to go on. A null view always
// lets the work go on.
inline bool StepLoadView(LOADDRAWER* view) { return view == nullptr || view->Step(); }

// The users of the kit's mask screen; it is started when the count leaves 0
// and ended when it comes back to 0.
extern int8_t MaskScreenUsers;
// Becomes a user of the mask screen (nothing while effects are reduced).
void EnterMaskScreen();
// Stops being a user; the last one out ends the mask screen. A release at 0
// does nothing.
void LeaveMaskScreen();

// The frame of a self-pacing view: nothing when the view is idle or no frame
// is due; with `ownFrame` the view presents a frame of its own (counted only
// on skipped frames), else it draws on top of the scene's frame, which the
// scene paces (then a frame is always due). `forceDue` makes a frame due in
// any case. `draw` draws the view. False when the window is closing.
template <class DrawFn>
bool RunLoadViewFrame(LOADDRAWER& view, bool ownFrame, bool forceDue, DrawFn&& draw);

// The parts of RunLoadViewFrame around the view's drawing.
namespace loadview_detail {
// Decides the drawing rate; true when this due frame is drawn (else it has
// been counted with EndFrame already and `result` holds EndFrame's answer).
bool BeginOwnFrame(bool& result);
bool EndOwnFrame();
}  // namespace loadview_detail

template <class DrawFn>
bool RunLoadViewFrame(LOADDRAWER& view, bool ownFrame, bool forceDue, DrawFn&& draw) {
    if (view.counter <= LOADDRAWER::kLoadViewIdle) return true;
    if (LoadViewFrameDue(view, !ownFrame || forceDue)) return true;
    bool result = true;
    if (ownFrame && !loadview_detail::BeginOwnFrame(result)) return result;
    draw();
    return ownFrame ? loadview_detail::EndOwnFrame() : true;
}
