// A temporary game folder and writable folder for tests that read or write
// game files; both are removed and the previous folders restored at the end.
#pragma once

#include "support/temp_folder.h"

#include <string>

class TempGameFolder {
public:
    TempGameFolder();
    ~TempGameFolder();
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    std::string Root() const { return root_.str(); }
    std::string Writable() const { return writable_.str(); }
    // Writes `bytes` to `relative` (slashes) under the game folder, making
    // its folders; returns the host path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    std::string WriteWritable(const std::string& relative, const std::string& bytes) const;
    // The bytes of a host file, or "" when missing.
    static std::string Read(const std::string& hostPath);

private:
    TempFolder root_, writable_;
    std::string previousRoot_, previousWritable_;
};
