// Damaged and crafted archives: every offset, size, count and name length
// is checked, so a bad archive fails its opens instead of reading out of
// bounds, allocating without limit or handing back garbage.
#include "files/archive.h"
#include "files/archive_entry.h"
#include "files/archive_lz.h"

#include "archive_test_util.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace archive_format;

namespace {
// The length matters below: the cases with sizes 1999 and 2001 miss it by one byte to either side.
const std::string kPacked = MixedBytes(2000, 21);

// Root: a.txt (stored), p.bin (compressed), sub/ with b.txt (stored).
// File records at 0, 44, 88 and 132; the folder "sub" at directory record 16.
std::vector<uint8_t> Sample() {
    // The crafted cases address records by number, so adding or reordering entries here shifts
    // what they change.
    return BuildTestArchive({Entry("a.txt", "0123456789"), Entry("p.bin", kPacked, ArchivePacking::Compress),
                             Entry("sub/b.txt", "bbb")});
}

// Finds header, table and name fields in an unscrambled image. The header gives the table block's
// place in the file, while the file table, directory table and name offsets count from the start
// of that block, which is why Table() is added to each. It refers to the caller's vector and must
// not outlive it.
struct Fields {
    std::vector<uint8_t>& plain;
    uint32_t At(uint32_t offset) const { return Get32(plain.data() + offset); }
    uint32_t Table() const { return At(kHeaderTableOffset); }
    uint32_t Record(uint32_t record) const { return Table() + At(kHeaderFileTable) + record; }
    uint32_t Dir(uint32_t dir) const { return Table() + At(kHeaderDirTable) + dir; }
    // Follows the offset stored in the record, so it has to be called before a change to that
    // field.
    uint32_t Name(uint32_t record) const { return Table() + At(Record(record) + kRecordName); }
    // Const although it writes: the bytes belong to the vector behind the reference.
    void Set(uint32_t offset, uint32_t value) const { Put32(plain.data() + offset, value); }
};

// The sample with a change made to its unscrambled bytes.
std::vector<uint8_t> Crafted(const std::function<void(const Fields&)>& change) {
    std::vector<uint8_t> plain = Unscrambled(Sample());
    change(Fields {plain});
    return Unscrambled(plain);  // scrambling twice is unscrambling
}

// Takes the image by value, so the archive works on bytes of its own that live until after the
// close. The close also runs after a failed open and has to cope with an archive that never
// opened.
int OpenImage(std::vector<uint8_t> image) {
    Archive archive;
    const int result = OpenArchiveFromMemory(archive, image.data(), image.size(), kDefaultKeyString);
    CloseArchive(archive);
    return result;
}

// Opens the archive and one entry; -1 when either fails.
int OpenEntry(std::vector<uint8_t> image, const char* path) {
    Archive archive;
    // Kept apart from -1, so a case that expects a bad entry cannot pass because the whole archive
    // was refused.
    if (OpenArchiveFromMemory(archive, image.data(), image.size(), kDefaultKeyString) != 0) return -2;
    ArchiveEntryState entry;
    const int result = OpenArchiveEntry(entry, archive, path, 0);
    CloseArchiveEntry(entry);
    CloseArchive(archive);
    return result;
}

// The baseline for the cases below: if the sample did not open, they would pass for the wrong
// reason.
TEST(ArchiveFaultsTest, TheSampleItselfOpens) {
    EXPECT_EQ(OpenImage(Sample()), 0);
    for (const char* path : {"a.txt", "p.bin", "sub/b.txt"}) EXPECT_EQ(OpenEntry(Sample(), path), 0) << path;
}

TEST(ArchiveFaultsTest, EveryTruncationFailsTheOpen) {
    const std::vector<uint8_t> whole = Sample();
    // The table block ends the file, so even a cut of one byte takes something from the tables.
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_EQ(OpenImage(std::vector<uint8_t>(whole.begin(), whole.begin() + length)), -1) << length;
    }
}

