// The title's pictures and music: the heroine figures, their full-screen
// layers, captions and snapshots, the arrow and the titles of the heroine
// and difficulty choices under "graphic\O_title\", the background and the
// two logos under "graphic\screen\", and the title music.
#include "catalogue.h"

namespace {
using S = PictureStyle;

void TitlePictures(Catalogue& c) {
    c.Numbered("graphic/O_title/chars%04d.png", 0, 3, 492, 480, S::Sprite);
    c.Numbered("graphic/O_title/charl%04d.png", 0, 5, 640, 512, S::Backdrop);
    c.Numbered("graphic/O_title/cap__%04d.png", 0, 1, 280, 120, S::Panel);
    c.Numbered("graphic/O_title/snap__%04d.jpg", 0, 9, 128, 96, S::Backdrop);
    c.Picture("graphic/O_title/carrow.png", 40, 60, S::Sprite);
    c.Picture("graphic/O_title/selectchar.png", 380, 50, S::Panel);
    c.Picture("graphic/O_title/selectgr.png", 380, 50, S::Panel);
    c.Picture("graphic/screen/titlebkg0000.jpg", 640, 480, S::Backdrop);
    c.Numbered("graphic/screen/titlelogo%d.png", 0, 1, 320, 160, S::Sprite);
    c.Sound("bgm/vkprop.ogg", 6.0, true);
}

const Register registered(TitlePictures);
}  // namespace
