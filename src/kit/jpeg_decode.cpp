#include "kit/jpeg_decode.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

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

// The strip's first pixel, 16 bytes past a 32-byte boundary.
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
    // Rows are asked for several at a time. libjpeg-turbo writes rows that
    // start on a 32-byte boundary with streaming stores, which bypass the
    // cache and cost more than they save here: such a surface gets its rows
    // through a strip that does not start on one, copied in afterwards.
    const bool streamed = reinterpret_cast<uintptr_t>(out.Row(0)) % 32 == 0 && width % 8 == 0;
    uint32_t* const strip = streamed ? StripStart(stripBuffer) : nullptr;
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        const int wanted = std::min(kStripRows, height - y);
        JSAMPROW rows[kStripRows];
        for (int i = 0; i < wanted; ++i) {
            rows[i] = reinterpret_cast<JSAMPROW>(strip ? strip + static_cast<size_t>(i) * width : out.Row(y + i));
        }
        const int got = static_cast<int>(jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(wanted)));
        if (strip) std::memcpy(out.Row(y), strip, static_cast<size_t>(got) * width * sizeof(uint32_t));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
}  // namespace

bool DecodeJpegDirect(const std::vector<uint8_t>& bytes, int width, int height, KitSurface& out) {
    static_assert(std::endian::native == std::endian::little, "pixels are written as B, G, R, A bytes");
    if (width <= 0 || height <= 0) return false;
    // Sized before the jump point: a refused file leaves a surface of the
    // right size whose contents the caller discards.
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::vector<uint32_t> strip;
    if (reinterpret_cast<uintptr_t>(out.Row(0)) % 32 == 0 && width % 8 == 0)
        strip.resize(static_cast<size_t>(kStripRows) * static_cast<size_t>(width) + 8);
    return Decode(bytes.data(), bytes.size(), width, height, out, strip);
}
}  // namespace kit
