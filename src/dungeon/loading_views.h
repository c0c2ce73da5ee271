// The five loading views: the title's progress ring or bar, the prologue
// slide, the floor view's iris and prism, the farewell screen of save-and-quit
// and the opening run-in of a new game. All of them share the base and its
// pacing in core/loading_view.h; pictures lie under "graphic\O_load\".
#pragma once

#include "core/loading_view.h"

#include <cstdint>

class DungeonSession;
class Player;

// The title's and the window-mode switch's view of the interface load: a
// turning circle, a ring that fills one segment per Step and a running figure
// (full mode), or a plain bar. It presents a frame at every Step.
class LOADVIEW0 final : public LOADDRAWER {
public:
    LOADVIEW0();
    ~LOADVIEW0() override;
    bool Step() override;
    void Start(int full, int ignored) override;
    void End() override;

    static constexpr int kRingSegments = 215;
    static constexpr int kBarSteps = 320;

    int steps = 0;
    int circleImage = -1;
    int figureImages[5] = {-1, -1, -1, -1, -1};
    int captionImage = -1;
    bool fullMode = false;
    // The 64-bit microsecond clock at Start: the elapsed time never wraps.
    uint64_t startMicros = 0;

private:
    void DrawFull();
    void DrawBar() const;
    void DeletePictures();
};

// The prologue view: slides in over the title's last frame and leaves in a
// diagonal tile wipe through the mask screen (an alpha fade while effects
// are reduced).
class LOADVIEW1 final : public LOADDRAWER {
public:
    LOADVIEW1() = default;
    ~LOADVIEW1() override;
    bool Step() override;
    void Start(int heroine, int ignored) override;
    void End() override;

    static constexpr int kWipeMaskCount = 11;

    int backImage = -1;
    int heroineImages[3] = {-1, -1, -1};
    int bandImage = -1;
    int footImages[2] = {-1, -1};
    int wipeMasks[kWipeMaskCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int anim = 0;
    // End counted this view in as a user of the mask screen; the destructor
    // releases exactly that use.
    bool maskScreenEntered = false;

    // The slide offset while loading (c ≥ 0) and the stage of wipe tile
    // (row j, column i) at count c while fading.
    static int SlideOffset(int c);
    static int WipeStage(int c, int j, int i);

private:
    void Draw();
    void DrawWipeTiles(int c) const;
};

// The floor view: the captured screen swallowed by a black star (iris mode)
// or left standing (plain mode), the field fading in while the effect
// pictures load, and a glowing prism at the bottom right.
class LOADVIEW2 : public LOADDRAWER {
public:
    LOADVIEW2() = default;
    ~LOADVIEW2() override;
    bool Step() override;
    void Start(int iris, int own) override;
    void End() override;

    // The count that marks the field's fade-in.
    static constexpr int kFieldFadeCount = 65536;

    int irisX = 460;
    int irisY = 330;
    DungeonSession* fieldSession = nullptr;
    int anim = 0;
    bool irisMode = false;
    bool ownFrames = false;

    // Drops the session if it is the one the view would draw (its teardown
    // calls this, so a deleted session is never drawn).
    void ForgetSession(const DungeonSession* session);

private:
    void DrawBackground(int c);
    void DrawIrisStar(int c) const;
    void DrawPrism(int c) const;
};

// The same for the play scene's FloorLoadingView, when there is one.
void ForgetFloorViewSession(const DungeonSession* session);

// The farewell screen of save-and-quit: a disc with the heroine's portrait,
// bursting bubbles, the caption and her farewell, then a black clock wipe;
// the title takes it over as the view of its interface load.
class LOADVIEW3 final : public LOADDRAWER {
public:
    LOADVIEW3();
    ~LOADVIEW3() override;
    bool Step() override;
    void Start(int heroine, int ignored) override;
    void End() override;

    bool maskDrawn = false;
    int8_t heroine = 0;
    bool ownFrames = false;
    int savedVoiceVolume = 0;
    int discImage = -1;
    int portraitImages[2] = {-1, -1};
    int captionImage = -1;
    int discMask = -1;
    bool voicePlayed = false;

    // The screen point everything is centred on.
    static constexpr int kCentreX = 468;
    static constexpr int kCentreY = 327;

private:
    void LoadPictures();
    void DeletePictures();
    void Draw(int c);
    static void DrawClockWipe(int c);
    void DrawDisc(int c);
    void DrawPortrait(int c) const;
    static void DrawBubbles(int c);
    void DrawCaption(int c);
};

// The heroine drawing the start-of-play view uses, in the form of
// DrawCharacterSprite; tests put a recorder in its place.
using CharacterSpriteDrawer = void (*)(int heroine, DungeonSession* session, Player* player, int* animCode,
                                       int* animCode2, int direction, int strength, int flag, int* output, double x,
                                       double y, double scale);

// The opening of a new game: the title's last frame blurs, a black band
// opens, the heroine runs in, stops and calls out, and the caption shows.
class LOADVIEW4 final : public LOADDRAWER {
public:
    LOADVIEW4();
    ~LOADVIEW4() override;
    bool Step() override;
    void Start(int heroine, int ignored) override;
    void End() override;

    static constexpr int kRunCode = 0x10000;
    static constexpr int kPoseCode = 0x41000;

    int spritesReady = 0;
    int heroine = 0;
    int animCode = kRunCode;
    int animCode2 = 0;
    int captionImage = -1;
    CharacterSpriteDrawer drawSprite;

private:
    void Draw();
};
