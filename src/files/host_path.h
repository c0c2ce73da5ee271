// The one place where a game path ("data\wmap\00.wmn", "savedata\01.sdd")
// becomes a path on the host's disk. Game paths are Shift-JIS, use "\" or
// "/" and expect a case-insensitive file system; the host is none of that.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Longest game path accepted (bytes, without the terminator); longer paths
// are refused, never cut.
constexpr size_t kMaxGamePath = 255;

// Maps `gamePath` to a host path under the game folder, or under the
// writable folder for "default.dat" and everything below "savedata".
// Backslashes become slashes (never inside a double-byte character), each
// folder and name is matched without regard to ASCII case, and Shift-JIS
// names are looked up as UTF-8 first, then as raw bytes. Names that do not
// exist (yet) keep their UTF-8 spelling, so the result serves writes too.
// False for a path that is empty, absolute, over-long or climbs out with "..".
// `exists`, when given, tells whether the path was found on the disk.
bool HostPath(const char* gamePath, std::string& out, bool* exists = nullptr);

// HostPath for a name that is usually not there (an archive beside a
// folder): the same answer, found from the folder listings alone, without
// first checking the path as spelled.
bool ProbeHostPath(const char* gamePath, std::string& out, bool& exists);

// The same against an explicit root folder (tests, tools).
bool HostPathUnder(const std::string& root, const char* gamePath, std::string& out, bool* exists = nullptr);

// True when the game path belongs to the writable folder.
bool IsWritableGamePath(const char* gamePath);

// fopen of a game path through HostPath; null when refused or not opened.
// Read-only modes ("r", "rb") open regular files only (see OpenRegularFile).
std::FILE* OpenHostFile(const char* gamePath, const char* mode);

// Opens a host file for reading when it is a regular file (links followed);
// a FIFO, device or folder is refused at once, never waited on. The
// descriptor (blocking reads), or -1; `size`, when given, gets the file's.
int OpenRegularFile(const std::string& hostPath, int64_t* size = nullptr);

// Drops the cached folder listings (after a folder was changed behind the
// game's back; listings also refresh themselves when a folder changes).
void ForgetFolderListings();
