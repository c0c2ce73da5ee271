// make-assets GAME_FOLDER: writes every placeholder picture and sound that is
// missing or out of date. A stamp file records the catalogue it last wrote,
// so a second run with nothing new writes nothing.
#include "catalogue.h"
#include "render.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// Turns the catalogue into text, one line per entry, which main compares with the stamp. Changing
// the first line makes every file count as out of date, which is needed when drawing or sound code
// changes but the entries do not.
std::string Describe(const Catalogue& c) {
    std::ostringstream out;
    out << "v3\n";
    for (const auto& p : c.pictures)
        out << p.path << ' ' << p.width << 'x' << p.height << ' ' << p.cellsAcross << 'x' << p.cellsDown << ' '
            << static_cast<int>(p.style) << ' ' << p.label << ' ' << static_cast<int>(p.maskShape) << ' '
            << p.maskStep << '/' << p.maskSteps << '\n';
    for (const auto& s : c.sounds) out << s.path << ' ' << s.seconds << ' ' << s.music << '\n';
    return out.str();
}

// Reads in binary, as the stamp is written, so line ends compare unchanged. An unreadable file
// gives an empty string, which cannot equal a description.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-assets GAME_FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    CatalogueGameFolder = root.string();
    const Catalogue catalogue = BuildCatalogue();
    const std::string description = Describe(catalogue);
    const fs::path stamp = root / "graphic" / ".placeholders";
    const bool upToDate = fs::exists(stamp) && ReadAll(stamp) == description;
    int written = 0, failed = 0;
    auto make = [&](const std::string& relative, auto&& write) {
        const fs::path file = root / relative;
        // With a matching stamp only missing files are made. With any difference everything is
        // rewritten, so one changed label renews the whole set.
        if (upToDate && fs::exists(file)) return;
        fs::create_directories(file.parent_path());
        if (write(file.string())) {
            ++written;
        } else {
            ++failed;
            std::fprintf(stderr, "make-assets: cannot write %s\n", file.string().c_str());
        }
    };
    for (const auto& p : catalogue.pictures) make(p.path, [&](const std::string& f) { return WritePicture(f, p); });
    for (const auto& s : catalogue.sounds) make(s.path, [&](const std::string& f) { return WriteSound(f, s); });
    // The stamp is written only after a run without failures. After a failed run the old one
    // stays, or none, so the next run tries again whatever is still missing or out of date.
    if (failed == 0) {
        fs::create_directories(stamp.parent_path());
        std::ofstream(stamp, std::ios::binary) << description;
    }
    if (written > 0) std::printf("make-assets: %d files written\n", written);
    // Exit code 1 means at least one file failed; 2 is kept for wrong usage.
    return failed == 0 ? 0 : 1;
}
