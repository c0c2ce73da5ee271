// The wide texel fetch gives the texels of the plain 16.16 walk along a row.
#include "kit/cpu_features.h"
#include "kit/texel_fetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
struct Walk {
    int64_t u, v, su, sv;
};

// Rows inside a 37 × 23 picture (pitch 40): forwards, backwards, steep,
// magnified and minified, every length up to 41.
TEST(TexelFetch, WideFetchMatchesThePlainWalkAtEveryLength) {
    constexpr int kW = 37, kH = 23, kPitch = 40;
    std::vector<uint32_t> picture(kPitch * kH);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint32_t>(i * 2654435761u);
    for (int n = 0; n <= 41; ++n) {
        const int64_t span = n > 1 ? n - 1 : 1;
        const Walk walks[] = {
            {0, 0, (int64_t{kW} << 16) / (span + 1), 0},
            {(int64_t{kW} << 16) - 1, 5 << 16, -(int64_t{kW} << 16) / (span + 1), (int64_t{kH - 6} << 16) / (span + 1)},
            {3 << 16, (int64_t{kH} << 16) - 1, 1000, -(int64_t{kH} << 16) / (span + 1)},
            {12345, 54321, 0, 0},
        };
        for (const Walk& w : walks) {
            std::vector<uint32_t> expected, out(static_cast<size_t>(n), 0xDEADBEEFu);
            for (int i = 0; i < n; ++i) {
                const int64_t u = w.u + w.su * i, v = w.v + w.sv * i;
                ASSERT_TRUE(u >= 0 && u < (int64_t{kW} << 16) && v >= 0 && v < (int64_t{kH} << 16));
                expected.push_back(picture[static_cast<size_t>((v >> 16) * kPitch + (u >> 16))]);
            }
            const int done = kit::GatherTexelsWide(picture.data(), kPitch, w.u, w.v, w.su, w.sv, n, out.data());
            if (n < 8 || !kit::HasAvx2()) {
                EXPECT_EQ(done, 0);
                continue;
            }
            EXPECT_EQ(done, n);
            EXPECT_TRUE(out == expected) << n << " texels from (" << w.u << ", " << w.v << ")";
        }
    }
}

// Rows of one picture row (a scaled or mirrored sprite's rows): steps from
// a fiftieth of a texel to just under two, both ways, every length up to 41,
// starting at either end of rows narrower and wider than the 32 texels one
// step reads.
TEST(TexelFetch, RowFetchMatchesThePlainWalkAtEveryLength) {
    const int widths[] = {1, 5, 16, 17, 31, 33, 64, 100, 200};
    const int64_t steps[] = {1311, 30000, 65535, 65536, 65537, 100000, 131071};
    for (const int w : widths) {
        std::vector<uint32_t> row(static_cast<size_t>(w));
        for (int i = 0; i < w; ++i) row[static_cast<size_t>(i)] = static_cast<uint32_t>((i + 1) * 2654435761u);
        for (int n = 0; n <= 41; ++n) {
            for (const int64_t step : steps) {
                for (const int start : {1, -1, 2, -2}) {
                    const int sign = start > 0 ? 1 : -1;
                    const int64_t su = sign * step;
                    const int64_t reach = n > 1 ? su * (n - 1) : 0;
                    // Walks that start at the row's left end (forwards), right end (backwards) or middle.
                    const int64_t u = start == 1    ? 777
                                      : start == -1 ? (int64_t{w} << 16) - 1 - 777 % (int64_t{w} << 16)
                                                    : (int64_t{w} << 15) + 777;
                    const int64_t last = u + reach;
                    std::vector<uint32_t> out(static_cast<size_t>(n), 0xDEADBEEFu), expected;
                    const bool inside = u >= 0 && last >= 0 && (u >> 16) < w && (last >> 16) < w;
                    const int done = kit::FetchRowTexelsWide(row.data(), w, u, su, n, out.data());
                    if (!inside || n == 0 || !kit::HasAvx512()) {
                        EXPECT_EQ(done, 0) << w << " " << n << " " << su;
                        continue;
                    }
                    for (int i = 0; i < n; ++i) expected.push_back(row[static_cast<size_t>((u + su * i) >> 16)]);
                    EXPECT_EQ(done, n);
                    EXPECT_TRUE(out == expected) << n << " texels of a row of " << w << ", step " << su;
                }
            }
        }
    }
}

