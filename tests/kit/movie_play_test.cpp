// Full-screen movies made by the test with the ffmpeg tool: Ogg Theora, MP4
// and AVI play to the end headless, and a fresh key press or a close request
// stops them early.
#include "kit/input.h"
#include "kit/movie.h"
#include "kit/movie_decoder.h"
#include "kit/sound_testing.h"
#include "kit/surface.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {
constexpr int kMovieFrames = 25;  // one second at 25 pictures a second

class MovieTest : public HeadlessKitTest {
protected:
    // A skip here leaves the test body out, yet TearDown still runs, so the base set-up has to
    // come first.
    void SetUp() override {
        HeadlessKitTest::SetUp();
        if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "the ffmpeg tool is missing";
        std::filesystem::create_directories(folder_.path() / "mv");
    }
    // Runs after a failed assertion as well, so capture never stays on for the next test.
    void TearDown() override {
        kit::testing::CaptureAudio(false);
        HeadlessKitTest::TearDown();
    }
    // Makes mv/<name>: `size` test pictures with a tone, `seconds` long.
    void MakeMovie(const std::string& name, const std::string& codecs, const std::string& size = "160x90",
                   const std::string& seconds = "1") {
        // `codecs` stands after both inputs and so applies to the output file. The path is put in
        // single quotes for the shell and must not contain one itself.
        const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc=size=" + size + ":rate=25:duration=" +
                                seconds + " -f lavfi -i sine=frequency=440:duration=" + seconds + " " +
                                codecs + " '" + (folder_.path() / "mv" / name).string() + "'";
        // A failed assertion returns from this helper only: the test is marked as failed, but its
        // body goes on.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
};

struct Format {
    const char* file;
    const char* codecs;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter in its messages.
void PrintTo(const Format& f, std::ostream* os) { *os << f.file << " (" << f.codecs << ")"; }

class MovieFormat : public MovieTest, public ::testing::WithParamInterface<Format> {};

TEST_P(MovieFormat, PlaysToTheEndWithItsSound) {
    MakeMovie(GetParam().file, GetParam().codecs);
    // Capture has to be on before the movie starts, since the call below returns only when
    // playback is over.
    kit::testing::CaptureAudio(true);
    const int before = kit::testing::PresentCount();
    EXPECT_EQ(PlayMovieFullScreen((std::string("mv\\") + GetParam().file).c_str(), 1, 0), 0);
    // One second at 25 pictures must give exactly 25 presents: none dropped, none shown twice.
    EXPECT_EQ(kit::testing::PresentCount() - before, kMovieFrames);
    // 16:9 in 4:3: black bands above and below, the picture between.
    const KitSurface& back = kit::BackBuffer();
    // A 160x90 picture widened to 640 is 360 rows high, which leaves (480 - 360) / 2 = 60 black
    // rows above and below. Rows 30 and 450 lie in the bands, and row 240 is the middle of the
    // picture.
    EXPECT_EQ(back.At(320, 30) & 0xFFFFFF, 0u);
    EXPECT_EQ(back.At(320, 450) & 0xFFFFFF, 0u);
    int lit = 0;
    for (int x = 0; x < 640; ++x) lit += (back.At(x, 240) & 0xFFFFFF) != 0;
    // A lower bound rather than 640, because the test picture may have black pixels of its own.
    EXPECT_GT(lit, 400);
    float peak = 0;
    for (float s : kit::testing::TakeCapturedAudio()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.05f) << "the movie's sound went through the mixer";
}

INSTANTIATE_TEST_SUITE_P(Formats, MovieFormat,
                         ::testing::Values(Format{"t.ogv", "-c:v libtheora -q:v 6 -c:a libvorbis -page_duration 100000"},
                                           Format{"m.mp4", "-c:v mpeg4 -c:a aac"},
                                           Format{"a.avi", "-c:v mpeg4 -c:a pcm_s16le"}),
                         [](const ::testing::TestParamInfo<Format>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "t.ogv" becomes "t_ogv".
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

TEST_F(MovieTest, AFreshKeyPressStopsIt) {
    MakeMovie("m.mp4", "-c:v mpeg4 -c:a aac");
    // The key goes down during playback, at message pump call 10, so the player sees it change
    // from up to down. The hook is in place before the movie starts because PlayMovieFullScreen
    // blocks.
    kit::testing::SetMessagePumpHook([](int call) {
        if (call == 10) kit::testing::SetKey(KEY_Z, true);
    });
    const int before = kit::testing::PresentCount();
    // Stopping by key still counts as success. The bounds below ask for at least one picture and
    // far fewer than the full 25.
    EXPECT_EQ(PlayMovieFullScreen("mv\\m.mp4", 1, 0), 0);
    const int shown = kit::testing::PresentCount() - before;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 8);
}

TEST_F(MovieTest, AKeyHeldFromBeforeDoesNotStopIt) {
    MakeMovie("t.ogv", "-c:v libtheora -c:a libvorbis");
    // Pressed before playback and never released, so there is no change from up to down to react
    // to, and all 25 pictures must appear.
    kit::testing::SetKey(KEY_Z, true);
    const int before = kit::testing::PresentCount();
    EXPECT_EQ(PlayMovieFullScreen("mv\\t.ogv", 1, 0), 0);
    EXPECT_EQ(kit::testing::PresentCount() - before, kMovieFrames);
}

TEST_F(MovieTest, APadButtonStopsIt) {
    MakeMovie("t.ogv", "-c:v libtheora -c:a libvorbis");
    kit::testing::SetMessagePumpHook([](int call) {
        if (call == 5) kit::testing::SetPadBits(2, PadButtonBit(1));
    });
    const int before = kit::testing::PresentCount();
    PlayMovieFullScreen("mv\\t.ogv", 1, 0);
    EXPECT_LT(kit::testing::PresentCount() - before, 5);
}

TEST_F(MovieTest, ACloseRequestEndsItAndStaysSet) {
    MakeMovie("m.mp4", "-c:v mpeg4 -an");
    kit::testing::SetMessagePumpHook([](int call) {
        // Raised from inside the pump, the way a window event would arrive while the movie holds
        // the thread.
        if (call == 3) kit::testing::RequestClose();
    });
    const int before = kit::testing::PresentCount();
    PlayMovieFullScreen("mv\\m.mp4", 1, 0);
    EXPECT_LT(kit::testing::PresentCount() - before, 5);
    // The movie must not use the request up: the caller's own message loop has to see it
    // afterwards and end too.
    EXPECT_NE(ProcessWindowMessages(), 0);
}

TEST_F(MovieTest, MoviesThatCannotBeOpenedReturnNonZero) {
    folder_.Write("mv/garbage.mp4", "not a movie at all");
    // Starts with the Ogg page signature, so a look at the first four bytes is not enough to
    // refuse it.
    folder_.Write("mv/garbage.ogv", std::string("OggS") + std::string(200, '\x01'));
    EXPECT_NE(PlayMovieFullScreen("mv\\missing.mp4", 1, 0), 0);
    EXPECT_NE(PlayMovieFullScreen("mv\\garbage.mp4", 1, 0), 0);
    EXPECT_NE(PlayMovieFullScreen("mv\\garbage.ogv", 1, 0), 0);
    EXPECT_NE(PlayMovieFullScreen(nullptr, 1, 0), 0);
}

TEST_F(MovieTest, MoviesLargerThanTheLimitAreRefusedAtOnce) {
    // Each refused size is too large on one side only, so width and height are tested separately.
    // The last case, 1920 wide, must still play, which places the width limit from 1920 up to but
    // not including 1936.
    const struct {
        const char* file;
        const char* codecs;
        const char* size;
    } cases[] = {
        {"wide.ogv", "-c:v libtheora -c:a libvorbis", "1936x16"},
        {"tall.ogv", "-c:v libtheora -c:a libvorbis", "16x1096"},
        {"wide.mp4", "-c:v mpeg4 -c:a aac", "1936x16"},
        {"tall.avi", "-c:v mpeg4 -c:a pcm_s16le", "16x1096"},
        {"fits.ogv", "-c:v libtheora -c:a libvorbis", "1920x16"},
    };
    for (const auto& c : cases) {
        // 0.08 seconds at 25 pictures a second is two pictures, enough to tell playing from
        // refusing.
        MakeMovie(c.file, c.codecs, c.size, "0.08");
        const int before = kit::testing::PresentCount();
        const int result = PlayMovieFullScreen((std::string("mv\\") + c.file).c_str(), 1, 0);
        if (std::string(c.file) == "fits.ogv") {
            EXPECT_EQ(result, 0);
            EXPECT_GT(kit::testing::PresentCount(), before);
        } else {
            EXPECT_NE(result, 0) << c.file;
            // Refusal has to come before anything is presented, so the screen never flickers for a
            // movie that will not play.
            EXPECT_EQ(kit::testing::PresentCount(), before) << c.file;
        }
    }
}
// swscale writes its rows in blocks and wrote past the end of small or odd
// pictures given at their exact size, corrupting the heap. The room after a
// decoded picture (marked before) is never written.
TEST_F(MovieTest, SmallOddPicturesAreWrittenInsideTheirFrame) {
    for (const char* size : {"8x6", "26x4", "6x4", "30x10"}) {
        const std::string name = std::string("odd") + size + ".mp4";
        MakeMovie(name, "-c:v mpeg4 -pix_fmt yuv420p -an", size, "0.2");
        std::ifstream in(folder_.path() / "mv" / name, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Opens the decoder directly instead of through PlayMovieFullScreen, so the test can
        // supply the frame buffer. The callback drops any sound.
        auto movie = kit::detail::OpenFfmpegMovie(std::move(bytes), [](const float*, int, int) {});
        ASSERT_NE(movie, nullptr) << size;
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(size, "%dx%d", &w, &h), 2);
        const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
        constexpr size_t kGuard = 64;
        constexpr uint32_t kMark = 0x5A5A5A5Au;
        KitSurface frame(w, h);
        // Growing the vector writes the marks behind the picture, and shrinking it again keeps
        // both the buffer and the marks. For 8x6 that is 48 pixels followed by 64 marked words.
        frame.pixels.resize(area + kGuard, kMark);
        frame.pixels.resize(area);
        int frames = 0;
        // NextFrame returns false at the end of the movie, which ends the loop. The same frame is
        // passed each time, so every picture is checked against the same marks.
        for (int64_t due = 0; movie->NextFrame(frame, due); ++frames) {
            ASSERT_EQ(frame.width, w);
            ASSERT_EQ(frame.height, h);
            // Had the decoder put a new buffer in place, the marks would be gone and the reads
            // below could leave the allocation.
            ASSERT_GE(frame.pixels.capacity(), area + kGuard) << size;  // the same buffer
            const uint32_t* after = frame.pixels.data() + area;
            for (size_t i = 0; i < kGuard; ++i) ASSERT_EQ(after[i], kMark) << size << " frame " << frames << " word " << i;
            // The last pixel must be opaque, so the rows have to be converted right to the end.
            EXPECT_EQ(frame.pixels[area - 1] >> 24, 0xFFu) << size;
        }
        // Without this, a decoder that gave no pictures would pass, as the checks in the loop
        // would never run.
        EXPECT_GT(frames, 0) << size;
    }
}
}  // namespace
