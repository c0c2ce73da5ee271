#include "kit/text_codec.h"

#include <iconv.h>

#include <cerrno>

namespace kit {
namespace {
// Converts with iconv, replacing what cannot be converted and skipping the
// offending input byte(s).
std::string Convert(const char* to, const char* from, std::string_view in, const char* replacement,
                    size_t skipOnError) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[256];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, sizeof buffer - dstLeft);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            out += replacement;
            // An incomplete or invalid sequence: step over it and go on.
            size_t skip = skipOnError;
            if (skipOnError == 0) {  // UTF-8 input: skip one whole character
                const unsigned char c = static_cast<unsigned char>(*src);
                skip = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            } else if (!IsShiftJisLead(static_cast<unsigned char>(*src)) || srcLeft < 2) {
                skip = 1;
            }
            if (skip > srcLeft) skip = srcLeft;
            src += skip;
            srcLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
}  // namespace

std::string ShiftJisToUtf8(std::string_view sjis) { return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", 2); }

std::string Utf8ToShiftJis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, "?", 0); }
}  // namespace kit
