/*
 * Builds small archives in memory and checks what can be read back from them: contents, seek
 * positions, folder walks and key handling. The fixture keeps one scrambled image and runs the
 * same tests over three ways of opening it, with the test parameter choosing the way. A test calls
 * Open first, reads through the shared archive, and leaves closing it to TearDown. The plain tests
 * after the fixture open images directly, to check that the caller's buffer is changed in place
 * and put back, that other format versions read, and that an empty archive still has a root.
 */
#include "files/archive.h"
#include "files/archive_entry.h"

#include "archive_test_util.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace archive_format;

namespace {
const std::string kStoredText = MixedBytes(100, 11);
// Long enough to need many reads in ReadAll: 25 chunks of 777 bytes make 19425, a 26th brings the
// last 575, and the next read returns 0.
const std::string kPackedText = MixedBytes(20000, 12);

// "other/map" is a file that shares its name with the top folder "map", so a lookup that ignores
// the entry's kind or its parent folder would go wrong.
std::vector<ArchiveSourceFile> SampleEntries() {
    return {Entry("KT.txt", kStoredText, ArchivePacking::Store),
            Entry("wmap/00.wmn", kPackedText, ArchivePacking::Compress),
            Entry("map/deep/a.mapf", "deep file", ArchivePacking::Store),
            Entry("map/deep/b.mapf", kPackedText, ArchivePacking::Compress),
            Entry("other/map", "a file named like a folder"), Entry("empty/", "")};
}

std::string ReadAll(Archive& archive, const char* path) {
    ArchiveEntryState entry;
    if (OpenArchiveEntry(entry, archive, path, 0) != 0) return "<missing>";
    std::string out;
    char chunk[777];
    // A negative result ends the loop just as 0 does, so a failed read shows up as text that is
    // too short, not as an error of its own.
    for (int64_t n; (n = ReadArchiveEntry(entry, chunk, sizeof chunk)) > 0;) out.append(chunk, n);
    CloseArchiveEntry(entry);
    return out;
}

// Every archive kind: over an image, streamed from a file, loaded whole.
class ArchiveReaderTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { image = BuildTestArchive(SampleEntries()); }
    // An archive opened from memory works inside image, so it is closed here while that vector
    // still exists.
    void TearDown() override { CloseArchive(archive); }

    // Parameter 0 opens the image in place, 1 opens a file written from it, and 2 loads that file
    // whole. Returns 0 on success and -1 on failure, as the open calls do.
    int Open(const char* key = kDefaultKeyString) {
        if (GetParam() == 0) return OpenArchiveFromMemory(archive, image.data(), image.size(), key);
        game.Write("data.vek", std::string(image.begin(), image.end()));
        return GetParam() == 1 ? OpenArchiveFile(archive, "data.vek", key) : OpenArchiveFileWhole(archive, "data.vek", key);
    }

    TempGameFolder game;
    std::vector<uint8_t> image;
    Archive archive;
};

TEST_P(ArchiveReaderTest, StoredCompressedAndNestedFilesReadBack) {
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(ReadAll(archive, "KT.txt"), kStoredText);
    // Names match whatever their case, both slashes separate folders, and a leading slash starts
    // at the archive's root.
    EXPECT_EQ(ReadAll(archive, "kt.TXT"), kStoredText);
    EXPECT_EQ(ReadAll(archive, "WMAP\\00.WMN"), kPackedText);
    EXPECT_EQ(ReadAll(archive, "map/deep/a.mapf"), "deep file");
    EXPECT_EQ(ReadAll(archive, "Map\\Deep\\B.MAPF"), kPackedText);
    EXPECT_EQ(ReadAll(archive, "\\KT.txt"), kStoredText);
    EXPECT_EQ(ReadAll(archive, "missing.txt"), "<missing>");
    EXPECT_EQ(ReadAll(archive, "wmap"), "<missing>");  // a folder is no file
    EXPECT_EQ(ReadAll(archive, "empty/"), "<missing>");
    // The second folder is missing from the first even though a file of its name is there.
    EXPECT_EQ(ReadAll(archive, "other/map/deep/a.mapf"), "<missing>");
    // Opening by path, whether it succeeds or fails, must leave the current folder at the root, or
    // later relative paths would start elsewhere.
    EXPECT_EQ(archive.CurrentDir, 0u);
}

