/*
 * Tests reading and seeking in a stream over bytes in memory, by its own functions and through its
 * function table, and the bounds on the archive extension and key string. The two settings are
 * shared state, so their test clears them at the end.
 */
#include "files/archive_settings.h"
#include "files/stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(MemoryStream, ReadsWholeElementsAndSetsTheEndFlag) {
    const std::string bytes = "0123456789";
    MemoryStream* s = MemoryStreamOpen(bytes.data(), bytes.size());
    ASSERT_NE(s, nullptr);
    char out[16] = {};
    EXPECT_EQ(MemoryStreamRead(out, 4, 3, s), 2);  // 3 × 4 wanted, 10 left
    EXPECT_EQ(std::string(out, 8), "01234567");
    EXPECT_EQ(MemoryStreamTell(s), 8);
    // Less than one element left: nothing copied, end flag set.
    EXPECT_EQ(MemoryStreamRead(out, 4, 1, s), 0);
    EXPECT_EQ(MemoryStreamEof(s), 1);
    EXPECT_EQ(MemoryStreamTell(s), 8);
    // The failed element read did not use up the last two bytes; single-byte elements still get
    // them.
    EXPECT_EQ(MemoryStreamRead(out, 1, 4, s), 2);
    EXPECT_EQ(MemoryStreamRead(out, 1, 1, s), 0);
    EXPECT_EQ(MemoryStreamEof(s), 1);
    // Huge counts do not wrap.
    MemoryStreamSeek(s, 0, kSeekSet);
    // 2 × (SIZE_MAX / 2 + 3) wraps to 4, which would give 2 elements instead of 5.
    EXPECT_EQ(MemoryStreamRead(out, 2, SIZE_MAX / 2 + 3, s), 5);
    EXPECT_EQ(MemoryStreamClose(s), 0);
}

TEST(MemoryStream, SeeksClampToTheStream) {
    const std::string bytes = "0123456789";
    MemoryStream* s = MemoryStreamOpen(bytes.data(), bytes.size());
    const StreamFunctions* f = GetMemoryStreamFunctions();
    const auto h = reinterpret_cast<StreamHandle>(s);
    EXPECT_EQ(f->Seek(h, -5, kSeekSet), 0);
    EXPECT_EQ(f->Tell(h), 0);
    EXPECT_EQ(f->Seek(h, 10, kSeekEnd), 0);
    EXPECT_EQ(f->Tell(h), 10);
    // From position 10 this sum does not fit in 64 bits, yet the seek must stop at the end.
    EXPECT_EQ(f->Seek(h, INT64_MAX, kSeekCur), 0);
    EXPECT_EQ(f->Tell(h), 10);
    EXPECT_EQ(f->Idle(h), 1);
    EXPECT_EQ(f->Close(h), 0);
}

TEST(ArchiveSettings, ExtensionAndKeyAreBounded) {
    SetArchiveExtension("vek");
    EXPECT_STREQ(ArchiveExtension(), "vek");
    // One character too many: the default returns, and the name is not cut.
    SetArchiveExtension(std::string(64, 'x').c_str());
    EXPECT_STREQ(ArchiveExtension(), "DXA");
    SetArchiveExtension(std::string(63, 'x').c_str());
    EXPECT_EQ(std::string(ArchiveExtension()), std::string(63, 'x'));
    SetArchiveExtension("");
    EXPECT_STREQ(ArchiveExtension(), "DXA");
    // Unlike the extension, a long key is cut, here to its first 12 characters.
    SetArchiveKeyString("3f9c7a1e-50c2-4e81-b3a6-c71d0f2e4b95");
    EXPECT_STREQ(ArchiveKeyString(), "3f9c7a1e-50c");
    SetArchiveKeyString("abc");
    EXPECT_STREQ(ArchiveKeyString(), "abc");
    SetArchiveKeyString(nullptr);
    EXPECT_EQ(ArchiveKeyString(), nullptr);
    ClearArchiveSettings();
}
}  // namespace
