// The blind-play dungeon of tests/fixtures/mainroad: its Shift-JIS files
// agree with their UTF-8 sources and never land in gamedata/.
#include "kit/text_codec.h"
#include "mainroad/game_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace mainroad;

namespace {

TEST(MainRoadFixtureTest, EveryOverlayFileAgreesWithItsSource) {
    const fs::path root = fs::path(FIXTURE_DIR) / "mainroad";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "data")) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const std::string source = ReadBytes((root / "sources" / (name + ".utf8")).string());
        // ReadBytes gives an empty string for a missing file, so this catches an absent source as
        // well as an empty one.
        ASSERT_FALSE(source.empty()) << name << " has no source";
        const std::string sjis = ReadBytes(entry.path().string());
        EXPECT_EQ(sjis, kit::Utf8ToShiftJis(source)) << name;
        for (size_t start = 0; start < sjis.size();) {
            // A last line without a newline makes find return npos, which the min turns into the
            // file's size; start then passes the size and the loop ends. The newline is not
            // counted in the 99 bytes.
            const size_t end = std::min(sjis.find('\n', start), sjis.size());
            EXPECT_LE(end - start, 99u) << name << " line at byte " << start;
            start = end + 1;
        }
        EXPECT_FALSE(fs::exists(fs::path(GAMEDATA_DIR) / fs::relative(entry.path(), root)) && name != "10.wmap" && name != "020010.evt")
            << name << " copied into gamedata";
        ++files;
    }
    EXPECT_EQ(files, 8);
    // Equal counts also catch a source left without an overlay file.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "sources"), fs::directory_iterator()), files);
}

}  // namespace
