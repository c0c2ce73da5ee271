// The mask-transition record of an event picture: the picture appears or
// disappears through growing squares, circles, diamonds, doors or a
// checkerboard drawn into the kit's one mask screen.
//
// Mask-screen rule: a record that holds the mask screen counts exactly one
// use of MaskScreenUsers (the mask screen starts when the count leaves 0 and
// ends when it comes back to 0, as EnterMaskScreen / LeaveMaskScreen do). The
// use is taken once, by TakeMaskScreen when a transition starts (the caller
// skips it while effects are reduced), and given back exactly once: when
// StepMaskTransition ends the transition, when Drop removes it (a picture's
// reset or hide, a command that wants an idle record, the end of all
// transitions), when the record is overwritten or destroyed. A copy of a
// holding record takes a use of its own. So MaskScreenUsers always equals
// the holding records plus the loading views' uses.
#pragma once

#include <cstdint>

// Kinds 1 … 10; odd kinds are in-kinds (the picture appears and stays),
// even kinds out-kinds (the picture is hidden at the end).
enum MaskTransitionKind : int {
    kMaskEnding = -1, kMaskNone = 0,
    kMaskSquareIn = 1, kMaskSquareOut = 2, kMaskCircleIn = 3, kMaskCircleOut = 4, kMaskDiamondIn = 5,
    kMaskDiamondOut = 6, kMaskDoorIn = 7, kMaskDoorOut = 8, kMaskCheckIn = 9, kMaskCheckOut = 10,
};

inline bool IsMaskInKind(int kind) { return kind % 2 != 0; }

class MaskTransition {
public:
    MaskTransition() = default;
    MaskTransition(const MaskTransition& other);
    MaskTransition& operator=(const MaskTransition& other);
    ~MaskTransition();

    // Makes this record a user of the mask screen (starting the screen for
    // the first user); nothing when it holds it already.
    void TakeMaskScreen();
    // Idle again (kind 0, frame and speed -1, flags 0); a held mask screen
    // use is given back.
    void Drop();
    bool HoldsMaskScreen() const { return holdsMaskScreen_; }

    int kind = kMaskNone;      // 0 none; 1 … 10; -1 while it is ended
    int frame = -1;            // frames since the start; -1 idle
    int speed = -1;            // the command's speed; -1 idle
    uint8_t vertical = 0;
    uint8_t reversed = 0;
    uint8_t endRequested = 0;  // the next step ends the transition

private:
    void GiveBackMaskScreen();
    bool holdsMaskScreen_ = false;
};

// One update of a running transition. Without an end request: frame + 1,
// true. With one: the record goes idle, the mask images are released when no
// event is pending (EventFileName empty), the mask screen use is given back,
// and the result tells whether the kind was an in-kind (false: the picture is
// to be hidden).
bool StepMaskTransition(MaskTransition& record);
