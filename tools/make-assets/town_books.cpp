// The library and the book reader: the open book (two halves drawn over
// each other), the sixteen strips of a turning sheet, the three layers of a
// book's spine on the shelf, the shelf's backdrop and the sample books'
// pictures, at the sizes the layout expects.
#include "catalogue.h"

namespace {
using S = PictureStyle;

Register townBooks([](Catalogue& c) {
    c.Numbered("graphic/B/__base__%04d.png", 0, 1, 544, 360, S::Panel);
    auto& strips = c.Picture("graphic/B/__base__0002.png", 16 * 15, 346, S::Panel);
    strips.cellsAcross = 16;
    c.Numbered("graphic/B/__lib_book__%04d.png", 0, 2, 40, 200, S::Panel);
    c.Picture("graphic/S/b/library_dt.jpg", 640, 480, S::Backdrop);
    c.Picture("graphic/B/sample01.png", 60, 62, S::Sprite);
    c.Picture("graphic/B/sample02.png", 200, 104, S::Panel);
});
}  // namespace
