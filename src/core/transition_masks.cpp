/*
 * Holds the mask handles and walks them all through one helper, so that the start fill and the
 * release cover the same sets.
 */
#include "core/transition_masks.h"

#include "kit/mask.h"


TransitionMaskTable TransitionMaskSets;

namespace {
template <class Fn>
void ForEachMask(Fn&& fn) {
    auto& t = TransitionMaskSets;
    for (int& h : t.square) fn(h);
    for (int& h : t.diamond) fn(h);
    for (int& h : t.circle) fn(h);
    for (int& h : t.door) fn(h);
    for (auto& variant : t.check) {
        for (int& h : variant) fn(h);
    }
}

// Static storage starts as zeros; this constructor marks each handle as not loaded.
struct StartEmpty {
    StartEmpty() {
        ForEachMask([](int& h) { h = -1; });
    }
} startEmpty;
}  // namespace

void ReleaseTransitionMasks() {
    ForEachMask([](int& h) {
        DeleteMaskHandle(h);
        h = -1;
    });
}
