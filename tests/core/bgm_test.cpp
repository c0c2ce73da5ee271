/*
 * Tests the music player, which keeps two channels: LoadBgm prepares a piece on the idle one,
 * CrossFadeBgm makes that one current, and StepBgmFades moves the volumes on. A test therefore
 * loads, cross-fades and then steps, in that order. Channels, names and banner live in the global
 * Bgm, beside the globals BgmVolume and BgmMasterFade, so the fixture resets them before and after
 * each test. The banner and the volume curve are checked too, partly without the fixture.
 */
#include "core/bgm.h"
#include "core/game_state.h"
#include "files/data_file.h"
#include "kit/folders.h"
#include "kit/sound.h"
#include "support/headless.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// Every piece has the same sound data, so tests tell pieces apart by name and handle.
std::string MusicBytes() { return FixtureBytes("kit/music_chord.ogg"); }

class BgmTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        BgmVolume = 255;
        // "a" is left out of the music list written below, which gives the tests a piece without
        // an entry.
        for (const char* piece : {"a", "b", "once"}) folder_.Write(std::string("bgm/") + piece + ".ogg", MusicBytes());
        // Entries of seven lines: name flag loop, title, five comment lines.
        folder_.Write("data/bgm.ddb", "// pieces\nonce 0 -1\nOnce Only\n\n\n\n\n\nb 0 1000\nSecond Piece\n\n\n\n\n\n");
        ResetBgmChannels();
        ResetBgmRequestState(false);
    }
    // The channels are emptied before the base class takes the kit down, and BgmVolume goes back
    // from the test's 255 to 128.
    void TearDown() override {
        FadeOutAllBgm();
        ResetBgmChannels();
        ResetBgmRequestState(false);
        BgmVolume = 128;
        HeadlessKitTest::TearDown();
    }
    // Bgm.Current is 0 or 1, so ^ 1 gives the other index. The reference is to a slot, not a role:
    // after a CrossFadeBgm that switches channels, one taken earlier names the older piece.
    FadingBGM& Current() { return Bgm.Channels[Bgm.Current]; }
    FadingBGM& Other() { return Bgm.Channels[Bgm.Current ^ 1]; }
    // Steps four frames at a time and rounds up, so Frames(5) would advance 8.
    static void Frames(int n) {
        for (int i = 0; i < n; i += 4) StepBgmFades(4);
    }
};
}  // namespace

TEST(BgmCurve, CosineCurveOfTheMusicVolume) {
    EXPECT_EQ(BgmCurveVolume(0), 0);
    EXPECT_EQ(BgmCurveVolume(128), 79);
    // Even the full setting gives 242 rather than 255, and larger inputs are held to the same
    // value.
    EXPECT_EQ(BgmCurveVolume(255), 242);
    EXPECT_EQ(BgmCurveVolume(1000), 242);
}

TEST(BgmFade, VolumeNowAndRestart) {
    FadingSEBase f;
    f.startVolume = 0;
    f.targetVolume = 200;
    f.length = 10;
    f.position = 5;
    // Halfway from 0 to 200, as position 5 of 10 gives 100. The new fade then starts from that
    // volume, so there is no jump, and its length is held to 65535.
    EXPECT_EQ(FadeVolumeOf(f), 100);
    StartFadeOf(f, 100000, 0);
    EXPECT_EQ(f.startVolume, 100);
    EXPECT_EQ(f.length, 65535);
    EXPECT_EQ(f.position, 0);
    f.length = 0;
    EXPECT_EQ(FadeVolumeOf(f), 0);  // no fade: the target
}

TEST_F(BgmTest, CrossFadeOverSixtyFrames) {
    ASSERT_TRUE(LoadBgm(Bgm, "a", true));
    // A fade of length 0 brings "a" to full volume by the next step, so the real cross-fade starts
    // from 255.
    CrossFadeBgm(Bgm, 0, true, false);
    Frames(4);
    const int oldHandle = Current().handle;
    ASSERT_NE(oldHandle, -1);
    EXPECT_EQ(Current().fadeVolume, 255);
    ASSERT_TRUE(LoadBgm(Bgm, "b", false));
    CrossFadeBgm(Bgm, 60, true, false);
    // Taken after the switch and kept, because both slots are watched to the end of the fade.
    FadingBGM& newer = Current();
    FadingBGM& older = Other();
    Frames(56);  // 14 steps of 4
    EXPECT_GT(older.fadeVolume, 0);
    EXPECT_LT(newer.fadeVolume, 255);
    Frames(4);   // the fifteenth
    EXPECT_EQ(newer.fadeVolume, 255);
    EXPECT_EQ(newer.channelLength, 0);
    EXPECT_EQ(IsSoundPlaying(newer.handle), 1);
    EXPECT_EQ(older.handle, -1);              // deleted at the end
    EXPECT_EQ(IsSoundPlaying(oldHandle), -1);
    // "b" was loaded with false as its last argument, so the default name is still that of "a".
    EXPECT_STREQ(Bgm.DefaultBgmName, "a");
}

