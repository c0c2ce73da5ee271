// Additive and subtractive rows through texel shares give the row blender's pixels.
#include "kit/blend.h"
#include "kit/texel_shares.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {
// Every length up to 37 with runs of uncovered and of black texels, tinted
// and not, faint and full, over targets whose alpha bytes are not all 255.
TEST(TexelShares, RowsMatchTheRowBlender) {
    // The fixed seed makes a failing row come back on the next run.
    std::mt19937 random(41);
    for (int mode : {kit::kBlendAdd, kit::kBlendSubtract}) {
        for (int flags = 0; flags < 4; ++flags) {
            for (int strength : {255, 150, 3}) {
                kit::BlendSetup setup;
                setup.mode = mode;
                setup.strength = strength;
                // Bit 0 of flags turns texel alpha on and bit 1 the tint, so the four values try
                // each pairing.
                setup.texelAlpha = (flags & 1) != 0;
                if (flags & 2) setup.tint[0] = 90, setup.tint[1] = 255, setup.tint[2] = 7;
                const kit::RowBlender blender = kit::MakeRowBlender(setup);
                for (int n = 0; n <= 37; ++n) {
                    std::vector<uint32_t> texels(static_cast<size_t>(n)), shares, dst(static_cast<size_t>(n));
                    // The uncovered run is 7 texels starting at 0 to 11, the black run 9 texels
                    // starting at 0 to 19. They may overlap or be cut off by a short row: with n =
                    // 12 and gap = 10, only texels 10 and 11 are uncovered.
                    const int gap = static_cast<int>(random() % 12), dark = static_cast<int>(random() % 20);
                    for (int i = 0; i < n; ++i) {
                        const uint32_t alpha = i >= gap && i < gap + 7 ? 0 : random() & 0xFF;
                        const uint32_t colour = i >= dark && i < dark + 9 ? 0 : static_cast<uint32_t>(random()) & 0xFFFFFFu;
                        texels[static_cast<size_t>(i)] = alpha << 24 | colour;
                        // Pixels 3, 10, 17 and so on get alpha 0x20. The rows are compared as
                        // whole words, so the two ways must agree on the alpha byte too.
                        const uint32_t targetAlpha = i % 7 == 3 ? 0x20000000u : 0xFF000000u;
                        dst[static_cast<size_t>(i)] = targetAlpha | (static_cast<uint32_t>(random()) & 0xFFFFFFu);
                    }
                    for (uint32_t t : texels) shares.push_back(kit::TexelShare(t, setup.texelAlpha, blender.params));
                    std::vector<uint32_t> expected = dst;
                    blender.Run(expected.data(), texels.data(), n);
                    kit::AddShares(dst.data(), shares.data(), n, mode == kit::kBlendSubtract);
                    EXPECT_TRUE(dst == expected) << "mode " << mode << ", flags " << flags << ", strength " << strength
                                                 << ", " << n << " pixels";
                }
            }
        }
    }
}

// A picture's shares are those of its texels, keyed where black is left out,
// for every kind of picture, tinted and not.
TEST(TexelShares, PicturesGiveTheSharesOfTheirTexels) {
    std::mt19937 random(43);
    // Rows are 16 texels apart but the view below is 13 wide, so a walk that ignored the pitch
    // would read the last three texels of a row.
    std::vector<uint32_t> pixels(16 * 5);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The cycles of 6 and 5 have no common factor, so alpha 0 and alpha 255 both meet black:
        // pixel 0 is clear black and pixel 25 opaque black.
        const uint32_t alpha = i % 6 == 0 ? 0 : i % 6 == 1 ? 255 : random() & 0xFF;
        pixels[i] = alpha << 24 | (i % 5 == 0 ? 0 : static_cast<uint32_t>(random()) & 0xFFFFFFu);
    }
    for (kit::SourceKind kind : {kit::SourceKind::Opaque, kit::SourceKind::Alpha, kit::SourceKind::KeyBlack}) {
        for (int tint : {256, 77}) {
            kit::BlendParams params;
            params.strength256 = 200;
            params.tint256[1] = tint;
            const kit::SourceView view{pixels.data(), 16, 13, 5, kind, false};
            std::vector<uint32_t> shares, expected;
            kit::MakeTexelShares(view, params, shares);
            for (int y = 0; y < view.h; ++y)
                for (int x = 0; x < view.w; ++x) {
                    const uint32_t t = view.Row(y)[x];
                    expected.push_back(kit::TexelShare(kind == kit::SourceKind::KeyBlack ? kit::KeyTexel(t) : t,
                                                       view.TexelAlpha(), params));
                }
            // Comparing the vectors also checks the count: 13 × 5 = 65 shares, row after row with
            // no gap.
            EXPECT_EQ(shares, expected) << "kind " << static_cast<int>(kind) << ", tint " << tint;
        }
    }
}
}  // namespace
