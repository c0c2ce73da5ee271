// The music list "data\bgm.ddb" and the title's music room.
//
// The list names every piece of music, seven lines each:
//     name flag loop      the file "bgm\" + name + ".ogg"; the story flag
//                         (GFB) that unlocks it (empty, 200 or more: always
//                         unlocked; negative: unlocked); the loop start in
//                         milliseconds (negative: the piece plays once)
//     title               at most 39 bytes ("//" cuts it)
//     5 comment lines     at most 79 bytes each, read as they stand
// Empty lines and lines beginning with "/" or ";" between entries are
// skipped. The music channels read a piece's loop start and title from it
// (ApplyBgmLoopPoint, core/bgm.h); the music room shows the unlocked pieces in
// a row to scroll through and plays the chosen one.
#pragma once

#include <cstdint>

constexpr int kBgmListCapacity = 45;
constexpr int kBgmListNameSize = 16;  // at most 15 bytes; longer names stay out of the room
constexpr int kBgmListTitleSize = 40;
constexpr int kBgmCommentLines = 5;
constexpr int kBgmCommentSize = 80;
constexpr int kMusicRoomFileNames = 300;
constexpr int kMusicRoomFileNameSize = 36;
// LoadBgmList's answer when the list is missing or empty (the title shows it).
constexpr int kBgmListMissingCode = 20000;

struct BgmListEntry {
    char Name[kBgmListNameSize];
    char Title[kBgmListTitleSize];  // empty while the piece is locked
    int TitleLength;                // bytes of Title; 0 for a locked piece
    char Comments[kBgmCommentLines][kBgmCommentSize];
    int LoopMs;
    int UnlockFlag;  // GFB index, -1 none
};

// Pages of the room: the music, sound effects and voices (nothing in this
// edition fills the last two, so they are skipped), and the "back" line.
enum MusicRoomPage : int { kMusicPageBgm = 0, kMusicPageSe = 1, kMusicPageVoice = 2, kMusicPageBack = 3 };

struct MusicRoom {
    uint8_t Closed;  // set when the player leaves
    int Counts[3];   // entries of the pages BGM, SE and VOICE
    BgmListEntry Entries[kBgmListCapacity];
    // The SE and VOICE pages' files under "sound\se\" and "sound\vo\".
    char FileNames[2][kMusicRoomFileNames][kMusicRoomFileNameSize];
    int PlayingIndex;   // the entry last chosen
    int OpenCounter;    // frames since the room opened (-100 until the first update)
    int ChangeCounter;  // frames since a piece was chosen
    int Page;
    int Cursor[3];
    int Slide[3];  // sideways slide of each row: ±17 after a move, back to 0
};

// Reads the whole list into the room (the title does so at its start): 0, or
// kBgmListMissingCode when the file is missing or holds no entry. At most 45
// entries are kept.
int LoadBgmList(MusicRoom& room);

// Opens the room over the screen drawn last, which it dissolves from.
void OpenMusicRoom(MusicRoom& room);
// One frame of input; Closed is set when the player leaves.
void UpdateMusicRoom(MusicRoom& room);
void DrawMusicRoom(const MusicRoom& room);

// The current music channel holds a sound that plays and is fading in or on.
bool IsMusicRoomBgmPlaying();
