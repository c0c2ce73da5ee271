// Serves texts from memory by the end of the path a reader opens: each
// open of a path ending in a registered tail reads that text from its start.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fuzzing {
// (path tail, text) pairs; the first tail that matches wins. The file table
// reads them until EndNamedFiles.
void ServeNamedFiles(std::vector<std::pair<std::string, std::string>> files);
// Closes every stream still open.
void EndNamedFiles();
}  // namespace fuzzing
