/*
 * Drives the music room frame by frame through UpdateMusicRoom, without the scene loop, and checks
 * its cursor, pages, music and requested sounds. SetUp starts a piece called "home", loads a list
 * of three others and opens the room, so each test begins with music already playing. Frame feeds
 * one set of buttons and leaves the sound requests of that update to be read, and Press adds a
 * release. The music is judged by the state of the two Bgm channels. The last test also draws the
 * room and compares its pixels with the bare backdrop.
 */
#include "core/angle.h"
#include "core/bgm.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/music_room.h"
#include "core/random.h"
#include "core/sound_objects.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/sound.h"
#include "kit/surface.h"
#include "support/headless.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
// The fixed text gives five comment lines, three of them empty, which completes the seven lines of
// an entry.
std::string Entry(const std::string& head, const std::string& title) {
    return head + "\n" + title + "\nfirst comment\n\nthird\n\n\n";
}

class MusicRoomTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        BuildSinCosTable();
        BgmVolume = SeVolume = 128;
        std::memset(GFB, 0, sizeof GFB);
        for (const char* piece : {"home", "first", "second", "third"})
            folder_.Write(std::string("bgm/") + piece + ".ogg", FixtureBytes("kit/music_chord.ogg"));
        // First has an empty flag and Second has -1, so both are open; Third needs GFB[7], which
        // is zero, and is locked. "home" is not in the list, so its name tells it apart from
        // anything the room starts.
        folder_.Write("data/bgm.ddb", Entry("first '' 0", "First") + Entry("second -1 500", "Second") +
                                          Entry("third 7 0", "Third"));
        ResetBgmChannels();
        ResetBgmRequestState(false);
        ASSERT_TRUE(LoadBgm(Bgm, "home", true));  // the title's own piece
        CrossFadeBgm(Bgm, 0, true, false);
        room_ = std::make_unique<MusicRoom>();
        ASSERT_EQ(LoadBgmList(*room_), 0);
        OpenMusicRoom(*room_);
        // With no buttons held before, the first Frame that has a button counts as a press.
        GameInput = InputState{};
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        ClearRequests();
    }
    void TearDown() override {
        FadeOutAllBgm();
        ResetBgmChannels();
        ResetBgmRequestState(false);
        ClearRequests();
        GameInput = InputState{};
        HeadlessKitTest::TearDown();
    }
    static void ClearRequests() {
        for (auto& s : SoundEffectPool) s.requestCount = 0;
    }
    // One update with these buttons down (the previous frame's kept for
    // presses); the requests of the frame stay until the next Frame.
    void Frame(uint32_t buttons) {
        ClearRequests();
        // The same button in two calls in a row is held, not pressed again. Put Frame(0) or a
        // different button between them for a new press.
        GameInput.ButtonsPrevious = GameInput.ButtonsNow;
        GameInput.ButtonsNow = buttons;
        UpdateMusicRoom(*room_);
    }
    void Press(uint32_t button) {
        Frame(button);
        Frame(0);
    }
    // Only the low bit of Bgm.Current picks the channel, so flipping that bit gives the other one
    // of the pair.
    static FadingBGM& Current() { return Bgm.Channels[Bgm.Current & 1]; }
    static FadingBGM& Other() { return Bgm.Channels[(Bgm.Current & 1) ^ 1]; }
    static int Requests(int entry) { return SoundEffectPool[entry].requestCount; }

    std::unique_ptr<MusicRoom> room_;
};
}  // namespace

TEST_F(MusicRoomTest, OpeningResetsTheRoom) {
    // Values that differ from the opening state, so that the reset can be seen.
    room_->Page = 2;
    room_->Cursor[0] = 2;
    room_->Slide[0] = 5;
    room_->Closed = 1;
    OpenMusicRoom(*room_);
    EXPECT_EQ(room_->OpenCounter, -100);
    EXPECT_EQ(room_->Page, 0);
    EXPECT_EQ(room_->Cursor[0], 0);
    EXPECT_EQ(room_->Slide[0], 0);
    EXPECT_EQ(room_->Closed, 0);
    Frame(0);
    EXPECT_EQ(room_->OpenCounter, 1);  // taken as 0, then counted
}

