#include "kit/jpeg_decode.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace kit {
namespace {
// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the decoder's set-up point.
struct JumpingErrors {
    jpeg_error_mgr base;
    std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->back, 1);
}
void Silent(j_common_ptr) {}

constexpr int kStripRows = 16;

// Strip rows are a whole number of 32-byte blocks apart, from a first
// pixel 16 bytes past a 32-byte boundary.
size_t StripStride(int width) { return (static_cast<size_t>(width) + 7) / 8 * 8; }
uint32_t* StripStart(std::vector<uint32_t>& buffer) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(buffer.data());
    return buffer.data() + ((16 - at % 32 + 32) % 32) / sizeof(uint32_t);
}

// The decoding itself, kept free of C++ objects with destructors: the error
// jump leaves this function's frame without unwinding it.
bool Decode(const uint8_t* data, size_t size, int width, int height, KitSurface& out,
            std::vector<uint32_t>& stripBuffer) {
    jpeg_decompress_struct info{};   // cleared: an error before libjpeg clears it finds no memory to free
    JumpingErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpBack;
    errors.base.output_message = Silent;   // warnings (a cut file, bad data) are not printed
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const bool plain = info.num_components == 1 || info.num_components == 3;
    if (!plain || static_cast<int>(info.image_width) != width || static_cast<int>(info.image_height) != height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Byte order B, G, R, A is the 0xAARRGGBB word on this little-endian
    // machine; libjpeg sets the alpha byte to 0xFF.
    info.out_color_space = JCS_EXT_BGRA;
    info.quantize_colors = FALSE;
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != width || static_cast<int>(info.output_height) != height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Rows are decoded several at a time into a strip that stays in the
    // cache and are appended to the surface, whose room was reserved
    // beforehand: no pixel is cleared before libjpeg writes it. No strip row
    // starts on a 32-byte boundary: libjpeg-turbo writes such rows with
    // streaming stores, which bypass the cache and cost more than they save.
    uint32_t* const strip = StripStart(stripBuffer);
    const size_t stride = StripStride(width);
    while (info.output_scanline < info.output_height) {
        const int wanted = std::min(kStripRows, height - static_cast<int>(info.output_scanline));
        JSAMPROW rows[kStripRows];
        for (int i = 0; i < wanted; ++i) rows[i] = reinterpret_cast<JSAMPROW>(strip + i * stride);
        const int got = static_cast<int>(jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(wanted)));
        for (int i = 0; i < got; ++i) out.pixels.insert(out.pixels.end(), strip + i * stride, strip + i * stride + width);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
}  // namespace

bool DecodeJpegDirect(const std::vector<uint8_t>& bytes, int width, int height, KitSurface& out) {
    static_assert(std::endian::native == std::endian::little, "pixels are written as B, G, R, A bytes");
    if (width <= 0 || height <= 0) {
        out = KitSurface{};
        return false;
    }
    // The room is reserved before the jump point (reserving may throw; the
    // appending then never allocates). A refused file leaves an empty
    // surface, never one that is partly decoded.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    out.width = width;
    out.height = height;
    out.pixels.clear();
    out.pixels.reserve(count);
    std::vector<uint32_t> strip(kStripRows * StripStride(width) + 8);
    if (Decode(bytes.data(), bytes.size(), width, height, out, strip) && out.pixels.size() == count) return true;
    out = KitSurface{};
    return false;
}
}  // namespace kit
