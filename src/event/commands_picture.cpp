// The picture commands that show something: images, backgrounds, captions,
// the item, window and money panels, fills, animation strips, the special
// marks, the saved screen, a picture's movie and the picture viewer.
#include "core/graphic_tables.h"
#include "core/game_state.h"
#include "core/screen_blur.h"
#include "core/sound_objects.h"
#include "event/command_args.h"
#include "event/event_system.h"
#include "event/motion_patterns.h"
#include "event/picture_viewer.h"
#include "event/stage_commands.h"
#include "items/item_handle.h"
#include "kit/graph.h"
#include "script/eval.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kSysMenuSound = 4;  // "sys_menu" in SoundEffectPool
constexpr const char* kMarks[] = {"SWEAT2", "SWEAT3", "HEART", "HEART2", "SYUTYUSEN"};

// Since the index is clamped, a number too large addresses the last picture: 40 becomes 11.
EvPicture& PictureArg(EventSystem& events, int k) { return events.pictures[PictureIndexArg(k)]; }

// Current and target position from the x and y arguments of tokens kx, kx + 1.
void PlaceFromArgs(EvPicture& p, int kx, bool emptyYIsBase) {
    // Both coordinates are worked out from the picture before either is written, so the new x
    // cannot influence y. Setting the target as well leaves no distance to move.
    const int x = EvalEvPictureArgX(p, Token(kx), false);
    const int y = EvalEvPictureArgY(p, Token(kx + 1), emptyYIsBase);
    p.x = p.targetX = x;
    p.y = p.targetY = y;
}

int16_t Caption(EventSystem& events, int state) {
    // A caption without text leaves the picture as it was. The colour comes last in the command,
    // after x and y, so it can be left out.
    if (Empty(2)) return 0;
    EvPicture& p = PictureArg(events, 1);
    const uint32_t colour = Empty(5) ? StandardColours.White : ParseColorArg(5);
    SetEvPictureCaption(p, state, colour, Token(2));
    PlaceFromArgs(p, 3, false);
    FinishIfSkipping(events, p);
    return 0;
}

}  // namespace

void FinishIfSkipping(EventSystem& events, EvPicture& picture) {
    if (events.skipping) picture.FinishMotion(true);
}

