#include "files/host_path.h"

#include "kit/folders.h"
#include "kit/text_codec.h"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {
constexpr size_t kMaxHostPath = PATH_MAX - 1;

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool FoldEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

// Splits a game path into its components: "\" and "/" separate, except the
// second byte of a double-byte character; "." and empty parts drop out.
// False for ".." anywhere, an absolute path or an over-long one.
bool SplitGamePath(const char* gamePath, std::vector<std::string>& parts) {
    if (!gamePath || !*gamePath) return false;
    const size_t length = std::char_traits<char>::length(gamePath);
    if (length > kMaxGamePath) return false;
    if (gamePath[0] == '\\' || gamePath[0] == '/') return false;
    std::string part;
    auto finish = [&]() {
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
        return true;
    };
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(gamePath[i]);
        if (kit::IsShiftJisLead(c) && i + 1 < length) {
            part += gamePath[i];
            part += gamePath[++i];
        } else if (c == '\\' || c == '/') {
            if (!finish()) return false;
        } else {
            part += static_cast<char>(c);
        }
    }
    return finish() && !parts.empty();
}

bool HasHighBytes(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Folder listings, kept per folder and read again when the folder changes.
struct Listing {
    struct timespec changed {};
    std::vector<std::string> names;  // sorted
};

std::mutex ListingLock;
std::unordered_map<std::string, Listing>& Listings() {
    static std::unordered_map<std::string, Listing> listings;
    return listings;
}

const std::vector<std::string>* FolderNames(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    auto& listing = Listings()[folder];
    if (listing.changed.tv_sec == st.st_mtim.tv_sec && listing.changed.tv_nsec == st.st_mtim.tv_nsec &&
        !listing.names.empty()) {
        return &listing.names;
    }
    listing.names.clear();
    listing.changed = st.st_mtim;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") listing.names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(listing.names.begin(), listing.names.end());
    return &listing.names;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The host spelling of one component inside `folder`: an exact name first,
// then a case-folded match; the first candidate when nothing matches.
std::string MatchComponent(const std::string& folder, const std::string& part) {
    std::vector<std::string> candidates;
    if (HasHighBytes(part)) candidates.push_back(kit::ShiftJisToUtf8(part));
    candidates.push_back(part);
    for (const auto& name : candidates) {
        if (Exists(folder + "/" + name)) return name;
    }
    std::lock_guard<std::mutex> lock(ListingLock);
    if (const auto* names = FolderNames(folder)) {
        for (const auto& name : candidates) {
            for (const auto& entry : *names) {
                if (FoldEquals(entry, name)) return entry;
            }
        }
    }
    return candidates.front();
}
}  // namespace

bool IsWritableGamePath(const char* gamePath) {
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, parts)) return false;
    if (parts.size() == 1 && FoldEquals(parts[0], "default.dat")) return true;
    return parts.size() >= 1 && FoldEquals(parts[0], "savedata");
}

bool HostPathUnder(const std::string& root, const char* gamePath, std::string& out) {
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, parts)) return false;
    std::string path = root;
    for (const auto& part : parts) {
        path += '/';
        path += MatchComponent(path.substr(0, path.size() - 1), part);
        if (path.size() > kMaxHostPath) return false;
    }
    out = std::move(path);
    return true;
}

bool HostPath(const char* gamePath, std::string& out) {
    return HostPathUnder(IsWritableGamePath(gamePath) ? kit::WritableFolder() : kit::GameFolder(), gamePath, out);
}

int OpenRegularFile(const std::string& hostPath) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* OpenHostFile(const char* gamePath, const char* mode) {
    std::string path;
    if (!mode || !HostPath(gamePath, path)) return nullptr;
    if (std::string_view(mode) != "r" && std::string_view(mode) != "rb") return std::fopen(path.c_str(), mode);
    const int fd = OpenRegularFile(path);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) ::close(fd);
    return file;
}

void ForgetFolderListings() {
    std::lock_guard<std::mutex> lock(ListingLock);
    Listings().clear();
}
