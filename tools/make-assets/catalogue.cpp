/*
 * Gathers fill functions from Register objects built before main, then runs them in the order they
 * were added to build the list of files.
 */
#include "catalogue.h"

#include <cstdio>

namespace {
// The list is created on first use, so a Register in another source file can add to it whichever
// file is initialised first.
std::vector<std::function<void(Catalogue&)>>& Fillers() {
    static std::vector<std::function<void(Catalogue&)>> fillers;
    return fillers;
}
}  // namespace

Register::Register(std::function<void(Catalogue&)> fill) { Fillers().push_back(std::move(fill)); }

// The reference is good only until the next picture is added, which may move the vector's
// contents; set further fields at once.
PictureSpec& Catalogue::Picture(const std::string& path, int w, int h, PictureStyle style) {
    PictureSpec spec;
    spec.path = path;
    spec.width = w;
    spec.height = h;
    spec.style = style;
    pictures.push_back(spec);
    return pictures.back();
}

void Catalogue::Numbered(const std::string& pattern, int first, int last, int w, int h, PictureStyle style) {
    for (int n = first; n <= last; ++n) {
        char path[256];
        // A path longer than 255 characters is cut.
        std::snprintf(path, sizeof path, pattern.c_str(), n);
        Picture(path, w, h, style);
    }
}

void Catalogue::Sound(const std::string& path, double seconds, bool music) { sounds.push_back({path, seconds, music}); }

std::string CatalogueGameFolder;

Catalogue BuildCatalogue() {
    Catalogue c;
    for (const auto& fill : Fillers()) fill(c);
    return c;
}
