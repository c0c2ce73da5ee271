// Building an archive file: a tree of the entries, then the data area, the
// name table, the file table (each folder's records in a row, folders in
// breadth-first order) and the directory table, then scrambling.
#include "files/archive_writer.h"

#include "files/archive_codec.h"
#include "files/archive_lz.h"

#include <algorithm>
#include <deque>
#include <memory>

using namespace archive_format;

namespace {
// One entry of the tree. File points into the caller's list, which must outlive the build, and
// stays null for folders.
struct Node {
    std::string Name, Upper;
    bool Folder = false;
    const ArchiveSourceFile* File = nullptr;
    uint64_t Written = 0;
    std::vector<std::unique_ptr<Node>> Children;  // sorted by upper-case name at layout
    const Node* Parent = nullptr;                 // folders below the root
    // Each offset counts from the start of its own table, and Data from the start of the data
    // area; Layout fills them in before any record is written.
    uint32_t NameOffset = 0, RecordOffset = 0, DirOffset = 0, Data = 0, Packed = kStored;
};

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Starts with one empty part and opens another at each separator, so "a\b\" gives "a", "b" and an
// empty part that is dropped at the end. A leading or doubled separator leaves an empty part,
// which Child refuses, as it does for an empty path.
std::vector<std::string> SplitPath(const std::string& path, bool& endsInSeparator) {
    std::vector<std::string> parts(1);
    endsInSeparator = false;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<uint8_t>(path[i]);
        endsInSeparator = c == '\\' || c == '/';
        if (IsLeadByte(c) && i + 1 < path.size()) {
            // Takes both bytes of a double-byte character and steps over the second, which could
            // otherwise pass for a separator.
            parts.back() += path.substr(i++, 2);
        } else if (endsInSeparator) {
            parts.emplace_back();
        } else {
            parts.back() += path[i];
        }
    }
    if (endsInSeparator) parts.pop_back();
    return parts;
}

// Finds or makes the entry below parent. Only two folders may share a name: "Data\a" and "data\b"
// meet in one folder that keeps the first spelling, while a file clashing with a file or a folder
// is an error.
Node* Child(Node& parent, const std::string& name, bool folder, std::string* error) {
    const std::string upper = UpperArchiveName(name.data(), name.size());
    for (auto& child : parent.Children) {
        if (child->Upper != upper) continue;
        if (folder && child->Folder) return child.get();
        Fail(error, "two entries named " + name);
        return nullptr;
    }
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") {
        Fail(error, "bad name \"" + name + "\"");
        return nullptr;
    }
    auto node = std::make_unique<Node>();
    node->Name = name;
    node->Upper = upper;
    node->Folder = folder;
    parent.Children.push_back(std::move(node));
    // The nodes are held by pointer, so this address stays good when Children grows or is sorted.
    return parent.Children.back().get();
}

bool AddFile(Node& root, const ArchiveSourceFile& file, std::string* error) {
    bool folderOnly = false;
    const std::vector<std::string> parts = SplitPath(file.Path, folderOnly);
    Node* node = &root;
    for (size_t i = 0; i < parts.size(); ++i) {
        // With a trailing separator the last part is a folder too; such an entry's Bytes are not
        // used.
        const bool folder = folderOnly || i + 1 < parts.size();
        node = Child(*node, parts[i], folder, error);
        if (!node) return false;
        if (!folder) node->File = &file;
        // The time belongs to the last part. Folders made on the way keep 0 unless an entry of
        // their own names them.
        if (!folder || i + 1 == parts.size()) node->Written = file.Written;
    }
    return true;
}

// Lays the tree out and writes it. The data area and the name table grow in their own buffers,
// since their sizes decide where everything after them goes. Those buffers are not cleared, so an
// object serves one Build.
class Layout {
public:
    Layout(const ArchiveBuildOptions& options, std::string* error)
        : options_(options), error_(error),
          recordSize_(options.Version >= kFirstCompressingVersion ? kFileRecordSize : kOldFileRecordSize) {}

