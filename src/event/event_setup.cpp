// Making, resetting and tearing down the event system.
#include "event/event_globals.h"
#include "event/event_system.h"

#include "core/game_state.h"
#include "core/sound_objects.h"
#include "core/transition_masks.h"
#include "event/message_window.h"
#include "kit/graph.h"
#include "kit/sound.h"
#include "script/macro_table.h"
#include "town/book_reader.h"
#include "town/options.h"
#include "town/system_menu.h"

#include <algorithm>

// Only the reader needs a call here; the other members start from their declared initialisers. The
// caches stay at capacity 0 until InitEventSystem sizes them.
EventSystem::EventSystem() { reader.Init(); }
// Defined here because the header only forward-declares OptionsMenu and MacroTable, and unique_ptr
// needs their complete types to delete them.
EventSystem::~EventSystem() = default;

// With no current event system it returns before touching a single global, so CurrentEventSystem
// must be set first.
void InitEventSystem() {
    EventSystem* es = CurrentEventSystem;
    if (!es) return;
    eventframe = -1;
    es->options.reset();
    DeleteBookReader(es->book);
    es->book = nullptr;
    Macros.ClearArguments();
    for (int i = 0; i < kMacroDefineCount; ++i) Macros.Defines[i] = MacroDefine{};
    es->pictureCache.Init(kPictureCacheSize);
    es->soundCache.Init(kSoundCacheSize);
    es->movieHandle = -1;
    es->savedMacros.reset();
    es->preloadClock = 0;
    es->spinnerBackdrop = -1;
    es->LoadPortraitTable();
    ResetEventSoundChannels(es->soundChannels);

    es->savedGameStop = 0;
    es->savedFieldHidden = 0;
    es->reader.Close();
    es->reader.Init();
    es->startLine = 0;
    es->idle = 1;
    es->returnEvent[0] = '\0';
    es->returnLine = 0;
    es->waitForFloor = 0;
    es->waitFrames = 0;
    es->waitClock = 0;
    es->waitButton = 0;
    es->handlingAllowed = 1;
    es->skipping = 0;
    es->skipDenied = 0;
    MsgCmdInGameDenied = MapViewDenied = UseItemDenied = 0;
    es->ClearTimers();
    es->ClearQueuedLines();
    ResetMessageWindow();
    for (TalkerDef& t : es->talkers) t = TalkerDef{};
    es->closeBlipSet = 0;

    // The blips play at half the sound-effect volume: a SeVolume of 200 gives 100. Slots with
    // handle -1 hold no sound and are passed over.
    const int blipVolume = std::clamp(SeVolume / 2, 0, 255);
    for (StSound& blip : MessageBlipPool) {
        if (blip.handle != -1) SetSoundVolume(blipVolume, blip.handle);
    }
    for (EvPicture& p : es->pictures) ResetEvPicture(p);

    es->masksInUse = 0;
    for (int i = 0; i < kChoiceCount; ++i) {
        es->choiceTexts[i][0] = '\0';
        es->choiceLabels[i][0] = '\0';
    }
    es->choiceCursor = 0;
    es->choiceCount = 0;
    es->choiceState = kChoiceClosed;
    es->cancelChoice = -1;
    GameMainStopped = 0;
    FieldHidden = 0;
    SystemMenuOpen = 0;
    SystemMenuState = 0;
}

void EventSystem::ClearCaches() {
    pictureCache.ClearFrom(DeleteGraphHandle, 0);
    // The channels must let go of the handles before ClearFrom deletes the sounds, because this
    // loop reads them from the cache. It stops at the first entry with handle -1, so it relies on
    // the filled entries standing together from index 0.
    for (int i = 0; i < soundCache.capacity() && soundCache[i].handle != -1; ++i) {
        ReleaseEventSoundChannel(soundChannels, soundCache[i].handle);
    }
    soundCache.ClearFrom(DeleteSoundHandle, 0);
    ReleaseTransitionMasks();
}

// The caches are emptied before Free, while their handles can still be reached for deletion. The
// movie handle and the book pointer return to their empty values, so neither keeps naming
// something released.
void ShutdownEventSystem(EventSystem& events) {
    events.reader.Close();
    events.reader.Init();
    events.savedMacros.reset();
    events.ClearCaches();
    if (events.movieHandle != -1) {
        DeleteGraphHandle(events.movieHandle);
        events.movieHandle = -1;
    }
    events.options.reset();
    DeleteBookReader(events.book);
    events.book = nullptr;
    events.pictureCache.Free();
    events.soundCache.Free();
}