TEST_F(MusicRoomTest, HeldRightMovesOnTheRepeatRuleWithoutASound) {
    std::vector<int> moves;
    int cursor = room_->Cursor[0];
    for (int frame = 0; frame <= 30; ++frame) {
        Frame(BTN_RIGHT);
        EXPECT_EQ(Requests(kSeSysSelect), 0) << frame;
        if (room_->Cursor[0] != cursor) {
            moves.push_back(frame);
            EXPECT_EQ(room_->Slide[0], 16) << frame;  // 17, one step toward 0 already
            cursor = room_->Cursor[0];
        }
    }
    // The press moves at once, the first repeat comes after 14 frames and later ones every 6. The
    // next would be at 32, past the end of the loop.
    EXPECT_EQ(moves, (std::vector<int>{0, 14, 20, 26}));
    // The cursor goes 1, 2, 0, 1.
    EXPECT_EQ(cursor, 4 % 3);  // wrapped around the three entries
    Frame(0);
    Frame(BTN_LEFT);
    EXPECT_EQ(room_->Cursor[0], 0);
    // Moving left mirrors the slide: -17, one step toward 0 already.
    EXPECT_EQ(room_->Slide[0], -16);
}

TEST_F(MusicRoomTest, ChoosingPlayingAndStoppingPieces) {
    // No music from the room yet: the piece comes in at once.
    FadeOutAllBgm();
    // The room opens with entry 0 as its piece, so Z there would stop the music if "home" were
    // still playing; with silence it starts "first" instead.
    StepBgmFades(4);
    ASSERT_FALSE(IsMusicRoomBgmPlaying());
    Frame(BTN_Z);
    EXPECT_EQ(Requests(kSeSysEnter), 0);
    Frame(0);
    EXPECT_STREQ(Current().name, "first");
    EXPECT_EQ(Current().fadingIn, 1);
    EXPECT_EQ(Current().fadeVolume, 255);
    EXPECT_TRUE(IsMusicRoomBgmPlaying());
    EXPECT_STREQ(Bgm.BannerText, "♪First");

    // Another piece while music plays: a 50-frame cross-fade.
    Frame(BTN_RIGHT);
    Frame(0);
    Press(BTN_Z);
    EXPECT_EQ(room_->PlayingIndex, 1);
    EXPECT_STREQ(Current().name, "second");
    EXPECT_EQ(Current().channelLength, 50);
    EXPECT_EQ(Current().fadingIn, 1);
    EXPECT_EQ(Other().fadingIn, 0);
    EXPECT_EQ(Other().channelLength, 50);
    EXPECT_EQ(Other().deleteAtEnd, 1);

    // Once it is in, the playing piece again: it fades out over 50 frames and
    // is deleted at the end.
    for (int i = 0; i < 60; i += 4) StepBgmFades(4);
    ASSERT_TRUE(IsMusicRoomBgmPlaying());
    Press(BTN_Z);
    EXPECT_EQ(Current().fadingIn, 0);
    EXPECT_EQ(Current().channelLength, 50);
    EXPECT_EQ(Current().deleteAtEnd, 1);
    // A piece that is fading out no longer counts as playing, although its 50 frames have not run
    // yet.
    EXPECT_FALSE(IsMusicRoomBgmPlaying());
}

TEST_F(MusicRoomTest, TheFirstEntryStandsForTheMusicPlayingWhenTheRoomOpens) {
    // The room starts with entry 0 as its piece: Z there while the title's
    // music plays stops it.
    Frame(BTN_Z);
    // The name shows that Z faded out "home" in its own channel and did not start "first".
    EXPECT_STREQ(Current().name, "home");
    EXPECT_EQ(Current().fadingIn, 0);
    EXPECT_EQ(Current().channelLength, 50);
}

TEST_F(MusicRoomTest, ALockedPieceRefusesWithoutChangingTheMusic) {
    EXPECT_EQ(room_->Entries[2].TitleLength, 0);
    // An unchanged handle proves that the piece was not loaded anew, which the name alone would
    // not show.
    const int handle = Current().handle;
    Frame(BTN_LEFT);  // wraps to the last entry
    Frame(0);
    ASSERT_EQ(room_->Cursor[0], 2);
    Frame(BTN_Z);
    EXPECT_EQ(Requests(kSeSysBoo), 1);
    EXPECT_EQ(Requests(kSeSysEnter), 0);
    EXPECT_EQ(Current().handle, handle);
    EXPECT_STREQ(Current().name, "home");
    // The cursor stands on entry 2, but the playing index stays at 0 because nothing was started.
    EXPECT_EQ(room_->PlayingIndex, 0);
}

