/*
 * Formats an integer through a data-file pattern: the pattern is checked first and reaches
 * snprintf only if it passes, otherwise it is taken as text, and either result is cut to the
 * buffer.
 */
#include "dungeon/number_format.h"

#include "items/item_table.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// True when `format` holds at most one "%[0][width]d" and no other "%".
bool IsPlainIntegerFormat(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '0') ++p;
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*p)) && digits < 3) ++p, ++digits;
        // A "%" at the very end fails here on the terminator, before the loop could step past it;
        // "%%" and a four-digit width fail too.
        if (*p != 'd' || ++conversions > 1) return false;
    }
    return true;
}

}  // namespace

void FormatDataNumber(char* out, size_t size, const char* format, int value) {
    if (out == nullptr || size == 0) return;
    if (format == nullptr) format = "";
    std::string text;
    if (IsPlainIntegerFormat(format)) {
        const int n = std::snprintf(nullptr, 0, format, value);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (n > 0) std::snprintf(text.data(), text.size() + 1, format, value);
    } else {
        text = format;
    }
    CopyShiftJisBounded(out, static_cast<int>(size), text.c_str());
}
