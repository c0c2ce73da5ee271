// The event system: the one event-script runner of a game in play. It holds
// the open event file, the wait and skip state, the delayed and queued
// command lines, the choice window, the talker definitions, the portrait
// rectangles, the picture and sound caches, the four event sound channels
// and the twelve event pictures. The play scene makes it, runs
// InitEventSystem once and RunEventFrame every frame, and ends with
// ShutdownEventSystem; CurrentEventSystem points at it meanwhile.
//
// Pictures 0 … 3 are drawn right after the dungeon field or the world map,
// below the heads-up display; 4 … 11 above it and below the choice and
// message windows; within each group the lower number first. The runner
// updates every picture whose state is not 0 once a frame.
#pragma once

#include "event/ev_picture.h"
#include "event/event_sound_channels.h"
#include "event/resource_cache.h"
#include "script/script_reader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MacroTable;
struct OptionsMenu;
class BookReader;

constexpr int kEvPictureCount = 12;
constexpr int kPortraitRowCount = 20;
constexpr int kPortraitNameSize = 6;   // 5 bytes and the terminator
constexpr int kTalkerCount = 60;
constexpr int kTalkerNameSize = 16;    // 15 bytes and the terminator
constexpr int kTimerLineCount = 32;
constexpr int kTimerCommandSize = 128; // 127 bytes and the terminator
constexpr int kQueuedLineCount = 32;
constexpr int kQueuedLineSize = 63;    // 62 bytes and the terminator
constexpr int kChoiceCount = 6;
constexpr int kChoiceTextSize = 50;    // 49 bytes and the terminator

// Results of EventSystem::ExecuteLine: ≤ 0 go on with the next line.
constexpr int16_t kLineGoOn = 0;
constexpr int16_t kLineWait = 1;       // the event waits; the frame ends
constexpr int16_t kLineNewEvent = 2;   // another event was named in EventFileName

// Choice window states: -1 closed, 0 … 20 open (frames since opening),
// -21 … -2 closing.
constexpr int kChoiceClosed = -1;
constexpr int kChoiceClosing = -21;

// Where in a character's base picture the face of a composed portrait goes.
struct PortraitRow {
    char name[kPortraitNameSize] = {};
    uint8_t x = 0, y = 0, w = 0, h = 0;
};

// A speaker defined by TALKER_DEFINE: plate colour and voice blips.
struct TalkerDef {
    char name[kTalkerNameSize] = {};
    uint8_t red = 255, green = 255, blue = 255;
    int8_t blipSet = 0;
};

// A delayed line (TL): runs when its frames reach 0; 0 is a free slot. The
// command is kept as written, before macro substitution.
struct EvTimer {
    int framesLeft = 0;
    char command[kTimerCommandSize] = {};
};

// A queued line (MTL), waiting for the message window.
struct QueuedLine {
    uint8_t used = 0;
    char text[kQueuedLineSize] = {};
};

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // One line of the event: the reader's next line (text null) or a stored
    // command; kLineGoOn, kLineWait or kLineNewEvent (event_lines.cpp).
    int16_t ExecuteLine(const char* text, ScriptReader& reader);

    // Delayed and queued lines (event_timelines.cpp).
    bool AddTimerLine(const char* line);
    int TickTimers();
    void ExpireTimers();
    void ClearTimers();
    bool QueueLine(const char* line);
    int RunQueuedLines(int n);
    void ClearQueuedLines();

    // Opens the event file, seeks to `line` and pre-loads what it names.
    bool StartEventFile(ScriptReader& reader, const char* name, int line);
    // Releases every cached picture and sound and the transition masks.
    void ClearCaches();

    // The portrait table of "data/sc.ddb" (portrait_table.cpp).
    void LoadPortraitTable();
    int FindPortraitRow(const char* name) const;

    // The system menu's screens: the options while it shows them, the
    // tutorial book while it is open (DeleteBookReader); both released by
    // the teardown.
    std::unique_ptr<OptionsMenu> options;
    BookReader* book = nullptr;
    // Name-to-handle caches of the event pictures and sounds; empty (capacity
    // 0) until the runner's reset makes them with kPictureCacheSize and
    // kSoundCacheSize entries. The pictures' images belong to the picture cache.
    EvResourceCache pictureCache;
    EvResourceCache soundCache;
    int movieHandle = -1;
    // The copy of the global macros a pre-load scan works on; null outside a scan.
    std::unique_ptr<MacroTable> savedMacros;
    // Start of the running pre-load scan in ms; -1, -2 … while it shows its
    // spinner; 0 outside a scan.
    int preloadClock = 0;
    int spinnerBackdrop = -1;
    PortraitRow portraits[kPortraitRowCount];
    EventSoundChannels soundChannels;
    uint8_t savedGameStop = 0;
    uint8_t savedFieldHidden = 0;
    ScriptReader reader;
    int startLine = 0;
    uint8_t idle = 1;
    char returnEvent[37] = {};
    int returnLine = 0;
    uint8_t waitForFloor = 0;
    int waitFrames = 0;
    int64_t waitClock = 0;   // µs, WAITC's start; 0 for a counted WAIT
    uint8_t waitButton = 0;
    uint8_t handlingAllowed = 1;
    uint8_t skipping = 0;
    uint8_t skipDenied = 0;
    EvTimer timers[kTimerLineCount];
    QueuedLine queued[kQueuedLineCount];
    TalkerDef talkers[kTalkerCount];
    int8_t closeBlipSet = 0;
    // 1 once a mask transition was started during the event.
    uint8_t masksInUse = 0;
    char choiceTexts[kChoiceCount][kChoiceTextSize] = {};
    char choiceLabels[kChoiceCount][kChoiceTextSize] = {};
    int choiceCursor = 0;
    int16_t choiceCount = 0;
    int choiceState = kChoiceClosed;
    int8_t cancelChoice = -1;
    // The system menu's row (0 … 3) and its confirmation's (0 … 1).
    int menuCursor = 0;
    int confirmCursor = 0;
    // 0 … 255: a black full-screen box the pictures ask for while they draw
    // (a background raises it to its strength); the event layers draw and
    // reset it.
    int overlayDarkness = 0;
    EvPicture pictures[kEvPictureCount];

    // Nesting of running MODULE commands and of module scans.
    int moduleDepth = 0;
    std::vector<std::string> scannedModules;  // the module scans running, outermost first
    int modulesScanned = 0;                   // module files opened by the current scan
    // Lines run and events started in the current RunEventFrame.
    int linesThisFrame = 0;
    int startsThisFrame = 0;
};

// Lines one RunEventFrame may run and events it may start: a script that
// loops without waiting ends the frame instead of hanging the game.
extern int EventLineBudget;
extern int EventStartBudget;
constexpr int kDefaultEventLineBudget = 10000;
constexpr int kDefaultEventStartBudget = 64;
constexpr int kModuleDepthLimit = 8;
// Module files one pre-load scan opens at most: modules naming many other
// modules would otherwise multiply at every level.
constexpr int kModuleScanLimit = 64;

// Resets CurrentEventSystem for a new play scene.
void InitEventSystem();
// Releases what the event system holds; the caller frees the object.
void ShutdownEventSystem(EventSystem& events);
// One frame of the runner; false when the play scene is to end.
bool RunEventFrame();

// The colour named by ScriptTokens from token k on: a colour word or three
// numbers.
uint32_t ParseColorArg(int k);