TEST_F(MusicRoomTest, PagesSkipTheEmptyOnesAndTheBackLineLeaves) {
    // The list fills only the BGM page, so Down passes the SE and VOICE pages, both with a count
    // of 0, and lands on the back line.
    Frame(BTN_DOWN);
    EXPECT_EQ(room_->Page, kMusicPageBack);
    EXPECT_EQ(Requests(kSeSysSelect), 0);
    Frame(0);
    Frame(BTN_DOWN);
    EXPECT_EQ(room_->Page, kMusicPageBgm);
    Frame(0);
    Frame(BTN_UP);
    EXPECT_EQ(room_->Page, kMusicPageBack);
    Frame(0);
    Frame(BTN_UP);
    EXPECT_EQ(room_->Page, kMusicPageBgm);
    EXPECT_EQ(Requests(kSeSysSelect), 0);
    Frame(0);
    Frame(BTN_X);
    // X only moves to the back line; it takes Z there to close the room.
    EXPECT_EQ(room_->Page, kMusicPageBack);
    EXPECT_EQ(room_->Closed, 0);
    Frame(0);

    // Make the room's music the current piece, then leave: the title's piece
    // comes back at once.
    Frame(BTN_UP);
    Frame(0);
    Press(BTN_RIGHT);
    Press(BTN_Z);
    ASSERT_STREQ(Current().name, "second");
    Frame(BTN_DOWN);
    // No release is needed after Down: Z was not held in the frame before, so it is a fresh press.
    Frame(BTN_Z);
    EXPECT_EQ(room_->Closed, 1);
    EXPECT_EQ(Requests(kSeSysEnter), 0);
    EXPECT_STREQ(Current().name, "home");
    EXPECT_EQ(Current().fadingIn, 1);
}

TEST_F(MusicRoomTest, FilledSoundPagesAreVisitedAndPlayTheirFile) {
    // Loading the list leaves this count at 0, so the test sets it by hand. FileNames starts with
    // the SE page, whose first file is [0][0].
    room_->Counts[kMusicPageSe] = 1;
    std::strcpy(room_->FileNames[0][0], "sys_enter.ogg");
    folder_.Write("sound/se/sys_enter.ogg", FixtureBytes("kit/effect_tone.ogg"));
    Frame(BTN_DOWN);
    EXPECT_EQ(room_->Page, kMusicPageSe);
    Frame(BTN_Z);
    EXPECT_EQ(Requests(kSeSysEnter), 0);
    EXPECT_EQ(room_->Closed, 0);
    Frame(0);
    Frame(BTN_DOWN);
    EXPECT_EQ(room_->Page, kMusicPageBack);  // VOICE is still empty
}

TEST_F(MusicRoomTest, AnEmptyListLeavesOnlyTheBackLine) {
    folder_.Write("data/bgm.ddb", "// nothing here\n");
    EXPECT_EQ(LoadBgmList(*room_), kBgmListMissingCode);
    OpenMusicRoom(*room_);
    // Three different buttons in a row, each a fresh press. With a count of 0 none may move the
    // cursor, start a piece or close the room.
    Frame(BTN_Z);
    Frame(BTN_RIGHT);
    Frame(BTN_LEFT);
    EXPECT_EQ(room_->Cursor[0], 0);
    EXPECT_STREQ(Current().name, "home");
    EXPECT_EQ(room_->Closed, 0);

    // Drawn over the backdrop, only the back line's box differs from it.
    ASSERT_TRUE(LoadUiGraphics(nullptr));
    SeedRandomFrom(12345);
    // The counter matches the 60 passed to DrawCircleBackdropA, so the room draws the same moment
    // of the backdrop as the picture it is compared with.
    room_->OpenCounter = 60;
    ResetDrawingToBackBuffer();
    DrawCircleBackdropA(60, 1.0);
    // A copy is needed because DrawMusicRoom draws into the same back buffer.
    const std::vector<uint32_t> backdrop(kit::BackBuffer().pixels.begin(), kit::BackBuffer().pixels.end());
    ResetDrawingToBackBuffer();
    DrawMusicRoom(*room_);
    const auto& back = kit::BackBuffer();
    int inside = 0, outside = 0;
    for (int y = 0; y < back.height; ++y) {
        for (int x = 0; x < back.width; ++x) {
            const bool differs = back.Row(y)[x] != backdrop[y * back.width + x];
            const bool inBox = x >= 60 && x < 140 && y >= 70 && y < 100;  // "back" at (73, 77)
            (inBox ? inside : outside) += differs;
        }
    }
    // Some pixels must differ in the box, which proves that the line was drawn at all; one
    // differing pixel outside it fails the test.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}