// Each case starts from the good sample, so the change it makes is the only cause of the failure.
// These faults have to show at the open, before an entry is asked for.
TEST(ArchiveFaultsTest, BadHeadersAndTablesFailTheOpen) {
    // Several values are picked to upset 32-bit sums: a first record at 0xFFFFFFF0 plus one
    // 44-byte record wraps to 28, and 0x10000000 records of 44 bytes need more than 32 bits. A
    // directory table 8 bytes before the block end leaves half of a 16-byte root record.
    const struct {
        const char* what;
        std::function<void(const Fields&)> change;
    } cases[] = {
        {"magic", [](const Fields& f) { f.plain[0] = 'X'; }},
        {"version 4", [](const Fields& f) { f.plain[kHeaderVersion] = 4; }},
        {"table size past the file", [](const Fields& f) { f.Set(kHeaderTableSize, f.At(kHeaderTableSize) + 1); }},
        {"huge table size", [](const Fields& f) { f.Set(kHeaderTableSize, 0xFFFFFFFF); }},
        {"table offset past the file", [](const Fields& f) { f.Set(kHeaderTableOffset, 0xFFFFFF00); }},
        {"file table past the block", [](const Fields& f) { f.Set(kHeaderFileTable, 0x7FFFFFFF); }},
        {"directory table past the block", [](const Fields& f) { f.Set(kHeaderDirTable, f.At(kHeaderTableSize) + 4); }},
        {"root record cut by the block end", [](const Fields& f) { f.Set(kHeaderDirTable, f.At(kHeaderTableSize) - 8); }},
        {"huge folder count", [](const Fields& f) { f.Set(f.Dir(0) + kDirCount, 0x10000000); }},
        {"folder records past the table", [](const Fields& f) { f.Set(f.Dir(0) + kDirFirst, 0xFFFFFFF0); }},
        {"name offset past the table", [](const Fields& f) { f.Set(f.Record(0) + kRecordName, 0x00FFFFFF); }},
        {"huge name word count", [](const Fields& f) { Put16(f.plain.data() + f.Name(44), 0xFFFF); }},
        {"zero name word count", [](const Fields& f) { Put16(f.plain.data() + f.Name(44), 0); }},
        {"upper-case name without its zero", [](const Fields& f) { f.plain[f.Name(0) + 4 + 7] = 'X'; }},
        {"stored name without its zero",
         [](const Fields& f) {
             const uint32_t name = f.Name(88);  // "sub": one word, then "sub\0"
             // Steps over the 4-byte name head and the upper-case "SUB\0" to the fourth byte of
             // the stored name, which is its zero.
             f.plain[name + 4 + 4 + 3] = 'X';
         }},
        {"folder's directory record past the table", [](const Fields& f) { f.Set(f.Record(88) + kRecordData, 0xFFFF0); }},
        {"folder that is the root again", [](const Fields& f) { f.Set(f.Record(88) + kRecordData, 0); }},
        {"parent past the table", [](const Fields& f) { f.Set(f.Dir(16) + kDirParent, 0x0FFFFFFF); }},
        {"two folders with one directory record",
         [](const Fields& f) { f.Set(f.Record(0) + kRecordAttributes, kAttributeFolder), f.Set(f.Record(0) + kRecordData, 16); }},
        {"a record shared by two folders",
         [](const Fields& f) { f.Set(f.Dir(16) + kDirFirst, 0), f.Set(f.Dir(16) + kDirCount, 1); }},
    };
    // A folder that is the root again, two folders with one directory record and a record shared
    // by two folders keep their offsets in range. They are refused because the folders would no
    // longer form a tree.
    for (const auto& c : cases) EXPECT_EQ(OpenImage(Crafted(c.change)), -1) << c.what;
}

