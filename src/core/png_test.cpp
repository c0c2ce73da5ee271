// The PNG test of the map chips: the file begins with the PNG signature.
#include "core/graphic_tables.h"
#include "files/data_file.h"

#include <cstdio>

bool IsPngFile(const char* name) {
    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    char path[70];
    if (!name) return false;
    const int written = std::snprintf(path, sizeof path, "graphic\\%s", name);
    if (written < 0 || written >= static_cast<int>(sizeof path)) return false;
    const DataFileHandle file = OpenDataFile(path, 0);
    if (file == 0) return false;
    bool result = false;
    for (int i = 0; i < 8 && !IsDataFileEnd(file); ++i) {
        if (ReadDataFileByte(file) != kSignature[i]) break;
        if (i == 7) result = true;
    }
    CloseDataFile(file);
    return result;
}
