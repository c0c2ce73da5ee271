#include "event/mask_transition.h"

#include "core/loading_view.h"
#include "core/transition_masks.h"
#include "event/event_globals.h"
#include "kit/mask.h"

#include <cstdint>

MaskTransition::MaskTransition(const MaskTransition& other)
    : kind(other.kind), frame(other.frame), speed(other.speed), vertical(other.vertical),
      reversed(other.reversed), endRequested(other.endRequested) {
    if (other.holdsMaskScreen_) TakeMaskScreen();
}

MaskTransition& MaskTransition::operator=(const MaskTransition& other) {
    if (this == &other) return *this;
    // The new use first, then the old one back: the mask screen never ends
    // in between.
    const bool held = holdsMaskScreen_;
    holdsMaskScreen_ = false;
    if (other.holdsMaskScreen_) TakeMaskScreen();
    if (held) LeaveMaskScreen();
    kind = other.kind;
    frame = other.frame;
    speed = other.speed;
    vertical = other.vertical;
    reversed = other.reversed;
    endRequested = other.endRequested;
    return *this;
}

MaskTransition::~MaskTransition() { GiveBackMaskScreen(); }

void MaskTransition::TakeMaskScreen() {
    // A full count (a signed byte) takes no more users; such a record then
    // has nothing to give back either.
    if (holdsMaskScreen_ || MaskScreenUsers >= INT8_MAX) return;
    if (MaskScreenUsers <= 0) {
        MaskScreenUsers = 0;
        StartMaskScreen();
    }
    ++MaskScreenUsers;
    holdsMaskScreen_ = true;
}

void MaskTransition::GiveBackMaskScreen() {
    if (!holdsMaskScreen_) return;
    holdsMaskScreen_ = false;
    LeaveMaskScreen();
}

void MaskTransition::Drop() {
    kind = kMaskNone;
    frame = -1;
    speed = -1;
    vertical = reversed = endRequested = 0;
    GiveBackMaskScreen();
}

bool StepMaskTransition(MaskTransition& record) {
    if (!record.endRequested) {
        ++record.frame;
        return true;
    }
    const bool in = IsMaskInKind(record.kind);
    record.Drop();
    if (EventFileName[0] == '\0') ReleaseTransitionMasks();
    return in;
}
