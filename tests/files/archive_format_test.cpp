// The packer's layout, checked byte by byte against the worked example of
// an archive of "data" with "KT.txt" (stored, 100 bytes) and "wmap\00.wmn"
// (compressed).
#include "files/archive_codec.h"
#include "files/archive_format.h"
#include "files/archive_lz.h"

#include "archive_test_util.h"

#include <gtest/gtest.h>

using namespace archive_format;

namespace {
TEST(ArchiveFormatTest, TheWorkedLayout) {
    const std::string kt(100, 'k');
    const std::string wmn = MixedBytes(3000, 3);
    // Unscrambled first, so the fields can be read at their plain offsets.
    const std::vector<uint8_t> file = Unscrambled(BuildTestArchive(
        {Entry("KT.txt", kt, ArchivePacking::Store), Entry("wmap\\00.wmn", wmn, ArchivePacking::Compress)}));
    const uint8_t* h = file.data();
    std::vector<uint8_t> packed;
    EncodeArchiveLz(reinterpret_cast<const uint8_t*>(wmn.data()), wmn.size(), packed);
    const uint32_t lc = static_cast<uint32_t>(packed.size());
    // Header, stored data and packed data, rounded up to a multiple of 4: with lc = 1001 the sum
    // 1125 becomes 1128.
    const uint32_t tableOffset = (24 + 100 + lc + 3) & ~3u;

    EXPECT_EQ(Get16(h + 0), 0x5844);
    EXPECT_EQ(Get16(h + 2), 2);
    // The table block is 60 bytes of names, 3 file records of 44 and 2 directory records of 16: 60
    // + 132 = 192, and 192 + 32 = 224. The last two header fields count from the start of this
    // block.
    EXPECT_EQ(Get32(h + 4), 224u);
    EXPECT_EQ(Get32(h + 8), 24u);
    EXPECT_EQ(Get32(h + 12), tableOffset);
    EXPECT_EQ(Get32(h + 16), 60u);
    EXPECT_EQ(Get32(h + 20), 192u);
    // Must stop the test on failure, because the checks below read through raw pointers.
    ASSERT_EQ(file.size(), tableOffset + 224u);

    EXPECT_EQ(std::string(file.begin() + 24, file.begin() + 124), kt);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 124, file.begin() + 124 + lc), packed);

    const uint8_t* t = h + tableOffset;
    const std::string names(reinterpret_cast<const char*>(t), 60);
    // The explicit length keeps the zeros inside the literal. Each name takes a 4-byte head and
    // two 8-byte copies, 20 bytes in all.
    EXPECT_EQ(names.substr(0, 20), std::string("\x02\x00\xCD\x01KT.TXT\0\0KT.txt\0\0", 20));
    EXPECT_EQ(names.substr(20, 20), std::string("\x02\x00\x35\x01WMAP\0\0\0\0wmap\0\0\0\0", 20));
    // The literal is split because the digits of "00" would otherwise extend the \x01 escape.
    EXPECT_EQ(names.substr(40, 20), std::string("\x02\x00\x80\x01" "00.WMN\0\0" "00.wmn\0\0", 20));

    // For a file, data is an offset in the data area, so the second file starts at 100; for the
    // folder it is the offset of its directory record, 16.
    struct Record {
        uint32_t name, attributes, data, size, packed;
    } records[] = {{0, 0x20, 0, 100, kStored}, {20, 0x10, 16, 0, kStored}, {40, 0x20, 100, 3000, lc}};
    for (int i = 0; i < 3; ++i) {
        const uint8_t* r = t + 60 + i * 44;
        EXPECT_EQ(Get32(r + 0), records[i].name) << i;
        EXPECT_EQ(Get32(r + 4), records[i].attributes) << i;
        EXPECT_EQ(Get32(r + 32), records[i].data) << i;
        EXPECT_EQ(Get32(r + 36), records[i].size) << i;
        EXPECT_EQ(Get32(r + 40), records[i].packed) << i;
    }
    // The second row reads: the folder's own file record at 44, parent directory at 0, one entry,
    // and its first record at 88, which is 2 * 44.
    const uint32_t dirs[2][4] = {{0, kNoParent, 2, 0}, {44, 0, 1, 88}};
    for (int d = 0; d < 2; ++d) {
        for (int f = 0; f < 4; ++f) EXPECT_EQ(Get32(t + 192 + d * 16 + f * 4), dirs[d][f]) << d << f;
    }
}

TEST(ArchiveFormatTest, EveryByteIsScrambledByItsOffset) {
    const std::vector<uint8_t> scrambled = BuildTestArchive({Entry("a.txt", "hello")});
    const std::vector<uint8_t> plain = Unscrambled(scrambled);
    ArchiveKey key;
    MakeArchiveKey(kDefaultKeyString, key);
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(scrambled[i] ^ key[i % 12], plain[i]) << i;
}

// The refused lists hold names that differ only in case, a name used as file and folder, an empty
// path part, a parent step and a name one byte too long.
TEST(ArchiveFormatTest, WriterRefusesWhatCannotBeStored) {
    ArchiveBuildOptions options;
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(BuildArchive({Entry("a.txt", "1"), Entry("A.TXT", "2")}, options, out, &error));
    EXPECT_FALSE(BuildArchive({Entry("a", "1"), Entry("a/b", "2")}, options, out, &error));
    EXPECT_FALSE(BuildArchive({Entry("a//b", "1")}, options, out, &error));
    EXPECT_FALSE(BuildArchive({Entry("../b", "1")}, options, out, &error));
    EXPECT_FALSE(BuildArchive({Entry(std::string(kMaxNameLength + 1, 'n'), "1")}, options, out, &error));
    options.Version = 4;
    EXPECT_FALSE(BuildArchive({Entry("a", "1")}, options, out, &error));
    // Set back so that the last call is judged by its entries alone: a folder listed before its
    // content is no duplicate, and an empty file is allowed.
    options.Version = 2;
    EXPECT_TRUE(BuildArchive({Entry("a/", ""), Entry("a/b", "2"), Entry("c", "")}, options, out, &error)) << error;
}
}  // namespace
