// The game started on an archive of its sample "data" folder, with the
// folder gone: start-up hands the key setting to the file layer, and the
// packer's default key is the same setting.
#include "core/startup.h"
#include "files/archive_format.h"
#include "files/archive_set.h"
#include "files/archive_settings.h"
#include "files/archive_writer.h"
#include "files/data_file.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/testing.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace archive_format;

namespace {
std::string HostBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Gives each test its own copy of the sample game and a key setting taken from a clean
// environment, so that neither the shared game data nor the user's key variable affects the
// result.
class ArchiveStartupTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        ClearArchiveState();
        game = folder_.path() / "game";
        fs::create_directories(game);
        fs::copy(fs::path(GAMEDATA_DIR) / "data", game / "data", fs::copy_options::recursive);
        const char* env = std::getenv(kKeyEnvironment);
        // The value is copied because the pointer from getenv may not outlive the unsetenv below.
        // The optional keeps an unset variable apart from an empty one, so TearDown can restore
        // either.
        savedKey = env ? std::optional<std::string>(env) : std::nullopt;
        unsetenv(kKeyEnvironment);
    }
    void TearDown() override {
        if (savedKey) setenv(kKeyEnvironment, savedKey->c_str(), 1);
        else unsetenv(kKeyEnvironment);
        ClearArchiveState();
        ClearArchiveSettings();
        HeadlessKitTest::TearDown();
    }

    // Packs "data" as the packer does by default and moves the folder away.
    void PackAndHide(ArchivePacking packing) {
        std::string error;
        ASSERT_TRUE(PackArchiveFolder((game / "data").string(), (game / "data.vek").string(), packing,
                                      ArchiveBuildOptions {}, &error))
            << error;
        // The folder moves out of the game folder but is kept, since tests compare against it.
        // Without the move, the game could start from the loose files and prove nothing.
        fs::rename(game / "data", folder_.path() / "data.original");
        kit::SetGameFolder(game.string());
    }

    int RunGame(std::string* errors = nullptr) {
        // Asks for the window to close as soon as the message pump runs, so GameMain returns
        // instead of waiting for a user.
        kit::testing::SetMessagePumpHook([](int) { kit::testing::RequestClose(); });
        // Skipped archives are reported on stderr, so it is captured around the run for the tests
        // that look for those lines.
        testing::internal::CaptureStderr();
        const int result = GameMain();
        const std::string written = testing::internal::GetCapturedStderr();
        if (errors) *errors = written;
        return result;
    }

    fs::path game;
    std::optional<std::string> savedKey;
};

TEST_F(ArchiveStartupTest, EverySampleFileReadsBackFromTheArchive) {
    SetArchiveExtension(kGameExtension);  // as start-up does
    SetArchiveKeyString(ArchiveKeySetting());
    for (const ArchivePacking packing : {ArchivePacking::Store, ArchivePacking::Compress}) {
        PackAndHide(packing);
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder_.path() / "data.original")) {
            if (!entry.is_regular_file()) continue;
            const std::string inner = fs::relative(entry.path(), folder_.path() / "data.original").generic_string();
            // The inner path uses forward slashes after a backslash, so mixed separators are
            // covered too.
            const DataFileHandle file = OpenDataFile(("data\\" + inner).c_str(), 0);
            ASSERT_NE(file, 0) << inner;
            std::string bytes;
            for (int c; (c = ReadDataFileByte(file)) != -1;) bytes += static_cast<char>(c);
            CloseDataFile(file);
            EXPECT_EQ(bytes, HostBytes(entry.path())) << inner;
            ++files;
        }
        // Guards against an empty folder walk, which would pass without comparing anything.
        EXPECT_GE(files, 3);
        // Undoes PackAndHide for the next packing: the cached archive is dropped, the folder goes
        // back where the packer expects it, and the old archive is removed.
        ClearArchiveState();
        fs::rename(folder_.path() / "data.original", game / "data");
        fs::remove(game / "data.vek");
    }
}

TEST_F(ArchiveStartupTest, TheGameStartsFromTheArchive) {
    PackAndHide(ArchivePacking::Smaller);
    EXPECT_EQ(RunGame(), 0);
    // Items can only come from the archive here, so a filled table shows that start-up set the
    // extension and key before loading.
    EXPECT_GT(ItemCount, 30);
    EXPECT_NE(FindItemHandleById(ItemTable, 100), -1);
}

TEST_F(ArchiveStartupTest, AnotherKeySettingCannotReadTheArchive) {
    PackAndHide(ArchivePacking::Smaller);
    // Set after packing, so the archive has the default key and only the game sees the other one.
    setenv(kKeyEnvironment, "not the key the archive was packed with", 1);
    std::string errors;
    EXPECT_NE(RunGame(&errors), 0);  // no item table: the game stops at start-up
    EXPECT_NE(errors.find("archive skipped: data.vek (wrong key)\n"), std::string::npos) << errors;
}

// Counts matches from one character after the last, so overlapping ones count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(ArchiveStartupTest, ADamagedArchiveBesideItsFolderIsNamedOnceAndSkipped) {
    // Three bytes are reported as a bad header; 64 equal bytes are long enough to be tried with
    // the keys and are reported as a wrong key.
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"VEK", "bad header"},
        {std::string(64, '\x5a'), "wrong key"},
    };
    for (const auto& c : cases) {
        ClearArchiveState();
        // Each case gets its own game folder with the loose data still in it, so the game can
        // start normally once the archive is skipped.
        const fs::path place = folder_.path() / (std::string("g") + c.why);
        fs::create_directories(place);
        fs::copy(game / "data", place / "data", fs::copy_options::recursive);
        std::ofstream(place / "data.vek", std::ios::binary) << c.bytes;
        kit::SetGameFolder(place.string());
        std::string errors;
        EXPECT_EQ(RunGame(&errors), 0) << c.why;
        EXPECT_GT(ItemCount, 30);
        // Start-up opens more than one path under data, yet the message must appear once, not once
        // for each open.
        EXPECT_EQ(Count(errors, std::string("archive skipped: data.vek (") + c.why + ")\n"), 1u) << errors;
    }
}
}  // namespace
