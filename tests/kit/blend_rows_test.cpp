// The row blenders' vector paths give the pixels of the per-channel formula.
#include "kit/blend.h"
#include "kit/blend_formula.h"
#include "kit/blend_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {
uint32_t SolidReference(uint32_t d, uint32_t c, int a) {
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const int v = kit::BlendChannel<kit::kBlendAlpha>(static_cast<int>(d >> shift & 0xFF),
                                                          static_cast<int>(c >> shift & 0xFF), a);
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

TEST(BlendRows, SolidAlphaMatchesTheFormulaAtEveryLengthAndStrength) {
    std::mt19937 random(11);
    for (int a : {0, 1, 13, 100, 127, 128, 200, 255, 256}) {
        for (int n = 0; n <= 41; ++n) {
            std::vector<uint32_t> row(static_cast<size_t>(n));
            for (auto& p : row) p = random() | 0xFF000000u;
            const uint32_t colour = random() & 0xFFFFFFu;
            std::vector<uint32_t> expected;
            for (uint32_t p : row) expected.push_back(SolidReference(p, colour, a));
            kit::BlendRowSolidAlpha(row.data(), n, colour, a);
            EXPECT_EQ(row, expected) << "strength " << a << ", " << n << " pixels";
        }
    }
}

TEST(BlendRows, StackAlphaMatchesTheFormulaAtEveryLengthAndCount) {
    std::mt19937 random(12);
    for (int a : {1, 13, 100, 127}) {
        for (int count : {1, 3, 16}) {
            for (int n = 0; n <= 41; ++n) {
                std::vector<std::vector<uint32_t>> sources(static_cast<size_t>(count));
                std::vector<const uint32_t*> rows;
                for (auto& source : sources) {
                    source.resize(static_cast<size_t>(n));
                    for (auto& p : source) p = random() | 0xFF000000u;
                    rows.push_back(source.data());
                }
                std::vector<uint32_t> row(static_cast<size_t>(n));
                for (auto& p : row) p = random() | 0xFF000000u;
                std::vector<uint32_t> expected = row;
                for (const auto& source : sources) {
                    for (size_t i = 0; i < expected.size(); ++i)
                        expected[i] = SolidReference(expected[i], source[i] & 0xFFFFFFu, a);
                }
                kit::BlendRowStackAlpha(row.data(), rows.data(), count, n, a);
                EXPECT_EQ(row, expected) << "strength " << a << ", " << count << " copies, " << n << " pixels";
            }
        }
    }
}
}  // namespace
