/*
 * Holds the one table of file functions and forwards calls to it; each call looks at the table
 * anew, so a new set takes effect at once.
 */
#include "files/file_table.h"

// Filled during static initialisation, so static initialisers in other files must not rely on it.
FileFunctionSet FileFunctionTable = DefaultFileFunctions();

int SetFileFunctionTable(const FileFunctionSet* set) {
    FileFunctionTable = set ? *set : DefaultFileFunctions();
    return 0;
}

DataFileHandle CallFileOpen(const char* path, int cacheFlag, int unused, int asyncFlag) {
    return FileFunctionTable.Open(path, cacheFlag, unused, asyncFlag);
}
int64_t CallFileTell(DataFileHandle file) { return FileFunctionTable.Tell(file); }
int64_t CallFileRead(void* buffer, size_t elementSize, size_t count, DataFileHandle file) {
    return FileFunctionTable.Read(buffer, elementSize, count, file);
}
int CallFileEof(DataFileHandle file) { return FileFunctionTable.Eof(file); }
int CallFileIdle(DataFileHandle file) { return FileFunctionTable.Idle(file); }
