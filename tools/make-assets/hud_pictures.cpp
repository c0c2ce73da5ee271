// The dungeon HUD's gauge frames, the ground mark and the status icons.
// The two gauge frames are drawn at (-11, -16) (front) and (-42, -16)
// (back); the front one is open where the HP bar (screen x 121-370, y 27-49)
// and the fullness bar (x 155-353, y 59-78) show through.
#include "canvas.h"
#include "catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
struct Box {
    int x, y, w, h;
};
// The bars in the picture's own pixels for a frame drawn at (ox, -16).
Box HpBar(int ox) { return {121 - ox, 27 + 16, 250, 23}; }
Box FullnessBar(int ox) { return {155 - ox, 59 + 16, 199, 20}; }

void Border(Canvas& c, const Box& b, int t, Rgba colour) {
    c.FillRect(b.x - t, b.y - t, b.w + 2 * t, t, colour);
    c.FillRect(b.x - t, b.y + b.h, b.w + 2 * t, t, colour);
    c.FillRect(b.x - t, b.y, t, b.h, colour);
    c.FillRect(b.x + b.w, b.y, t, b.h, colour);
}

// Front: a rim round each bar window (the windows stay transparent), a
// ring round the portrait and the labels beside the bars.
void PaintFrontFrame(Canvas& c) {
    const int ox = -11;
    const Rgba rim{230, 200, 120, 255}, ink{60, 40, 20, 255};
    Border(c, HpBar(ox), 4, rim);
    Border(c, FullnessBar(ox), 4, rim);
    c.Text(HpBar(ox).x - 30, HpBar(ox).y + 8, "HP", 1, rim);
    c.Text(FullnessBar(ox).x - 36, FullnessBar(ox).y + 6, "FOOD", 1, rim);
    for (int i = 0; i < 4; ++i) c.Frame(53 - ox - 52 + i, 49 + 16 - 52 + i, 104 - 2 * i, 104 - 2 * i, ink);
}

// Back: a dark panel with darker troughs under the bars.
void PaintBackFrame(Canvas& c) {
    const int ox = -42;
    c.FillRect(40, 20, c.width() - 44, 100, {40, 30, 50, 200});
    for (const Box& b : {HpBar(ox), FullnessBar(ox)}) c.FillRect(b.x, b.y, b.w, b.h, {10, 10, 20, 255});
}

// A dark diamond on white: it is multiplied onto the floor.
void PaintShadow(Canvas& c) {
    const int n = c.width();
    c.FillRect(0, 0, n, c.height(), {255, 255, 255, 255});
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < n; ++x)
            if (std::abs(2 * x + 1 - n) + std::abs(2 * y + 1 - c.height()) < n - 8) c.Set(x, y, {70, 70, 90, 255});
}

Register hudPictures([](Catalogue& c) {
    c.Picture("graphic/F_frame/0001.png", 420, 160).paint = PaintFrontFrame;
    c.Picture("graphic/F_frame/0002.png", 420, 160).paint = PaintBackFrame;
    c.Picture("graphic/C_shadow/0000.jpg", 128, 128).paint = PaintShadow;
    for (int i = 0; i < 16; ++i) {
        char path[40];
        std::snprintf(path, sizeof path, "graphic/F_ser/%04d.png", i);
        c.Picture(path, 16, 16).paint = [i](Canvas& p) {
            p.FillRect(0, 0, 16, 16, ColourFor("F_ser" + std::to_string(i)));
            p.Frame(0, 0, 16, 16, {20, 20, 30, 255});
            const std::string label = std::to_string(i);
            p.Text((16 - Canvas::TextWidth(label, 1)) / 2, 4, label, 1, {255, 255, 255, 255});
        };
    }
});
}  // namespace