// Steps of two texels or more, and columns outside the row, are left to the plain walk.
TEST(TexelFetch, RowFetchRefusesLongStepsAndColumnsOutside) {
    const std::vector<uint32_t> row(64, 5u);
    uint32_t out[16] = {};
    EXPECT_EQ(kit::FetchRowTexelsWide(row.data(), 64, 0, 2 << 16, 16, out), 0);
    EXPECT_EQ(kit::FetchRowTexelsWide(row.data(), 64, 63 << 16, -(2 << 16), 16, out), 0);
    EXPECT_EQ(kit::FetchRowTexelsWide(row.data(), 64, -1, 1 << 16, 16, out), 0);
    EXPECT_EQ(kit::FetchRowTexelsWide(row.data(), 64, 60 << 16, 1 << 16, 16, out), 0);
    EXPECT_EQ(kit::FetchRowTexelsWide(row.data(), 64, int64_t{1} << 40, 0, 16, out), 0);
}

// Offsets past 32 bits are left to the plain walk.
TEST(TexelFetch, OffsetsBeyondThirtyTwoBitsAreRefused) {
    uint32_t out[8] = {};
    const uint32_t texel = 7;
    EXPECT_EQ(kit::GatherTexelsWide(&texel, 1, int64_t{1} << 40, 0, 0, 0, 8, out), 0);
    EXPECT_EQ(kit::GatherTexelsWide(&texel, int64_t{1} << 20, 0, int64_t{1} << 30, 0, 0, 8, out), 0);
    EXPECT_EQ(kit::GatherTexelsWide(&texel, 1, -1, 0, 0, 0, 8, out), 0);
}

// Along one picture row: widths from the narrowest taken to wider, steps of up
// to two texels either way (mirrored, magnified, minified, still), rows that
// end at the picture's right edge, every length up to 41.
TEST(TexelFetch, RowWindowsMatchThePlainWalkAtEveryLength) {
    for (const int w : {16, 17, 37, 90}) {
        std::vector<uint32_t> row(static_cast<size_t>(w));
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint32_t>((i + 1) * 2654435761u);
        const int64_t end = (int64_t{w} << 16) - 1;
        for (int n = 0; n <= 41; ++n) {
            const int64_t span = n > 1 ? n - 1 : 1;
            const int64_t fit = std::min<int64_t>(end / span, int64_t{2} << 16);
            const int64_t slow = std::min<int64_t>(fit, 30000);
            const Walk walks[] = {
                {0, 0, fit, 0},                        // the whole row, as fast as it may go
                {end, 0, -fit, 0},                     // mirrored
                {end - fit * span, 0, fit, 0},         // ending at the right edge
                {std::min<int64_t>(12345, end - slow * span), 0, slow, 0},   // magnified
                {end, 0, -std::min<int64_t>(fit, 65536), 0},
                {7 << 16, 0, 0, 0},                    // one texel
            };
            for (const Walk& walk : walks) {
                std::vector<uint32_t> expected, out(static_cast<size_t>(n), 0xDEADBEEFu);
                for (int i = 0; i < n; ++i) {
                    const int64_t u = walk.u + walk.su * i;
                    ASSERT_TRUE(u >= 0 && u <= end) << w << " " << n;
                    expected.push_back(row[static_cast<size_t>(u >> 16)]);
                }
                const int done = kit::FetchRowWide(row.data(), w, walk.u, walk.su, n, out.data());
                if (n < 8 || !kit::HasAvx2()) {
                    EXPECT_EQ(done, 0);
                    continue;
                }
                EXPECT_EQ(done, n);
                EXPECT_TRUE(out == expected) << n << " texels of " << w << " from " << walk.u << " by " << walk.su;
            }
        }
    }
}

// Narrow rows, long steps and points outside are left to the plain walk.
TEST(TexelFetch, RowWindowsRefuseWhatTheyCannotCover) {
    std::vector<uint32_t> row(64, 1u), out(16);
    EXPECT_EQ(kit::FetchRowWide(row.data(), 15, 0, 65536, 8, out.data()), 0);
    EXPECT_EQ(kit::FetchRowWide(row.data(), 64, 0, (2 << 16) + 1, 8, out.data()), 0);
    EXPECT_EQ(kit::FetchRowWide(row.data(), 64, -1, 65536, 8, out.data()), 0);
    EXPECT_EQ(kit::FetchRowWide(row.data(), 64, 60 << 16, 65536, 8, out.data()), 0);
    EXPECT_EQ(kit::FetchRowWide(row.data(), 64, 0, 65536, 7, out.data()), 0);
}
}  // namespace
