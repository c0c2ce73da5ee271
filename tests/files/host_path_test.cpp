#include "files/host_path.h"

#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(HostPath, BackslashesSlashesAndCaseReachTheSameFile) {
    TempGameFolder game;
    const std::string file = game.Write("data/wmap/00.wmn", "1\n");
    for (const char* path : {"data\\wmap\\00.wmn", "data/wmap/00.wmn", "DATA\\WMap\\00.WMN", "data//wmap/./00.wmn"}) {
        std::string host;
        ASSERT_TRUE(HostPath(path, host)) << path;
        EXPECT_EQ(host, file) << path;
    }
}

TEST(HostPath, RefusesPathsThatLeaveTheGameFolder) {
    TempGameFolder game;
    std::string host;
    for (const char* path : {"../secret", "data/../../x", "data\\..\\item.ddb", "/etc/passwd", "\\etc\\passwd", ""}) {
        EXPECT_FALSE(HostPath(path, host)) << path;
    }
    EXPECT_FALSE(HostPath(nullptr, host));
}

TEST(HostPath, RefusesOverLongPathsInsteadOfCutting) {
    TempGameFolder game;
    std::string host;
    EXPECT_TRUE(HostPath(std::string(kMaxGamePath, 'a').c_str(), host));
    EXPECT_FALSE(HostPath(std::string(kMaxGamePath + 1, 'a').c_str(), host));
}

TEST(HostPath, TrailByte5CIsNoSeparatorAndNamesBecomeUtf8) {
    TempGameFolder game;
    // "表" and "ソ" end in 0x5C, "ポ" in 0x7C in Shift-JIS.
    const std::string file = game.Write("data/" + Utf8(u8"表ソポ") + ".txt", "x");
    std::string host;
    ASSERT_TRUE(HostPath("data\\表ソポ.txt", host));
    EXPECT_EQ(host, file);
}

TEST(HostPath, SaveDataAndLaunchSettingsLiveInTheWritableFolder) {
    TempGameFolder game;
    std::string host;
    ASSERT_TRUE(HostPath("savedata\\00.sdd", host));
    EXPECT_EQ(host, game.Writable() + "/savedata/00.sdd");
    ASSERT_TRUE(HostPath("default.dat", host));
    EXPECT_EQ(host, game.Writable() + "/default.dat");
    ASSERT_TRUE(HostPath("data/default.dat", host));
    EXPECT_EQ(host, game.Root() + "/data/default.dat");
}

TEST(HostPath, ExistingSpellingWinsForWrites) {
    TempGameFolder game;
    const std::string existing = game.WriteWritable("SaveData/Config.CFG", "");
    std::string host;
    ASSERT_TRUE(HostPath("savedata\\config.cfg", host));
    EXPECT_EQ(host, existing);
    // A new file keeps the spelling it was given, in the existing folder.
    ASSERT_TRUE(HostPath("savedata\\tempsdd", host));
    EXPECT_EQ(host, game.Writable() + "/SaveData/tempsdd");
}

TEST(HostPath, NewFilesInAFolderAreFoundAfterTheListingWasCached) {
    TempGameFolder game;
    game.Write("data/a.txt", "");
    std::string host;
    ASSERT_TRUE(HostPath("DATA/A.TXT", host));
    const std::string b = game.Write("data/b.txt", "");
    ASSERT_TRUE(HostPath("DATA/B.TXT", host));
    EXPECT_EQ(host, b);
}
// Whether the path was found: as spelled, through case folding, or not at
// all (a missing name, or any name below a missing folder).
// The probe for names that are usually missing gives the same answers.
TEST(HostPath, TellsWhetherThePathIsThere) {
    TempGameFolder game;
    const std::string file = game.Write("data/Map/a.txt", "");
    const std::string archive = game.Write("data/Map.DXA", "");
    const struct {
        const char* path;
        bool there;
        std::string host;
    } cases[] = {
        {"data/Map/a.txt", true, file},
        {"DATA\\map\\A.TXT", true, file},
        {"data/map/b.txt", false, game.Root() + "/data/Map/b.txt"},
        {"data/none/a.txt", false, game.Root() + "/data/none/a.txt"},
        {"data/none/表.txt", false, game.Root() + "/data/none/" + Utf8(u8"表") + ".txt"},
        {"data/Map.DXA", true, archive},
        {"DATA/map.dxa", true, archive},
        {"data.DXA", false, game.Root() + "/data.DXA"},
        {"data/Map/a.txt/b.DXA", false, file + "/b.DXA"},
    };
    for (const auto& c : cases) {
        std::string host;
        bool there = !c.there;
        ASSERT_TRUE(HostPath(c.path, host, &there)) << c.path;
        EXPECT_EQ(there, c.there) << c.path;
        EXPECT_EQ(host, c.host) << c.path;
        std::string probed;
        bool probedThere = !c.there;
        ASSERT_TRUE(ProbeHostPath(c.path, probed, probedThere)) << c.path;
        EXPECT_EQ(probedThere, c.there) << c.path;
        EXPECT_EQ(probed, c.host) << c.path;
    }
    std::string host;
    bool there = true;
    EXPECT_FALSE(ProbeHostPath("../data.DXA", host, there));
}

// A listing read in the folder's last tick is read again: a name added in
// the same tick (the same change time) is still found, in any spelling.
TEST(HostPath, NamesAddedRightAfterALookupAreFound) {
    TempGameFolder game;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "data/f" + std::to_string(i) + ".txt";
        const std::string file = game.Write(name, "");
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string host;
        ASSERT_TRUE(HostPath(upper.c_str(), host));
        EXPECT_EQ(host, file) << name;
    }
}
}  // namespace