int16_t CmdPic(EventSystem& events, ScriptReader&) {
    // A negative index is refused here, as PictureArg would turn it into picture 0.
    if (LeadingInt(Token(1)) < 0) return 0;
    const int image = events.pictureCache.Find(Token(2));
    // The image is looked up before the picture is touched, so a name that is not found leaves the
    // old content showing.
    if (image == -1) return 0;
    EvPicture& p = PictureArg(events, 1);
    SetEvPictureState(p, kPicImage, image, -1);
    // Without an x argument the picture is not placed anew, and a y given alone is not read.
    if (!Empty(3)) PlaceFromArgs(p, 3, true);
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicBackground(EventSystem& events, ScriptReader&) {
    // Two more than a token, for the folder letter and the backslash put before the name.
    char name[kScriptTokenSize + 2];
    std::snprintf(name, sizeof name, "b\\%s", Token(2));
    const int image = events.pictureCache.Find(name);
    if (image == -1) return 0;
    EvPicture& p = PictureArg(events, 1);
    SetEvPictureState(p, kPicBackground, image, -1);
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicTelop(EventSystem& events, ScriptReader&) { return Caption(events, kPicCaption); }

int16_t CmdPicWindowTelop(EventSystem& events, ScriptReader&) { return Caption(events, kPicPlateCaption); }

int16_t CmdPicBigItemWindow(EventSystem& events, ScriptReader&) {
    if (Empty(2)) return 0;
    const int item = EvalInt(Token(2));
    // Only the items read from the item file can be shown.
    if (item < 0 || LoadedItemRecordOf(item) == nullptr) return 0;
    EvPicture& p = PictureArg(events, 1);
    SetEvPictureState(p, kPicItemPanel, item, EvalInt(Token(3)));
    PlaceFromArgs(p, 4, false);
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicSmallWindow(EventSystem& events, ScriptReader&) {
    const int image = events.pictureCache.Find(Token(2));
    if (image == -1) return 0;
    int width = 0, height = 0;
    if (QueryGraphSize(image, &width, &height) == -1) return 0;
    // Each side falls back to the image's own size by itself: an image of 200 by 100 with only a
    // width of 320 given makes a window of 320 by 100. The picture gets both sizes.
    const int w = LeadingInt(Token(3)) > 0 ? LeadingInt(Token(3)) : width;
    const int h = LeadingInt(Token(4)) > 0 ? LeadingInt(Token(4)) : height;
    EvPicture& p = PictureArg(events, 1);
    SetEvPictureState(p, kPicSmallWindow, image, width, height, w, h, 1);
    RequestSoundEffect(&SoundEffectPool[kSysMenuSound], true, kNoSoundPosition);
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicFill(EventSystem& events, ScriptReader&) {
    const uint32_t colour = Empty(2) ? StandardColours.White : ParseColorArg(2);
    EvPicture& p = PictureArg(events, 1);
    SetEvPictureState(p, kPicFill, static_cast<int>(colour));
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicAnimate(EventSystem& events, ScriptReader&) {
    EvPicture& p = PictureArg(events, 1);
    // The strip is cut from the image the picture already holds, as no image is named here, so
    // anything but an image or a running animation is refused.
    if (p.state != kPicImage && p.state != kPicAnimation) return 0;
    const int frames = std::clamp(LeadingInt(Token(2)), 1, 127);
    int width = LeadingInt(Token(4));
    int height = LeadingInt(Token(5));
    if (width <= 0 || height <= 0) {
        int imageWidth = 0, imageHeight = 0;
        // With no size given, the image counts as one row of frames: 256 by 64 with 4 frames gives
        // frames of 64 by 64.
        if (GetEvPictureGraphSize(p, &imageWidth, &imageHeight) == -1) return 0;
        if (width <= 0) width = imageWidth;
        if (height <= 0) height = imageHeight;
        width /= frames;
    }
    // Tested again after the division, since an image narrower than its frame count gives a width
    // of 0: 3 pixels over 4 frames.
    if (width <= 0 || height <= 0) return 0;
    const int perRow = Empty(6) ? frames : std::clamp(LeadingInt(Token(6)), 1, 127);
    if (p.state == kPicImage) p.state = kPicAnimation;
    // Held below the frame count, so the loop returns to a frame that exists: with 8 frames the
    // highest start is 7.
    const int loopStart = std::clamp(LeadingInt(Token(7)), 0, frames - 1);
    const int frameLength = std::clamp(LeadingInt(Token(3)), 1, 127);
    SetEvPictureState(p, kPicAnimation, frames, frameLength, width, height, perRow, loopStart);
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicSpecial(EventSystem& events, ScriptReader&) {
    int mark = -1;
    for (int i = 0; i < static_cast<int>(std::size(kMarks)); ++i) {
        // The mark is tested for beginning with the token, so HEART2 is not taken for HEART. The
        // first match wins, so a shortened SWEAT means SWEAT2.
        if (StartsWithKeyword(kMarks[i], Token(2))) {
            mark = i;
            break;
        }
    }
    if (mark < 0) return 0;
    EvPicture& p = PictureArg(events, 1);
    // A mark can go onto a shown image, whose target place and scale it builds on. A hidden
    // picture is first reset to its base values to give it such a start; other states are left
    // alone.
    if (p.state == kPicHidden) {
        ResetEvPicture(p);
        p.x = p.targetX = p.GetBaseX();
        p.y = p.targetY = p.GetBaseY();
        p.scale = p.targetScale = p.GetBaseScale();
    } else if (p.state != kPicImage) {
        return 0;
    }
    // This relies on the picture states following kPicSweat2 in the same order as kMarks. A mark
    // added to one list must be added to the other at the same place.
    const int state = kPicSweat2 + mark;
    p.state = static_cast<uint8_t>(state);
    // The offsets are added in 64 bits (a mirror turns the smallest int round
    // too) and the sums held to the int range.
    long long dx = EvalInt(Token(3));
    // On a mirrored picture the sideways offset is mirrored too, so 30 becomes -30 and the mark
    // stays on the same side of the figure.
    if (p.content.flipH) dx = -dx;
    const long long dy = EvalInt(Token(4));
    SetEvPictureEffect(p, state, ShiftedWithinInt(p.targetX, dx), ShiftedWithinInt(p.targetY, dy), p.targetScale,
                       p.content.flipH);
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicMoney(EventSystem& events, ScriptReader&) {
    EvPicture& p = PictureArg(events, 1);
    SetEvPictureState(p, kPicMoneyBox);
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicMoviePlay(EventSystem& events, ScriptReader&) {
    const int image = events.pictureCache.Find(Token(1));
    if (image != -1) PlayGraphMovie(image, 3, 0);
    return 0;
}

int16_t CmdSaveScreen(EventSystem& events, ScriptReader&) {
    int screen;
    // The screen is saved before the picture argument is looked at, so the command without one
    // still refreshes the saved screen.
    if (KeywordEquals(Token(2), "BLUR")) {
        DrawScreenBlur();
        screen = WorkScreenAlpha;
    } else {
        GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
        screen = WorkScreen;
    }
    if (Empty(1)) return 0;
    EvPicture& p = PictureArg(events, 1);
    // The picture is given the work screen's own handle as its background, the blurred one after
    // BLUR.
    SetEvPictureState(p, kPicBackground, screen, -1);
    FinishIfSkipping(events, p);
    return 0;
}

int16_t CmdPicture(EventSystem&, ScriptReader&) {
    // The name is tested before it becomes part of a path, and a refused one ends the command with
    // 0. The result of the viewer is turned round: true gives 0, false gives 1.
    if (!IsSafeScriptName(Token(1))) return 0;
    char path[kScriptTokenSize + 16];
    std::snprintf(path, sizeof path, "graphic\\S\\%s", Token(1));
    return ShowScrollPicture(path, Token(2)) ? 0 : 1;
}