TEST_P(ArchiveReaderTest, ReadsSeeksAndTheEndFlag) {
    ASSERT_EQ(Open(), 0);
    ArchiveEntryState entry;
    ASSERT_EQ(OpenArchiveEntry(entry, archive, "KT.txt", 0), 0);
    char buffer[64];
    EXPECT_EQ(ReadArchiveEntry(entry, buffer, 64), 64);
    // 100 bytes less the 64 already read leaves 36. A short read that just reaches the end does
    // not set the end flag; only the next read, which returns 0, does.
    EXPECT_EQ(ReadArchiveEntry(entry, buffer, 64), 36);
    EXPECT_EQ(EofArchiveEntry(entry), 0);
    EXPECT_EQ(ReadArchiveEntry(entry, buffer, 64), 0);
    EXPECT_EQ(EofArchiveEntry(entry), -1);
    EXPECT_EQ(ReadArchiveEntry(entry, buffer, 64), 0);
    // A seek clears the end flag. Ten bytes back from the end of 100 is position 90.
    EXPECT_EQ(SeekArchiveEntry(entry, -10, kSeekEnd), 0);
    EXPECT_EQ(EofArchiveEntry(entry), 0);
    EXPECT_EQ(TellArchiveEntry(entry), 90);
    EXPECT_EQ(ReadArchiveEntry(entry, buffer, 64), 10);
    EXPECT_EQ(std::string(buffer, 10), kStoredText.substr(90));
    // Seeks outside the file succeed and are clamped: 100 - 500 becomes 0, and 1000 becomes 100.
    EXPECT_EQ(SeekArchiveEntry(entry, -500, kSeekCur), 0);
    EXPECT_EQ(TellArchiveEntry(entry), 0);
    EXPECT_EQ(SeekArchiveEntry(entry, 1000, kSeekSet), 0);
    EXPECT_EQ(TellArchiveEntry(entry), 100);
    EXPECT_EQ(SeekArchiveEntry(entry, INT64_MIN, kSeekEnd), 0);
    EXPECT_EQ(TellArchiveEntry(entry), 0);
    // Clamping covers offsets only; an unknown origin is an error.
    EXPECT_EQ(SeekArchiveEntry(entry, 0, 7), -1);
    EXPECT_EQ(PollArchiveEntry(entry), 1);
    EXPECT_EQ(CloseArchiveEntry(entry), 0);
    // A closed entry refuses reads, and a second close reports -1.
    EXPECT_EQ(ReadArchiveEntry(entry, buffer, 1), -1);
    EXPECT_EQ(CloseArchiveEntry(entry), -1);
}

TEST_P(ArchiveReaderTest, WrongKeyFailsAndTheFallbackKeyOpens) {
    EXPECT_EQ(Open("another key"), -1);
    EXPECT_FALSE(IsArchiveOpen(archive));
    // An archive scrambled with the fallback key opens with any key string.
    image = Unscrambled(image);
    ArchiveKey fallback;
    MakeFallbackArchiveKey(fallback);
    // XOR with the same key undoes itself, so Unscrambled has taken the first key off and this
    // call puts the fallback key on. That only works if the failed open above left image as it
    // was.
    XorArchiveData(image.size(), image.data(), 0, fallback);
    ASSERT_EQ(Open("another key"), 0);
    EXPECT_EQ(archive.Key, fallback);
    EXPECT_EQ(ReadAll(archive, "wmap/00.wmn"), kPackedText);
}

TEST_P(ArchiveReaderTest, FolderWalks) {
    ASSERT_EQ(Open(), 0);
    ArchiveNameKey key;
    EXPECT_EQ(ChangeArchiveDir(archive, "..", false, nullptr), -1);  // at the root
    ASSERT_EQ(ChangeArchiveDir(archive, "map\\deep", false, &key), 0);
    // The key receives the last component looked up, folded to upper case.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(key.Name)), "DEEP");
    EXPECT_EQ(ReadAll(archive, "a.mapf"), "deep file");
    const uint32_t deep = archive.CurrentDir;
    EXPECT_EQ(ChangeArchiveDir(archive, "..", false, nullptr), 0);
    EXPECT_EQ(ChangeArchiveDir(archive, "deep", false, nullptr), 0);
    EXPECT_EQ(archive.CurrentDir, deep);
    EXPECT_EQ(ChangeArchiveDir(archive, ".", false, nullptr), 0);
    EXPECT_EQ(archive.CurrentDir, deep);
    // A missing component stops the walk; with restore it goes back.
    EXPECT_EQ(ChangeArchiveDir(archive, "/wmap/nothing/x", true, &key), -1);
    // The walk broke off at "nothing", so the key holds that component and not the "x" after it.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(key.Name)), "NOTHING");
    EXPECT_EQ(archive.CurrentDir, deep);
    EXPECT_EQ(ChangeArchiveDir(archive, "/wmap/nothing", false, nullptr), -1);
    EXPECT_NE(archive.CurrentDir, deep);  // stopped in "wmap"
    EXPECT_EQ(ChangeArchiveDir(archive, "/", false, nullptr), 0);
    EXPECT_EQ(archive.CurrentDir, 0u);
    EXPECT_EQ(ChangeArchiveDir(archive, "other\\map", false, nullptr), -1);  // a file, not a folder
}

