// Picture files made to hurt: sizes declared far beyond what the game shows,
// other formats under a picture's name, headers cut short.
#include "draw_test_util.h"
#include "image_test_files.h"

#include "kit/file_source.h"
#include "kit/graph.h"
#include "support/hostile_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

using hostile::BmpHeader;
using hostile::JpegHeader;
using hostile::PngHeader;

TEST(ImageHeader, SizesAreReadBeforeDecoding) {
    struct Case {
        std::string bytes;
        kit::ImageCheck kind;
        int w, h;
    } cases[] = {
        {PngHeader(1280, 960), kit::ImageCheck::kPng, 1280, 960},
        {PngHeader(16384, 1024), kit::ImageCheck::kPng, 16384, 1024},
        {PngHeader(100000, 100000), kit::ImageCheck::kTooLarge, 0, 0},
        {PngHeader(16384, 16384), kit::ImageCheck::kTooLarge, 0, 0},
        {PngHeader(16385, 8), kit::ImageCheck::kTooLarge, 0, 0},
        {PngHeader(0, 8), kit::ImageCheck::kTooLarge, 0, 0},
        {PngHeader(0xFFFFFFFF, 0xFFFFFFFF), kit::ImageCheck::kTooLarge, 0, 0},
        {JpegHeader(640, 480), kit::ImageCheck::kJpeg, 640, 480},
        {JpegHeader(65500, 65500), kit::ImageCheck::kTooLarge, 0, 0},
        {JpegHeader(640, 480).substr(0, 24), kit::ImageCheck::kUnknown, 0, 0},
        {BmpHeader(30000, 30000), kit::ImageCheck::kUnknown, 0, 0},
        {"GIF89a", kit::ImageCheck::kUnknown, 0, 0},
        {"", kit::ImageCheck::kUnknown, 0, 0},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(kit::CheckImageHeader(Bytes(c.bytes), w, h), c.kind) << c.bytes.size() << " bytes";
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

class ImageHostileTest : public drawtest::DrawTest {
protected:
    void TearDown() override {
        DeleteAllGraphs(0);
        DrawTest::TearDown();
    }
    drawtest::ImageFolder files_;
};

TEST_F(ImageHostileTest, HostilePicturesAreMissingOnesNamedOnce) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bmp.png", BmpHeader(30000, 30000)},
        {"huge.jpg", JpegHeader(65500, 65500)},
        {"huge.png", PngHeader(100000, 100000)},
        {"cut.png", PngHeader(64, 64)},
        {"empty.png", ""},
    };
    for (const auto& c : cases) {
        files_.Raw(c.name, c.bytes);
        const std::string path = std::string("graphic\\") + c.name;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LoadGraphFile(path.c_str()), -1) << c.name;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_EQ(err.find(path), err.rfind(path)) << err;
    }
}

// A chunk that claims more bytes than the file holds once made libpng read
// its stale buffer again and again, for ever.
TEST_F(ImageHostileTest, APngCutInsideAChunkEndsItsDecoding) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(FIXTURE_DIR "/kit/png_cut_in_chunk.png", "rb");
    ASSERT_NE(f, nullptr);
    bytes.assign(224, 0);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    ASSERT_EQ(bytes.size(), 224u);
    kit::DecodedImage image;
    EXPECT_FALSE(kit::DecodeImage(bytes, image));
}

// A short file whose chunk claims ~2 GB, or image data claiming far more than
// the file holds: libpng would read the whole claimed length before failing;
// it is refused at once.
TEST_F(ImageHostileTest, APngWhoseChunkRunsPastTheEndIsRefusedBeforeDecoding) {
    const std::string longChunk = std::string("\x7f\xff\xff\xf0tEXtabc", 11);
    // Image data claiming 14 MB after a few real bytes: the inflater worked
    // through the zeros past the end for minutes.
    const std::string longData = std::string("\x00\xdc\x01\x56IDAT\x78\x9c\xed\xdc", 12);
    for (const std::string& bytes : {PngHeader(48, 24) + longChunk, PngHeader(48, 24) + longChunk.substr(0, 9),
                                     PngHeader(48, 24) + longData}) {
        kit::DecodedImage image;
        const char* why = nullptr;
        EXPECT_FALSE(kit::DecodeImage(Bytes(bytes), image, &why));
        EXPECT_STREQ(why, "a chunk runs past the end of the file");
    }
}

TEST_F(ImageHostileTest, PicturesAreKnownByContentNotName) {
    KitSurface s(8, 4, 0xFF336699u);
    const std::string jpeg = files_.Jpeg("photo.jpg", s);
    const std::string png = files_.Png("plain.png", s, false);
    // Copies under each other's names still load.
    std::vector<uint8_t> jpegBytes, pngBytes;
    ASSERT_TRUE(kit::ReadGameFile(jpeg.c_str(), jpegBytes));
    ASSERT_TRUE(kit::ReadGameFile(png.c_str(), pngBytes));
    files_.Raw("photo.png", std::string(jpegBytes.begin(), jpegBytes.end()));
    files_.Raw("plain.jpg", std::string(pngBytes.begin(), pngBytes.end()));
    for (const char* path : {"graphic\\photo.png", "graphic\\plain.jpg"}) {
        kit::DecodedImage image;
        ASSERT_TRUE(kit::LoadImageFile(path, image)) << path;
        EXPECT_EQ(image.surface.width, 8);
        EXPECT_EQ(image.surface.height, 4);
    }
}
}  // namespace
