// Reading every file of a 50 MB set of mixed files: as plain files, from an
// archive of stored entries and from an archive of compressed entries
// (bytes/s counts the bytes handed to the reader).
#include "files/archive_set.h"
#include "files/archive_settings.h"
#include "files/archive_writer.h"
#include "files/data_file.h"
#include "support/temp_game_folder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {
// 50 << 20 is 52,428,800 bytes, which kFiles divides evenly: each of the 200 files is 262,144
// bytes, so the set loses nothing to rounding.
constexpr size_t kTotalBytes = 50u << 20;
constexpr int kFiles = 200;

// Text-like, repetitive and noisy stretches, like the game's data, pictures and sounds.
std::vector<uint8_t> FileBytes(size_t size, uint32_t seed) {
    // The caller passes the file's index as seed, so the files differ from one another.
    std::mt19937 random(seed);
    std::vector<uint8_t> out;
    out.reserve(size);
    while (out.size() < size) {
        const uint32_t kind = random() % 4;
        if (kind == 0) {
            for (int i = random() % 512; i > 0; --i) out.push_back(static_cast<uint8_t>(random()));
        } else if (kind == 1) {
            out.insert(out.end(), random() % 200 + 1, static_cast<uint8_t>(random()));
        } else if (!out.empty()) {
            // Kinds 2 and 3, half of the draws, copy an earlier stretch to give a compressor
            // matches to find. They are passed over while the output is empty, since the modulo
            // would then divide by zero.
            const size_t from = random() % out.size();
            const size_t length = std::min<size_t>(random() % 2000, out.size() - from);
            // The length was clamped to the old end, so the source lies wholly in bytes already
            // written. Indexing afresh each time still works if push_back moves the buffer.
            for (size_t i = 0; i < length; ++i) out.push_back(out[from + i]);
        }
    }
    // The last stretch may run past the wanted size; this cuts it back to exactly that.
    out.resize(size);
    return out;
}

// Writes the same files three times, under plain/, in stored.vek and in packed.vek, so one list of
// names serves every benchmark.
struct Fixture {
    TempGameFolder game;
    std::vector<std::string> names;
    double packedPercent = 0;  // compressed archive against stored archive
    Fixture() {
        std::vector<ArchiveSourceFile> files;
        for (int i = 0; i < kFiles; ++i) {
            ArchiveSourceFile file;
            // Twenty files to a folder: number 45 becomes f2/45.bin.
            file.Path = std::string("f") + std::to_string(i / 20) + "/" + std::to_string(i) + ".bin";
            file.Bytes = FileBytes(kTotalBytes / kFiles, i);
            names.push_back(file.Path);
            game.Write("plain/" + file.Path, std::string(file.Bytes.begin(), file.Bytes.end()));
            files.push_back(std::move(file));
        }
        // The stored archive is built first because its size is the divisor of packedPercent.
        const double stored = Write("stored.vek", files, ArchivePacking::Store);
        packedPercent = 100.0 * Write("packed.vek", files, ArchivePacking::Compress) / stored;
        // These settings must stand before the first OpenDataFile; the extension has to match the
        // names written above.
        SetFileFunctionTable(nullptr);
        SetArchiveExtension("vek");
        SetArchiveKeyString(archive_format::kDefaultKeyString);
    }
    // The archive's size in bytes.
    double Write(const std::string& name, std::vector<ArchiveSourceFile>& files, ArchivePacking packing) {
        // Overwrites the packing left by the call before, so both archives come from one vector.
        for (auto& file : files) file.Packing = packing;
        std::vector<uint8_t> archive;
        BuildArchive(files, ArchiveBuildOptions {}, archive, nullptr);
        game.Write(name, std::string(archive.begin(), archive.end()));
        return static_cast<double>(archive.size());
    }
};

Fixture& Files() {
    // Built on the first call only, which ReadEverything makes before its timed loop.
    static Fixture fixture;
    return fixture;
}

void ReadEverything(benchmark::State& state, const std::string& folder) {
    Fixture& fixture = Files();
    std::vector<uint8_t> chunk(65536);
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& name : fixture.names) {
            const DataFileHandle file = OpenDataFile((folder + "/" + name).c_str(), 0);
            if (file == 0) {
                state.SkipWithError("open failed");
                return;
            }
            // A full file takes at least four reads of the 65,536-byte chunk, then one returning
            // zero or less to end the loop.
            for (int64_t n; (n = CallFileRead(chunk.data(), 1, chunk.size(), file)) > 0;) bytes += n;
            CloseDataFile(file);
        }
    }
    // The sum covers all iterations, as the library divides it by the whole run's time.
    state.SetBytesProcessed(bytes);
}

void BM_PlainFiles(benchmark::State& state) { ReadEverything(state, "plain"); }
void BM_StoredArchive(benchmark::State& state) { ReadEverything(state, "stored"); }
void BM_CompressedArchive(benchmark::State& state) {
    ReadEverything(state, "packed");
    state.counters["packed_percent"] = Files().packedPercent;
}
BENCHMARK(BM_PlainFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressedArchive)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
