// The format token of DEFINE: "V.k" prints the whole part and k decimals;
// "[flag]W[V[.]k]" pads the whole part to W characters (flag "0" zeros, "+"
// a sign, " " a blank for the sign) and adds k decimals.
#include "script/macro_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr int kMaxWidth = kMacroValueSize - 1;  // wider cannot be stored
constexpr int kMaxDecimals = 9;

// The parts of a format split at the letters V and v, as strtok does.
void SplitAtV(const char* format, std::string& first, std::string& second, bool& hasSecond) {
    std::string parts[2];
    int found = 0;
    const char* p = format;
    while (*p && found < 2) {
        while (*p == 'V' || *p == 'v') ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != 'V' && *p != 'v') ++p;
        parts[found++].assign(start, p);
    }
    first = parts[0];
    second = parts[1];
    hasSecond = found >= 2;
}

// printf of a whole number with an optional flag and width; "-0" when the
// value is a negative fraction whose whole part is 0.
std::string FormatWhole(long long whole, bool negativeZero, char flag, int width) {
    char format[32];
    if (width > 0) std::snprintf(format, sizeof format, "%%%s%dlld", flag ? std::string(1, flag).c_str() : "", width);
    else std::snprintf(format, sizeof format, "%%lld");
    char text[64];
    if (negativeZero) {
        std::snprintf(text, sizeof text, format, -1LL);
        text[std::strlen(text) - 1] = '0';
    } else {
        std::snprintf(text, sizeof text, format, whole);
    }
    return text;
}
}  // namespace

void FormatMacroValue(int whole, double fraction, const char* format, char (&out)[kMacroValueSize]) {
    char flag = 0;
    int width = 0;
    int decimals = 0;
    if ((format[0] == 'V' || format[0] == 'v') && format[1] == '.') {
        decimals = std::atoi(format + 2);
    } else {
        std::string first, second;
        bool hasSecond = false;
        SplitAtV(format, first, second, hasSecond);
        width = std::atoi(first.c_str());
        if (width > kMaxWidth) width = 0;  // refused: printed without a width
        if (width > 0 && (first[0] == '0' || first[0] == '+' || first[0] == ' ')) flag = first[0];
        if (hasSecond) decimals = std::atoi(second.c_str() + (second[0] == '.' ? 1 : 0));
    }
    if (decimals > kMaxDecimals) decimals = 0;  // refused: no decimals
    std::string text;
    if (decimals <= 0) {
        text = FormatWhole(whole, false, flag, width);
    } else {
        // Whole part and decimals from the rounded value, so that 2.999 with
        // two decimals gives 3.00 and -0.5 keeps its sign.
        const double value = static_cast<double>(whole) + fraction;
        const long long scale = static_cast<long long>(std::pow(10.0, decimals));
        const long long rounded = std::llround(std::fabs(value) * static_cast<double>(scale));
        const bool negative = value < 0 && rounded != 0;
        const long long wholePart = rounded / scale;
        char digits[32];
        std::snprintf(digits, sizeof digits, ".%0*lld", decimals, rounded % scale);
        text = FormatWhole(negative ? -wholePart : wholePart, negative && wholePart == 0, flag, width) + digits;
    }
    std::snprintf(out, sizeof out, "%s", text.c_str());
}
