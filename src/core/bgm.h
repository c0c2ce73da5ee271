// The music: two channels of one BgmManager that cross-fade, a master fade
// over all music, the volume curve, and the "♪" title banner of a new piece.
// Fades are counted in frames; EndFrame advances them.
#pragma once

#include <cstdint>

// A fade position and length in frames; length 0: no fade running.
struct FadingItem {
    uint16_t position = 0;
    uint16_t length = 0;
};

// A fade between two volumes.
struct FadingSEBase : FadingItem {
    uint8_t startVolume = 0;
    uint8_t targetVolume = 0;
};

// A sound whose loudness is scaled by its fade, its volume variable and a
// master fade.
struct FadingSE : FadingSEBase {
    int* volume = nullptr;           // 0 … 255
    int playType = 3;                // 1 once, 3 looping
    FadingSEBase* master = nullptr;  // may be null
    int handle = -1;
    uint8_t fadeVolume = 0;          // 0 silent … 255 full
};

constexpr int kBgmNameSize = 20;     // at most 19 bytes
constexpr int kBgmTitleSize = 40;    // a title of at most 39 bytes
constexpr int kBgmBannerSize = 48;   // "♪" and a whole title

// One music channel with its own fade in or out and the piece's name.
class FadingBGM : public FadingSE {
public:
    FadingBGM() = default;
    virtual ~FadingBGM() = default;
    // At the end of a fade-out: deletes the sound and resets the channel
    // (false) with the delete-at-end flag, else only stops it (true).
    virtual bool Release();
    // Empty: no sound, silent, no fade, no name.
    virtual void Reset();

    uint8_t deleteAtEnd = 0;
    uint8_t fadingIn = 0;  // 1 fading in or on, 0 fading out or out
    uint16_t channelPosition = 0;
    uint16_t channelLength = 0;  // 0: no channel fade running
    char name[kBgmNameSize] = {};
};

struct BgmManager {
    FadingBGM Channels[2];
    int BannerTimer = 0;
    uint8_t Current = 0;
    char BannerText[kBgmBannerSize] = {};
    char PendingTitle[kBgmTitleSize] = {};
    char DefaultBgmName[kBgmNameSize] = {};
};

extern FadingSEBase BgmMasterFade;
extern BgmManager Bgm;

// The fade's volume now: the target once it has run, else the point between.
int FadeVolumeOf(const FadingSEBase& f);
// Restarts a fade from its volume now toward `target` over `frames`.
void StartFadeOf(FadingSEBase& f, int frames, unsigned char target);

void StartFadeIn(FadingBGM& s, int frames);
void StartFadeOut(FadingBGM& s, int frames, bool deleteAtEnd);
// Advances a channel's fade; false when it has no sound or was released with
// its sound deleted.
bool StepFade(FadingBGM& s, int step, bool apply);
// Gives the sound its kit volume (starting or stopping it as needed).
void ApplyFadeVolume(FadingSE& s);
// Turns a music volume 0 … 255 into the kit's through a cosine curve.
void SetBgmVolumeCurve(int volume, int handle);
// The kit volume of that curve (128 gives 79, 255 gives 242).
int BgmCurveVolume(int volume);

// Prepares a piece ("bgm\" + name + ".ogg") in the idle channel for the next
// cross-fade. False when there is nothing to do or it cannot be loaded.
bool LoadBgm(BgmManager& m, const char* name, bool rememberAsDefault);
void CrossFadeBgm(BgmManager& m, int frames, bool deleteOldAtEnd, bool showBanner);
void FadeOutCurrentBgm(BgmManager& m, int frames, bool deleteAtEnd);
void FadeInCurrentBgm(BgmManager& m, int frames);
void PlayDefaultBgm(int frames);
// Both channels out within one frame, their sounds deleted.
void FadeOutAllBgm();
// Advances the master fade and both channels (EndFrame's fade step).
void StepBgmFades(int step);
// Draws the title banner of the new piece; once a frame.
void DrawBgmTitle();
// Where the banner stands at timer t (30 … 249) for a text of `bytes` bytes
// ("♪" included: (62 − bytes) × 10 is its resting x), and its strength 0 … 1.
void BgmBannerPlacement(int t, int bytes, int& x, double& alpha);

// Builds the two channels (volume BgmVolume, looping, the master fade).
void ConstructBgmManager();
// Both channels emptied (their sounds are already gone).
void ResetBgmChannels();
// Clears the banner, the current channel, the pending title and (without
// keepDefault) the default piece; the master fade at full with no fade.
void ResetBgmRequestState(bool keepDefault);

// From the music list: sets the piece's loop start, copies its title into
// titleOut (40 bytes) and sets `found` (false: the piece plays once). A piece
// missing from the list leaves both as they were.
void ApplyBgmLoopPoint(const char* name, char* titleOut, int handle, bool& found);
