/*
 * Carries an event picture from the moment it gets a state until it is hidden again. Setting a
 * state goes through Prepare, which resets the picture if the state is a new one, so place, scale
 * and fades have to be set afterwards. Fades are only started here as a position and a length;
 * UpdateEvPicture moves them on by one frame per call, along with the motion and the mask
 * transition, and hides the picture when one of them ends it. EvPictureFadeFraction turns the same
 * two counters into an opacity. Both are read as signed 16-bit values, so the idle 65535 counts as
 * -1.
 */
#include "event/ev_picture.h"

#include "core/loading_view.h"
#include "event/event_system.h"
#include "items/item_handle.h"
#include "kit/graph.h"

#include <algorithm>

namespace {
constexpr int kPositionAnimClock = 2384;  // where an animation stands after a jump to its end

// Only these two states cross-fade, so only they have a previousImage to drop.
bool ShowsImage(const EvPicture& p) { return p.state == kPicImage || p.state == kPicBackground; }

void DropPreviousImage(EvPicture& p) {
    if (ShowsImage(p)) p.content.previousImage = -1;
}

// Start and target are set together. With the target left behind, JumpToTarget or the last frame
// of a motion would pull the picture back to its old place.
void PlaceAt(EvPicture& p, int x, int y) {
    p.x = p.targetX = x;
    p.y = p.targetY = y;
}

// Hides the picture, ending a running mask transition (which gives back its
// mask-screen use and may release the mask images).
void Hide(EvPicture& p) {
    p.state = kPicHidden;
    // The transition is stepped here because UpdateEvPicture skips hidden pictures and would never
    // act on the request. It must also happen before the reset, which drops the transition.
    if (p.transition.kind > 0) {
        p.transition.endRequested = 1;
        StepMaskTransition(p.transition);
    }
    ResetEvPicture(p);
}

// The start of every state change: a new state starts from a reset picture.
void Prepare(EvPicture& p, uint8_t state) {
    if (p.state != state) {
        ResetEvPicture(p);
        p.state = state;
    } else if (p.fadingOut && p.state != kPicHidden) {
        // The same state again takes a fade-out back with a one-frame fade-in.
        DropPreviousImage(p);
        p.fadingIn = 1;
        p.fadingOut = 0;
        p.fadePosition = 0;
        p.fadeLength = 1;
        // Ends an out-kind mask as well, which would otherwise still take the picture away.
        p.SettleMaskTransition(false);
    }
    // New content leaves the cascade; a follower's mark left standing could hide it when the mask
    // ends.
    p.cascadeFollower = 0;
    p.cascadeHides = 0;
}

// An image state (1 and 2): a fade crosses from the image shown so far.
void SetImage(EvPicture& p, int image, int fadeFrames) {
    const int shown = p.content.image;
    if (fadeFrames > 0) {
        // The order matters: starting the fade clears previousImage, so the image shown so far is
        // read before and stored after.
        StartEvPictureFadeIn(p, fadeFrames);
        // A reset picture's image reads 0, which is no image: no cross-fade.
        p.content.previousImage = shown != 0 ? shown : -1;
    } else {
        p.content.previousImage = -1;
    }
    p.content.image = image;
}

// Held to 32767 because the counters are read back as signed: 40000 would turn into -25536 and end
// the fade at once.
uint16_t Frames16(int frames) { return static_cast<uint16_t>(std::clamp(frames, 0, kEvMaxFrames)); }
}  // namespace

// A fade-in is complete on return, but a fade-out and a mask transition are only brought to their
// end, which later updates carry out. An endless motion pattern keeps running.
void EvPicture::FinishMotion(bool keepOneFrame) {
    if (state == kPicHidden) return;
    if (fadingIn) {
        fadingIn = fadingOut = 0;
        fadeLength = fadePosition = kEvIdle16;
    }
    DropPreviousImage(*this);
    if (state == kPicAnimation) content.animClock = kPositionAnimClock;
    JumpToTarget();
    transition.endRequested = 1;
    if (fadingOut) {
        // With length 1 the next update moves the position from 0 to 1, where the picture still
        // counts as fully opaque, and the one after hides it. With length 0 the very next update
        // hides it.
        fadeLength = keepOneFrame ? 1 : 0;
        fadePosition = 0;
    }
}

