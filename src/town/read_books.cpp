// The library's read-books file "savedata\library.sdd", shared by every save
// slot: byte pairs (id / 255, id mod 255). (Literals stay ASCII: this file is
// built by the fuzzing compiler too.)
#include "town/library.h"

#include "core/scene.h"
#include "files/atomic_write.h"
#include "files/host_path.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr const char* kReadBooksPath = "savedata\\library.sdd";

void MarkRead(LibraryCatalogue& catalogue, int id) {
    for (int i = 0; i < catalogue.bookCount; ++i) {
        if (catalogue.books[i].id == id) catalogue.books[i].read = 1;
    }
}

void PutId(std::vector<unsigned char>& bytes, int id) {
    bytes.push_back(static_cast<unsigned char>(id / 255));
    bytes.push_back(static_cast<unsigned char>(id % 255));
}
}  // namespace

void ReadReadBooksFile(LibraryCatalogue& catalogue) {
    catalogue.readFileIds.clear();
    std::FILE* file = OpenHostFile(kReadBooksPath, "rb");
    if (file == nullptr) return;
    for (;;) {
        const int high = std::fgetc(file);
        if (high == EOF) break;
        const int low = std::fgetc(file);
        if (low == EOF) break;  // a last odd byte
        const int id = high * 255 + low;
        catalogue.readFileIds.push_back(static_cast<uint16_t>(id));
        MarkRead(catalogue, id);
    }
    std::fclose(file);
}

bool WriteReadBooksFile(const LibraryCatalogue& catalogue) {
    std::vector<unsigned char> bytes;
    bytes.reserve(2 * (catalogue.readFileIds.size() + static_cast<size_t>(catalogue.bookCount)));
    for (const uint16_t id : catalogue.readFileIds) {
        // 65280 (the pair 255 255) has no pair of its own: no book has it.
        if (id <= kLibraryMaxId) PutId(bytes, id);
    }
    std::vector<int> added;
    for (int i = 0; i < catalogue.bookCount; ++i) {
        const LibraryBook& book = catalogue.books[i];
        if (book.read != 1 || book.id < 0 || book.id > kLibraryMaxId) continue;
        const auto& known = catalogue.readFileIds;
        if (std::find(known.begin(), known.end(), book.id) != known.end()) continue;
        if (std::find(added.begin(), added.end(), book.id) != added.end()) continue;
        added.push_back(book.id);
        PutId(bytes, book.id);
    }
    EnsureSaveFolder();
    return WriteFileAtomically(kReadBooksPath, bytes.data(), bytes.size());
}
