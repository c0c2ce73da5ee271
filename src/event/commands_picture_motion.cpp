// The picture commands that change what is shown: mask transitions and
// their cascades, fades, motions, flips, swapping, copying and replacing.
#include "event/command_args.h"
#include "event/event_system.h"
#include "event/mask_transition_run.h"
#include "event/motion_patterns.h"
#include "event/stage_commands.h"
#include "town/options.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kReducedFadeFrames = 30;

// The picture comes back by reference, so the commands below change the events' own array in
// place.
EvPicture& PictureArg(EventSystem& events, int k) { return events.pictures[PictureIndexArg(k)]; }

// While effects are reduced a mask transition is a plain 30-frame fade: out
// for an out-kind, in from nothing for an in-kind.
void ReducedMaskFade(EvPicture& p, int kind) {
    if (IsMaskInKind(kind)) {
        StartEvPictureFadeIn(p, kReducedFadeFrames);
    } else {
        StartEvPictureFadeOut(p, kReducedFadeFrames);
    }
}

// Wider than the test of the same name in ev_picture.cpp: the small window and the animation count
// here too, since CmdPicFlip may mirror them as well.
bool ShowsImage(const EvPicture& p) {
    return p.state == kPicImage || p.state == kPicBackground || p.state == kPicSmallWindow || p.state == kPicAnimation;
}

// Shared by CmdPicMove and CmdPicMove2, which differ only in the relative flag. A hidden picture
// is given no pattern.
int16_t Move(EventSystem& events, bool relative) {
    EvPicture& p = PictureArg(events, 1);
    if (p.state != kPicHidden) SetEvPictureMovePattern(p, 2, relative);
    FinishIfSkipping(events, p);
    return 0;
}

}  // namespace

// Starts the transition already set up in the picture. When BeginMaskTransition declines and
// effects are reduced, a plain fade in the same direction stands in for it.
int16_t CmdPicMaskFade(EventSystem& events, ScriptReader&) {
    EvPicture& p = PictureArg(events, 1);
    if (p.state == kPicHidden) return 0;
    if (BeginMaskTransition(p.transition)) {
        // A picture that is fading out and gets an in-kind mask is turned to a one-frame fade-in
        // here; otherwise the fade-out would run to its end and hide the picture under the mask.
        p.SettleMaskTransition(true);
        events.masksInUse = 1;
        // Followers belong to the transition they were tied to, so a new one starts with none. A
        // cascade command therefore has to come after the mask fade it follows.
        for (EvPicture& other : events.pictures) other.cascadeFollower = other.cascadeHides = 0;
    } else if (p.transition.kind > 0 && EffectsReduced) {
        ReducedMaskFade(p, p.transition.kind);
    }
    FinishIfSkipping(events, p);
    return 0;
}

// Ties pictures first to last to the transition of a leader, the lowest-numbered shown picture
// below first that has a kind set. With first 3 and last 5, pictures 0 to 2 are searched and 3 to
// 5 follow. A last below first means first alone, and picture 0 can't follow because nothing lies
// below it.
int16_t CmdPicMaskCascade(EventSystem& events, ScriptReader&) {
    const int first = PictureIndexArg(1);
    const int last = std::max(first, PictureIndexArg(2));
    if (first == 0) return 0;
    const EvPicture* leader = nullptr;
    for (int k = 0; k < first && leader == nullptr; ++k) {
        const EvPicture& p = events.pictures[k];
        if (p.state != kPicHidden && p.transition.kind > 0) leader = &p;
    }
    if (leader == nullptr) return 0;
    // The leader lies below first, so the loop never touches it and one reading of its kind holds
    // for all followers.
    const int kind = leader->transition.kind;
    for (int m = first; m <= last; ++m) {
        EvPicture& p = events.pictures[m];
        if (p.state == kPicHidden) continue;
        // A follower goes by the leader's mask, so a transition of its own is asked to end.
        if (p.transition.kind > 0) p.transition.endRequested = 1;
        if (EffectsReduced) {
            ReducedMaskFade(p, kind);
        } else {
            p.cascadeFollower = 1;
            // After an out-kind the follower must vanish too: UpdateEvPicture hides it once no
            // mask screen is in use. After an in-kind it stays.
            p.cascadeHides = IsMaskInKind(kind) ? 0 : 1;
        }
    }
    FinishIfSkipping(events, events.pictures[first]);
    return 0;
}

int16_t CmdPicFadeIn(EventSystem& events, ScriptReader&) {
    EvPicture& p = PictureArg(events, 1);
    StartEvPictureFadeIn(p, LeadingInt(Token(2)));
    FinishIfSkipping(events, p);
    return 0;
}

// The third token decides the form. Tokens 2, 5, 30 fade pictures 2 to 5 over 30 frames; tokens 2,
// 30 fade picture 2 alone. A length of 0 or less hides the pictures at once, and a range that runs
// backwards fades nothing.
int16_t CmdPicFadeOut(EventSystem& events, ScriptReader&) {
    const int first = PictureIndexArg(1);
    const bool range = !Empty(3);
    const int last = range ? PictureIndexArg(2) : first;
    const int frames = LeadingInt(Token(range ? 3 : 2));
    for (int m = first; m <= last; ++m) {
        StartEvPictureFadeOut(events.pictures[m], frames);
        FinishIfSkipping(events, events.pictures[m]);
    }
    return 0;
}

