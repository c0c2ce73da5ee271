/*
 * Reads a script file byte by byte into lines, moves about in it, and turns lines into statements
 * for the caller. ReadStatement passes each line through ReadLine, macro substitution and the
 * tokenizer, then offers it to the control statements and the macro commands, and returns only
 * what neither took. SeekLine, SkipLine, SkipBlock and ReadIndexedLine also go through ReadLine,
 * so lines are divided alike on every path. Tokens and macros are global, so readers share them.
 */
#include "script/script_reader.h"

#include "files/data_file.h"
#include "script/control.h"
#include "script/macro_table.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstring>

bool PlainScriptJumps = false;

namespace {
bool IsLineSeparator(int c, const char* separators) {
    if (std::strcmp(separators, "0") == 0) return c == '\t';
    // strchr also finds the terminating zero, so a zero byte has to be ruled out first.
    return c > 0 && std::strchr(separators, c) != nullptr;
}
}  // namespace

size_t ReadFileLine(DataFileHandle file, char* buffer, size_t n) {
    size_t kept = 0;
    for (;;) {
        const int c = ReadDataFileByte(file);
        if (c < 0 || c == '\n') break;
        if (c == '\r') {
            int next = 0;
            while ((next = ReadDataFileByte(file)) == '\n') {
            }
            // The first byte that is not LF belongs to the next line and is put back. At the end
            // of the file nothing was read, so there is nothing to step back over.
            if (next >= 0) SeekDataFile(file, -1, kSeekCur);
            break;
        }
        // Bytes beyond the buffer are still read, so that the next call starts on a new line.
        if (buffer && kept + 1 < n) buffer[kept++] = static_cast<char>(c);
    }
    if (buffer && n > 0) buffer[kept] = '\0';
    return kept;
}

void ScriptReader::Init() {
    Handle = 0;
    FileName[0] = '\0';
    LineCounter = 0;
    std::strcpy(Separators, "0");
    ChainFlag = false;
    std::strcpy(Line, "0");
    CommentFlag = true;
    JumpLimit = kReaderJumpLimit;
    JumpsMade = 0;
    Index.Clear();
}

bool ScriptReader::Open(const char* path) {
    // Closing also resets the reader, so a failed open leaves it in the empty state and not on the
    // former file.
    Close();
    if (!path || !*path) return false;
    Handle = OpenDataFile(path, 0);
    if (Handle == 0) return false;
    std::strcpy(Separators, " ,\t|");
    CopyTextBounded(FileName, path, sizeof FileName);
    return true;
}

void ScriptReader::Close() { CloseFile(); }

bool ScriptReader::CloseFile() {
    const bool wasOpen = Handle != 0;
    if (wasOpen) CloseDataFile(Handle);
    Init();
    return wasOpen;
}

bool ScriptReader::AtEnd() const { return Handle == 0 || IsDataFileEnd(Handle) != 0; }

void ScriptReader::ReadLine(char* output, size_t n) {
    if (Handle == 0) return;
    // The start is noted before leading separators are passed, so ReadIndexedLine repeats the
    // whole read.
    if (Index.Recording) Index.Starts.push_back(CallFileTell(Handle));
    int c = 0;
    while ((c = ReadDataFileByte(Handle)) >= 0 && IsLineSeparator(c, Separators)) {
    }
    // Only separators were left before the end of the file: Line keeps its former text, but the
    // counter still moves.
    if (c < 0) {
        if (output && n > 0) output[0] = '\0';
        ++LineCounter;
        return;
    }
    // The byte that ended the separator run is part of the line, and may itself be the line end,
    // so it is read again.
    SeekDataFile(Handle, -1, kSeekCur);
    ReadFileLine(Handle, Line, sizeof Line);
    if (output && n > 0) {
        if (CommentFlag) CopyTextUntilComment(Line, output, n);
        else CopyTextBounded(output, Line, n);
    }
    ++LineCounter;
}

void ScriptReader::SeekLine(int n) {
    if (Handle == 0) return;
    if (!PlainScriptJumps && Index.Fits(*this)) {
        // The same lines are read from the start as below; only the last two
        // are read again, so that the line buffer ends as it would (the very
        // last line may leave it untouched when only separators are left).
        const int lines = static_cast<int>(Index.Starts.size());
        const int m = std::clamp(n, 0, lines);
        if (m == 0) SeekDataFile(Handle, 0, kSeekSet);
        for (int i = std::max(m - 2, 0); i < m; ++i) ReadIndexedLine(i, nullptr, 0);
    } else {
        SeekDataFile(Handle, 0, kSeekSet);
        for (int i = 0; i < n && !AtEnd(); ++i) ReadLine(nullptr, 0);
    }
    // This replaces the count left by the reads, also when n lies past the last line.
    LineCounter = n;
    ChainFlag = false;
}

void ScriptReader::ReadIndexedLine(int k, char* output, size_t n) {
    SeekDataFile(Handle, Index.Starts[static_cast<size_t>(k)], kSeekSet);
    LineCounter = k;
    ReadLine(output, n);
}

void ScriptReader::SkipLine() {
    ReadLine(nullptr, 0);
    ChainFlag = false;
}

void ScriptReader::SeekEnd() {
    if (Handle != 0) SeekDataFile(Handle, 0, kSeekEnd);
    LineCounter = -1;
}

bool ScriptReader::TakeJump() {
    if (JumpLimit < 0 || JumpsMade < JumpLimit) {
        ++JumpsMade;
        return true;
    }
    SeekEnd();
    return false;
}

bool ScriptReader::SkipBlock(int first) {
    if (Handle == 0 || first < 0) return false;
    bool opened = false;
    for (int i = first; i < kScriptTokenCount && !opened; ++i) opened = ScriptTokens[i][0] == '{';
    if (!opened) return false;
    int depth = 1;
    char line[kScriptLineSize];
    while (!AtEnd()) {
        ReadLine(line, sizeof line);
        TokenizeLine(line, Separators);
        if (SkipMultiLineCommand(*this)) continue;
        // The closing brace is counted before any opening ones: "} ELSE {" inside a nested block
        // takes the depth from 2 to 1 and back to 2, while at depth 1 it ends the skip.
        if (ScriptTokens[0][0] == '}' && --depth == 0) return true;
        for (const auto& token : ScriptTokens) {
            if (token[0] == '{') ++depth;
        }
    }
    return false;
}

bool ReadStatement(ScriptReader& reader) {
    char line[kScriptLineSize];
    while (!reader.AtEnd()) {
        reader.ReadLine(line, sizeof line);
        const char c = line[0];
        if (c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';') continue;
        // Quoting the replacements before the line is split keeps a value with separators in it,
        // such as "a b", in one token.
        Macros.Substitute(line, sizeof line, true);
        TokenizeLine(line, reader.Separators);
        if (ScriptTokens[0][0] == '\0') continue;
        if (ExecuteControlStatement(reader)) continue;
        if (Macros.HandleCommand()) continue;
        return true;
    }
    return false;
}
