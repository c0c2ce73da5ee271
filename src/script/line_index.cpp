/*
 * Looks labels up by a folded prefix of their name and then compares the full names, and tells
 * whether a gathered index still matches a reader. The prefix only narrows the search, so names
 * that share a key cost extra comparisons but cannot give a wrong line. Clear empties labels_ and
 * byKey_ together, because the buckets hold positions in labels_.
 */
#include "script/line_index.h"

#include "files/data_file.h"
#include "script/script_reader.h"
#include "script/text_tests.h"

#include <cstring>

namespace {
std::string LabelKey(const char* name) {
    std::string key;
    for (const char* p = name; *p != '\0' && *p != '\t' && *p != ' ' && *p != '\r' && *p != '\n'; ++p) {
        // Stopping here keeps the second byte of a double-byte character from being folded like a
        // letter.
        if (IsSjisLead(*p)) break;
        key += *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
    }
    return key;
}
}  // namespace

int64_t DataFileSize(DataFileHandle file) {
    const int64_t position = CallFileTell(file);
    if (position < 0 || SeekDataFile(file, 0, kSeekEnd) != 0) return -1;
    const int64_t size = CallFileTell(file);
    // The position is put back, so Fits can be asked between two reads.
    SeekDataFile(file, position, kSeekSet);
    return size;
}

void ScriptLineIndex::Clear() {
    Built = Recording = false;
    Handle = 0;
    Size = -1;
    Separators[0] = '\0';
    CommentFlag = true;
    Starts.clear();
    LastTokenized = -1;
    labels_.clear();
    byKey_.clear();
}

bool ScriptLineIndex::Fits(const ScriptReader& reader) const {
    return Built && reader.Handle != 0 && Handle == reader.Handle && CommentFlag == reader.CommentFlag &&
           std::strcmp(Separators, reader.Separators) == 0 && Size == DataFileSize(reader.Handle);
}

void ScriptLineIndex::AddLabel(const char* name, int line) {
    byKey_[LabelKey(name)].push_back(static_cast<int>(labels_.size()));
    labels_.push_back({name, line});
}

int ScriptLineIndex::FindLabel(const char* wanted) const {
    const auto bucket = byKey_.find(LabelKey(wanted));
    if (bucket == byKey_.end()) return -1;
    for (const int i : bucket->second) {
        if (KeywordEquals(labels_[i].name.c_str(), wanted)) return labels_[i].line;
    }
    return -1;
}
