// The options record: defaults, loading, applying and releasing.
#include "town/options.h"

#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/sound_objects.h"
#include "kit/graph.h"
#include "town/config_file.h"
#include "town/message_copy.h"

#include <algorithm>
#include <cstdlib>

uint8_t EffectsReduced = 0;
int GameRank = 0;
uint8_t AutoSaveOff = 0;
uint8_t LockOnShiftOnly = 0;
uint8_t SimpleLockOnCursor = 0;
uint8_t ManualPickup = 0;
uint8_t AutoItemDescription = 0;
uint8_t AutoGearRotation = 0;

// These are highest values, not counts: text speed has 2 here for its three choices 0, 1 and 2.
const uint8_t kOptionBounds[kOptionCount] = {1, 20, 20, 20, 1, 2, 1, 5, 1, 1, 1, 1, 1, 1, 1};

namespace {
// Indexed by the text speed option; the instant setting, value 2, gives 127.
constexpr int kTextSpeeds[3] = {1, 3, 127};

// Maps 0 … 20 to 0 … 255. Multiplying before dividing keeps the precision: 11 gives 2805 / 20 =
// 140, and 10 gives 127.
int VolumeOf(int8_t value) { return value * 255 / 20; }

void SetDefaults(OptionsMenu& o) {
    o.option[kOptWindowMode] = static_cast<int8_t>(WindowedFlag);
    o.page = kOptionPageUnset;
    o.cursor = 0;
    o.firstVisibleRow = 0;
    // Starts at index 1 so that the window mode taken from WindowedFlag survives. The other
    // defaults must come after this fill.
    std::fill(o.option + 1, o.option + kOptionCount, 0);
    o.option[kOptBgm] = 11;
    o.option[kOptSe] = 10;
    o.option[kOptVoice] = 10;
    // The inverse of ApplyOptions: a FrameSkip of 1 becomes value 0 and 2 becomes value 1, so
    // defaults keep the current frame rate.
    o.option[kOptFrameRate] = static_cast<int8_t>(std::clamp(FrameTiming.FrameSkip - 1, 0, 1));
    o.option[kOptDifficulty] = 2;
    o.option[kOptPickup] = 1;
    o.option[kOptItemDescription] = 1;
    SetDefaultKeyConfig(GameInput.Assignment);
}
}  // namespace

int InitOptionsMenu(OptionsMenu& options, bool skipFileRead) {
    SetDefaults(options);
    if (skipFileRead) {
        ApplyOptions(options);
        return 0;
    }
    // The screen's fields are whole before the file is read, so that an
    // object whose file could not be read is still safe to delete.
    options.pageFrame = -100;
    options.closing = 0;
    // On failure nothing has been applied, and the message window has been neither copied nor
    // emptied.
    if (ReadConfigFile(options) != 0) return -1;
    // A copy kept from an earlier opening is let go first.
    options.savedMessageWindow = CloneMessageWindow();
    // Emptied only once the copy is taken, since ReleaseOptionsMenu puts that copy back.
    ResetMessageWindow();
    // Has to be read before ApplyOptions, which starts a fade of the same object to 255;
    // afterwards the earlier level would be lost.
    options.savedBgmTarget = BgmMasterFade.targetVolume;
    // In the title (SceneSelect 0) the low bit of rand picks 0 or 1; elsewhere the current
    // character decides.
    options.sampleHeroine = SceneSelect != 0 ? (NOWCHARACTER != 0 ? 1 : 0) : std::rand() & 1;
    ApplyOptions(options);
    return 0;
}

int LoadOptionsFromFile(OptionsMenu& options) {
    SetDefaults(options);
    if (ReadConfigFile(options) != 0) return -1;
    ApplyOptions(options);
    return 0;
}

// Applies the whole record, not just the difficulty, so the other options must already hold the
// values meant to stay in force.
void SetGameRankOption(OptionsMenu& options, int rank) {
    options.option[kOptDifficulty] = static_cast<int8_t>(std::clamp(rank, 0, 5));
    ApplyOptions(options);
}

void ApplyOptions(const OptionsMenu& o) {
    BgmVolume = VolumeOf(o.option[kOptBgm]);
    StartFadeOf(BgmMasterFade, 1, 255);
    SetSoundVolumes(VolumeOf(o.option[kOptSe]), VolumeOf(o.option[kOptVoice]));
    MonoSoundFlag = o.option[kOptMono] != 0;
    // The clamp keeps the index inside the three-entry table whatever the record holds.
    TextSpeedStep = kTextSpeeds[std::clamp<int>(o.option[kOptTextSpeed], 0, 2)];
    FrameTiming.FrameSkip = o.option[kOptFrameRate] + 1;
    GameRank = o.option[kOptDifficulty];
    LockOnShiftOnly = o.option[kOptLockOnPattern] == 1;
    SimpleLockOnCursor = o.option[kOptLockOnCursor] == 1;
    ManualPickup = o.option[kOptPickup] == 1;
    AutoItemDescription = o.option[kOptItemDescription] != 0;
    AutoGearRotation = o.option[kOptGearRotation] != 0;
    EffectsReduced = o.option[kOptEffects] == 1;
    // Value 1 is the "off" choice, so the flag is set when auto-save is disabled.
    AutoSaveOff = o.option[kOptAutoSave] == 1;
}

void ReleaseOptionsMenu(OptionsMenu& options) {
    // The page is still kOptionPageUnset if the screen was never set up, and then no picture is
    // deleted.
    if (options.page >= 0) {
        DeleteGraphHandle(options.backgroundGraph);
        DeleteGraphHandle(options.cannotChangeGraph);
        options.backgroundGraph = options.cannotChangeGraph = -1;
    }
    if (options.savedMessageWindow) {
        RestoreMessageWindow(options.savedMessageWindow.get());
        options.savedMessageWindow.reset();
    }
    // Uses the level stored at opening, reached over a fade of 30 instead of the 1 used when the
    // options are applied.
    StartFadeOf(BgmMasterFade, 30, options.savedBgmTarget);
}
