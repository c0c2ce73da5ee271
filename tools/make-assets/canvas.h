// A small RGBA picture with the few shapes the placeholders need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {});
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    void Set(int x, int y, Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);
    void Frame(int x, int y, int w, int h, Rgba c);
    void FillEllipse(int x, int y, int w, int h, Rgba c);
    // Text in the 5 × 7 cell font, each dot `scale` pixels; returns the width.
    int Text(int x, int y, const std::string& text, int scale, Rgba c);
    static int TextWidth(const std::string& text, int scale);
    // One glyph fitted into a w × h box at x, y.
    void Glyph(int x, int y, int w, int h, char ch, Rgba c);

private:
    int width_, height_;
    std::vector<uint8_t> bytes_;
};

// A colour derived from a name, so every file gets its own.
Rgba ColourFor(const std::string& name);
