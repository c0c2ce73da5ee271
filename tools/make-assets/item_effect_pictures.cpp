// The item pictures that the map-effect renderer loads itself on first use:
// numbered sets counted from 1.
#include "catalogue.h"

namespace {

Register itemEffects([](Catalogue& c) {
    c.Numbered("graphic/IE/missile_0__%04d.png", 1, 5, 32, 32);
    c.Numbered("graphic/IE/missile_1__%04d.png", 1, 5, 32, 32);
    c.Numbered("graphic/IE/bird_%04d.png", 1, 2, 48, 32);
    c.Numbered("graphic/IE/yousei_%04d.png", 1, 10, 32, 32);
});

}  // namespace