// Unlike table faults, a bad data offset or size shows only when its entry is opened, and the rest
// of the archive stays usable.
TEST(ArchiveFaultsTest, BadDataFailsTheEntryOnly) {
    const struct {
        const char* what;
        const char* path;
        std::function<void(const Fields&)> change;
    } cases[] = {
        {"stored data past the file", "a.txt", [](const Fields& f) { f.Set(f.Record(0) + kRecordData, 0x7FFFFFFF); }},
        {"stored size past the file", "a.txt", [](const Fields& f) { f.Set(f.Record(0) + kRecordSize, 0x7FFFFFFF); }},
        {"packed size past the file", "p.bin", [](const Fields& f) { f.Set(f.Record(44) + kRecordPacked, 0x7FFFFFF0); }},
        {"packed size below a head", "p.bin", [](const Fields& f) { f.Set(f.Record(44) + kRecordPacked, 5); }},
        {"packed size unlike the head's", "p.bin",
         [](const Fields& f) { f.Set(f.Record(44) + kRecordPacked, f.At(f.Record(44) + kRecordPacked) - 1); }},
        {"unpacked size unlike the head's", "p.bin", [](const Fields& f) { f.Set(f.Record(44) + kRecordSize, 1999); }},
        {"unpacked size no stream can give", "p.bin", [](const Fields& f) { f.Set(f.Record(44) + kRecordSize, 0xFFFFFFF0); }},
        {"head and record both claim more", "p.bin",
         [](const Fields& f) {
             // Record and stream head are changed alike, so comparing them finds nothing; only
             // decoding shows that the stream gives 2000 bytes and not 2001.
             f.Set(f.Record(44) + kRecordSize, 2001);
             // Data offsets count from the data area, which starts right after the 24 header
             // bytes; the stream opens with its unpacked size.
             f.Set(24 + f.At(f.Record(44) + kRecordData), 2001);
         }},
        {"a code byte with c & 3 = 3", "p.bin",
         [](const Fields& f) {
             const uint32_t stream = 24 + f.At(f.Record(44) + kRecordData);
             const uint8_t escape = f.plain[stream + 8];
             // The escape byte is placed first in the coded data, so the byte after it is read as
             // a code. That byte is kept different from the escape itself: 4 when the escape is 3,
             // otherwise 3.
             f.plain[stream + 9] = escape;
             f.plain[stream + 10] = static_cast<uint8_t>(escape == 3 ? 4 : 3);
         }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenEntry(Crafted(c.change), c.path), -1) << c.what;
        // The same damaged image still has to serve an entry the change did not touch.
        EXPECT_EQ(OpenEntry(Crafted(c.change), "sub/b.txt"), 0) << c.what;
    }
    // A data area past the file fails every entry, and the archive still opens.
    const auto lost = Crafted([](const Fields& f) { f.Set(kHeaderDataOffset, 0xFFFFFFF0); });
    // OpenEntry would return -2 if the archive were refused, so -1 also proves that it opened.
    for (const char* path : {"a.txt", "p.bin", "sub/b.txt"}) EXPECT_EQ(OpenEntry(lost, path), -1) << path;
}

TEST(ArchiveFaultsTest, StreamedArchivesFailTheSameWay) {
    TempGameFolder game;
    const std::vector<uint8_t> whole = Sample();
    game.Write("cut.vek", std::string(whole.begin(), whole.end() - 1));
    const auto bad = Crafted([](const Fields& f) { f.Set(f.Record(44) + kRecordSize, 1999); });
    game.Write("bad.vek", std::string(bad.begin(), bad.end()));
    Archive archive;
    EXPECT_EQ(OpenArchiveFile(archive, "cut.vek", kDefaultKeyString), -1);
    // A failed open has to leave the object closed, since it is used again for the next two files.
    EXPECT_FALSE(IsArchiveOpen(archive));
    EXPECT_EQ(OpenArchiveFile(archive, "missing.vek", kDefaultKeyString), -1);
    ASSERT_EQ(OpenArchiveFile(archive, "bad.vek", kDefaultKeyString), 0);
    ArchiveEntryState entry;
    EXPECT_EQ(OpenArchiveEntry(entry, archive, "p.bin", 0), -1);
    // Reuses the entry state of the failed open just above, which must not keep that state from
    // opening another entry.
    EXPECT_EQ(OpenArchiveEntry(entry, archive, "a.txt", 0), 0);
    CloseArchiveEntry(entry);
    CloseArchive(archive);
}

