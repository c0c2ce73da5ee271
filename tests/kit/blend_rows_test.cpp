// The row blenders' vector paths give the pixels of the per-channel formula.
#include "kit/blend.h"
#include "kit/blend_avx512.h"
#include "kit/blend_formula.h"
#include "kit/blend_simd.h"
#include "kit/blend_stack.h"
#include "kit/source_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {
// Works out one pixel of a solid colour blended over d, a channel at a time, as the answer both
// solid-strength tests below hold the row blenders to. The strength a runs from 0 to 256, so 256
// rather than 255 is the full end. The top byte of c is never read, and the result is opaque
// whatever alpha d had, so callers start from opaque targets.
uint32_t SolidReference(uint32_t d, uint32_t c, int a) {
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const int v = kit::BlendChannel<kit::kBlendAlpha>(static_cast<int>(d >> shift & 0xFF),
                                                          static_cast<int>(c >> shift & 0xFF), a);
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

// Up to 41 pixels lets a row hold two groups of sixteen, one of eight and a single pixel left over
// (32 + 8 + 1), so the hand-over from vectors to the remainder is met at every count. Length 0
// must leave the empty row alone. The seed is fixed, so a failing length and strength fail again
// on the next run.
TEST(BlendRows, SolidAlphaMatchesTheFormulaAtEveryLengthAndStrength) {
    std::mt19937 random(11);
    for (int a : {0, 1, 13, 100, 127, 128, 200, 255, 256}) {
        for (int n = 0; n <= 41; ++n) {
            std::vector<uint32_t> row(static_cast<size_t>(n));
            for (auto& p : row) p = random() | 0xFF000000u;
            const uint32_t colour = random() & 0xFFFFFFu;
            std::vector<uint32_t> expected;
            // The answer is taken before the blend, because BlendRowSolidAlpha writes over the row
            // it reads.
            for (uint32_t p : row) expected.push_back(SolidReference(p, colour, a));
            kit::BlendRowSolidAlpha(row.data(), n, colour, a);
            EXPECT_EQ(row, expected) << "strength " << a << ", " << n << " pixels";
        }
    }
}

// A stack of rows blended in one call must equal blending them one after another, in the order of
// the pointers. Each source covers part of what the earlier ones left, so both the order and the
// rounding after every layer count: a shortcut that summed the sources first could differ in the
// low bits.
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
                    // The pointer is taken only after the resize, which may move the buffer. The
                    // outer vector already has its final size, so the pointers hold until the
                    // call.
                    rows.push_back(source.data());
                }
                std::vector<uint32_t> row(static_cast<size_t>(n));
                for (auto& p : row) p = random() | 0xFF000000u;
                std::vector<uint32_t> expected = row;
                for (const auto& source : sources) {
                    // The source's alpha byte is masked off, as this path goes by the strength a
                    // alone. Every pass reads what the pass before wrote into expected.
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

// Pictures with alpha, untinted (the row blender may take eight pixels at a
// time): every length, transparent, opaque and mixed texels, every strength
// kind, against the per-channel formula.
TEST(BlendRows, AlphaTexelRowsMatchTheFormulaAtEveryLength) {
    // Goes through MakeRowBlender, so the choice of blender is under test along with its pixels.
    // The strength on the 256 scale is read back from blender.params, which means the conversion
    // from 0–255 is taken as given here and not checked.
    std::mt19937 random(23);
    for (int strength : {255, 254, 200, 13, 1}) {
        kit::BlendSetup setup;
        setup.mode = kit::kBlendAlpha;
        setup.strength = strength;
        setup.texelAlpha = true;
        const kit::RowBlender blender = kit::MakeRowBlender(setup);
        for (int n = 0; n <= 41; ++n) {
            for (int kind = 0; kind < 4; ++kind) {
                std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) {
                    const uint32_t rgb = static_cast<uint32_t>(random()) & 0xFFFFFFu;
                    // Kind 0 is all transparent, 1 all opaque, 2 a fixed mixture and 3 random. In
                    // kind 2 the alphas run 0, 255, 255, 0, 255, 255 and so on, so no four
                    // neighbours are all transparent or all opaque, and a shortcut for uniform
                    // groups must not be taken.
                    const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? (i % 3 == 0 ? 0 : 255) : random() & 0xFF;
                    src[static_cast<size_t>(i)] = alpha << 24 | rgb;
                    dst[static_cast<size_t>(i)] = 0xFF000000u | (static_cast<uint32_t>(random()) & 0xFFFFFFu);
                }
                std::vector<uint32_t> expected = dst;
                for (int i = 0; i < n; ++i) {
                    const uint32_t s = src[static_cast<size_t>(i)], d = dst[static_cast<size_t>(i)];
                    // Texel alpha and strength are joined into one coverage first, and that single
                    // number then weighs all three channels.
                    const int a = kit::TexelCoverage(static_cast<int>(s >> 24), blender.params.strength256);
                    uint32_t out = 0xFF000000u;
                    for (int shift = 0; shift <= 16; shift += 8) {
                        const int c = static_cast<int>(s >> shift & 0xFF), dc = static_cast<int>(d >> shift & 0xFF);
                        out |= static_cast<uint32_t>(kit::BlendChannel<kit::kBlendAlpha>(dc, c, a)) << shift;
                    }
                    // At coverage 0 the target pixel stays as it was instead of going through the
                    // formula.
                    expected[static_cast<size_t>(i)] = a == 0 ? d : out;
                }
                blender.Run(dst.data(), src.data(), n);
                EXPECT_TRUE(dst == expected) << "strength " << strength << ", " << n << " pixels, kind " << kind;
            }
        }
    }
}

