#include "files/archive_lz.h"

#include "archive_test_util.h"

#include <gtest/gtest.h>

#include <random>

using namespace archive_format;

namespace {
std::vector<uint8_t> Stream(std::vector<uint8_t> tokens, uint32_t unpacked, uint8_t escape) {
    // The head goes in front of the tokens (built the other way round, GCC 12
    // at -O2 warns about reading the empty token list).
    const auto size = static_cast<uint32_t>(kLzHeadSize + tokens.size());
    tokens.insert(tokens.begin(), kLzHeadSize, 0);
    Put32(tokens.data(), unpacked);
    Put32(tokens.data() + 4, size);
    tokens[8] = escape;
    return tokens;
}

std::string Decode(const std::vector<uint8_t>& s) {
    const int64_t size = DecodeArchiveLz(s.data(), s.size(), nullptr, 0);
    std::string out(size > 0 ? size : 0, '\0');
    const int64_t got = DecodeArchiveLz(s.data(), s.size(), reinterpret_cast<uint8_t*>(out.data()), out.size());
    return got < 0 ? "<fail>" : out;
}

TEST(ArchiveLzTest, TheWorkedExample) {
    const std::vector<uint8_t> s = {8, 0, 0, 0, 14, 0, 0, 0, 0, 0x41, 0x42, 0x00, 0x11, 0x01};
    EXPECT_EQ(Decode(s), "ABABABAB");
    EXPECT_EQ(DecodeArchiveLz(s.data(), s.size(), nullptr, 0), 8);
}

TEST(ArchiveLzTest, EscapesAndCodesAroundTheEscapeByte) {
    // E E is one literal E.
    EXPECT_EQ(Decode(Stream({'a', 0x40, 0x40, 'b'}, 3, 0x40)), "a@b");
    // A code byte E + 1 is read as E: E = 0x10 is length (0x10 >> 3) + 4 = 6, distance 1 byte.
    EXPECT_EQ(Decode(Stream({'x', 'y', 0x10, 0x11, 0x01}, 8, 0x10)), "xyxyxyxy");
    // Length 10 at distance 1 repeats the last byte.
    EXPECT_EQ(Decode(Stream({'q', 0xFF, 6 << 3, 0x00}, 11, 0xFF)), std::string(11, 'q'));
    // A long length with its extra byte: ((c >> 3) | x << 5) + 4 = (1 | 2 << 5) + 4 = 69.
    EXPECT_EQ(Decode(Stream({'z', 0xFF, 1 << 3 | 4, 2, 0x00}, 70, 0xFF)), std::string(70, 'z'));
    // Two- and three-byte distances.
    EXPECT_EQ(Decode(Stream({'a', 'b', 'c', 'd', 0xFF, 0 << 3 | 1, 3, 0}, 8, 0xFF)), "abcdabcd");
    EXPECT_EQ(Decode(Stream({'a', 'b', 'c', 'd', 0xFF, 0 << 3 | 2, 3, 0, 0}, 8, 0xFF)), "abcdabcd");
}

TEST(ArchiveLzTest, DamagedStreamsFail) {
    const struct {
        const char* what;
        std::vector<uint8_t> stream;
    } cases[] = {
        {"code with c & 3 = 3", Stream({'a', 0xFF, 0x03, 0x00}, 5, 0xFF)},
        {"distance before the start", Stream({'a', 0xFF, 0x00, 0x01}, 5, 0xFF)},
        {"copy past the unpacked size", Stream({'a', 0xFF, 0x08, 0x00}, 4, 0xFF)},
        {"literal past the unpacked size", Stream({'a', 'b'}, 1, 0xFF)},
        {"escape at the end", Stream({'a', 0xFF}, 1, 0xFF)},
        {"extra length byte missing", Stream({'a', 0xFF, 0x04}, 40, 0xFF)},
        {"distance bytes missing", Stream({'a', 'b', 0xFF, 0x01, 0x00}, 6, 0xFF)},
        {"tokens end early", Stream({'a'}, 2, 0xFF)},
        {"no tokens for a non-empty file", Stream({}, 5, 0xFF)},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.stream), "<fail>") << c.what;
    // A head that claims more bytes than there are, or fewer than a head.
    std::vector<uint8_t> longer = Stream({'a'}, 1, 0xFF);
    Put32(longer.data() + 4, 11);
    EXPECT_EQ(Decode(longer), "<fail>");
    Put32(longer.data() + 4, 8);
    EXPECT_EQ(Decode(longer), "<fail>");
    // Output larger than the caller's buffer.
    const std::vector<uint8_t> ok = Stream({'a', 'b'}, 2, 0xFF);
    uint8_t small[1];
    EXPECT_EQ(DecodeArchiveLz(ok.data(), ok.size(), small, 1), -1);
    EXPECT_EQ(DecodeArchiveLz(ok.data(), 5, nullptr, 0), -1);
    EXPECT_EQ(Decode(Stream({}, 0, 0)), "");
}

TEST(ArchiveLzTest, EncoderRoundTripsEveryKindOfInput) {
    std::mt19937 random(7);
    std::string noise(5000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string allBytes;
    for (int i = 0; i < 256 * 40; ++i) allBytes += static_cast<char>(i * 7 % 256);
    const std::string cases[] = {
        "", "a", "ABABABAB", std::string(20000, 'x'), noise, allBytes, MixedBytes(300000, 1),
        // Far repeats: three-byte distances.
        noise + std::string(70000, 'n') + noise,
        // Lengths at the limits of the short and long forms.
        std::string("0123456789") + std::string(35, '7') + std::string(36, '8') + std::string(8195, '9') +
            std::string(8196, 'a'),
    };
    for (const std::string& input : cases) {
        std::vector<uint8_t> packed;
        ASSERT_TRUE(EncodeArchiveLz(reinterpret_cast<const uint8_t*>(input.data()), input.size(), packed));
        EXPECT_EQ(Get32(packed.data()), input.size());
        EXPECT_EQ(Get32(packed.data() + 4), packed.size());
        EXPECT_EQ(Decode(packed), input) << input.size();
    }
    // Repeats shrink; the least frequent byte is the escape.
    std::vector<uint8_t> packed;
    const std::string runs = std::string(1000, 'a') + std::string(1000, 'b');
    EncodeArchiveLz(reinterpret_cast<const uint8_t*>(runs.data()), runs.size(), packed);
    EXPECT_LT(packed.size(), 100u);
    EXPECT_EQ(packed[8], 0);
}
}  // namespace
