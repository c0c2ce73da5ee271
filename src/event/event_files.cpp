// Opening event files and the pre-load scan of what their commands name.
#include "event/event_files.h"

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/system_state.h"
#include "event/event_system.h"
#include "event/transition_mask_loading.h"
#include "kit/graph.h"
#include "kit/sound.h"
#include "kit/timing.h"
#include "script/control.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// The test is strictly greater, so a scan that has taken exactly 140 ms still shows no spinner.
constexpr int kSpinnerDelayMs = 140;

// Looks at the first character alone, so one slash or semicolon at the start is enough to drop a
// line, and a line with a blank in front is kept.
bool IsSkippedLine(const char* line) {
    const char c = line[0];
    return c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';';
}

bool IsCommand(const char* token, const char* keyword) { return KeywordEquals(token, keyword); }

// Names that climb out of their folder open nothing.
bool IsSafeName(const char* name) { return name && name[0] != '\0' && !std::strstr(name, ".."); }

// Gives a copy, not a pointer: a module scan tokenizes other lines into ScriptTokens while its
// caller still holds the name. An index past the last token gives "".
std::string Token(int i) { return i < kScriptTokenCount ? ScriptTokens[i] : ""; }

// Frees the playing channels of the sounds before ClearFrom deletes their handles. The walk stops
// at the first empty slot, so it relies on the used entries standing together at the front.
void ClearSoundsFrom(EventSystem& events, int from) {
    EvResourceCache& cache = events.soundCache;
    for (int i = std::max(from, 0); i < cache.capacity() && cache[i].handle != -1; ++i) {
        ReleaseEventSoundChannel(events.soundChannels, cache[i].handle);
    }
    cache.ClearFrom(DeleteSoundHandle, from);
}

// The index the entry of a name found by Touch stands at now.
int TouchedIndex(const EvResourceCache& cache, int oldIndex) {
    // With two pinned entries, a name found at 5 now stands at 2, while one found at 1 is still at
    // 1.
    const int front = std::clamp(cache.pinned, 0, cache.capacity());
    return oldIndex > front ? front : oldIndex;
}

void LoadPicture(EventSystem& events, const std::string& name, bool background) {
    if (name.empty()) return;
    EvResourceCache& cache = events.pictureCache;
    // The prefixed text is both the cache key and the path below "graphic\S\", so a background and
    // a plain picture of the same name are kept as separate entries.
    const std::string cached = background ? "b\\" + name : name;
    int index = cache.Touch(cached.c_str());
    if (index >= 0) {
        index = TouchedIndex(cache, index);
    } else if (IsSafeName(cached.c_str())) {
        // A .png wins over a .jpg of the same name, and a portrait is put together from parts only
        // when neither file loads.
        int handle = LoadGraphFile(("graphic\\S\\" + cached + ".png").c_str(), 0);
        if (handle == -1) handle = LoadGraphFile(("graphic\\S\\" + cached + ".jpg").c_str(), 0);
        bool composed = false;
        if (handle == -1) {
            handle = ComposePortraitPicture(events, cached.c_str());
            composed = handle != -1;
        }
        if (handle != -1) {
            index = cache.Insert(handle, cached.c_str());
            // The cache owns the handle once Insert gives an index. A negative index leaves it
            // with this function, which must delete it or the graphic would leak.
            if (index >= 0) cache[index].composed = composed;
            else DeleteGraphHandle(handle);
        }
    }
    if (background && index >= 0) {
        cache.PinToFront(index);
        // Keeps the pinned block from counting more entries than the cache holds.
        cache.pinned = std::min(cache.pinned, cache.UsedCount());
    }
}

void LoadSound(EventSystem& events, const std::string& name, const std::string& kind) {
    EvResourceCache& cache = events.soundCache;
    // Touch comes first, so a sound already in the cache is not loaded from disk again.
    if (cache.Touch(name.c_str()) >= 0 || !IsSafeName(name.c_str())) return;
    const int handle = LoadSoundFile(("sound\\se\\" + name + ".ogg").c_str(), 3);
    if (handle == -1) return;
    // An empty kind reads as '\0' here and so takes the sound effect volume.
    SetSoundVolume(kind[0] == 'V' || kind[0] == 'v' ? VoiceVolume : SeVolume, handle);
    if (cache.Insert(handle, name.c_str()) < 0) DeleteSoundHandle(handle);
}

