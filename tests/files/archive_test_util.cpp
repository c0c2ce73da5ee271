/*
 * Makes test input and sets the archive layer to a known state. Entries are turned into source
 * files, built into an in-memory archive, and can have their scrambling taken off again with the
 * same key string. Layer tests call StartArchiveLayer before opening anything and EndArchiveLayer
 * afterwards, because the cache and settings are shared by the whole process.
 */
#include "archive_test_util.h"

#include "files/archive_codec.h"
#include "files/archive_set.h"
#include "files/archive_settings.h"

#include <gtest/gtest.h>

#include <random>

std::vector<uint8_t> ToBytes(const std::string& text) { return {text.begin(), text.end()}; }

ArchiveSourceFile Entry(const std::string& path, const std::string& bytes, ArchivePacking packing) {
    ArchiveSourceFile file;
    file.Path = path;
    file.Bytes = ToBytes(bytes);
    file.Packing = packing;
    return file;
}

std::vector<uint8_t> BuildTestArchive(const std::vector<ArchiveSourceFile>& files, const char* keyString,
                                      uint16_t version) {
    ArchiveBuildOptions options;
    options.KeyString = keyString;
    options.Version = version;
    std::vector<uint8_t> out;
    std::string error;
    // A failed build is recorded but does not stop the test, since ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(BuildArchive(files, options, out, &error)) << error;
    return out;
}

// Gives the same bytes for the same seed, mixing noise, runs, repeats and words so that packers
// meet both poor and good matches.
std::string MixedBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string out;
    out.reserve(size);
    // The length is given because a plain C string would end at the first zero byte.
    const std::string words[] = {"item ", "potion\r\n", "# note ", "12345,", std::string("\0\0\0\0", 4), "DX"};
    while (out.size() < size) {
        switch (random() % 5) {
        case 0:  // noise
            for (int i = random() % 64; i > 0; --i) out += static_cast<char>(random());
            break;
        case 1:  // a run
            out.append(random() % 300 + 1, static_cast<char>(random()));
            break;
        case 2:  // a repeat from far or near back
            if (!out.empty()) {
                const size_t from = random() % out.size();
                out += out.substr(from, random() % 9000);
            }
            break;
        default:
            out += words[random() % 6];
        }
    }
    // The last piece usually overshoots, so the excess is cut off.
    out.resize(size);
    return out;
}

std::vector<uint8_t> Unscrambled(std::vector<uint8_t> archive, const char* keyString) {
    ArchiveKey key;
    MakeArchiveKey(keyString, key);
    XorArchiveData(archive.size(), archive.data(), 0, key);
    return archive;
}

void StartArchiveLayer() {
    ClearArchiveState();
    SetFileFunctionTable(nullptr);
    SetArchiveExtension(archive_format::kGameExtension);
    SetArchiveKeyString(archive_format::kDefaultKeyString);
}

void EndArchiveLayer() {
    ClearArchiveState();
    ClearArchiveSettings();
}
