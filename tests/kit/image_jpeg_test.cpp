// JPEGs decoded straight into a surface give exactly SDL_image's pixels:
// every sampling, grey and colour, progressive files, odd sizes and files
// cut short. Kinds the direct decoder leaves (CMYK) still load.
#include "kit/image_load.h"
#include "kit/jpeg_decode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Compares the direct JPEG decoder with SDL_image on files made in memory. A JpegKind describes
// one file, Encode turns it into bytes, and DecodeWithSdl supplies the expected pixels for the
// same bytes. The tests then run the direct decoder and the general DecodeImage on them, covering
// exact pixels, reuse of a filled surface, and input the direct decoder must refuse. Nothing is
// read from disk.
struct JpegKind {
    const char* name;
    int width, height;
    int components;      // 1 grey, 3 colour, 4 CMYK
    int lumaH, lumaV;    // the first component's sampling factors
    bool progressive;
    size_t keepBytes;    // 0: the whole file
};

// A picture with edges, gradients and noise, so that every decoding stage
// (entropy, inverse transform, upsampling, colour conversion) matters.
std::vector<uint8_t> Encode(const JpegKind& k) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer with malloc as it grows and leaves it to the caller, hence the
    // std::free after the bytes are copied out.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(k.width);
    info.image_height = static_cast<JDIMENSION>(k.height);
    info.input_components = k.components;
    info.in_color_space = k.components == 1 ? JCS_GRAYSCALE : k.components == 3 ? JCS_RGB : JCS_CMYK;
    // Must follow in_color_space, from which it picks the file's colour space, and precede the
    // settings below, which it would otherwise reset.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    // Only the first component is changed; the chroma components stay at 1x1 from the defaults. So
    // 2 and 1 halve the chroma across (4:2:2), while 2 and 2 halve it both ways (4:2:0).
    info.comp_info[0].h_samp_factor = k.lumaH;
    info.comp_info[0].v_samp_factor = k.lumaV;
    if (k.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(k.width) * static_cast<size_t>(k.components));
    // A fixed seed gives the same picture on each run, so a cut at keepBytes does not move about
    // between runs.
    uint32_t noise = 12345;
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < k.width; ++x)
            for (int c = 0; c < k.components; ++c) {
                // The unsigned product wraps by design. Only the top five bits are used below,
                // adding 0 to 31.
                noise = noise * 1103515245u + 12345u;
                // Tiles of 7 by 5 pixels do not line up with the 8x8 blocks, so edges fall inside
                // them. At x = 7, y = 0 the tile sum is 1, which is odd, so 90 is added.
                const int edge = (x / 7 + y / 5) % 2 ? 90 : 0;
                row[static_cast<size_t>(x * k.components + c)] =
                    static_cast<JSAMPLE>((x * 3 + y * (c + 1) + edge + (noise >> 27)) & 0xFF);
            }
        JSAMPROW rows[1] = {row.data()};
        // Each call advances next_scanline by the row written, which is what ends the loop.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    // keepBytes has to be smaller than the encoded size: resize would pad a shorter file with
    // zeros instead of cutting it.
    if (k.keepBytes) bytes.resize(k.keepBytes);
    return bytes;
}

// SDL_image's reading, converted to the kit's opaque 0xAARRGGBB words.
KitSurface DecodeWithSdl(const std::vector<uint8_t>& bytes) {
    // The stream reads the vector's memory without copying it, and the loader does not close it,
    // so it is closed here whether or not loading worked.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    KitSurface s(argb->w, argb->h, 0);
    // pitch counts bytes and may include padding, so rows are stepped by pitch / 4 words rather
    // than by width. The alpha byte is forced to 0xFF, as a JPEG has none.
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            s.Row(y)[x] = static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] | 0xFF000000u;
    SDL_FreeSurface(argb);
    return s;
}

TEST(JpegDecode, DirectDecodingGivesSdlImagesPixels) {
    const JpegKind kinds[] = {
        {"4:2:0", 64, 48, 3, 2, 2, false, 0},
        {"4:2:2", 64, 48, 3, 2, 1, false, 0},
        {"4:4:4", 64, 48, 3, 1, 1, false, 0},
        {"4:4:0", 64, 48, 3, 1, 2, false, 0},
        {"odd size 4:2:0", 37, 23, 3, 2, 2, false, 0},
        {"one pixel", 1, 1, 3, 2, 2, false, 0},
        {"wide", 300, 5, 3, 2, 2, false, 0},
        {"progressive", 53, 41, 3, 2, 2, true, 0},
        {"grey", 45, 31, 1, 1, 1, false, 0},
        {"grey progressive", 45, 31, 1, 1, 1, true, 0},
        {"cut in the scan", 64, 64, 3, 2, 2, false, 900},
        {"progressive cut", 64, 64, 3, 2, 2, true, 1500},
    };
    for (const JpegKind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::vector<uint8_t> bytes = Encode(k);
        const KitSurface expected = DecodeWithSdl(bytes);
        // Stops here if SDL_image could not read the file, before its pixels are indexed below.
        ASSERT_EQ(expected.width, k.width);
        KitSurface direct;
        ASSERT_TRUE(kit::DecodeJpegDirect(bytes, k.width, k.height, direct));
        ASSERT_EQ(direct.width, k.width);
        ASSERT_EQ(direct.height, k.height);
        int differing = 0;
        // Counted rather than checked one by one, so a mismatch gives one number instead of
        // thousands of failures.
        for (size_t i = 0; i < direct.pixels.size(); ++i) differing += direct.pixels[i] != expected.pixels[i];
        EXPECT_EQ(differing, 0);
        // The general entry must agree with the same reference, so callers see no difference in
        // pixels.
        kit::DecodedImage image;
        ASSERT_TRUE(kit::DecodeImage(bytes, image));
        EXPECT_FALSE(image.hasAlpha);
        EXPECT_EQ(image.surface.pixels, expected.pixels);
    }
}