// Reads every entry reachable by name after random damage; only clean
// failures and successes may come out, and the image is given back intact.
TEST(ArchiveFaultsTest, RandomDamageNeverEscapes) {
    const std::vector<uint8_t> scrambled = BuildTestArchive(
        {Entry("a.txt", "0123456789"), Entry("p.bin", kPacked, ArchivePacking::Compress),
         Entry("sub/b.txt", "bbb"), Entry("sub/deeper/c.bin", MixedBytes(3000, 5), ArchivePacking::Compress)});
    const std::vector<uint8_t> plain = Unscrambled(scrambled);
    const char* paths[] = {"a.txt", "p.bin", "sub/b.txt", "sub/deeper/c.bin", "SUB\\DEEPER\\C.BIN", "x", "sub/x/y"};
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(2024);
    int opened = 0;
    for (int round = 0; round < 4000; ++round) {
        // Each round starts from the whole image; damage does not pile up.
        std::vector<uint8_t> damaged = plain;
        const int flips = 1 + random() % 6;
        for (int i = 0; i < flips; ++i) {
            const size_t at = random() % damaged.size();
            // About a quarter of the hits replace the byte, the rest flip one bit. % binds tighter
            // than <<, so the shift is 0 to 7.
            damaged[at] = random() % 4 == 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(damaged[at] ^ (1u << random() % 8));
        }
        // About one round in eight also cuts the image, down to nothing at the shortest.
        if (random() % 8 == 0) damaged.resize(random() % damaged.size());
        damaged = Unscrambled(damaged);
        // Opening from memory gets a writable pointer, so this copy shows whether the caller's
        // bytes come back unchanged, after a refusal as well as after a close.
        const std::vector<uint8_t> before = damaged;
        Archive archive;
        if (OpenArchiveFromMemory(archive, damaged.data(), damaged.size(), kDefaultKeyString) != 0) {
            ASSERT_EQ(damaged, before);
            continue;
        }
        ++opened;
        for (const char* path : paths) {
            ArchiveEntryState entry;
            if (OpenArchiveEntry(entry, archive, path, 0) != 0) continue;
            uint8_t buffer[512];
            int64_t total = 0;
            for (int64_t n; (n = ReadArchiveEntry(entry, buffer, sizeof buffer)) > 0;) total += n;
            // An entry that opened has to deliver its full recorded size. A read error halfway
            // ends the loop with a smaller total and fails here.
            EXPECT_EQ(total, entry.Record.Size);
            CloseArchiveEntry(entry);
        }
        // The results are ignored because damage may have removed the folder; the calls only have
        // to get through whatever tables were accepted.
        ChangeArchiveDir(archive, "sub\\deeper", true, nullptr);
        ChangeArchiveDir(archive, "..", false, nullptr);
        CloseArchive(archive);
        ASSERT_EQ(damaged, before);
    }
    EXPECT_GT(opened, 0);  // some damage lands in file data and leaves the tables whole
}

TEST(ArchiveFaultsTest, RandomStreamsNeverDecodeOutOfBounds) {
    std::mt19937 random(99);
    std::vector<uint8_t> packed;
    const std::string input = MixedBytes(4000, 8);
    EncodeArchiveLz(reinterpret_cast<const uint8_t*>(input.data()), input.size(), packed);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> damaged = packed;
        // One to four hits, none in the head, so its sizes stay right and the damage reaches the
        // decoding loop.
        for (int i = 1 + random() % 4; i > 0; --i) damaged[kLzHeadSize + random() % (damaged.size() - kLzHeadSize)] = random();
        // Exactly as large as the true output, so one byte more would already be out of bounds.
        std::vector<uint8_t> out(input.size());
        const int64_t got = DecodeArchiveLz(damaged.data(), damaged.size(), out.data(), out.size());
        // Damaged codes may still decode to wrong bytes of the right length; a short result is not
        // allowed.
        EXPECT_TRUE(got == -1 || got == static_cast<int64_t>(input.size()));
    }
}
}  // namespace
