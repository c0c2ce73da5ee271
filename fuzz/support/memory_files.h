// Helpers shared by the fuzz harnesses: the input served as every file the
// reader opens, and a scratch game folder on a memory file system.
#pragma once

#include "files/file_table.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {
// Points the file table at one in-memory "file": every open, whatever the
// path, reads `data` from its start. EndInput frees it (at the run's end).
void ServeInput(const uint8_t* data, size_t size);
void EndInput();

// A folder for harnesses that need real files (the settings file, archives
// on disk): under /dev/shm when there is one, made once per process; the
// kit's game and writable folders point at it.
const std::string& ScratchFolder();
// Writes `size` bytes to `relative` under the scratch folder.
void WriteScratchFile(const std::string& relative, const uint8_t* data, size_t size);
}  // namespace fuzzing
