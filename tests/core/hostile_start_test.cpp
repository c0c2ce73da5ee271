// The game started on a copy of its folder in which one picture or sound is
// hostile: it starts, names the file once on stderr and goes on without it.
#include "core/startup.h"
#include "kit/folders.h"
#include "kit/testing.h"
#include "support/headless.h"
#include "support/hostile_files.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {
// The kind selects the replacement bytes and, with its spaces turned into underscores, also names
// the test, so no two cases may share a kind.
struct HostileCase {
    const char* file;  // under the game folder
    const char* kind;
};

// GoogleTest finds this by argument lookup and prints the file and the kind instead of the raw
// bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.file << " (" << c.kind << ")"; }

class HostileStart : public HeadlessKitTest, public ::testing::WithParamInterface<HostileCase> {};

std::string Replacement(const HostileCase& c, const fs::path& original) {
    const std::string kind = c.kind;
    if (kind == "forged length") {
        std::ifstream in(original, std::ios::binary);
        std::vector<uint8_t> ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto forged = hostile::ForgeLastOggGranule(ogg, uint64_t{1} << 40);
        return std::string(forged.begin(), forged.end());
    }
    // The picture kinds are headers that claim huge sizes. At 4 bytes a pixel, 100000 by 100000
    // would take 40 GB, so a loader that believed the header would break the memory limit checked
    // in the test.
    if (kind == "bmp") return hostile::BmpHeader(30000, 30000);
    if (kind == "jpeg") return hostile::JpegHeader(65500, 65500);
    if (kind == "png") return hostile::PngHeader(100000, 100000);
    // A kind not listed above also ends here and gives an empty file.
    return "";  // empty
}

TEST_P(HostileStart, TheGameStartsAndNamesTheFileOnce) {
    const HostileCase c = GetParam();
    const fs::path game = folder_.path() / "game";
    if (!fs::exists(fs::path(GAMEDATA_DIR) / c.file)) GTEST_SKIP() << "run scripts/make-assets.sh first";
    fs::copy(GAMEDATA_DIR, game, fs::copy_options::recursive);
    std::ofstream(game / c.file, std::ios::binary | std::ios::trunc) << Replacement(c, game / c.file);
    kit::SetGameFolder(game.string());
    // GameMain runs until it is asked to close. The hook asks at the 600th call, so the start has
    // that many calls in which to finish.
    kit::testing::SetMessagePumpHook([](int call) {
        if (call == 600) kit::testing::RequestClose();  // after the loading view
    });
    ::testing::internal::CaptureStderr();
    const int result = GameMain();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0) << errors;
    std::string name = c.file;
    // Messages spell paths with backslashes, so "graphic/O/Fscore.png" has to become
    // "graphic\O\Fscore.png" before the search.
    for (char& ch : name) ch = ch == '/' ? '\\' : ch;
    const size_t first = errors.find(name);
    // A forged length may still leave a playable sound (then nothing is
    // said); everything else is refused.
    if (std::string(c.kind) != "forged length") {
        EXPECT_NE(first, std::string::npos) << errors;
    }
    // The first and the last match are the same only when the name occurs at most once. With no
    // match both are npos, so this also holds for a case in which nothing is said.
    EXPECT_EQ(first, errors.rfind(name)) << errors;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in KB and is the peak of the whole process so far, so tests run
    // earlier in the same process count towards it.
    RecordProperty("peak_rss_kb", static_cast<int>(usage.ru_maxrss));
#if !defined(__SANITIZE_ADDRESS__)
    // The limit is 400 MB. It is left out under AddressSanitizer, whose own bookkeeping adds to
    // the resident memory.
    EXPECT_LT(usage.ru_maxrss, 400 * 1024) << "KB resident at the peak";
#endif
}

INSTANTIATE_TEST_SUITE_P(OneFileReplaced, HostileStart,
                         ::testing::Values(HostileCase{"sound/se/sys_enter.ogg", "forged length"},
                                           HostileCase{"sound/se/sys_select.ogg", "empty"},
                                           HostileCase{"graphic/O/rarelitystar.png", "bmp"},
                                           HostileCase{"graphic/O/Fscore.png", "png"},
                                           HostileCase{"graphic/O/cursorstar01.jpg", "jpeg"}),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             std::string name = info.param.kind;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "forged length" becomes "forged_length".
                             for (char& ch : name) ch = ch == ' ' ? '_' : ch;
                             return name;
                         });
}  // namespace
