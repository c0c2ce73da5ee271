// The options screen's pictures: one backdrop per heroine under
// "graphic\screen\" and the notice that the window mode cannot change in play.
#include "catalogue.h"

namespace {
using S = PictureStyle;

void OptionPictures(Catalogue& c) {
    c.Numbered("graphic/screen/option%d.jpg", 0, 1, 640, 480, S::Backdrop);
    c.Picture("graphic/O/option_cannotchange.png", 330, 32, S::Panel);
}

const Register registered(OptionPictures);
}  // namespace
