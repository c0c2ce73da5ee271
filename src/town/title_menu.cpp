// The title's own screens: the message of a code, the title menu with its
// intro and idle movie, the options and the music room.
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/menu_cursor.h"
#include "core/music_room.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "kit/movie.h"
#include "town/message_codes.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/title_draw.h"
#include "town/title_scene.h"

namespace {
// The idle movies; movieIndex chooses the entry.
constexpr char kTitleMovies[][60] = {"mv\\pomradi.mp4"};
}  // namespace

// Waits for a key, then splits on the sign of the code: a negative one sets SceneSelect to -1 and
// leaves the title, any other goes back to the menu.
bool scTitle::UpdateMessage() {
    // The text is built once at set-up; later frames only wait for the key.
    if (stateTimer < 0) {
        stateTimer = 0;
        FormatMessageCode(TitleMessageCode, messageText, sizeof messageText);
    }
    if (!TitlePressed(BTN_Z | BTN_X | BTN_ESC)) return false;
    if (TitleMessageCode < 0) {
        SceneSelect = static_cast<int8_t>(255);
        return false;
    }
    state = kTitleMenu;
    cursor = 0;
    slot = 0;
    // The list must read the slot heads again, since the failed action may have touched a slot
    // file.
    reloadSlotHeads = 1;
    stateTimer = -100;
    return false;
}

void scTitle::LoadTitleMenuGraphics() {
    backgroundGraph = LoadGraphFile("graphic\\screen\\titlebkg0000.jpg");
    logoGraphs[0] = LoadGraphFile("graphic\\screen\\titlelogo0.png");
    logoGraphs[1] = LoadGraphFile("graphic\\screen\\titlelogo1.png");
}

// n is the length of the opening: 50 frames for the full intro, 18 when coming back. The later
// timer values are offsets from it.
bool scTitle::UpdateTitleMenu() {
    const int n = state == kTitleMenu ? 50 : 18;
    if (stateTimer < 0) {
        MaskScreenUsers = 0;
        EndMaskScreen();
        stateTimer = 0;
        // This one handle stands for the logos too, as they are loaded and released together. It
        // is 0 before the first load and -1 after a release.
        if (backgroundGraph <= 0) LoadTitleMenuGraphics();
    }
    // The menu takes no choice before frame 52, or 20 on a return. Z jumps to n + 30, past this
    // gate, and the return keeps the same press from also choosing an entry.
    if (stateTimer < n + 2) {
        // The intro: Z only hurries it on.
        if (TitlePressed(BTN_Z)) stateTimer = n + 30;
        return false;
    }
    const int before = cursor;
    if (MoveMenuCursorVertical(&cursor, 0, 4, false)) {
        // A move restarts the idle wait: with n = 50 the timer goes to 110, so the movie is 890
        // frames away again.
        stateTimer = n + 60;
        // From 2 this gives 4, and from 4 it gives 2.
        if (cursor == 3) cursor = 6 - before;  // " ? ? ? " is passed over
    }
    if (TitlePressed(BTN_Z)) {
        switch (cursor) {
        case 0:
            stateTimer = -100;
            // A slot number from 0 to 7 in GameParams[4] bypasses the slot list. StartPlay's
            // result is passed on, because true must end the Step.
            if (GameParams[4] >= 0 && GameParams[4] <= 7) {
                slot = GameParams[4];
                state = kTitleStartPlay;
                return StartPlay();
            }
            state = kTitleSlotList;
            return false;
        case 1:
            state = kTitleOptions;
            stateTimer = -100;
            return false;
        case 2:
            state = kTitleMusicRoom;
            stateTimer = -100;
            return false;
        case 4:
            SceneSelect = static_cast<int8_t>(255);
            return false;
        default:
            break;
        }
    } else if (TitlePressed(BTN_X | BTN_ESC)) {
        // Cancel first moves to the last entry; a second press, with the cursor already at 4,
        // leaves the title.
        stateTimer = n + 60;
        if (cursor == 4) SceneSelect = static_cast<int8_t>(255);
        cursor = 4;
    }
    if (stateTimer == kTitleMovieFrame && movieIndex >= 0) {
        StartFadeOut(Bgm.Channels[Bgm.Current & 1], 1, true);
        // A result of 0 restarts the menu with its full intro. Any other sets movieIndex to -1,
        // which turns the idle movie off until Start sets it to 0 again.
        if (PlayMovieFullScreen(kTitleMovies[movieIndex], 1, 0) == 0) {
            movieIndex = 0;
            state = kTitleMenu;
            stateTimer = -100;
        } else {
            movieIndex = -1;
        }
        PlayDefaultBgm(0);
    }
    return false;
}

bool scTitle::UpdateOptions() {
    if (stateTimer < 0) {
        stateTimer = 0;
        // Without a save folder the screen is not opened: the code is shown.
        const int code = InitOptionsMenu(*options, false);
        if (code != 0) {
            TitleMessageCode = code;
            GoToMessage();
            return false;
        }
    }
    const uint8_t windowed = WindowedFlag;
    StepOptionsMenu(*options);
    // The release marks the pictures as not loaded, so the menu's set-up loads them again after a
    // change of window mode.
    if (WindowedFlag != windowed) ReleaseTitleGraphics();
    if (options->closing) {
        options->closing = 0;
        // StartPlay reads this flag: once the options were visited, the current settings are
        // copied to the slot instead of the slot's own being restored.
        optionsVisited = 1;
        state = kTitleMenuReturn;
        stateTimer = -100;
    }
    return false;
}

bool scTitle::UpdateMusicRoomState() {
    if (stateTimer < 0) {
        stateTimer = 0;
        // The error was found by Start when it loaded the piece list; the room is not opened
        // without that list.
        if (musicRoomError != 0) {
            TitleMessageCode = musicRoomError;
            GoToMessage();
            return false;
        }
        OpenMusicRoom(*musicRoom);
    }
    UpdateMusicRoom(*musicRoom);
    if (musicRoom->Closed) {
        state = kTitleMenuReturn;
        stateTimer = -100;
    }
    return false;
}
