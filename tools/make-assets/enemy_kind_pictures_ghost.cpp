// Placeholders of the ghost and the BAKETSU: the ghost's frames (a wisp with
// its pivot marked), the BAKETSU's heads, body sheets in 16 strips, hand,
// feet, shockwave and cannon ball, the fifth sample dungeon's boss title,
// and their sounds and voices.
#include "canvas.h"
#include "catalogue.h"

#include <cstdio>
#include <string>

namespace {
using S = PictureStyle;

std::string Name(const char* pattern, int a) {
    char path[128];
    std::snprintf(path, sizeof path, pattern, a);
    return path;
}

// A pale wisp round the pivot (55, 73) with the pivot marked and the frame
// number above it.
void PaintGhost(Canvas& p, int frame) {
    const Rgba body{200, 210, 255, 200};
    p.FillEllipse(25, 30, 60, 56, body);
    p.FillEllipse(40, 80, 30, 24, body);
    const Rgba mark{255, 40, 40, 255};
    for (int d = -4; d <= 4; ++d) {
        p.Set(55 + d, 73, mark);
        p.Set(55, 73 + d, mark);
    }
    p.Text(40, 40, std::to_string(frame), 2, Rgba{40, 40, 90, 255});
}

// A body sheet: 16 strips of 16 × 82, each numbered in turn.
void PaintBody(Canvas& p, int set) {
    for (int k = 0; k < 16; ++k) {
        const Rgba c = ColourFor("body" + std::to_string(set) + "_" + std::to_string(k % 4));
        p.FillRect(16 * k, 0, 16, 82, c);
        p.Frame(16 * k, 0, 16, 82, Rgba{30, 30, 30, 255});
        p.Glyph(16 * k + 3, 34, 10, 14, "0123456789ABCDEF"[k], Rgba{255, 255, 255, 255});
    }
}

Register ghostBaketsuPictures([](Catalogue& c) {
    for (int f = 0; f <= 30; ++f)
        c.Picture(Name("graphic/N/obake00/%04d.png", f), 112, 112).paint = [f](Canvas& p) { PaintGhost(p, f); };
    const std::string folder = "graphic/N/baketsu00/";
    for (int b = 0; b < 6; ++b) {
        c.Picture(folder + Name("head%d.png", b), 128, 128);
        c.Picture(folder + Name("body%d.jpg", b), 256, 82).paint = [b](Canvas& p) { PaintBody(p, b); };
    }
    c.Picture(folder + "hand.png", 48, 48);
    c.Numbered(folder + "foot__%04d.png", 0, 5, 64, 64);
    c.Picture(folder + "shockwave.png", 64, 64);
    c.Numbered(folder + "cannon%04d.png", 0, 1, 64, 64);
    c.Picture(folder + "cannonmove.jpg", 64, 64);
    c.Picture("graphic/F_bosstitle/bucketroom.png", 320, 48, S::Panel);
    for (int n = 0; n < 4; ++n) c.Sound(Name("sound/se/Nghost%d.ogg", n));
    for (const char* s : {"NbkFoot", "NbkCannonFall", "NbkCannonHit", "NbkHitWall", "NbkSwing"})
        c.Sound(std::string("sound/se/") + s + ".ogg");
    for (int n = 0; n <= 16; ++n) c.Sound(Name("sound/vo/N/bk%04d.ogg", n));
});
}  // namespace
