// The camp menu's pictures: one "graphic/S/b/dgn_<set>.jpg" for every tile
// set a floor file of the game folder names with "mapchip", so that floors
// added later have theirs too; the sets the tests' own floors use are named
// here.
#include "catalogue.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// The tile sets of the tests' own floors.
const char* const kTestFloorSets[] = {"stone", "moss"};

void AddSetsOfFile(const fs::path& file, std::set<std::string>& sets) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, name;
        if (!(words >> key >> name) || key != "mapchip") continue;
        // A set name is a plain folder name; anything else is no set of ours.
        if (name.find_first_of("/\\.:") != std::string::npos) continue;
        sets.insert(name);
    }
}

void CampPictures(Catalogue& c) {
    std::set<std::string> sets(std::begin(kTestFloorSets), std::end(kTestFloorSets));
    std::error_code error;
    const fs::path maps = fs::path(CatalogueGameFolder) / "data" / "map";
    if (!CatalogueGameFolder.empty() && fs::is_directory(maps, error)) {
        for (const auto& entry : fs::directory_iterator(maps, error)) {
            if (entry.path().extension() == ".mapdata") AddSetsOfFile(entry.path(), sets);
        }
    }
    for (const std::string& set : sets) {
        c.Picture("graphic/S/b/dgn_" + set + ".jpg", 640, 480, PictureStyle::Backdrop).label = "camp " + set;
    }
}

const Register registered(CampPictures);
}  // namespace
