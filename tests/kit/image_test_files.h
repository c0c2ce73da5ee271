// Picture files written into a temporary game folder for the loader tests.
#pragma once

#include "kit/folders.h"
#include "kit/image_load.h"
#include "support/temp_folder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

namespace drawtest {
// Writes test pictures where the kit's loaders will find them: construction makes the temporary
// folder the game folder, and the picture writers return paths relative to it. The object has to
// live as long as files are loaded, and writing a name again replaces its picture.
class ImageFolder {
public:
    ImageFolder() { kit::SetGameFolder(folder_.str()); }

    // Writes graphic/<name> as a PNG; returns the game path "graphic\<name>".
    std::string Png(const std::string& name, const KitSurface& s, bool alpha) const {
        std::filesystem::create_directories(folder_.path() / "graphic");
        kit::SaveSurfacePng(s, (folder_.path() / "graphic" / name).c_str(), alpha);
        return "graphic\\" + name;
    }
    std::string Jpeg(const std::string& name, const KitSurface& s) const {
        std::filesystem::create_directories(folder_.path() / "graphic");
        // The SDL surface borrows the pixels without copying, so s must outlive it; the cast is
        // needed only because SDL takes a non-const pointer.
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(s.pixels.data()), s.width,
                                                               s.height, 32, s.width * 4, SDL_PIXELFORMAT_ARGB8888);
        IMG_SaveJPG(view, (folder_.path() / "graphic" / name).c_str(), 100);
        SDL_FreeSurface(view);
        return "graphic\\" + name;
    }
    void Raw(const std::string& name, const std::string& bytes) const { folder_.Write("graphic/" + name, bytes); }

private:
    TempFolder folder_;
};
}  // namespace drawtest
