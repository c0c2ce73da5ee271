// The magic shop: the shopkeeper's eight voice lines (greetings for the two
// heroines, the target and material lists, two for a finished improvement,
// one unused, a refusal). Its pictures are the shared interface set.
#include "catalogue.h"

#include <string>

namespace {
Register townMagic([](Catalogue& c) {
    for (int i = 0; i < 8; ++i) c.Sound("sound/vo/13m" + std::to_string(i) + ".ogg", 0.8);
});
}  // namespace