// The target starts as 0x12345678, whose alpha byte is not 255, so a pixel the copy skips can
// never pass for a finished one. Source alpha is random and must be replaced: 0x80112233 has to
// arrive as 0xFF112233.
TEST(BlendRows, OpaqueCopiesSetAlphaAtEveryLength) {
    std::mt19937 random(29);
    for (int n = 0; n <= 75; ++n) {
        std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n), 0x12345678u), expected;
        for (uint32_t& v : src) v = static_cast<uint32_t>(random());
        for (uint32_t v : src) expected.push_back(v | 0xFF000000u);
        kit::CopyRowOpaque(dst.data(), src.data(), n, kit::BlendParams{});
        EXPECT_TRUE(dst == expected) << n << " pixels";
    }
}

namespace {
// One pixel of the per-channel formula onto an opaque target, texels tinted first.
template <int Mode>
uint32_t FormulaPixel(uint32_t d, uint32_t s, bool texelAlpha, const kit::BlendParams& p) {
    const int a = texelAlpha ? kit::TexelCoverage(static_cast<int>(s >> 24), p.strength256) : p.strength256;
    // Returning d whole keeps its alpha byte too. With any other coverage the result is opaque, so
    // a target alpha of 0x40 survives only here.
    if (a == 0) return d;
    uint32_t out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        // Tint entry 0 belongs to the channel in bits 16 to 23, so k = 0, 1, 2 gives shifts 16, 8,
        // 0. Counting the shift upwards would swap the first and last tints.
        const int shift = 16 - 8 * k;
        const int c = kit::Scale256(static_cast<int>(s >> shift & 0xFF) * p.tint256[k]);
        out |= static_cast<uint32_t>(kit::BlendChannel<Mode>(static_cast<int>(d >> shift & 0xFF), c, a)) << shift;
    }
    return out;
}

// Turns the mode known at run time into the template argument FormulaPixel needs. Any mode not
// listed is worked out as alpha, so a mode added to the test's list needs its own case here, or it
// is judged by the wrong formula.
uint32_t FormulaPixelOf(int mode, uint32_t d, uint32_t s, bool texelAlpha, const kit::BlendParams& p) {
    switch (mode) {
        case kit::kBlendAdd: return FormulaPixel<kit::kBlendAdd>(d, s, texelAlpha, p);
        case kit::kBlendSubtract: return FormulaPixel<kit::kBlendSubtract>(d, s, texelAlpha, p);
        case kit::kBlendInvert: return FormulaPixel<kit::kBlendInvert>(d, s, texelAlpha, p);
        case kit::kBlendMultiply: return FormulaPixel<kit::kBlendMultiply>(d, s, texelAlpha, p);
        default: return FormulaPixel<kit::kBlendAlpha>(d, s, texelAlpha, p);
    }
}
}  // namespace