TEST_F(BgmTest, FadeInFromHalfwayThroughAFadeOut) {
    ASSERT_TRUE(LoadBgm(Bgm, "a", false));
    CrossFadeBgm(Bgm, 1, true, false);
    FadeOutCurrentBgm(Bgm, 40, false);  // position 1
    StepBgmFades(19);                    // position 20
    ASSERT_EQ(Current().channelPosition, 20);
    FadeInCurrentBgm(Bgm, 100);
    // Position 20 of 40 is half faded, so the fade-in starts about halfway through its 100 frames
    // instead of at silence.
    EXPECT_EQ(Current().channelPosition, 51);
    EXPECT_EQ(Current().channelLength, 100);
}

TEST_F(BgmTest, LoadingThePlayingPieceChangesNothing) {
    ASSERT_TRUE(LoadBgm(Bgm, "a", false));
    CrossFadeBgm(Bgm, 1, true, false);
    const int handle = Current().handle;
    // False here means that nothing needs doing, not that loading failed.
    EXPECT_FALSE(LoadBgm(Bgm, "A", false));  // names ignore ASCII case
    EXPECT_EQ(Current().handle, handle);
    // While it fades out it is taken back without reloading.
    FadeOutCurrentBgm(Bgm, 50, true);
    EXPECT_TRUE(LoadBgm(Bgm, "a", false));
    // If this stayed set, the piece would still be deleted when its fade ended, although it is
    // wanted again.
    EXPECT_EQ(Current().deleteAtEnd, 0);
    CrossFadeBgm(Bgm, 10, true, false);
    EXPECT_EQ(Current().handle, handle);
    EXPECT_EQ(Current().fadingIn, 1);
}

TEST_F(BgmTest, TheIdleChannelsPieceIsRewoundAndKept) {
    ASSERT_TRUE(LoadBgm(Bgm, "a", false));
    CrossFadeBgm(Bgm, 1, true, false);
    ASSERT_TRUE(LoadBgm(Bgm, "b", false));
    const int b = Other().handle;
    // "b" waits on the idle channel, not yet playing. True tells the caller that a cross-fade is
    // still to come, and the equal handle shows that nothing was reloaded.
    EXPECT_TRUE(LoadBgm(Bgm, "b", false));
    EXPECT_EQ(Other().handle, b);
}

TEST_F(BgmTest, MusicListGivesLoopAndTitle) {
    ASSERT_TRUE(LoadBgm(Bgm, "once", false));
    EXPECT_EQ(Other().playType, 1);
    EXPECT_STREQ(Bgm.PendingTitle, "Once Only");
    // Asking for the banner moves the pending title into the banner text and empties the pending
    // one, so a title is announced once.
    CrossFadeBgm(Bgm, 10, true, true);
    EXPECT_STREQ(Bgm.BannerText, "♪Once Only");
    EXPECT_EQ(Bgm.BannerTimer, 0);
    EXPECT_STREQ(Bgm.PendingTitle, "");
    ASSERT_TRUE(LoadBgm(Bgm, "a", false));  // not in the list: loops
    EXPECT_EQ(Other().playType, 3);
    ASSERT_TRUE(LoadBgm(Bgm, "b", false));
    CrossFadeBgm(Bgm, 10, true, false);  // no banner: it is put out of sight
    // 500 lies beyond the 250 at which a banner ends.
    EXPECT_EQ(Bgm.BannerTimer, 500);
    EXPECT_STREQ(Bgm.BannerText, "");
}

TEST_F(BgmTest, MissingOrOverlongPiecesAreRefused) {
    EXPECT_FALSE(LoadBgm(Bgm, "nothere", false));
    EXPECT_FALSE(LoadBgm(Bgm, "", false));
    EXPECT_FALSE(LoadBgm(Bgm, nullptr, false));
    EXPECT_FALSE(LoadBgm(Bgm, "a_name_of_twenty_byt", false));
    EXPECT_FALSE(LoadBgm(Bgm, "..\\..\\outside", false));
    // A refused load must leave both channels empty.
    EXPECT_EQ(Bgm.Channels[0].handle, -1);
    EXPECT_EQ(Bgm.Channels[1].handle, -1);
}

