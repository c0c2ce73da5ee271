#include "kit/file_source.h"

#include "kit/folders.h"

#include <cstdio>
#include <string>

namespace kit {
namespace {
// The plain reader used until the file layer takes over: backslashes become
// slashes and the path is read under the game folder as it stands.
bool ReadPlainFile(const char* gamePath, std::vector<uint8_t>& out) {
    if (!gamePath || !*gamePath) return false;
    std::string path = GameFolder() + "/";
    for (const char* p = gamePath; *p; ++p) path += *p == '\\' ? '/' : *p;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    unsigned char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

FileSource& Source() {
    static FileSource source = ReadPlainFile;
    return source;
}
}  // namespace

void SetFileSource(FileSource source) { Source() = source ? std::move(source) : FileSource(ReadPlainFile); }

bool ReadGameFile(const char* gamePath, std::vector<uint8_t>& out) { return Source()(gamePath, out); }
}  // namespace kit