// Every mode, with and without texel alpha and tint, at lengths that take
// the wide vectors, the narrow ones and single pixels, with runs of
// transparent and of black texels that cover whole groups of four or only
// part of one.
TEST(BlendRows, EveryModeMatchesTheFormulaAtEveryLength) {
    std::mt19937 random(31);
    for (int mode : {kit::kBlendAlpha, kit::kBlendAdd, kit::kBlendSubtract, kit::kBlendInvert, kit::kBlendMultiply}) {
        // Bit 0 of flags is texel alpha and bit 1 is tint, so 0 to 3 covers the four combinations.
        // The failure message prints the same number.
        for (int flags = 0; flags < 4; ++flags) {
            for (int strength : {255, 180, 7}) {
                kit::BlendSetup setup;
                setup.mode = mode;
                setup.strength = strength;
                setup.texelAlpha = (flags & 1) != 0;
                if (flags & 2) setup.tint[0] = 200, setup.tint[1] = 31, setup.tint[2] = 254;
                const kit::RowBlender blender = kit::MakeRowBlender(setup);
                ASSERT_NE(blender.fn, nullptr);
                for (int n = 0; n <= 37; ++n) {
                    std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
                    // Six transparent texels start at gap and nine black ones at dark. A gap of 4
                    // clears texels 4 to 9, the whole group 4–7 and half of the next; a gap of 1
                    // clears 1 to 6 and fills no group of four. Nine in a row cover at least one
                    // whole group wherever they start, if the row is long enough.
                    const int gap = static_cast<int>(random() % 12), dark = static_cast<int>(random() % 20);
                    // Targets without alpha may still hold pixels whose alpha byte is not 255.
                    const uint32_t targetAlpha = setup.texelAlpha || n % 3 ? 0xFF000000u : 0x40000000u;
                    for (int i = 0; i < n; ++i) {
                        const uint32_t alpha = i >= gap && i < gap + 6 ? 0 : (i % 5 == 0 ? 255 : random() & 0xFF);
                        const uint32_t colour = i >= dark && i < dark + 9 ? 0 : static_cast<uint32_t>(random()) & 0xFFFFFFu;
                        src[static_cast<size_t>(i)] = alpha << 24 | colour;
                        // The 0x40 alpha comes up only without texel alpha and at lengths
                        // divisible by three. The formula makes such pixels opaque wherever the
                        // coverage is not zero, so a blender that carries the target's alpha over
                        // fails there.
                        dst[static_cast<size_t>(i)] = targetAlpha | (static_cast<uint32_t>(random()) & 0xFFFFFFu);
                    }
                    std::vector<uint32_t> expected;
                    for (int i = 0; i < n; ++i)
                        expected.push_back(FormulaPixelOf(mode, dst[static_cast<size_t>(i)], src[static_cast<size_t>(i)],
                                                          setup.texelAlpha, blender.params));
                    blender.Run(dst.data(), src.data(), n);
                    EXPECT_TRUE(dst == expected) << "mode " << mode << ", flags " << flags << ", strength " << strength
                                                 << ", " << n << " pixels";
                }
            }
        }
    }
}

