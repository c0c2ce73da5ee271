// Fuzzes archives as the game meets them: the input is "data.vek" on disk
// (a scratch game folder), reached through the file table's path
// resolution and the archive cache. Files are opened by several spellings,
// read whole and in pieces, the folder is listed and every listed file read;
// then the cache is emptied so the next run opens the archive again.
#include "files/archive_format.h"
#include "files/archive_set.h"
#include "files/archive_settings.h"
#include "files/data_file.h"
#include "files/file_table.h"
#include "support/memory_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
void ReadInPieces(const char* path) {
    const DataFileHandle file = OpenDataFile(path, 0);
    if (file == 0) return;
    uint8_t buffer[301];
    while (FileFunctionTable.Read(buffer, 1, sizeof buffer, file) > 0) {
    }
    SeekDataFile(file, -7, kSeekEnd);
    for (int i = 0; i < 9 && ReadDataFileByte(file) >= 0; ++i) {
    }
    SeekDataFile(file, 3, kSeekSet);
    FileFunctionTable.Read(buffer, 4, 2, file);
    CloseDataFile(file);
}

void ListAndRead(const std::string& folder, int depth) {
    FileFindData found {};
    const int find = FileFunctionTable.FindFirst((folder + "*.*").c_str(), &found);
    if (find < 0) return;
    int count = 0;
    do {
        const std::string name(found.Name);
        if (name == "." || name == "..") continue;
        if (found.Directory) {
            if (depth < 3) ListAndRead(folder + name + "\\", depth + 1);
        } else {
            std::vector<uint8_t> whole;
            ReadWholeDataFile((folder + name).c_str(), whole);
        }
    } while (++count < 64 && FileFunctionTable.FindNext(find, &found) == 0);
    FileFunctionTable.FindClose(find);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteScratchFile("data.vek", data, size);
    SetFileFunctionTable(nullptr);
    SetArchiveExtension("vek");
    SetArchiveKeyString(archive_format::kDefaultKeyString);
    for (const char* path : {"data\\item.ddb", "DATA/KT.TXT", "data\\wmap\\00.wmn", "data\\.\\wmap\\..\\bgm.ddb",
                             "data\\..\\..\\etc\\passwd", "data\\missing.txt"}) {
        ReadInPieces(path);
    }
    ListAndRead("data\\", 0);
    ClearArchiveState();
    return 0;
}
