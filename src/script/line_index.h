// What a jump needs of an open script file, gathered by one reading of the
// whole file: where every line starts and which lines are LABEL lines, so
// that GOTO and the seeks go straight to their line instead of reading the
// file again from its start.
#pragma once

#include "files/file_table.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class ScriptReader;

struct ScriptLineIndex {
    bool Built = false;
    bool Recording = false;        // ReadLine notes each line start
    DataFileHandle Handle = 0;     // the open file it was built for
    int64_t Size = -1;             // that file's size then
    char Separators[15] = {};      // the reader's separators then
    bool CommentFlag = true;       // the reader's comment flag then
    std::vector<int64_t> Starts;   // read position before each line
    int LastTokenized = -1;        // the last line a jump's reading tokenizes

    void Clear();
    // Built for the reader's open file as it is now (same handle, size,
    // separators and comment flag).
    bool Fits(const ScriptReader& reader) const;
    // Notes a LABEL line (in file order) with its token 1.
    void AddLabel(const char* name, int line);
    // The first noted LABEL line whose name equals `wanted` (KeywordEquals);
    // -1 when there is none.
    int FindLabel(const char* wanted) const;

private:
    struct Label {
        std::string name;
        int line;
    };
    std::vector<Label> labels_;
    // Labels by the folded start of their name (up to the first word end or
    // double-byte character): every name equal to a wanted one shares its key.
    std::unordered_map<std::string, std::vector<int>> byKey_;
};

// The size of an open data file, the read position left where it was; -1
// when it cannot be told.
int64_t DataFileSize(DataFileHandle file);
