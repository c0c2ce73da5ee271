// Small builders for the archive tests: entries, whole archive images and
// sample bytes.
#pragma once

#include "files/archive_writer.h"

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> ToBytes(const std::string& text);

ArchiveSourceFile Entry(const std::string& path, const std::string& bytes,
                        ArchivePacking packing = ArchivePacking::Store);

// A whole archive file; fails the current test when the writer refuses.
std::vector<uint8_t> BuildTestArchive(const std::vector<ArchiveSourceFile>& files,
                                      const char* keyString = archive_format::kDefaultKeyString,
                                      uint16_t version = archive_format::kWriteVersion);

// `size` bytes that mix repeats, runs, text and noise (seeded, repeatable).
std::string MixedBytes(size_t size, uint32_t seed);

// Unscrambles a copy of an archive file (key string as for the writer).
std::vector<uint8_t> Unscrambled(std::vector<uint8_t> archive,
                                 const char* keyString = archive_format::kDefaultKeyString);

// Puts the archive layer in the state start-up leaves it in (default file
// set, the game's extension and key string), and clears it again.
void StartArchiveLayer();
void EndArchiveLayer();