// Scans a module as its command would run it: the tokens from firstArgument on become the macro
// arguments, a reader of its own walks the file through PreloadEventResources, and the caller's
// arguments are put back at the end.
void ScanModule(EventSystem& events, const std::string& name, int firstArgument) {
    const bool onStack = std::find(events.scannedModules.begin(), events.scannedModules.end(), name) !=
                         events.scannedModules.end();
    // The name is on the stack only while its module is being scanned. A calling B calling A
    // therefore stops at the second A, but two calls of A in a row scan it twice, held back by the
    // total limit alone.
    if (onStack || static_cast<int>(events.scannedModules.size()) >= kModuleDepthLimit ||
        events.modulesScanned >= kModuleScanLimit) {
        return;
    }
    ++events.modulesScanned;
    MacroTable& macros = *events.savedMacros;
    char kept[kMacroArgumentCount][kMacroArgumentSize];
    std::memcpy(kept, macros.Arguments, sizeof kept);
    std::string texts[kScriptTokenCount];
    const char* pointers[kScriptTokenCount];
    int count = 0;
    for (int i = firstArgument; i < kScriptTokenCount; ++i) {
        texts[count] = ScriptTokens[i];
        pointers[count] = texts[count].c_str();
        ++count;
    }
    macros.SetArguments(pointers, count);
    ScriptReader module;
    if (OpenEvtFile(module, name.c_str())) {
        events.scannedModules.push_back(name);
        // savedMacros is already set, so this nested call keeps the outer scan's counters, clock
        // and macro table. A load point inside the module ends the module's scan, not the
        // caller's.
        PreloadEventResources(events, module, "", "");
        events.scannedModules.pop_back();
    }
    CloseEvtFile(module);
    std::memcpy(macros.Arguments, kept, sizeof kept);
}

// After a line that named a command: the spinner once the scan is slow.
// False when the window is to close.
bool StepSpinner(EventSystem& events) {
    // preloadClock has two uses: above zero it is the time the scan began, and from -1 downwards
    // it is the negated number of the next spinner frame.
    if (events.preloadClock > 0 && GetNowCount() - events.preloadClock > kSpinnerDelayMs) {
        // The screen is captured once, before the first spinner frame is drawn over it;
        // PreloadEventResources deletes the copy when the outermost scan ends.
        events.spinnerBackdrop = CreateDrawableScreen(640, 480, 0);
        GetDrawScreenGraph(0, 0, 640, 480, events.spinnerBackdrop);
        events.preloadClock = -1;
    }
    if (events.preloadClock > -1) return true;
    const bool open = DrawPreloadSpinner(events.spinnerBackdrop, -events.preloadClock);
    --events.preloadClock;
    return open;
}
}  // namespace

// A refused name still closes and resets the reader, so no earlier file stays open behind a false
// result.
bool OpenEvtFile(ScriptReader& reader, const char* name) {
    if (!IsSafeName(name)) {
        reader.Close();
        reader.Init();
        return false;
    }
    return reader.Open(("data\\ev\\" + std::string(name) + ".evt").c_str());
}

void CloseEvtFile(ScriptReader& reader) {
    reader.Close();
    reader.Init();
    UpdateInput(GameInput);
}

bool EventSystem::StartEventFile(ScriptReader& eventReader, const char* name, int line) {
    if (!OpenEvtFile(eventReader, name)) return false;
    // The event's reader runs across frames; the per-frame line budget
    // guards against loops instead of the jump limit.
    eventReader.JumpLimit = -1;
    // The line must be set before the scan, which starts at the reader's line and returns to it.
    eventReader.SeekLine(line);
    PreloadEventResources(*this, eventReader, "", "");
    return true;
}

