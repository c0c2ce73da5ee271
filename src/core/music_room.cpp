// The music room's frame: the page and cursor moves, choosing a piece and
// leaving.
#include "core/music_room.h"

#include "core/bgm.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "kit/graph.h"
#include "kit/sound.h"

#include <cstdio>

namespace {
constexpr int kChoiceFadeFrames = 50;
constexpr int kSlideStart = 17;

bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }

// A request made during this update is taken back: the entry's count returns
// to what it was before, so a request made earlier in the frame still plays
// (unless something cancelled it meanwhile).
class RequestGuard {
public:
    // Build the guard before the call that may request the sound: the count it reads here is the
    // one Withdraw goes back to.
    explicit RequestGuard(int entry) : sound_(SoundEffectPool[entry]), before_(sound_.requestCount) {}
    void Withdraw() {
        if (sound_.requestCount > before_) sound_.requestCount = before_;
    }

private:
    StSound& sound_;
    uint8_t before_;
};

// The music and "back" pages never count as empty, so the skipping loop in UpdateMusicRoom always
// has a page to stop on.
bool PageIsEmpty(const MusicRoom& room, int page) {
    return (page == kMusicPageSe || page == kMusicPageVoice) && room.Counts[page] == 0;
}

void ChoosePiece(MusicRoom& room) {
    const int index = room.Cursor[kMusicPageBgm];
    // Choosing the piece that is playing fades it out but keeps PlayingIndex. Once it no longer
    // plays, choosing it again loads it anew without restarting ChangeCounter.
    if (index == room.PlayingIndex && IsMusicRoomBgmPlaying()) {
        FadeOutCurrentBgm(Bgm, kChoiceFadeFrames, true);
        return;
    }
    const BgmListEntry& entry = room.Entries[index];
    if (entry.TitleLength <= 0) {
        RequestSoundEffect(&SoundEffectPool[kSeSysBoo], true, kNoSoundPosition);
        return;
    }
    if (index != room.PlayingIndex) {
        room.PlayingIndex = index;
        room.ChangeCounter = 0;
    }
    LoadBgm(Bgm, entry.Name, false);
    CrossFadeBgm(Bgm, IsMusicRoomBgmPlaying() ? kChoiceFadeFrames : 0, true, true);
}

// FileNames has no row for the music page, hence page - 1. The caller makes sure that the page is
// SE or VOICE and has an entry.
void PlaySoundFile(const MusicRoom& room) {
    const int page = room.Page;
    const char* folder = page == kMusicPageSe ? "sound\\se\\" : "sound\\vo\\";
    char path[64];
    const int n = std::snprintf(path, sizeof path, "%s%s", folder, room.FileNames[page - 1][room.Cursor[page]]);
    if (n > 0 && n < static_cast<int>(sizeof path)) PlayMusicFile(path, 1);
}

void Leave(MusicRoom& room) {
    PlayDefaultBgm(0);
    room.Closed = 1;
}
}  // namespace

bool IsMusicRoomBgmPlaying() {
    const FadingBGM& current = Bgm.Channels[Bgm.Current & 1];
    return current.handle != -1 && IsSoundPlaying(current.handle) == 1 && current.fadingIn;
}

// Counts and Entries stay as they are, so the list has to be loaded beforehand. Entry 0 is marked
// as chosen although no piece is loaded here.
void OpenMusicRoom(MusicRoom& room) {
    room.OpenCounter = -100;
    room.PlayingIndex = 0;
    room.ChangeCounter = 0;
    room.Page = kMusicPageBgm;
    for (int& c : room.Cursor) c = 0;
    for (int& s : room.Slide) s = 0;
    room.Closed = 0;
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen, 1);
}

void UpdateMusicRoom(MusicRoom& room) {
    if (room.OpenCounter < 0) room.OpenCounter = 0;

    RequestGuard select(kSeSysSelect), enter(kSeSysEnter);
    const int pageBefore = room.Page;
    if (MoveMenuCursorVertical(&room.Page, kMusicPageBgm, kMusicPageBack, false)) {
        select.Withdraw();
        // Empty pages are passed in the direction of the move. With SE and VOICE empty, 0 to 1
        // gives step 1 and ends on 3; 3 to 2 gives step -1 and ends on 0.
        const int step = room.Page == (pageBefore + 1) % 4 ? 1 : -1;
        while (PageIsEmpty(room, room.Page)) room.Page = (room.Page + step + 4) % 4;
    }

    if (Pressed(BTN_Z)) {
        const int page = room.Page;
        if (page == kMusicPageBgm && room.Counts[page] > 0) {
            ChoosePiece(room);
        } else if ((page == kMusicPageSe || page == kMusicPageVoice) && room.Counts[page] > 0) {
            PlaySoundFile(room);
        } else if (page == kMusicPageBack) {
            Leave(room);
            enter.Withdraw();
            return;
        }
        enter.Withdraw();
    }

    // The first press only jumps to the "back" line; a press made there leaves the room.
    if (Pressed(BTN_X) || Pressed(BTN_ESC)) {
        if (room.Page == kMusicPageBack) Leave(room);
        else room.Page = kMusicPageBack;
    }

    // The "back" page is 3 while Counts ends at index 2, so the page must be tested before Counts
    // is read.
    if (room.Page != kMusicPageBack && room.Counts[room.Page] > 0) {
        const int page = room.Page;
        RequestGuard move(kSeSysSelect);
        if (MoveMenuCursorHorizontal(&room.Cursor[page], 0, room.Counts[page] - 1, -1, 1, true, false)) {
            // The cursor has already moved, so the row starts displaced to where the new entry
            // stood before: to the right after a move right, to the left after a move left.
            room.Slide[page] = (GameInput.ButtonsNow & BTN_LEFT) ? -kSlideStart : kSlideStart;
            move.Withdraw();
        }
    }

    // This also runs in the update that made the move: a fresh 17 ends that update as 16 and
    // reaches 0 on the 17th.
    for (int& s : room.Slide) s += s > 0 ? -1 : s < 0 ? 1 : 0;
    ++room.OpenCounter;
    ++room.ChangeCounter;
}
