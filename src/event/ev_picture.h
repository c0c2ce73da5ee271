// Event pictures: twelve movers of the EventSystem that show an image, a
// background, a colour fill, a caption, a small window, an animation strip,
// an item or money panel, or one of five decorative effects. They fade in
// and out, cross-fade from the image shown before, and can run a mask
// transition. Drawing them is the picture drawing's work; this is their
// model and their per-frame update.
//
// Copying an EvPicture copies every field (the swap, copy and ride commands
// rely on it); the mask transition record keeps the mask-screen count right
// across copies (see mask_transition.h).
#pragma once

#include "event/ev_mover.h"
#include "event/mask_transition.h"

#include <cstdint>

class EventSystem;

// What a picture shows. States 10 … 127 do not exist: asking for one hides
// the picture.
enum EvPictureState : int {
    kPicHidden = 0, kPicImage = 1, kPicBackground = 2, kPicFill = 3, kPicCaption = 4, kPicPlateCaption = 5,
    kPicSmallWindow = 6, kPicAnimation = 7, kPicItemPanel = 8, kPicMoneyBox = 9,
    kPicSweat2 = 128, kPicSweat3 = 129, kPicHeart = 130, kPicHeart2 = 131, kPicSyutyusen = 132,
};

constexpr int kEvCaptionSize = 76;  // 75 bytes and the terminator

// The data a state shows; all zero after a reset (so image handles read 0,
// which the kit never gives out).
struct EvPictureContent {
    uint32_t colour = 0;                  // fill and captions (3-5)
    uint16_t imageWidth = 0, imageHeight = 0;  // small window (6)
    uint16_t cellWidth = 0, cellHeight = 0;    // animation strip (7)
    int count = 0;                        // item panel (8)
    int image = 0;                        // image handle (1, 2, 6, 7)
    int item = 0;                         // item handle (8)
    char caption[kEvCaptionSize] = {};    // captions (4, 5)
    int previousImage = 0;                // the image faded from (1, 2); -1 none
    uint16_t frameWidth = 0, frameHeight = 0;  // small window (6)
    uint8_t flipH = 0, flipV = 0;
    int animClock = 0;                    // animation strip (7)
    uint8_t cellsPerRow = 0, frameCount = 0, frameLength = 0, loopStart = 0;  // animation strip (7)
    int transparent = 0;                  // 1: drawn with the image's transparency (1, 2, 6, 7)
};

class EvPicture : public EvMover {
public:
    EvPicture() { BeginMotion(); }

    bool IsVisible() const override { return state > 0; }
    // Ends a fade-in, the motion and (at the next update) the mask
    // transition; a fade-out is cut short: keepOneFrame draws the picture once
    // more at full strength, else it is hidden at the next update.
    void FinishMotion(bool keepOneFrame) override;
    int GetBaseX() const override { return 320; }
    int GetBaseY() const override { return 240; }
    double GetBaseScale() const override { return 1.0; }

    // Lines a running mask transition up with the picture's fade.
    // justStarted (a transition was just begun): a fade-out under an in-kind
    // becomes a one-frame fade-in, so the mask reveals the picture. Else (a
    // fade was just started): a fade-in ends an out-kind transition at once.
    void SettleMaskTransition(bool justStarted);

    uint8_t state = kPicHidden;
    uint8_t fadingIn = 0;
    uint8_t fadingOut = 0;
    uint16_t fadeLength = kEvIdle16;    // kEvIdle16: no fade was set up
    uint16_t fadePosition = kEvIdle16;
    EvPictureContent content;
    uint8_t cascadeFollower = 0;  // drawn through another picture's mask transition
    uint8_t cascadeHides = 0;     // that transition hides its picture, so this one too
    MaskTransition transition;
};

// Hides the picture: at rest at its base, state 0, content zero, no fade, no
// cascade, the mask transition dropped (its mask-screen use given back).
void ResetEvPicture(EvPicture& picture);

// Shows the picture as `state`. A different state resets it first; the same
// state keeps position, fade and motion and only replaces the data (taking a
// running fade-out back with a one-frame fade-in). The arguments by state:
//   1 image, 2 background: a1 image handle, a2 fade-in frames (> 0 cross-fades
//     from the image shown so far); 2 also moves to (320, 240), opaque.
//   3 fill: a1 colour; at (320, 240).
//   6 small window: a1 image, a2/a3 image width/height, a4/a5 frame
//     width/height, a6 transparent; at (320, 206).
//   7 animation strip: a1 frame count, a2 frame length, a3/a4 cell
//     width/height, a5 cells per row, a6 loop start; the image and its
//     transparency stay from the image the picture showed (the caller sets
//     `state` to 7 before this call).
//   8 item panel: a1 item handle (its charges rounded to whole uses), a2 count;
//     at (264, 164). A handle that names no loaded item hides the picture.
//   9 money box: at (515, 326).
//   4, 5 captions: use SetEvPictureCaption (here the text is empty, a1 colour).
//   128 … 255 effects: use SetEvPictureEffect (here a1, a2 position, a3 scale,
//     a4 flip).
//   0, 10 … 127: hide.
// The state is taken as an unsigned byte.
void SetEvPictureState(EvPicture& picture, int state, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0, int a5 = 0,
                       int a6 = 0);
// States 4 (caption) and 5 (caption on a label plate): colour and text (at
// most 75 bytes, cut on a character boundary).
void SetEvPictureCaption(EvPicture& picture, int state, uint32_t colour, const char* text);
// States 128 … 255 (the effects): position and target (x, y), scale and
// target scale, horizontal flip.
void SetEvPictureEffect(EvPicture& picture, int state, int x, int y, double scale, int flip);

// A fade-in over `frames` (at least 1, at most 32767); nothing on a hidden
// picture. States 1 and 2 forget their previous image.
void StartEvPictureFadeIn(EvPicture& picture, int frames);
// A fade-out over `frames` (at most 32767); nothing on a hidden picture. 0 or
// less hides it at once (ending its mask transition). A fade-out already
// running continues at the same share of the new length.
void StartEvPictureFadeOut(EvPicture& picture, int frames);
// StartEvPictureFadeOut for all twelve pictures.
void FadeOutAllEvPictures(EventSystem& events, int frames);

// One frame of a shown picture: the cascade end, the fade, the animation
// clock, the motion and the mask transition; any of them may hide it.
void UpdateEvPicture(EvPicture& picture);

// The drawing strength share 0 … 1 of the fade: fading out (length −
// position + 1) / length, fading in position / length while below the
// length (at the length the fade-in flag is cleared), else 1.
double EvPictureFadeFraction(EvPicture& picture);

// The image's size for states 1, 2, 6 and 7 (the kit's answer, 0 or -1);
// -1 with the outputs untouched for every other state.
int GetEvPictureGraphSize(const EvPicture& picture, int* width, int* height);
