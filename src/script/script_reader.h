// One open script text file, read line by line through the data-file
// interface, and the usual reading loop of every data reader:
//
//     ScriptReader reader;
//     if (reader.Open("data/item.ddb")) {
//         while (ReadStatement(reader)) {
//             if (KeywordEquals(ScriptTokens[0], "ITEM")) { … }
//         }
//         reader.Close();
//     }
//
// ReadStatement skips empty and comment lines, substitutes the "$" names of
// the macro table, tokenizes, and runs the control statements and macro
// commands itself; what is left is the reader's own.
#pragma once

#include "files/file_table.h"
#include "script/line_index.h"

#include <cstddef>

// Backward jumps (GOTO, SEEK_SET, SEEK_LINE) a reader may make before it is
// sent to the end of its file, so that a bad data file cannot hang a reader
// that runs to completion. -1: no limit (for readers that run over frames).
constexpr int kReaderJumpLimit = 10000;

// Testing: GOTO and the seeks read the file from its start line by line,
// as they would without the line index (the reference the index must match).
extern bool PlainScriptJumps;

class ScriptReader {
public:
    DataFileHandle Handle = 0;   // 0: no file
    char FileName[32] = {};      // at most 31 characters of the path
    int LineCounter = 0;         // lines read or skipped; -1 after SEEK_END
    char Separators[15] = "0";   // "0" (tabs only) until a file is open
    bool ChainFlag = false;      // an IF chain was false; ELSIF/ELSE may apply
    char Line[128] = "0";        // the last line read, at most 127 bytes
    bool CommentFlag = true;     // ReadLine cuts the line at "//"
    int JumpLimit = kReaderJumpLimit;
    int JumpsMade = 0;
    ScriptLineIndex Index;       // built by the first GOTO into the open file

    ScriptReader() = default;
    ~ScriptReader() { Close(); }
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    // The empty state (closes nothing).
    void Init();
    // Opens a game path; false when there is no path or no such file.
    bool Open(const char* path);
    void Close();
    // As Close; false when no file was open.
    bool CloseFile();
    bool IsOpen() const { return Handle != 0; }
    // True with no file open or at the end of the file.
    bool AtEnd() const;
    // Reads the next line into `output` (at most n - 1 bytes; null just
    // skips it). Leading separators are passed over first.
    void ReadLine(char* output, size_t n);
    // Back to the start, then n lines skipped; counter n, chain flag off.
    // With the index built for this file, only the last lines are read again.
    void SeekLine(int n);
    // Reads line k of the index (0 = the first) as ReadLine would reach it
    // from the start; counter k + 1.
    void ReadIndexedLine(int k, char* output, size_t n);
    // Skips one line; counter + 1, chain flag off.
    void SkipLine();
    // Moves to the end of the file; counter -1.
    void SeekEnd();
    // Skips the block opened by the first token from `first` on that begins
    // with "{", up to its matching "}"; false when there is none or the file
    // ends first.
    bool SkipBlock(int first);
    // Counts one backward jump; false (and the reader sent to the end) once
    // the limit is passed.
    bool TakeJump();
};

// Reads one line of a data file into `buffer` (or drops it for null),
// keeping at most n - 1 bytes; LF, CR, CR LF and CR LF LF end a line.
// Returns the number of bytes kept.
size_t ReadFileLine(DataFileHandle file, char* buffer, size_t n);

// Size of the line buffers of the usual reading loop.
constexpr size_t kScriptLineSize = 100;

// The usual reading loop: true with ScriptTokens holding the next line that
// is for the reader itself; false at the end of the file.
bool ReadStatement(ScriptReader& reader);