// The values must match the branches in Open, where anything other than 0 or 1 loads the file
// whole.
INSTANTIATE_TEST_SUITE_P(Kinds, ArchiveReaderTest, ::testing::Values(0, 1, 2));

TEST(ArchiveImageTest, TheCallersImageIsUnscrambledWhileOpenAndRestoredAfter) {
    const std::vector<uint8_t> original = BuildTestArchive(SampleEntries());
    std::vector<uint8_t> image = original;
    Archive archive;
    ASSERT_EQ(OpenArchiveFromMemory(archive, image.data(), image.size(), kDefaultKeyString), 0);
    // No copy is made: the open archive reads from the caller's own buffer, which must stay in
    // place until CloseArchive.
    EXPECT_EQ(GetArchiveImage(archive), image.data());
    EXPECT_EQ(Get16(image.data()), kMagic);
    uint64_t offset = 0, size = 0;
    ASSERT_EQ(LocateArchiveFile(archive, "kt.txt", &offset, &size), 0);
    // The offset counts from the start of the image, so a stored file can be used directly from
    // the buffer. A compressed one has no such plain bytes and is refused.
    EXPECT_EQ(std::string(image.begin() + offset, image.begin() + offset + size), kStoredText);
    EXPECT_EQ(LocateArchiveFile(archive, "wmap/00.wmn", &offset, &size), -1);  // compressed
    EXPECT_EQ(LocateArchiveFile(archive, "none", &offset, &size), -1);
    EXPECT_EQ(OpenArchiveFromMemory(archive, image.data(), image.size(), kDefaultKeyString), -1);  // already open
    CloseArchive(archive);
    EXPECT_EQ(image, original);
    EXPECT_EQ(OpenArchiveFromMemory(archive, image.data(), image.size(), "wrong"), -1);
    // A failed open must also put back the bytes it unscrambled while trying keys.
    EXPECT_EQ(image, original);
}

TEST(ArchiveImageTest, OldVersionsAndTheFillKey) {
    // The image is built and opened with a null key string, so both sides derive the same key from
    // it.
    for (uint16_t version : {0, 1, 3}) {
        std::vector<uint8_t> image = BuildTestArchive(SampleEntries(), nullptr, version);
        Archive archive;
        ASSERT_EQ(OpenArchiveFromMemory(archive, image.data(), image.size(), nullptr), 0) << version;
        EXPECT_EQ(ReadAll(archive, "KT.txt"), kStoredText);
        EXPECT_EQ(ReadAll(archive, "map/deep/b.mapf"), kPackedText);
        ArchiveFileRecord record;
        ASSERT_TRUE(FindArchiveFileRecord("wmap/00.wmn", archive, record));
        // The entry asks for compression, but versions 0 and 1 store it plain; of the three
        // versions here only 3 gives a compressed record.
        EXPECT_EQ(record.IsCompressed(), version >= 2);
        CloseArchive(archive);
    }
}

TEST(ArchiveImageTest, AnEmptyArchiveHasARootAndNothingElse) {
    std::vector<uint8_t> image = BuildTestArchive({});
    Archive archive;
    ASSERT_EQ(OpenArchiveFromMemory(archive, image.data(), image.size(), kDefaultKeyString), 0);
    EXPECT_EQ(ReadAll(archive, "x"), "<missing>");
    ArchiveDirRecord root;
    // The root folder's record is at offset 0, the same value CurrentDir has at the root.
    ASSERT_TRUE(ReadArchiveDirRecord(archive, 0, root));
    EXPECT_EQ(root.Count, 0u);
    EXPECT_EQ(root.Parent, kNoParent);
    CloseArchive(archive);
}
}  // namespace
