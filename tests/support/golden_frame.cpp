/*
 * Compares a saved frame with its golden picture, or overwrites the golden when asked to.
 */
#include "support/golden_frame.h"

#include "kit/image_load.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

void ExpectGoldenFrame(const std::string& frame, const std::string& golden) {
    const std::string path = std::string(FIXTURE_DIR) + "/" + golden + ".png";
    const char* update = std::getenv("POMURA_UPDATE_GOLDEN");
    // Only the exact value "1" updates; the early return means nothing is compared in that run.
    if (update && std::string(update) == "1") {
        std::filesystem::copy_file(frame, path, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    kit::DecodedImage want, got;
    // A file that cannot be opened yields no bytes, so it fails here at decoding.
    ASSERT_TRUE(kit::DecodeImage(ReadBytes(path), want)) << "missing " << path
                                                         << " (write it with POMURA_UPDATE_GOLDEN=1)";
    ASSERT_TRUE(kit::DecodeImage(ReadBytes(frame), got)) << frame;
    // Equal sizes are required first because the loop indexes both pictures with one counter.
    ASSERT_EQ(got.surface.width, want.surface.width);
    ASSERT_EQ(got.surface.height, want.surface.height);
    int differing = 0;
    // Forcing the top byte to FF on both sides ignores alpha: 00102030 and FF102030 count as
    // equal.
    for (size_t i = 0; i < got.surface.pixels.size(); ++i)
        differing += (got.surface.pixels[i] | 0xFF000000u) != (want.surface.pixels[i] | 0xFF000000u);
    const std::string name = std::filesystem::path(golden).filename().string();
    if (differing)
        std::filesystem::copy_file(frame, name + "_actual.png", std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(differing, 0) << golden << ": the frame differs (see " << name << "_actual.png)";
}
