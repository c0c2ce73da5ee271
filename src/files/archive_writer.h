// Writing resource archives (the packer, tests and benchmarks): a list of
// files with their paths inside the archive becomes one scrambled archive
// file in the layout of files/archive_format.h.
#pragma once

#include "files/archive_format.h"

#include <cstdint>
#include <string>
#include <vector>

enum class ArchivePacking {
    Store,     // always stored as it is
    Compress,  // always compressed
    Smaller,   // compressed when that saves bytes
};

struct ArchiveSourceFile {
    // Inside the archive, "\" or "/" between folders, in its stored case
    // (Shift-JIS). A path ending in a separator makes an empty folder.
    std::string Path;
    std::vector<uint8_t> Bytes;
    ArchivePacking Packing = ArchivePacking::Smaller;
    uint64_t Written = 0;  // Windows file time, used for both time stamps
};

struct ArchiveBuildOptions {
    const char* KeyString = archive_format::kDefaultKeyString;  // null: the fill key
    uint16_t Version = archive_format::kWriteVersion;  // 0 … 3; below 2 everything is stored
};

// Builds the whole archive file into `out`. False, with the reason in
// `error`, for an empty or over-long name, two entries of one name (names
// compare without ASCII case), a file of 4 GB or more, or an archive whose
// offsets would not fit 32 bits.
bool BuildArchive(const std::vector<ArchiveSourceFile>& files, const ArchiveBuildOptions& options,
                  std::vector<uint8_t>& out, std::string* error);

// The files and folders below a host folder, named in Shift-JIS, with their
// modification times. False (and `error`) when the folder cannot be read.
bool CollectArchiveFolder(const std::string& hostFolder, ArchivePacking packing, std::vector<ArchiveSourceFile>& files,
                          std::string* error);

// Packs a host folder into the archive file `archivePath`.
bool PackArchiveFolder(const std::string& hostFolder, const std::string& archivePath, ArchivePacking packing,
                       const ArchiveBuildOptions& options, std::string* error);
