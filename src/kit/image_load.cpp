#include "kit/image_load.h"

#include "kit/file_source.h"
#include "kit/jpeg_decode.h"
#include "kit/testing.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {
uint32_t Big32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
int Big16(const uint8_t* p) { return p[0] << 8 | p[1]; }

// PNG: the signature, then the IHDR chunk, which must come first.
bool PngSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
        return false;
    w = Big32(&b[16]);
    h = Big32(&b[20]);
    return true;
}

// JPEG: the segments after the start marker up to the first frame header
// (SOF0 … SOF15 but for DHT, JPG and DAC), which holds the size.
bool JpegSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;  // no frame header first
        const size_t length = static_cast<size_t>(Big16(&b[at + 2]));
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > b.size()) return false;
            h = Big16(&b[at + 5]);
            w = Big16(&b[at + 7]);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

// PNG: whether every chunk up to the end mark lies whole inside the file.
// libpng reads a chunk it skips to its declared end (up to 2 GB) and checks
// its CRC, so a few bytes claiming a long chunk would cost seconds before
// the decoding fails anyway; an image-data chunk claiming more than the file
// holds kept the inflater busy on the zeros read past the end for minutes.
// Either way the decoding could only fail, so such a file is refused at once.
bool PngChunksFit(const std::vector<uint8_t>& b) {
    for (size_t at = 8; at + 8 <= b.size();) {
        const uint32_t length = Big32(&b[at]);
        if (length > b.size() - at - 8 || b.size() - at - 8 - length < 4) return false;
        if (std::memcmp(&b[at + 4], "IEND", 4) == 0) return true;
        at += 12 + static_cast<size_t>(length);
    }
    return true;
}

// The picture's bytes for the decoders. A read past the end fills the rest
// of the caller's buffer with zeros: SDL_image's PNG reader ignores short
// reads, and libpng would otherwise go on reading what its buffer held
// before, forever, on a file cut inside a chunk. Zeros make an invalid chunk,
// which ends the decoding with an error.
struct ByteSource {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

ByteSource& SourceOf(SDL_RWops* rw) { return *static_cast<ByteSource*>(rw->hidden.unknown.data1); }

size_t ReadZeroFilled(SDL_RWops* rw, void* out, size_t size, size_t count) {
    ByteSource& s = SourceOf(rw);
    if (size == 0 || count == 0) return 0;
    const size_t wanted = size > SIZE_MAX / count ? SIZE_MAX : size * count;
    const size_t n = std::min(wanted, s.size - s.pos);
    if (n > 0) std::memcpy(out, s.data + s.pos, n);
    if (n < wanted) std::memset(static_cast<uint8_t*>(out) + n, 0, wanted - n);
    s.pos += n;
    return n / size;
}

Sint64 SeekBytes(SDL_RWops* rw, Sint64 offset, int whence) {
    ByteSource& s = SourceOf(rw);
    Sint64 to = offset;
    if (whence == RW_SEEK_CUR) to += static_cast<Sint64>(s.pos);
    if (whence == RW_SEEK_END) to += static_cast<Sint64>(s.size);
    if (to < 0 || to > static_cast<Sint64>(s.size)) return -1;
    s.pos = static_cast<size_t>(to);
    return to;
}

// Decodes with the reader of the kind the header named.
SDL_Surface* DecodeKind(const std::vector<uint8_t>& bytes, ImageCheck kind) {
    ByteSource source{bytes.data(), bytes.size()};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &source;
    rw->size = [](SDL_RWops* r) { return static_cast<Sint64>(SourceOf(r).size); };
    rw->seek = SeekBytes;
    rw->read = ReadZeroFilled;
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* r) {
        SDL_FreeRW(r);
        return 0;
    };
    SDL_Surface* loaded = kind == ImageCheck::kPng ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    return loaded;
}

bool CopyArgb(SDL_Surface* argb, KitSurface& out) {
    if (SDL_LockSurface(argb) != 0) return false;
    out = KitSurface(argb->w, argb->h, 0);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch;
        std::memcpy(out.Row(y), row, static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    return true;
}
}  // namespace