// Settles which wins when a fade and a mask pull opposite ways: the one started last. A new
// in-kind mask turns a fade-out into a one-frame fade-in; a new fade-in ends an out-kind mask at
// once. Other pairs run on side by side.
void EvPicture::SettleMaskTransition(bool justStarted) {
    if (transition.kind <= 0) return;
    const bool in = IsMaskInKind(transition.kind);
    if (justStarted) {
        if (fadingOut && in && state != kPicHidden) {
            DropPreviousImage(*this);
            fadePosition = 0;
            fadeLength = 1;
            fadingIn = 1;
            fadingOut = 0;
        }
    } else if (fadingIn && !in) {
        transition.endRequested = 1;
        transition.kind = kMaskEnding;
        StepMaskTransition(transition);
    }
}

// Leaves the picture hidden with its fade counters idle, so a caller that wants a state sets it
// afterwards, as Prepare does.
void ResetEvPicture(EvPicture& p) {
    p.BeginMotion();
    p.state = kPicHidden;
    p.content = EvPictureContent{};
    p.fadingIn = p.fadingOut = 0;
    p.fadeLength = p.fadePosition = kEvIdle16;
    p.cascadeFollower = p.cascadeHides = 0;
    p.transition.Drop();
}

// What a1 to a6 mean depends on the state: a1 is an image for states 1 and 2 but a colour for a
// fill. Captions and states from 128 up are passed to their own setters, which send back states
// that aren't theirs; the groups don't overlap, so the calls can't go round in a circle.
void SetEvPictureState(EvPicture& p, int stateNumber, int a1, int a2, int a3, int a4, int a5, int a6) {
    const auto state = static_cast<uint8_t>(stateNumber);
    if (state >= 128) {
        SetEvPictureEffect(p, state, a1, a2, a3, a4);
        return;
    }
    if (state == kPicCaption || state == kPicPlateCaption) {
        SetEvPictureCaption(p, state, static_cast<uint32_t>(a1), "");
        return;
    }
    Prepare(p, state);
    auto& c = p.content;
    switch (state) {
        case kPicImage:
            // No place is set for a plain image: one that was already an image keeps its position
            // and motion, where a background is centred again.
            SetImage(p, a1, a2);
            c.transparent = 1;
            break;
        case kPicBackground:
            SetImage(p, a1, a2);
            PlaceAt(p, 320, 240);
            c.transparent = 0;
            break;
        case kPicFill:
            c.colour = static_cast<uint32_t>(a1);
            PlaceAt(p, 320, 240);
            break;
        case kPicSmallWindow:
            PlaceAt(p, 320, 206);
            c.image = a1;
            c.imageWidth = static_cast<uint16_t>(a2);
            c.imageHeight = static_cast<uint16_t>(a3);
            c.frameWidth = static_cast<uint16_t>(a4);
            c.frameHeight = static_cast<uint16_t>(a5);
            c.transparent = a6;
            break;
        case kPicAnimation:
            c.frameCount = static_cast<uint8_t>(a1);
            c.frameLength = static_cast<uint8_t>(a2);
            c.cellWidth = static_cast<uint16_t>(a3);
            c.cellHeight = static_cast<uint16_t>(a4);
            c.cellsPerRow = static_cast<uint8_t>(a5);
            c.loopStart = static_cast<uint8_t>(a6);
            // Setting the animation again restarts it from its first frame, even though Prepare
            // doesn't reset a picture whose state is unchanged.
            c.animClock = 0;
            break;
        case kPicItemPanel: {
            // A handle that names no loaded item would show an empty record.
            const int item = LoadedItemRecordOf(a1) ? SetItemCharges(a1, a1 % kChargesPerRecord) : -1;
            if (item < 0) {
                // Prepare has already given the picture the panel state, so it must be hidden
                // again here.
                ResetEvPicture(p);
                return;
            }
            PlaceAt(p, 264, 164);
            c.item = item;
            c.count = a2;
            break;
        }
        case kPicMoneyBox:
            PlaceAt(p, 515, 326);
            break;
        default:
            ResetEvPicture(p);  // 0 and the states that do not exist
            break;
    }
}

// A picture already in this caption state isn't reset, so its text can change while it moves. Null
// text counts as empty, and longer text is cut to the caption buffer.
void SetEvPictureCaption(EvPicture& p, int stateNumber, uint32_t colour, const char* text) {
    const auto state = static_cast<uint8_t>(stateNumber);
    if (state != kPicCaption && state != kPicPlateCaption) {
        SetEvPictureState(p, state, static_cast<int>(colour));
        return;
    }
    Prepare(p, state);
    p.content.colour = colour;
    CopyShiftJisBounded(p.content.caption, kEvCaptionSize, text ? text : "");
}