TEST_F(BgmTest, PiecesOutsideTheGameFolderAreRefused) {
    InstallFileLayer();
    // This file exists and holds valid music, so only its place outside the game folder can get it
    // refused.
    folder_.Write("outside.ogg", MusicBytes());
    kit::SetGameFolder((folder_.path() / "game").string());
    folder_.Write("game/bgm/a.ogg", MusicBytes());
    EXPECT_TRUE(LoadBgm(Bgm, "a", false));
    EXPECT_FALSE(LoadBgm(Bgm, "..\\..\\outside", false));
    EXPECT_FALSE(LoadBgm(Bgm, "../../outside", false));
    // The fixture's own folder is put back before TearDown.
    kit::SetGameFolder(folder_.str());
}

TEST_F(BgmTest, VolumeZeroStopsAtTheNextChange) {
    ASSERT_TRUE(LoadBgm(Bgm, "a", false));
    CrossFadeBgm(Bgm, 1, true, false);
    ASSERT_EQ(IsSoundPlaying(Current().handle), 1);
    BgmVolume = 0;
    // Setting BgmVolume does not touch a playing sound by itself. The master fade gives the next
    // step a change to apply; the result 0 means stopped, where -1 would mean deleted.
    StartFadeOf(BgmMasterFade, 4, 255);
    StepBgmFades(4);
    EXPECT_EQ(IsSoundPlaying(Current().handle), 0);
}

TEST_F(BgmTest, RequestStateReset) {
    std::strcpy(Bgm.DefaultBgmName, "town");
    std::strcpy(Bgm.BannerText, "x");
    Bgm.Current = 1;
    // True keeps the default name while the rest is cleared; false clears the name as well.
    ResetBgmRequestState(true);
    EXPECT_STREQ(Bgm.DefaultBgmName, "town");
    EXPECT_EQ(Bgm.Current, 0);
    EXPECT_STREQ(Bgm.BannerText, "");
    EXPECT_EQ(FadeVolumeOf(BgmMasterFade), 255);
    ResetBgmRequestState(false);
    EXPECT_STREQ(Bgm.DefaultBgmName, "");
}

// The banner's resting x counts every byte of its text, "♪" included: a
// 20-byte banner (an 18-byte title) rests at 420, a 20-byte title at 400.
TEST(BgmBanner, SlidesInStaysAndLeaves) {
    int x;
    double alpha;
    BgmBannerPlacement(30, 20, x, alpha);
    EXPECT_EQ(x, 366);
    EXPECT_DOUBLE_EQ(alpha, 0.0);
    BgmBannerPlacement(80, 20, x, alpha);
    EXPECT_EQ(x, 420);
    EXPECT_DOUBLE_EQ(alpha, 1.0);
    BgmBannerPlacement(199, 20, x, alpha);
    EXPECT_EQ(x, 420);
    BgmBannerPlacement(249, 20, x, alpha);
    EXPECT_GT(x, 420);
    // One frame before the end at 250, 1/50 of the opacity is left.
    EXPECT_DOUBLE_EQ(alpha, 0.02);
    // Each byte moves the resting place 10 pixels left: 620 - 10 × 22 = 400.
    BgmBannerPlacement(80, 22, x, alpha);
    EXPECT_EQ(x, 400);
}

TEST_F(BgmTest, BannerTimerRunsOutAtTwoHundredFifty) {
    std::strcpy(Bgm.BannerText, "♪18-byte-title-abcd");
    ASSERT_EQ(std::strlen(Bgm.BannerText), 20u);
    Bgm.BannerTimer = 0;
    // Drawing also advances the timer, so the text lasts through 250 draws and goes on the next.
    for (int i = 0; i < 250; ++i) DrawBgmTitle();
    EXPECT_EQ(Bgm.BannerTimer, 250);
    EXPECT_STRNE(Bgm.BannerText, "");
    DrawBgmTitle();
    EXPECT_STREQ(Bgm.BannerText, "");
}

TEST_F(BgmTest, LongestTitleFitsTheBanner) {
    // The title has 40 characters, one more than fits, so the X is cut off.
    std::string list = "b 0 0\n" + std::string(39, 'T') + "X\n";
    folder_.Write("data/bgm.ddb", list);
    ASSERT_TRUE(LoadBgm(Bgm, "b", false));
    EXPECT_EQ(std::strlen(Bgm.PendingTitle), 39u);
    CrossFadeBgm(Bgm, 10, true, true);
    EXPECT_EQ(std::strlen(Bgm.BannerText), 41u);  // "♪" is two bytes
}
