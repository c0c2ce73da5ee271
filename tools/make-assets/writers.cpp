/*
 * Stores a finished canvas or a run of samples as a file and reports success as a bool. The
 * picture writers read the canvas as tightly packed rows of four bytes per pixel, red, green, blue
 * and alpha; PNG keeps the alpha, JPEG multiplies it into the colour. Sound is first encoded whole
 * in memory by EncodeOgg and then written in one go. An existing file at the path is replaced.
 */
#include "writers.h"

#include "ogg_encode.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>

bool WritePng(const std::string& path, const Canvas& canvas) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width());
    image.height = static_cast<png_uint_32>(canvas.height());
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that the rows follow each other without padding.
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, canvas.bytes().data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

bool WriteJpeg(const std::string& path, const Canvas& canvas) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(canvas.width());
    cinfo.image_height = static_cast<JDIMENSION>(canvas.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(canvas.width()) * 3);
    const auto& px = canvas.bytes();
    while (cinfo.next_scanline < cinfo.image_height) {
        const size_t y = cinfo.next_scanline;
        for (int x = 0; x < canvas.width(); ++x) {
            // JPEG has no alpha: transparent parts become black.
            const uint8_t* p = &px[(y * canvas.width() + x) * 4];
            // Integer arithmetic: a value of 200 at alpha 128 becomes 25600 / 255 = 100.
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<unsigned char>(p[c] * p[3] / 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int rate) {
    const std::vector<uint8_t> bytes = EncodeOgg(rate, 1, samples, 0.1f);
    // Checked before fopen, so a refused format leaves no file behind.
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that it also runs after a short write.
    return std::fclose(f) == 0 && written;
}