void SetEvPictureEffect(EvPicture& p, int stateNumber, int x, int y, double scale, int flip) {
    const auto state = static_cast<uint8_t>(stateNumber);
    if (state < 128) {
        SetEvPictureState(p, state, x, y, static_cast<int>(scale), flip);
        return;
    }
    Prepare(p, state);
    PlaceAt(p, x, y);
    // Start and target scale are equal, so the effect shows at this size without a scaling motion.
    p.scale = p.targetScale = scale;
    p.content.flipH = static_cast<uint8_t>(flip);
}

void StartEvPictureFadeIn(EvPicture& p, int frames) {
    if (p.state == kPicHidden) return;
    DropPreviousImage(p);
    p.fadePosition = 0;
    p.fadingIn = 1;
    p.fadingOut = 0;
    // At least one frame, so a length of 0 still gives a fade that ends, at full opacity after one
    // update.
    p.fadeLength = Frames16(std::max(frames, 1));
    p.SettleMaskTransition(false);
}

void StartEvPictureFadeOut(EvPicture& p, int frames) {
    if (p.state == kPicHidden) return;
    DropPreviousImage(p);
    if (frames <= 0) {
        Hide(p);
        return;
    }
    frames = std::min(frames, kEvMaxFrames);
    const int length = static_cast<int16_t>(p.fadeLength);
    const int position = static_cast<int16_t>(p.fadePosition);
    // A fade-out already running keeps its progress: 15 of 30 frames becomes 30 of 60. Both
    // factors are at most 32767, so the product fits an int.
    if (p.fadingOut && length != 0) {
        // The same share of the new length.
        p.fadePosition = static_cast<uint16_t>(std::clamp(position * frames / length, 0, frames));
    } else if (p.fadingOut) {
        p.fadePosition = static_cast<uint16_t>(frames);
    } else {
        p.fadePosition = 0;
    }
    p.fadeLength = static_cast<uint16_t>(frames);
    p.fadingIn = 0;
    p.fadingOut = 1;
    p.SettleMaskTransition(false);
}

void FadeOutAllEvPictures(EventSystem& events, int frames) {
    for (EvPicture& p : events.pictures) StartEvPictureFadeOut(p, frames);
}

void UpdateEvPicture(EvPicture& p) {
    if (p.state == kPicHidden) return;
    // An out-kind follower waits until no picture uses the mask screen any more, and then goes.
    if (p.cascadeFollower && MaskScreenUsers <= 0 && p.cascadeHides) {
        Hide(p);
        return;
    }
    const int length = static_cast<int16_t>(p.fadeLength);
    const int position = static_cast<int16_t>(p.fadePosition);
    if (p.fadingOut) {
        // Tested before the step, so the frame where position equals length is still shown. A
        // two-frame fade-out is stepped twice and hidden by the third update.
        if (length < 1 || position >= length) {
            Hide(p);
            return;
        }
        ++p.fadePosition;
    } else if (p.fadingIn && position < length) {
        ++p.fadePosition;
    }
    if (p.state == kPicAnimation) ++p.content.animClock;
    StepEvMoverMotion(p);
    if (p.transition.kind > 0 && !StepMaskTransition(p.transition)) Hide(p);
}

// Not just a query: it clears fadingIn once the fade-in is complete, which is why the picture
// isn't const. A length below 1, as when idle, reads as fully opaque.
double EvPictureFadeFraction(EvPicture& p) {
    const int length = static_cast<int16_t>(p.fadeLength);
    const int position = static_cast<int16_t>(p.fadePosition);
    if (length < 1) return 1.0;
    // The extra 1 fits the step made before drawing: a two-frame fade-out gives 1.0 at position 1
    // and 0.5 at position 2, never 0 while it is still shown.
    if (p.fadingOut) return static_cast<double>(length - position + 1) / length;
    if (p.fadingIn) {
        if (position < length) return static_cast<double>(position) / length;
        p.fadingIn = 0;
    }
    return 1.0;
}

// Gives the size of the whole image, not of a frame within it. Other states return -1 and leave
// width and height untouched.
int GetEvPictureGraphSize(const EvPicture& p, int* width, int* height) {
    switch (p.state) {
        case kPicImage: case kPicBackground: case kPicSmallWindow: case kPicAnimation:
            return QueryGraphSize(p.content.image, width, height);
        default:
            return -1;
    }
}