    bool Build(Node& root, std::vector<uint8_t>& out) {
        if (options_.Version > kMaxVersion) return Fail(error_, "unknown archive version");
        // This sorts the children, so it must come before the passes below: data, names and
        // records all follow that order.
        std::vector<Node*> folders = FoldersInOrder(root);
        for (Node* folder : folders) {
            for (auto& child : folder->Children) {
                if (!child->Folder && !PutData(*child)) return false;
            }
        }
        uint32_t records = 0;
        for (size_t i = 0; i < folders.size(); ++i) {
            folders[i]->DirOffset = static_cast<uint32_t>(i * kDirRecordSize);
            for (auto& child : folders[i]->Children) {
                child->NameOffset = PutName(*child);
                // Numbering folder by folder keeps each folder's records in a row, as
                // FindInCurrentDir expects. If the root has two children, they take records 0 and
                // 1, and the next folder's first child takes record 2.
                child->RecordOffset = records++ * recordSize_;
            }
        }
        const uint64_t fileTable = names_.size();
        // The table offsets count from the start of the name table, not of the file.
        const uint64_t dirTable = fileTable + uint64_t {records} * recordSize_;
        const uint64_t tableSize = dirTable + folders.size() * kDirRecordSize;
        // Rounds up to a multiple of 4: an end at 45 gives 48, and 48 stays 48. The gap keeps the
        // zeros from assign.
        const uint64_t tableOffset = (kHeaderSize + data_.size() + 3) & ~uint64_t {3};
        if (tableOffset + tableSize > 0xFFFFFFFFull) return Fail(error_, "archive over 4 GB");
        // Nothing below can report failure, so a refused build leaves out as it was.
        out.assign(tableOffset + tableSize, 0);
        std::copy(data_.begin(), data_.end(), out.begin() + kHeaderSize);
        uint8_t* table = out.data() + tableOffset;
        std::copy(names_.begin(), names_.end(), table);
        // A folder's records need the offsets of its parent, its child folders and its first
        // child, so they are written only after the loops above have set them all.
        for (Node* folder : folders) PutFolder(*folder, table + fileTable, table + dirTable);
        uint8_t* h = out.data();
        Put16(h + kHeaderMagic, kMagic);
        Put16(h + kHeaderVersion, options_.Version);
        Put32(h + kHeaderTableSize, static_cast<uint32_t>(tableSize));
        Put32(h + kHeaderDataOffset, kHeaderSize);
        Put32(h + kHeaderTableOffset, static_cast<uint32_t>(tableOffset));
        Put32(h + kHeaderFileTable, static_cast<uint32_t>(fileTable));
        Put32(h + kHeaderDirTable, static_cast<uint32_t>(dirTable));
        ArchiveKey key;
        MakeArchiveKey(options_.KeyString, key);
        // Scrambling covers the header as well and must stay the last step, as bytes written after
        // it would stay plain.
        XorArchiveData(out.size(), out.data(), 0, key);
        return true;
    }

private:
    // The root first, then every folder breadth-first; children sorted.
    static std::vector<Node*> FoldersInOrder(Node& root) {
        std::vector<Node*> folders;
        std::deque<Node*> queue {&root};
        while (!queue.empty()) {
            Node* folder = queue.front();
            queue.pop_front();
            // Sorting a folder as it leaves the queue puts its subfolders into the queue in name
            // order. Child lets no two names in a folder be equal, so the order does not depend on
            // the input.
            std::sort(folder->Children.begin(), folder->Children.end(),
                      [](const auto& a, const auto& b) { return a->Upper < b->Upper; });
            folders.push_back(folder);
            for (auto& child : folder->Children) {
                if (!child->Folder) continue;
                child->Parent = folder;
                queue.push_back(child.get());
            }
        }
        return folders;
    }