ImageCheck CheckImageHeader(const std::vector<uint8_t>& bytes, int& width, int& height) {
    int64_t w = 0, h = 0;
    ImageCheck kind = ImageCheck::kPng;
    if (!PngSize(bytes, w, h)) {
        kind = ImageCheck::kJpeg;
        if (!JpegSize(bytes, w, h)) return ImageCheck::kUnknown;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels)
        return ImageCheck::kTooLarge;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return kind;
}

bool DecodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out, const char** refusal) {
    const char* ignored = nullptr;
    const char*& why = refusal ? *refusal : ignored;
    int width = 0, height = 0;
    const ImageCheck kind = CheckImageHeader(bytes, width, height);
    if (kind == ImageCheck::kUnknown || kind == ImageCheck::kTooLarge) {
        why = kind == ImageCheck::kUnknown ? "not a PNG or JPEG picture" : "larger than a picture may be";
        return false;
    }
    why = "damaged picture";
    // Plain JPEGs are decoded straight into the surface; the rest (and any
    // file libjpeg refuses) the general way, through SDL_image.
    if (kind == ImageCheck::kJpeg && DecodeJpegDirect(bytes, width, height, out.surface)) {
        out.hasAlpha = false;
        why = nullptr;
        return true;
    }
    if (kind == ImageCheck::kPng && !PngChunksFit(bytes)) {
        why = "a chunk runs past the end of the file";
        return false;
    }
    SDL_Surface* loaded = DecodeKind(bytes, kind);
    if (!loaded) return false;
    bool ok = loaded->w == width && loaded->h == height;
    if (ok) {
        out.hasAlpha = loaded->format->Amask != 0 || SDL_HasColorKey(loaded) == SDL_TRUE;
        // A colour key becomes alpha 0 in the converted copy.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        ok = argb && CopyArgb(argb, out.surface);
        if (argb) SDL_FreeSurface(argb);
        if (ok && !out.hasAlpha)
            for (uint32_t& p : out.surface.pixels) p |= 0xFF000000u;
    }
    SDL_FreeSurface(loaded);
    if (ok) why = nullptr;
    return ok;
}

namespace {
// Small pictures decoded before, by their bytes, while remembering is on.
struct RememberedPicture {
    std::vector<uint8_t> bytes;
    DecodedImage image;
};
constexpr size_t kRememberedPictures = 8;
constexpr size_t kRememberedBytes = 64 * 1024;
bool g_remember = false;
std::vector<RememberedPicture> g_remembered;

const DecodedImage* Remembered(const std::vector<uint8_t>& bytes) {
    for (const RememberedPicture& r : g_remembered)
        if (r.bytes == bytes) return &r.image;
    return nullptr;
}
void Remember(std::vector<uint8_t>&& bytes, const DecodedImage& image) {
    if (bytes.size() > kRememberedBytes) return;
    if (g_remembered.size() == kRememberedPictures) g_remembered.erase(g_remembered.begin());
    g_remembered.push_back({std::move(bytes), image});
}
}  // namespace

void testing::RememberDecodedPictures(bool on) {
    g_remember = on;
    if (!on) g_remembered.clear();
}

bool LoadImageFile(const char* gamePath, DecodedImage& out) {
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(gamePath, bytes)) return false;
    if (g_remember) {
        if (const DecodedImage* seen = Remembered(bytes)) {
            out = *seen;
            return true;
        }
    }
    const char* refusal = nullptr;
    if (DecodeImage(bytes, out, &refusal)) {
        if (g_remember) Remember(std::move(bytes), out);
        return true;
    }
    // A refused picture is a missing one, named once here.
    std::fprintf(stderr, "picture refused: %s (%s)\n", gamePath, refusal);
    return false;
}

int SaveSurfacePng(const KitSurface& surface, const char* path, bool withAlpha) {
    if (!path || surface.width <= 0 || surface.height <= 0) return -1;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(surface.pixels.data()), surface.width,
                                                        surface.height, 32, surface.width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return -1;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(s, withAlpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!converted) return -1;
    const int rc = IMG_SavePNG(converted, path);
    SDL_FreeSurface(converted);
    return rc == 0 ? 0 : -1;
}
}  // namespace kit
