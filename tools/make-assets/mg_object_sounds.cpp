// The sounds the item and floor objects make on first use, and the fairy's
// first picture.
#include "catalogue.h"

#include <string>

namespace {
constexpr const char* kSounds[] = {
    "Ntear_shot", "Nhstl_bomb", "Narcanciel", "Narcanciel_cnt", "Nstun_count", "Nstun_bomb", "Nmissile",
    "Nmkbs_fall", "Nhstl_krkr", "Nburstball", "Nfairy_appear", "Nbird_swing", "bubble00",
};

Register objects([](Catalogue& c) {
    for (const char* name : kSounds) c.Sound(std::string("sound/se/") + name + ".ogg");
    c.Numbered("graphic/IE/yousei_%04d.png", 0, 0, 32, 32);
});
}  // namespace
