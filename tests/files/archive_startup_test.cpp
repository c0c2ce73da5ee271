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

class ArchiveStartupTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        ClearArchiveState();
        game = folder_.path() / "game";
        fs::create_directories(game);
        fs::copy(fs::path(GAMEDATA_DIR) / "data", game / "data", fs::copy_options::recursive);
        const char* env = std::getenv(kKeyEnvironment);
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
        fs::rename(game / "data", folder_.path() / "data.original");
        kit::SetGameFolder(game.string());
    }

    int RunGame() {
        kit::testing::SetMessagePumpHook([](int) { kit::testing::RequestClose(); });
        testing::internal::CaptureStderr();
        const int result = GameMain();
        testing::internal::GetCapturedStderr();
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
            const DataFileHandle file = OpenDataFile(("data\\" + inner).c_str(), 0);
            ASSERT_NE(file, 0) << inner;
            std::string bytes;
            for (int c; (c = ReadDataFileByte(file)) != -1;) bytes += static_cast<char>(c);
            CloseDataFile(file);
            EXPECT_EQ(bytes, HostBytes(entry.path())) << inner;
            ++files;
        }
        EXPECT_GE(files, 3);
        ClearArchiveState();
        fs::rename(folder_.path() / "data.original", game / "data");
        fs::remove(game / "data.vek");
    }
}

TEST_F(ArchiveStartupTest, TheGameStartsFromTheArchive) {
    PackAndHide(ArchivePacking::Smaller);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_GT(ItemCount, 30);
    EXPECT_NE(FindItemHandleById(ItemTable, 100), -1);
}

TEST_F(ArchiveStartupTest, AnotherKeySettingCannotReadTheArchive) {
    PackAndHide(ArchivePacking::Smaller);
    setenv(kKeyEnvironment, "not the key the archive was packed with", 1);
    EXPECT_NE(RunGame(), 0);  // no item table: the game stops at start-up
}
}  // namespace
