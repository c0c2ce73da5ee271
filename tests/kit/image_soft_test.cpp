// Software images: pixel access and graphics made from them.
#include "draw_test_util.h"
#include "image_test_files.h"

#include "kit/draw_graph.h"
#include "kit/graph.h"
#include "kit/soft_image.h"

namespace {
// Checks software images, whose pixels are read and written by handle rather than drawn. Each test
// saves a PNG through files_, loads it as a software image, and then uses its pixels directly or
// turns it into a graphic and draws that. Both kinds of handle outlive a test body, so both are
// deleted before the base fixture ends.
class SoftImageTest : public drawtest::DrawTest {
protected:
    void TearDown() override {
        DeleteAllSoftImages();
        DeleteAllGraphs(0);
        DrawTest::TearDown();
    }
    drawtest::ImageFolder files_;
};

TEST_F(SoftImageTest, PixelsReadAndWrite) {
    KitSurface s(3, 2, 0x80102030u);
    const int soft = LoadSoftImageFile(files_.Png("p.png", s, true).c_str());
    ASSERT_GT(soft, 0);
    int w = 0, h = 0;
    ASSERT_EQ(QuerySoftImageSize(soft, &w, &h), 0);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    int r = -1, g = -1, b = -1, a = -1;
    ASSERT_EQ(GetSoftImagePixel(soft, 2, 1, &r, &g, &b, &a), 0);
    EXPECT_EQ(r, 0x10);
    EXPECT_EQ(g, 0x20);
    EXPECT_EQ(b, 0x30);
    EXPECT_EQ(a, 0x80);
    // Channels out of range are clamped, not refused: 300 is stored as 255 and -1 as 0, and the
    // call still returns 0.
    EXPECT_EQ(SetSoftImagePixel(soft, 0, 0, 300, -1, 7, 255), 0);
    GetSoftImagePixel(soft, 0, 0, &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(a, 255);
}

TEST_F(SoftImageTest, OutsideAndInvalidAreRefused) {
    KitSurface s(2, 2, 0xFFFFFFFFu);
    const int soft = LoadSoftImageFile(files_.Png("q.png", s, false).c_str());
    // One variable serves as all four outputs, so finding 5 afterwards proves that no refused read
    // wrote a channel.
    int r = 5;
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        EXPECT_EQ(GetSoftImagePixel(soft, x, y, &r, &r, &r, &r), -1);
        EXPECT_EQ(SetSoftImagePixel(soft, x, y, 0, 0, 0, 0), -1);
    }
    EXPECT_EQ(r, 5);
    EXPECT_EQ(LoadSoftImageFile("graphic\\none.png"), -1);
    EXPECT_EQ(GetSoftImagePixel(-1, 0, 0, &r, &r, &r, &r), -1);
    EXPECT_EQ(DeleteSoftImage(soft), 0);
    EXPECT_EQ(DeleteSoftImage(soft), -1);
    EXPECT_EQ(CreateGraphFromSoftImage(soft), -1);
}

TEST_F(SoftImageTest, GraphFromSoftImageKeepsAlpha) {
    KitSurface s(2, 1, 0xFFFF0000u);
    const int soft = LoadSoftImageFile(files_.Png("r.png", s, true).c_str());
    // Must come before the graphic is made. Blue with alpha 0 then has to leave the black ground
    // showing.
    SetSoftImagePixel(soft, 1, 0, 0, 0, 255, 0);
    const int graph = CreateGraphFromSoftImage(soft);
    ASSERT_GT(graph, 0);
    DeleteSoftImage(soft);   // the graphic holds its own copy
    DrawGraphAt(0, 0, graph, 1);
    EXPECT_EQ(drawtest::BackPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(drawtest::BackPixel(1, 0), 0xFF000000u);
}
}  // namespace
