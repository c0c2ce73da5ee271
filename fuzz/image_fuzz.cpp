// Fuzzes the picture loader: the input is a picture file as the kit reads
// it (PNG or JPEG, known by content), its header checked for the size
// limits and decoded into a surface.
#include "kit/image_load.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    int w = 0, h = 0;
    const kit::ImageCheck kind = kit::CheckImageHeader(bytes, w, h);
    // A picture the header allows is decoded whole whatever the file holds
    // (a cut JPEG comes out grey): past four million pixels a run costs tens
    // of milliseconds and reaches nothing new, so only the header is checked.
    if (int64_t{w} * h > int64_t{1} << 22) return 0;
    kit::DecodedImage image;
    if (kit::DecodeImage(bytes, image)) {
        // Only pictures whose header passed come out, at the size it gave.
        if (kind != kit::ImageCheck::kPng && kind != kit::ImageCheck::kJpeg) std::abort();
        if (image.surface.width != w || image.surface.height != h) std::abort();
    }
    return 0;
}