int16_t CmdPicFadeOutAll(EventSystem& events, ScriptReader&) {
    FadeOutAllEvPictures(events, LeadingInt(Token(1)));
    return 0;
}

// Ends motions and fades for one picture or a range. A picture that was fading out is not hidden
// here but by its next update, as FinishMotion(false) only cuts the fade length to 0.
int16_t CmdPicFine(EventSystem& events, ScriptReader&) {
    const int first = PictureIndexArg(1);
    const int last = Empty(2) ? first : PictureIndexArg(2);
    for (int m = first; m <= last; ++m) events.pictures[m].FinishMotion(false);
    return 0;
}

int16_t CmdPicFineAll(EventSystem& events, ScriptReader&) {
    for (EvPicture& p : events.pictures) p.FinishMotion(false);
    return 0;
}

int16_t CmdPicMove(EventSystem& events, ScriptReader&) { return Move(events, false); }

int16_t CmdPicMove2(EventSystem& events, ScriptReader&) { return Move(events, true); }

int16_t CmdPicMoveA(EventSystem& events, ScriptReader&) {
    EvPicture& p = PictureArg(events, 1);
    if (p.state != kPicHidden) SetEvPictureMovePatternA(p, 2);
    FinishIfSkipping(events, p);
    return 0;
}

// Both flips are cleared first, so the tokens give the whole result: X alone also takes back an
// earlier vertical flip, and tokens with neither letter turn the picture upright. "xy" in one
// token does the same as X and Y in two.
int16_t CmdPicFlip(EventSystem& events, ScriptReader&) {
    EvPicture& p = PictureArg(events, 1);
    if (ShowsImage(p)) {
        p.content.flipH = p.content.flipV = 0;
        for (int k : {2, 3}) {
            for (const char* c = Token(k); *c != '\0'; ++c) {
                // toupper is undefined for negative values other than EOF, which a plain char of
                // double-byte text can hold; hence the cast.
                const int upper = std::toupper(static_cast<unsigned char>(*c));
                if (upper == 'X') p.content.flipH = 1;
                if (upper == 'Y') p.content.flipV = 1;
            }
        }
    }
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicSwap(EventSystem& events, ScriptReader&) {
    EvPicture& a = PictureArg(events, 1);
    EvPicture& b = PictureArg(events, 2);
    if (&a == &b) return 0;
    // The spare copy keeps the first picture while it is overwritten by the second.
    const EvPicture kept = a;
    a = b;
    b = kept;
    return 0;
}

int16_t CmdPicCopy(EventSystem& events, ScriptReader&) {
    EvPicture& from = PictureArg(events, 1);
    EvPicture& to = PictureArg(events, 2);
    if (&from != &to) to = from;
    return 0;
}

// Moves a picture to another number. The source is reset only after the copy, since a reset
// picture would have nothing to hand over.
int16_t CmdPicRide(EventSystem& events, ScriptReader&) {
    EvPicture& from = PictureArg(events, 1);
    EvPicture& to = PictureArg(events, 2);
    if (&from != &to) to = from;
    ResetEvPicture(from);
    FinishIfSkipping(events, to);
    return 0;
}

// Shows a new image in p while its former look, copied to a second picture, fades out. An image
// that isn't in the cache leaves both as they were.
int16_t CmdPicReplace(EventSystem& events, ScriptReader&) {
    EvPicture& p = PictureArg(events, 1);
    const int image = events.pictureCache.Find(Token(3));
    if (image == -1) {
        FinishIfSkipping(events, p);
        return 0;
    }
    const int fadeIn = LeadingInt(Token(4));
    // Without a fade-out length of its own, the old look takes as long to go as the new one to
    // come.
    const int fadeOut = Empty(5) ? fadeIn : LeadingInt(Token(5));
    EvPicture& old = PictureArg(events, 2);
    // Must come before the state change below, which overwrites the image in p.
    if (&old != &p) old = p;
    StartEvPictureFadeOut(old, fadeOut);
    if (p.state == kPicBackground) {
        // The new background stands in full at once, and the change is seen through the fading
        // copy. The -1 in both calls prevents a cross-fade inside p, as the copy already carries
        // the old image.
        SetEvPictureState(p, kPicBackground, image, -1);
    } else {
        SetEvPictureState(p, kPicImage, image, -1);
        StartEvPictureFadeIn(p, fadeIn);
    }
    // Keeping one frame lets the old look stand for one more update instead of vanishing at the
    // next.
    if (events.skipping) old.FinishMotion(true);
    FinishIfSkipping(events, p);
    return 0;
}

// Changes the image within one picture, crossing over from the one shown before. The fade-in
// starts ahead of the lookup, so it runs even when the image isn't found.
int16_t CmdPicRp(EventSystem& events, ScriptReader&) {
    EvPicture& p = PictureArg(events, 1);
    const int frames = LeadingInt(Token(3));
    StartEvPictureFadeIn(p, frames);
    const int image = events.pictureCache.Find(Token(2));
    // A background stays a background; a picture in another state becomes an image picture. Only
    // one that already was in the resulting state has an earlier image to cross from, as a change
    // of state resets the content.
    if (image != -1) SetEvPictureState(p, p.state == kPicBackground ? kPicBackground : kPicImage, image, frames);
    FinishIfSkipping(events, p);
    return 0;
}
