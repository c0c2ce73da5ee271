// Sample event pictures: a room backdrop for backgrounds, a figure, an
// animation strip, a note panel for small windows and a large map for the
// picture viewer.
#include "catalogue.h"

namespace {
using S = PictureStyle;

Register eventPictures([](Catalogue& c) {
    c.Picture("graphic/S/b/sample_room.jpg", 640, 480, S::Backdrop);
    c.Picture("graphic/S/sample_figure.png", 240, 360, S::Sprite);
    c.Picture("graphic/S/sample_strip.png", 400, 100, S::Sprite).cellsAcross = 4;
    c.Picture("graphic/S/sample_note.png", 240, 160, S::Panel);
    c.Picture("graphic/S/sample_map.jpg", 1280, 960, S::Backdrop);
});
}  // namespace
