// Bounded texts of the map's drawing: the floor text from a data format and
// lines cut on a character boundary.
#include "town/wmap_draw.h"

#include "items/item_table.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The one integer conversion a floor text may hold: its length, or 0.
size_t IntegerConversion(const char* p) {
    size_t n = 1;  // the '%'
    while (p[n] != '\0' && std::strchr("-+ 0", p[n]) != nullptr) ++n;
    for (int digits = 0; digits < 2 && p[n] >= '0' && p[n] <= '9'; ++digits) ++n;
    return p[n] == 'd' || p[n] == 'i' ? n + 1 : 0;
}

bool SafeFormat(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        const size_t n = IntegerConversion(p);
        if (n == 0 || ++conversions > 1) return false;
        p += n - 1;
    }
    return true;
}
}  // namespace

void FormatBounded(char* out, size_t size, const char* format, ...) {
    if (size == 0) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    CopyShiftJisBounded(out, static_cast<int>(size), text);
}

void FormatFloorText(char* out, size_t size, const char* format, int floor) {
    if (SafeFormat(format)) {
        FormatBounded(out, size, format, floor);
    } else {
        FormatBounded(out, size, "%s%d", format, floor);
    }
}
