#include "kit/jpeg_decode.h"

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

// The decoding itself, kept free of C++ objects with destructors: the error
// jump leaves this function's frame without unwinding it.
bool Decode(const uint8_t* data, size_t size, int width, int height, KitSurface& out) {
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
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out.Row(static_cast<int>(info.output_scanline)));
        jpeg_read_scanlines(&info, &row, 1);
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
    return Decode(bytes.data(), bytes.size(), width, height, out);
}
}  // namespace kit
