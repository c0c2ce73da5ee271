// The scene backdrops the map-effect renderer loads itself on first use,
// numbered from 1: forest light, fish and the mermaid's frames.
#include "catalogue.h"

namespace {
Register mapEffects([](Catalogue& c) {
    c.Numbered("graphic/E/forestlight__%04d.jpg", 1, 2, 128, 256);
    c.Numbered("graphic/E/marine_fish__%04d.png", 1, 3, 48, 24);
    c.Numbered("graphic/E/marine_mermaid__%04d.png", 1, 8, 64, 96);
});
}  // namespace