void PreloadEventResources(EventSystem& events, ScriptReader& reader, const char* picturesFrom,
                           const char* soundsFrom) {
    // savedMacros doubles as the mark of a running scan: it is empty on the outermost call and set
    // in the nested calls from ScanModule.
    const bool topLevel = !events.savedMacros;
    if (topLevel) {
        events.pictureCache.loads = events.pictureCache.overflows = 0;
        events.soundCache.loads = events.soundCache.overflows = 0;
        // The scan defines and substitutes on this copy, so what it meets ahead of time does not
        // change the macros of the event itself.
        events.savedMacros = std::make_unique<MacroTable>(Macros);
        events.modulesScanned = 0;
        events.preloadClock = GetNowCount();
    }
    MacroTable& macros = *events.savedMacros;
    const int startLine = reader.LineCounter;
    // -1 means nothing to empty. A request, from here or from a CLEAR command, is carried out at
    // the top of the next round, before another line is read.
    int p = picturesFrom && picturesFrom[0] ? EvalInt(picturesFrom) : -1;
    int s = soundsFrom && soundsFrom[0] ? EvalInt(soundsFrom) : -1;
    char line[kScriptLineSize];
    while (!reader.AtEnd()) {
        if (p >= 0) {
            events.pictureCache.ClearFrom(DeleteGraphHandle, p);
            p = -1;
        }
        if (s >= 0) {
            ClearSoundsFrom(events, s);
            s = -1;
        }
        reader.ReadLine(line, sizeof line);
        macros.Substitute(line, sizeof line, true);
        if (IsSkippedLine(line)) continue;
        TokenizeLine(line, reader.Separators);
        if (SkipMultiLineCommand(reader)) continue;
        if (IsCommand(ScriptTokens[0], "DEBUGLOG") && HandleDebugLogCommand(SysState, reader)) continue;
        if (macros.HandleCommand()) continue;
        if (IsCommand(ScriptTokens[0], "CLEAR_PIC_CACHE")) {
            p = EvalInt(ScriptTokens[1]);
            continue;
        }
        if (IsCommand(ScriptTokens[0], "CLEAR_SOUND_CACHE")) {
            s = EvalInt(ScriptTokens[1]);
            continue;
        }
        // Index of the token that holds the real command. In "TL 30 PIC 1 face" it is 2, so the
        // picture name is token 2 + 2 = 4; without the prefix it would be token 2.
        int word = 0;
        if (IsCommand(ScriptTokens[0], "TL")) word = 2;
        else if (IsCommand(ScriptTokens[0], "MTL")) word = 1;
        const std::string command = Token(word);
        if (KeywordEquals(command.c_str(), "<LOAD>") || KeywordEquals(command.c_str(), "<NOLOAD>")) break;
        if ((command[0] >= '0' && command[0] <= '9') || command[0] == ':') continue;

        const char* c = command.c_str();
        if (IsCommand(c, "PIC") || IsCommand(c, "PIC_B") || IsCommand(c, "PIC_RP") || IsCommand(c, "PIC_SWIN")) {
            LoadPicture(events, Token(word + 2), IsCommand(c, "PIC_B"));
        } else if (IsCommand(c, "PIC_REPLACE")) {
            LoadPicture(events, Token(word + 3), false);
        } else if (IsCommand(c, "SOUND_MEM")) {
            LoadSound(events, Token(word + 1), Token(word + 2));
        } else if (IsCommand(c, "PIC_MASKFADE")) {
            const std::string mask = Token(word + 3), variant = Token(word + 4);
            LoadTransitionMaskSet(MaskKindForWord(mask.c_str()), MaskVariantForLetter(variant.c_str()));
        } else if (IsCommand(c, "MODULE")) {
            if (!Token(word + 1).empty()) ScanModule(events, Token(word + 1), word + 2);
        }
        // Closing the window leaves the loop but not the function, so the clean-up below still
        // runs.
        if (!StepSpinner(events)) break;
    }
    if (topLevel) {
        events.pictureCache.Report("Ev PIC");
        events.soundCache.Report("Ev SND");
        // Taken before the reader goes back: ReadFrameInput fast-forwards the event until it
        // reaches this line.
        SysState.EventLineNext = reader.LineCounter;
        events.savedMacros.reset();
        events.preloadClock = 0;
        if (events.spinnerBackdrop != -1) DeleteGraphHandle(events.spinnerBackdrop);
        events.spinnerBackdrop = -1;
    }
    reader.SeekLine(startLine);
    SysState.EventFastForward = 0;
}
