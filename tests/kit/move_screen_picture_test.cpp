// A drawable screen hands its picture to another: the receiver holds what a
// capture would have copied, the giver is cleared, both keep their kind.
#include "draw_test_util.h"

#include "kit/graph.h"

#include <random>
#include <vector>

namespace {
// Looks the handle up again on each call, so a read after MoveScreenPicture sees whatever surface
// the handle has by then. The handle must name a graphic with a surface, since neither pointer is
// checked.
std::vector<uint32_t>& Pixels(int handle) { return kit::detail::FindGraph(handle)->surface->pixels; }

// The same seed gives the same words on every run. The top byte is random too, so a caller that
// wants opaque pixels has to force the alpha itself.
std::vector<uint32_t> Noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> p(n);
    for (uint32_t& v : p) v = static_cast<uint32_t>(random());
    return p;
}

class MoveScreenPictureTest : public drawtest::DrawTest {};
}  // namespace

TEST_F(MoveScreenPictureTest, ReceiverHoldsTheCaptureAndGiverIsCleared) {
    struct Case {
        bool fromAlpha, toAlpha, shared;
    };
    // Whole screens trade pixels; an opaque receiver of an alpha picture, and
    // a screen whose pixels a cell shares, take a copy.
    for (const Case c : {Case{false, true, false}, Case{false, false, false}, Case{true, true, false},
                         Case{true, false, false}, Case{false, true, true}}) {
        const int from = CreateDrawableScreen(37, 21, c.fromAlpha ? 1 : 0);
        const int to = CreateDrawableScreen(37, 21, c.toAlpha ? 1 : 0);
        const int cell = c.shared ? CreateSubGraph(0, 0, 5, 5, to) : -1;
        Pixels(from) = Noise(37 * 21, 3);
        // Noise for an opaque screen gets full alpha, as 0x12345678 becomes 0xFF345678.
        if (!c.fromAlpha)
            for (uint32_t& v : Pixels(from)) v |= 0xFF000000u;
        Pixels(to) = Noise(37 * 21, 4);
        std::vector<uint32_t> expected = Pixels(from);
        // This changes something only when an alpha picture goes to an opaque receiver. The
        // expectation is copied before the move because the move clears the giver.
        if (!c.toAlpha)
            for (uint32_t& v : expected) v |= 0xFF000000u;
        ASSERT_EQ(MoveScreenPicture(from, to), 0);
        EXPECT_TRUE(Pixels(to) == expected) << c.fromAlpha << c.toAlpha << c.shared;
        EXPECT_TRUE(Pixels(from) == std::vector<uint32_t>(37 * 21, c.fromAlpha ? 0u : 0xFF000000u));
        EXPECT_EQ(kit::detail::FindGraph(from)->hasAlpha, c.fromAlpha);
        EXPECT_EQ(kit::detail::FindGraph(to)->hasAlpha, c.toAlpha);
        if (c.shared) {
            // The cell must still see the receiver's pixels. Had the move swapped surface pointers
            // here, the cell would be left on the old surface.
            EXPECT_EQ(kit::detail::FindGraph(cell)->surface, kit::detail::FindGraph(to)->surface);
        }
        for (int h : {from, to, cell})
            if (h != -1) DeleteGraphHandle(h);
    }
}

TEST_F(MoveScreenPictureTest, OtherGraphicsAndSizesChangeNothing) {
    const int a = CreateDrawableScreen(8, 8, 0), b = CreateDrawableScreen(8, 9, 0);
    // The same 8x8 size as `a`, so its refusal comes from its kind and not from its size.
    const int picture = drawtest::MakeGraph(8, 8, Noise(64, 5), false);
    Pixels(a) = Noise(64, 6);
    const std::vector<uint32_t> before = Pixels(a);
    EXPECT_EQ(MoveScreenPicture(a, b), -1);
    EXPECT_EQ(MoveScreenPicture(a, picture), -1);
    EXPECT_EQ(MoveScreenPicture(picture, a), -1);
    EXPECT_EQ(MoveScreenPicture(a, -1), -1);
    // A move onto itself succeeds but must not run the clearing step, which would wipe the only
    // copy.
    EXPECT_EQ(MoveScreenPicture(a, a), 0);
    EXPECT_TRUE(Pixels(a) == before);
    for (int h : {a, b, picture}) DeleteGraphHandle(h);
}
