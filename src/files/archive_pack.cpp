// Packing a host folder: its files and folders, named in Shift-JIS, into an
// archive file.
#include "files/archive_writer.h"

#include "kit/text_codec.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <system_error>
#include <filesystem>

using namespace archive_format;
namespace fs = std::filesystem;

namespace {
// Turns the modification time into 100 ns steps: 1 s and 250 ns after the Unix epoch give
// kFileTimeUnixEpoch + 10000002. A failed stat or a time before 1970 gives 0.
uint64_t FileTimeOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_mtime < 0) return 0;
    return kFileTimeUnixEpoch + static_cast<uint64_t>(st.st_mtime) * kFileTimeTicksPerSecond +
           static_cast<uint64_t>(st.st_mtim.tv_nsec / 100);
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
}  // namespace

// Appends to `files` without clearing it, then sorts the whole list by path bytes, which puts
// "bgm/" ahead of "bgm/a.ogg". Each file's content is held in memory, and on failure the list may
// be partly filled.
bool CollectArchiveFolder(const std::string& hostFolder, ArchivePacking packing, std::vector<ArchiveSourceFile>& files,
                          std::string* error) {
    std::error_code ec;
    fs::recursive_directory_iterator it(hostFolder, ec), end;
    if (ec) {
        if (error) *error = hostFolder + ": " + ec.message();
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        const bool folder = it->is_directory(ec);
        // Sockets, pipes, devices and the like have no content to pack and are passed over.
        if (!folder && !it->is_regular_file(ec)) continue;
        ArchiveSourceFile file;
        // Paths are relative to the packed folder with "/" between components; the trailing slash
        // sets a folder, "bgm/", apart from a file, "bgm".
        file.Path = kit::Utf8ToShiftJis(fs::relative(path, hostFolder, ec).generic_string()) + (folder ? "/" : "");
        file.Packing = packing;
        file.Written = FileTimeOf(path);
        if (!folder && !ReadFile(path, file.Bytes)) {
            if (error) *error = path.string() + ": cannot be read";
            return false;
        }
        files.push_back(std::move(file));
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops as if it were
    // done; only ec tells the two cases apart.
    if (ec && error) *error = hostFolder + ": " + ec.message();
    // A stable order makes the same folder give the same archive.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.Path < b.Path; });
    return !ec;
}

// The archive is built completely in memory before the output is opened, so a failure to collect
// or build leaves an existing file at archivePath untouched.
bool PackArchiveFolder(const std::string& hostFolder, const std::string& archivePath, ArchivePacking packing,
                       const ArchiveBuildOptions& options, std::string* error) {
    std::vector<ArchiveSourceFile> files;
    std::vector<uint8_t> archive;
    if (!CollectArchiveFolder(hostFolder, packing, files, error) || !BuildArchive(files, options, archive, error)) {
        return false;
    }
    std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    // Closing flushes buffered bytes, so the single test after it covers a failed open, write or
    // flush.
    out.close();
    if (!out) {
        if (error) *error = archivePath + ": cannot be written";
        return false;
    }
    return true;
}
