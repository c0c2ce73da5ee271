/*
 * Draws filled shapes and dot-font text into a buffer of four bytes a pixel, row by row from the
 * top. All drawing ends in Set, which drops points outside the picture, so shapes may hang over
 * its edges. A colour replaces what was there, alpha included; nothing is blended.
 */
#include "canvas.h"

#include "font5x7.h"

#include <algorithm>

// The width is widened first so that the product is not computed in int. The buffer starts as
// zeros, which would be transparent, until the fill is painted.
Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), bytes_(static_cast<size_t>(width) * height * 4) {
    FillRect(0, 0, width, height, fill);
}

void Canvas::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Set(i, j, c);
}

void Canvas::Frame(int x, int y, int w, int h, Rgba c) {
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::FillEllipse(int x, int y, int w, int h, Rgba c) {
    const double cx = x + w / 2.0, cy = y + h / 2.0, rx = w / 2.0, ry = h / 2.0;
    // An empty box would divide by zero below.
    if (rx <= 0 || ry <= 0) return;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            // Tests the centre of each pixel. In a 4 × 4 box the corner pixel gives 0.75² + 0.75²
            // = 1.125 and stays unpainted.
            const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Set(i, j, c);
        }
    }
}

// Six columns a character: five dots and a gap, the last gap included. This must agree with the
// pen step in Text; two characters at scale 2 take 24 pixels.
int Canvas::TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale; }

int Canvas::Text(int x, int y, const std::string& text, int scale, Rgba c) {
    int pen = x;
    for (char ch : text) {
        if (const unsigned char* rows = Font5x7Glyph(ch)) {
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col)
                    if (rows[r] & (0x10 >> col)) FillRect(pen + col * scale, y + r * scale, scale, scale, c);
        }
        // A character without a glyph still takes its cell.
        pen += 6 * scale;
    }
    return pen - x;
}

void Canvas::Glyph(int x, int y, int w, int h, char ch, Rgba c) {
    const unsigned char* rows = Font5x7Glyph(ch);
    if (!rows) return;
    // Dots stretched to fill most of the box, leaving a one-pixel margin.
    const int iw = std::max(1, w - 2), ih = std::max(1, h - 2);
    for (int j = 0; j < ih; ++j) {
        for (int i = 0; i < iw; ++i) {
            // Maps each pixel back to a font dot: in a box 12 wide, 10 pixels share 5 columns, two
            // each.
            const int r = j * 7 / ih, col = i * 5 / iw;
            if (rows[r] & (0x10 >> col)) Set(x + 1 + i, y + 1 + j, c);
        }
    }
}

Rgba ColourFor(const std::string& name) {
    // The same name gives the same colour on every run, but two names can share one, as there are
    // only 360 hues.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // Bright, saturated colours from the hash.
    const int hue = static_cast<int>(h % 360);
    // Hue 90 falls in sector 1 with f = 127, which gives red 146, green 230 and blue 60.
    const int sector = hue / 60, f = (hue % 60) * 255 / 60;
    const uint8_t hi = 230, lo = 60;
    const uint8_t up = static_cast<uint8_t>(lo + (hi - lo) * f / 255);
    const uint8_t down = static_cast<uint8_t>(hi - (hi - lo) * f / 255);
    switch (sector) {
    case 0: return {hi, up, lo, 255};
    case 1: return {down, hi, lo, 255};
    case 2: return {lo, hi, up, 255};
    case 3: return {lo, down, hi, 255};
    case 4: return {up, lo, hi, 255};
    default: return {hi, lo, down, 255};
    }
}
