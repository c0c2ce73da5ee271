// vek-pack: packs a folder into a resource archive.
//   vek-pack [--key TEXT | --no-key] [--store | --compress] [--version N] FOLDER [ARCHIVE]
// The archive defaults to FOLDER.vek beside the folder. The key string
// defaults to $POMURA_ARCHIVE_KEY, else the game's built-in key, exactly as
// the game chooses it.
#include "files/archive_format.h"
#include "files/archive_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Returns 2 so that main can leave with "return Usage()"; a bad command line thus exits with 2, a
// failed pack with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: vek-pack [--key TEXT | --no-key] [--store | --compress] [--version N] FOLDER [ARCHIVE]\n"
                 "  packs FOLDER into ARCHIVE (default FOLDER.vek)\n"
                 "  --key TEXT   key string (default $%s, else the game's built-in key)\n"
                 "  --no-key     no key string\n"
                 "  --store      store every file as it is\n"
                 "  --compress   compress every file (default: when that saves bytes)\n"
                 "  --version N  archive version 0..3 (default %d; below 2 nothing is compressed)\n",
                 archive_format::kKeyEnvironment, archive_format::kWriteVersion);
    return 2;
}

// A variable that is set but empty counts as unset and gives the built-in key, so clearing it does
// not turn the key off; --no-key does that.
const char* KeySetting() {
    const char* env = std::getenv(archive_format::kKeyEnvironment);
    return env && *env ? env : archive_format::kDefaultKeyString;
}
}  // namespace

int main(int argc, char** argv) {
    ArchiveBuildOptions options;
    // Set before the loop so that --key and --no-key override it; when both are given, the later
    // one wins.
    options.KeyString = KeySetting();
    ArchivePacking packing = ArchivePacking::Smaller;
    std::string folder, archive;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--key" && i + 1 < argc && *argv[i + 1]) {
            // Taken from argv rather than arg, because arg is destroyed at the end of each pass.
            options.KeyString = argv[++i];
        } else if (arg == "--no-key") {
            options.KeyString = nullptr;
        } else if (arg == "--store") {
            packing = ArchivePacking::Store;
        } else if (arg == "--compress") {
            packing = ArchivePacking::Compress;
        } else if (arg == "--version" && i + 1 < argc) {
            const int version = std::atoi(argv[++i]);
            // Checked while still an int: narrowed first, -1 would become 65535.
            if (version < 0 || version > archive_format::kMaxVersion) return Usage();
            options.Version = static_cast<uint16_t>(version);
        } else if (arg.empty() || arg[0] == '-') {
            // Also reached by --key with a missing or empty value and by --version as the last
            // argument, since their branches above then don't match.
            return Usage();
        } else if (folder.empty()) {
            folder = arg;
        } else if (archive.empty()) {
            archive = arg;
        } else {
            return Usage();
        }
    }
    if (folder.empty()) return Usage();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Trailing slashes are gone by now, so "data/" gives an archive beside the folder, not a file
    // named by the bare extension inside it.
    if (archive.empty()) archive = folder + "." + archive_format::kGameExtension;
    std::string error;
    if (!PackArchiveFolder(folder, archive, packing, options, &error)) {
        std::fprintf(stderr, "vek-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