// The sixteen-pixel blenders against the eight- and four-pixel ones, alpha
// bytes of the target included: every mode, texel alpha and tint, lengths
// that end anywhere in a vector, rows starting off a vector's alignment,
// transparent runs over whole groups of four and parts of them, black runs,
// and targets whose alpha bytes are not 255.
TEST(BlendRows, SixteenPixelVectorsGiveTheNarrowerBlendersPixels) {
    // A null pointer means the wide blenders cannot be used here. One probe is enough to decide
    // the skip, since every other combination is then asserted to be present.
    if (!kit::PickAvx512Row(kit::kBlendAlpha, false, false)) GTEST_SKIP() << "no AVX-512 on this machine";
    std::mt19937 random(37);
    for (int mode : {kit::kBlendNone, kit::kBlendAlpha, kit::kBlendAdd, kit::kBlendSubtract, kit::kBlendInvert,
                     kit::kBlendMultiply}) {
        for (int flags = 0; flags < 4; ++flags) {
            const bool texelAlpha = (flags & 1) != 0, tint = (flags & 2) != 0;
            const kit::RowBlendFn wide = kit::PickAvx512Row(mode, texelAlpha, tint);
            // This picker stops at the narrower vectors, which the tests above hold to the
            // formula, so its blender serves as the reference. That also lets kBlendNone be
            // compared, which FormulaPixelOf has no case for.
            const kit::RowBlendFn narrow = kit::PickSimdRowUpToAvx2(mode, texelAlpha, tint);
            ASSERT_NE(wide, nullptr);
            ASSERT_NE(narrow, nullptr);
            // The general picker must hand out the wide blender where there is one, or drawing
            // would never reach the code tested here.
            EXPECT_EQ(kit::PickSimdRow(mode, texelAlpha, tint), wide);
            for (int strength : {256, 181, 7}) {
                kit::BlendParams params;
                // The parameters are filled in directly on the 256 scale, without MakeRowBlender,
                // so both functions get identical numbers.
                params.strength256 = strength;
                if (tint) params.tint256[0] = 201, params.tint256[1] = 31, params.tint256[2] = 255;
                for (int n = 0; n <= 70; ++n) {
                    const int offset = static_cast<int>(random() % 5);
                    // The row starts up to four pixels into the buffers, and the target runs
                    // sixteen pixels past its end. The whole target is compared afterwards, so a
                    // write before the start or beyond n shows up as a difference.
                    std::vector<uint32_t> src(static_cast<size_t>(n + offset)), dst(src.size() + 16);
                    const int gap = static_cast<int>(random() % 24), gapLength = static_cast<int>(random() % 12);
                    const int dark = static_cast<int>(random() % 30);
                    for (size_t i = 0; i < src.size(); ++i) {
                        // Positions count from the row's first blended pixel, so they are negative
                        // in the lead-in. This keeps the holes and dark runs at the same place in
                        // the row whatever the offset.
                        const int at = static_cast<int>(i) - offset;
                        const bool hole = at >= gap && at < gap + gapLength;
                        const uint32_t alpha = hole ? 0 : at % 5 == 0 ? 255 : random() & 0xFF;
                        const uint32_t colour = at >= dark && at < dark + 9 ? 0 : static_cast<uint32_t>(random()) & 0xFFFFFFu;
                        src[i] = alpha << 24 | colour;
                    }
                    for (auto& d : dst) {
                        const uint32_t alpha = random() % 3 == 0 ? static_cast<uint32_t>(random()) & 0xFF000000u : 0xFF000000u;
                        d = alpha | (static_cast<uint32_t>(random()) & 0xFFFFFFu);
                    }
                    std::vector<uint32_t> expected = dst;
                    narrow(expected.data() + offset, src.data() + offset, n, params);
                    wide(dst.data() + offset, src.data() + offset, n, params);
                    EXPECT_TRUE(dst == expected) << "mode " << mode << ", flags " << flags << ", strength " << strength
                                                 << ", " << n << " pixels from " << offset;
                }
            }
        }
    }
}

