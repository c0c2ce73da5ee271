// The synthesis workshop's voices: the master's lines "sound\vo\14m0" …
// "14m16".
#include "catalogue.h"

#include <cstdio>

namespace {
void WorkshopVoices(Catalogue& c) {
    char path[32];
    for (int i = 0; i <= 16; ++i) {
        std::snprintf(path, sizeof path, "sound/vo/14m%d.ogg", i);
        c.Sound(path, 0.8);
    }
}

const Register registered(WorkshopVoices);
}  // namespace
