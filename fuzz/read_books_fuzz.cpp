// Fuzzes the library's read-books file: the input is "savedata/library.sdd"
// (in a scratch folder), read over a small catalogue, one more book marked
// read, and the file written back. The file written must hold the ids read,
// in their order, then the newly read one; nothing may crash or trip a
// sanitizer.
#include "support/memory_files.h"
#include "town/library.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
std::vector<int> Decode(const std::string& bytes) {
    std::vector<int> ids;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        ids.push_back(static_cast<unsigned char>(bytes[i]) * 255 + static_cast<unsigned char>(bytes[i + 1]));
    }
    return ids;
}

std::string ReadAll(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
        std::fclose(f);
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzzing::ScratchFolder();
    ::mkdir((folder + "/savedata").c_str(), 0755);
    fuzzing::WriteScratchFile("savedata/library.sdd", data, size);
    auto catalogue = std::make_unique<LibraryCatalogue>();
    const int ids[] = {1, 2, 257, 300, kLibraryMaxId};
    for (const int id : ids) {
        LibraryBook& book = catalogue->books[catalogue->bookCount++];
        book.id = id;
        book.category = 0;
    }
    catalogue->categoryCount = 1;
    ReadReadBooksFile(*catalogue);
    const std::vector<int> before = Decode(std::string(reinterpret_cast<const char*>(data), size));
    if (catalogue->readFileIds.size() != before.size()) std::abort();
    for (int i = 0; i < catalogue->bookCount; ++i) {
        bool listed = false;
        for (const int id : before) listed |= id == catalogue->books[i].id;
        if (listed != (catalogue->books[i].read == 1)) std::abort();
    }
    const int fresh = size > 0 ? data[0] % catalogue->bookCount : 0;
    catalogue->books[fresh].read = 1;
    if (!WriteReadBooksFile(*catalogue)) std::abort();
    // The ids read (those a pair can hold), then the new one unless known.
    std::vector<int> expected;
    bool known = false;
    for (const int id : before) {
        if (id <= kLibraryMaxId) expected.push_back(id);
        known |= id == catalogue->books[fresh].id;
    }
    if (!known) expected.push_back(catalogue->books[fresh].id);
    if (Decode(ReadAll(folder + "/savedata/library.sdd")) != expected) std::abort();
    return 0;
}