// The surface is filled strip by strip, never cleared first: a surface
// that held another picture shows none of it afterwards, a file cut short
// still gives every pixel (libjpeg's grey where the data ends), and a
// refused file leaves the surface empty rather than half made.
TEST(JpegDecode, EveryPixelComesFromTheFileOrNoneIsLeft) {
    // Its alpha byte is 0x12, while decoded pixels have 0xFF, so no picture content can be
    // mistaken for a leftover.
    const uint32_t kStale = 0x12345678u;
    const JpegKind kinds[] = {
        {"whole", 64, 48, 3, 2, 2, false, 0},
        {"width not a multiple of 8", 37, 23, 3, 2, 2, false, 0},
        {"cut in the scan", 64, 64, 3, 2, 2, false, 900},
    };
    for (const JpegKind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::vector<uint8_t> bytes = Encode(k);
        // Ten larger each way, so the decoder must also resize: for 64x48 the surface starts at 74
        // * 58 = 4292 words and must end at 3072.
        KitSurface out(k.width + 10, k.height + 10, kStale);
        ASSERT_TRUE(kit::DecodeJpegDirect(bytes, k.width, k.height, out));
        ASSERT_EQ(out.pixels.size(), static_cast<size_t>(k.width) * static_cast<size_t>(k.height));
        EXPECT_EQ(std::count(out.pixels.begin(), out.pixels.end(), kStale), 0);
        EXPECT_EQ(out.pixels, DecodeWithSdl(bytes).pixels);
        // Only the cut file sets keepBytes. Its data ends before the last row, so that whole row
        // must be the filler grey.
        if (k.keepBytes) {
            const uint32_t* last = out.Row(k.height - 1);
            EXPECT_EQ(std::count(last, last + k.width, 0xFF808080u), k.width);
        }
    }
    const std::vector<uint8_t> colour = Encode({"colour", 64, 48, 3, 2, 2, false, 0});
    const std::vector<std::vector<uint8_t>> refused = {
        std::vector<uint8_t>(colour.begin(), colour.begin() + 20),   // cut inside the header
        std::vector<uint8_t>(200, 0x5A),
    };
    for (const auto& bytes : refused) {
        // Already has the requested size, so an empty result can only come from the refusal
        // clearing it.
        KitSurface out(64, 48, kStale);
        EXPECT_FALSE(kit::DecodeJpegDirect(bytes, 64, 48, out));
        EXPECT_EQ(out.width, 0);
        EXPECT_EQ(out.height, 0);
        EXPECT_TRUE(out.pixels.empty());
    }
}

TEST(JpegDecode, OtherKindsAndSizesAreLeftToTheGeneralWay) {
    // Four components are more than the direct decoder takes: it declines, and DecodeImage still
    // loads the picture another way.
    const std::vector<uint8_t> cmyk = Encode({"cmyk", 16, 16, 4, 1, 1, false, 0});
    KitSurface direct;
    EXPECT_FALSE(kit::DecodeJpegDirect(cmyk, 16, 16, direct));
    kit::DecodedImage image;
    EXPECT_TRUE(kit::DecodeImage(cmyk, image));
    EXPECT_EQ(image.surface.width, 16);

    const std::vector<uint8_t> colour = Encode({"colour", 16, 8, 3, 2, 2, false, 0});
    // The file is 16x8. Asking for 8x16 gives the same 128 pixels, so comparing only the pixel
    // count would not catch the swap.
    EXPECT_FALSE(kit::DecodeJpegDirect(colour, 8, 16, direct));
    EXPECT_FALSE(kit::DecodeJpegDirect(colour, 0, 8, direct));
    const std::vector<uint8_t> header(colour.begin(), colour.begin() + 20);
    EXPECT_FALSE(kit::DecodeJpegDirect(header, 16, 8, direct));
    const std::vector<uint8_t> noise(200, 0x5A);
    EXPECT_FALSE(kit::DecodeJpegDirect(noise, 16, 8, direct));
}
}  // namespace