// Blending texels gathered along a walk over a picture against fetching them
// into a row and blending that: every mode, texel alpha, tint and keying,
// every length up to 70, walks along one texel row (magnified, at size,
// backwards, ending at the row's last texel) and across rows.
TEST(BlendRows, GatheredWalksGiveTheFetchedRowsPixels) {
    if (!kit::PickAvx512GatherRow(kit::kBlendAlpha, false, false)) GTEST_SKIP() << "no AVX-512 on this machine";
    std::mt19937 random(43);
    // The pitch is three texels more than the width, so code that steps rows by the width reads
    // the wrong texels from row 1 on.
    constexpr int kW = 80, kH = 60, kPitch = 83;
    std::vector<uint32_t> picture(static_cast<size_t>(kPitch) * kH);
    for (size_t i = 0; i < picture.size(); ++i) {
        // The pattern gives runs of three transparent texels, too short to fill a group of four at
        // size. Magnified by a step of 0.37, the same run spans about eight pixels and can fill
        // one.
        const uint32_t alpha = i % 7 < 3 ? 0 : i % 5 == 0 ? 255 : random() & 0xFF;
        picture[i] = alpha << 24 | (i % 13 < 4 ? 0u : static_cast<uint32_t>(random()) & 0xFFFFFFu);
    }
    struct Walk {
        int u, v, su, sv;   // 16.16; su, sv per pixel
    };
    // The whole part ends up in the upper bits: 7.5 becomes 491520, and shifting that right by 16
    // gives texel 7. The cast cuts towards zero, so steps come out a trace short, as 0.37 becomes
    // 24248.
    const auto fix = [](double t) { return static_cast<int>(t * 65536); };
    for (int mode : {kit::kBlendAlpha, kit::kBlendAdd, kit::kBlendSubtract, kit::kBlendInvert, kit::kBlendMultiply}) {
        // Bit 2 adds keying of black. It is no argument of the picker: the gathered side gets it
        // through the walk, the fetched side through KeyTexel.
        for (int flags = 0; flags < 8; ++flags) {
            const bool texelAlpha = (flags & 1) != 0, tint = (flags & 2) != 0, keyBlack = (flags & 4) != 0;
            const kit::GatherBlendFn gathered = kit::PickAvx512GatherRow(mode, texelAlpha, tint);
            const kit::RowBlendFn rows = kit::PickSimdRowUpToAvx2(mode, texelAlpha, tint);
            ASSERT_NE(gathered, nullptr);
            kit::BlendParams params;
            params.strength256 = flags & 1 ? 256 : 133;
            if (tint) params.tint256[0] = 201, params.tint256[1] = 31, params.tint256[2] = 256;
            for (int n = 1; n <= 70; ++n) {
                // Each walk stays inside the picture for n steps.
                const double span = n - 1;
                const Walk walks[] = {
                    {fix(0.3), fix(7.5), fix(0.37), 0},                                       // magnified along a row
                    {fix(kW - 0.01), fix(3.2), -fix((kW - 0.02) / std::max(1.0, span)), 0},  // backwards to column 0
                    {fix(kW - 1 - std::min(span, kW - 1.0) * 0.99) , fix(59.9), fix(0.99), 0},  // ends at the last texel
                    {0, fix(20.0), fix(1.0), 0},                                             // at size
                    {fix(1.5), fix(0.5), fix(std::min(1.07, 78.0 / std::max(1.0, span))), 0},  // shrunk a little
                    {fix(2.2), fix(55.7), fix(0.8 * 70 / 71), -fix(0.7 * 50 / 71)},          // turned
                    {fix(79.5), fix(1.0), -fix(1.1), fix(0.8)},                              // turned the other way
                };
                for (const Walk& w : walks) {
                    // Checking both ends is enough, because u and v each change by a constant step
                    // and cannot leave the picture and come back. A walk that fails is skipped,
                    // since the fetch below would index outside the picture.
                    const auto at = [&](int i) {
                        const int64_t u = w.u + int64_t{w.su} * i, v = w.v + int64_t{w.sv} * i;
                        return u >= 0 && v >= 0 && (u >> 16) < kW && (v >> 16) < kH;
                    };
                    if (!at(0) || !at(n - 1)) continue;
                    std::vector<uint32_t> texels;
                    for (int i = 0; i < n; ++i) {
                        const int64_t u = w.u + int64_t{w.su} * i, v = w.v + int64_t{w.sv} * i;
                        // On the magnified walk, pixel 2 has u = 19660 + 2 × 24248 = 68156, which
                        // is column 1, and v stays in row 7, so it reads index 7 × 83 + 1 = 582.
                        const uint32_t t = picture[static_cast<size_t>((v >> 16) * kPitch + (u >> 16))];
                        texels.push_back(keyBlack ? kit::KeyTexel(t) : t);
                    }
                    // Sixteen spare pixels after the row catch writes past n, as the comparison
                    // takes in the whole buffer.
                    std::vector<uint32_t> dst(static_cast<size_t>(n) + 16);
                    for (auto& d : dst) d = static_cast<uint32_t>(random()) | (random() % 3 ? 0xFF000000u : 0u);
                    std::vector<uint32_t> expected = dst;
                    rows(expected.data(), texels.data(), n, params);
                    kit::TexelWalk walk;
                    walk.pixels = picture.data();
                    walk.pitch = kPitch;
                    // Width and pitch are handed over separately, as the texels between them are
                    // padding and no part of the picture.
                    walk.w = kW;
                    walk.u = w.u, walk.v = w.v, walk.su = w.su, walk.sv = w.sv;
                    walk.keyBlack = keyBlack;
                    gathered(dst.data(), walk, n, params);
                    EXPECT_TRUE(dst == expected) << "mode " << mode << ", flags " << flags << ", " << n << " pixels, walk from "
                                                 << w.u << ", " << w.v << " by " << w.su << ", " << w.sv;
                }
            }
        }
    }
}
