/*
 * Builds a throwaway game folder in the system's temporary folder and deletes it in the
 * destructor, unless an environment variable keeps it. The constructor copies data and loose
 * files, links the other folders, and lays the overlay on last so that its files win. Saves and
 * default.dat are left out of the copy.
 */
#include "mainroad/game_copy.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace mainroad {

bool GameCopy::AssetsPresent() { return fs::exists(fs::path(GAMEDATA_DIR) / "graphic" / ".placeholders"); }

GameCopy::GameCopy(bool overlay) {
    std::string pattern = (fs::temp_directory_path() / "mainroad-XXXXXX").string();
    root_ = mkdtemp(pattern.data()) ? pattern : std::string();
    const fs::path game(GAMEDATA_DIR);
    for (const auto& entry : fs::directory_iterator(game)) {
        const std::string name = entry.path().filename().string();
        if (name == "savedata" || name == "default.dat") continue;
        // The overlay overwrites files under data, so data must be a real copy: through a link the
        // writes would reach gamedata.
        if (name == "data" || !entry.is_directory())
            fs::copy(entry.path(), fs::path(root_) / name, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(fs::absolute(entry.path()), fs::path(root_) / name);
    }
    if (overlay)
        fs::copy(fs::path(FIXTURE_DIR) / "mainroad" / "data", fs::path(root_) / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

GameCopy::~GameCopy() {
    std::error_code ec;
    if (!root_.empty() && !std::getenv("POMURA_KEEP_MAINROAD")) fs::remove_all(root_, ec);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace mainroad
