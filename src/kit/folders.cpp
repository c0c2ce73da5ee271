/*
 * Keeps two root folders in statics that are filled at first use from the environment or a
 * fallback; the setters then overwrite the same strings the getters refer to.
 */
#include "kit/folders.h"

#include <cstdlib>
#include <filesystem>

namespace kit {
namespace {
// "/srv/game//" becomes "/srv/game"; the size test keeps a lone "/" from shrinking to nothing.
std::string Trimmed(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() ? std::string(".") : folder;
}

std::string& GameFolderRef() {
    static std::string folder = [] {
        const char* env = std::getenv("POMURA_DATA_DIR");
        if (env && *env) return Trimmed(env);
        std::error_code ec;
        const auto cwd = std::filesystem::current_path(ec);
        return ec ? std::string(".") : Trimmed(cwd.string());
    }();
    return folder;
}

std::string& WritableFolderRef() {
    // The fallback copies the game folder as it stands at this first use, so a later SetGameFolder
    // does not move it.
    static std::string folder = [] {
        const char* env = std::getenv("POMURA_WRITE_DIR");
        return env && *env ? Trimmed(env) : GameFolderRef();
    }();
    return folder;
}
}  // namespace

const std::string& GameFolder() { return GameFolderRef(); }
const std::string& WritableFolder() { return WritableFolderRef(); }
void SetGameFolder(const std::string& folder) { GameFolderRef() = Trimmed(folder); }
void SetWritableFolder(const std::string& folder) { WritableFolderRef() = Trimmed(folder); }
}  // namespace kit
