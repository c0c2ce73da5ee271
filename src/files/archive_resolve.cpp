// Which archive serves a path: the outermost folder of the path that has
// an archive file beside it ("data" -> "data.vek"). The last archive found
// is remembered, so that paths below the same folder skip the search.
#include "files/archive_cache.h"

#include "files/archive_settings.h"
#include "files/host_path.h"
#include "kit/folders.h"

#include <cstring>
#include <vector>

using namespace archive_format;

namespace {
struct LastArchive {
    std::string GameFolder;  // the game folder it was found in
    std::string Prefix;      // upper-case folder components joined by "/"
    size_t Components = 0;   // 0: none remembered
    std::string GamePath;    // the archive's game path
    int Index = -1;
} Last;

// Splits a game path into components, resolving "." and ".." against the
// game folder. False for an empty, absolute or over-long path, or one that
// climbs out of the game folder.
bool SplitResolved(const char* path, std::vector<std::string>& parts) {
    const size_t length = strnlen(path, kMaxGamePath + 1);
    if (length == 0 || length > kMaxGamePath || path[0] == '\\' || path[0] == '/') return false;
    std::string part;
    auto finish = [&]() {
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
        return true;
    };
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(path[i]);
        if (IsLeadByte(c) && i + 1 < length) {
            part += path[i];
            part += path[++i];
        } else if (c == '\\' || c == '/') {
            if (!finish()) return false;
        } else {
            part += path[i];
        }
    }
    return finish() && !parts.empty();
}

std::string Join(const std::vector<std::string>& parts, size_t from, size_t to, char separator) {
    std::string joined;
    for (size_t i = from; i < to; ++i) {
        if (i > from) joined += separator;
        joined += parts[i];
    }
    return joined;
}

std::string UpperPrefix(const std::vector<std::string>& parts, size_t count) {
    const std::string joined = Join(parts, 0, count, '/');
    return UpperArchiveName(joined.c_str(), joined.size());
}
}  // namespace

void ForgetLastArchive() { Last = LastArchive {}; }

ArchiveLookup ResolveArchivePath(const char* path, int& index, std::string* inner) {
    std::vector<std::string> parts;
    if (!path || !SplitResolved(path, parts)) return ArchiveLookup::Refused;
    auto found = [&](size_t components) {
        if (inner) *inner = Join(parts, components, parts.size(), '\\');
        return ArchiveLookup::InArchive;
    };
    // The remembered archive, when the path lies below its folder.
    if (Last.Components > 0 && Last.Components < parts.size() && Last.GameFolder == kit::GameFolder() &&
        UpperPrefix(parts, Last.Components) == Last.Prefix) {
        index = OpenCachedArchive(Last.Index, Last.GamePath);
        if (index == kCacheFull) return ArchiveLookup::Refused;
        if (index >= 0) return found(Last.Components);
        ForgetLastArchive();  // its file went away: search again
    }
    // Candidates from the outermost folder in; the file's own name is never one.
    const std::string extension = ArchiveExtension();
    for (size_t count = 1; count < parts.size(); ++count) {
        const std::string candidate = Join(parts, 0, count, '/') + "." + extension;
        index = OpenCachedArchive(-1, candidate);
        if (index == kCacheFull) return ArchiveLookup::Refused;
        if (index < 0) continue;
        Last = LastArchive {kit::GameFolder(), UpperPrefix(parts, count), count, candidate, index};
        return found(count);
    }
    return ArchiveLookup::Plain;
}