    // Appends a file's bytes to the data area, packed or as they are, and notes where they start.
    bool PutData(Node& node) {
        const std::vector<uint8_t>& bytes = node.File->Bytes;
        if (bytes.size() >= 0xFFFFFFFFull) return Fail(error_, "file over 4 GB: " + node.Name);
        std::vector<uint8_t> packed;
        const bool mayPack = options_.Version >= kFirstCompressingVersion && node.File->Packing != ArchivePacking::Store;
        // When the encoder returns false the file is stored, even for Compress.
        bool usePacked = mayPack && EncodeArchiveLz(bytes.data(), bytes.size(), packed);
        // Smaller needs a real gain: 1000 bytes that pack to 1000 are stored. Compress keeps the
        // packed form even when it is longer.
        if (usePacked && node.File->Packing == ArchivePacking::Smaller) usePacked = packed.size() < bytes.size();
        const std::vector<uint8_t>& stored = usePacked ? packed : bytes;
        if (data_.size() + stored.size() >= 0xFFFFFFFFull) return Fail(error_, "archive over 4 GB");
        // Taken before the bytes are appended, so it is the file's start. The header's data offset
        // is added when reading.
        node.Data = static_cast<uint32_t>(data_.size());
        node.Packed = usePacked ? static_cast<uint32_t>(packed.size()) : kStored;
        data_.insert(data_.end(), stored.begin(), stored.end());
        return true;
    }

    // Writes the word count, the check, the upper-case name in a field of that many 4-byte words,
    // and then the name in its stored case with a closing zero. Returns where the entry starts.
    uint32_t PutName(const Node& node) {
        const auto offset = static_cast<uint32_t>(names_.size());
        const uint32_t words = ArchiveNameWords(node.Name.size());
        // The field is sized from Name but filled from Upper, which must fit into it; the bytes
        // left over stay zero.
        names_.resize(offset + kNameHeadSize + words * 4, 0);
        Put16(names_.data() + offset, static_cast<uint16_t>(words));
        Put16(names_.data() + offset + 2, ArchiveNameCheck(node.Upper));
        std::copy(node.Upper.begin(), node.Upper.end(), names_.begin() + offset + kNameHeadSize);
        names_.insert(names_.end(), node.Name.begin(), node.Name.end());
        names_.push_back(0);
        // Pads to a multiple of 4, for example 22 to 24, so the next entry starts aligned.
        names_.resize((names_.size() + 3) & ~size_t {3}, 0);
        return offset;
    }

    void PutFolder(const Node& folder, uint8_t* fileTable, uint8_t* dirTable) {
        uint8_t* dir = dirTable + folder.DirOffset;
        Put32(dir + kDirSelf, folder.Parent ? folder.RecordOffset : 0);
        // Only the root has no parent, and this mark is what stops ".." there in ChangeArchiveDir.
        Put32(dir + kDirParent, folder.Parent ? folder.Parent->DirOffset : kNoParent);
        Put32(dir + kDirCount, static_cast<uint32_t>(folder.Children.size()));
        // The first record and the count are enough to find all children, because their records
        // are consecutive.
        Put32(dir + kDirFirst, folder.Children.empty() ? 0 : folder.Children.front()->RecordOffset);
        for (const auto& child : folder.Children) {
            uint8_t* r = fileTable + child->RecordOffset;
            Put32(r + kRecordName, child->NameOffset);
            Put32(r + kRecordAttributes, child->Folder ? kAttributeFolder : kAttributeArchive);
            Put64(r + kRecordCreated, child->Written);
            Put64(r + kRecordAccessed, child->Written);
            Put64(r + kRecordWritten, child->Written);
            // Data has two meanings: for a folder the offset of its directory record, which
            // EnterArchiveSubdir follows, and for a file its offset in the data area.
            Put32(r + kRecordData, child->Folder ? child->DirOffset : child->Data);
            // The unpacked size, also for a compressed file; the packed length goes into its own
            // field.
            Put32(r + kRecordSize, child->Folder ? 0 : static_cast<uint32_t>(child->File->Bytes.size()));
            // Old records are shorter and have no such field.
            if (recordSize_ == kFileRecordSize) Put32(r + kRecordPacked, child->Folder ? kStored : child->Packed);
        }
    }

    const ArchiveBuildOptions& options_;
    std::string* error_;
    const uint32_t recordSize_;
    std::vector<uint8_t> data_, names_;
};
}  // namespace

bool BuildArchive(const std::vector<ArchiveSourceFile>& files, const ArchiveBuildOptions& options,
                  std::vector<uint8_t>& out, std::string* error) {
    Node root;
    root.Folder = true;
    for (const ArchiveSourceFile& file : files) {
        if (!AddFile(root, file, error)) return false;
    }
    return Layout(options, error).Build(root, out);
}
