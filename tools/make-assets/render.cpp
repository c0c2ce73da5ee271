/*
 * Turns catalogue entries into files. WritePicture chooses between JPEG and PNG, prepares a canvas
 * and either hands it to the entry's own paint function or has DrawCell fill a grid of cells by
 * style. WriteSound synthesises a chord or a blip whose pitch comes from a hash of the path.
 * Nothing is random, so colours and pitches follow from the entries alone.
 */
#include "render.h"

#include "canvas.h"
#include "writers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {
// The length test comes first because the subtraction is unsigned and would wrap for a short
// string. Case counts: ".JPG" does not match ".jpg".
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// The largest scale at which `text` fits w × h, at least 1.
int FitScale(const std::string& text, int w, int h) {
    // Tries the next scale up, leaving 4 pixels spare. At h = 48 the height allows 6 (42 ≤ 44) but
    // not 7 (49). Scale 1 is returned even if the text does not fit.
    int scale = 1;
    while (Canvas::TextWidth(text, scale + 1) <= w - 4 && 7 * (scale + 1) <= h - 4) ++scale;
    return scale;
}

void CentredLabel(Canvas& c, int x, int y, int w, int h, const std::string& text, Rgba colour) {
    const int scale = FitScale(text, w, h);
    // Limiting the width to w makes an overlong label start at the left edge instead of before it.
    const int tw = std::min(Canvas::TextWidth(text, scale), w);
    c.Text(x + (w - tw) / 2, y + (h - 7 * scale) / 2, text, scale, colour);
}

// Light everywhere, dark inside a shape that grows with the step until the
// last step is dark all over.
void DrawMask(Canvas& c, const PictureSpec& spec, int x, int y, int w, int h) {
    const Rgba light{255, 255, 255, 255}, dark{0, 0, 0, 255};
    // Runs from 0 at step 0 to 1 at the last step; a single-step mask counts as finished, which
    // also avoids dividing by zero. Step 7071 of 10001 gives 0.7071.
    const double t = spec.maskSteps > 1 ? static_cast<double>(spec.maskStep) / (spec.maskSteps - 1) : 1.0;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Position of the pixel centre in 0 … 1 from the left/top, and
            // its distance from the middle in 0 … 1.
            const double u = (i + 0.5) / w, v = (j + 0.5) / h;
            const double dx = std::fabs(2 * u - 1), dy = std::fabs(2 * v - 1);
            bool passes = false;
            switch (spec.maskShape) {
            case MaskShape::Square: passes = std::max(dx, dy) < t; break;
            // The corners lie √2 from the middle, so the radius is scaled to reach them at t = 1.
            // At t = 0.7071 it is about 1 and the disc just touches the edges.
            case MaskShape::Disc: passes = std::hypot(dx, dy) < t * std::sqrt(2.0); break;
            case MaskShape::Diamond: passes = dx + dy < 2 * t; break;
            case MaskShape::WipeLeft: passes = u < t; break;
            case MaskShape::WipeTop: passes = v < t; break;
            case MaskShape::WipeRight: passes = 1 - u < t; break;
            case MaskShape::WipeBottom: passes = 1 - v < t; break;
            }
            // Keeps the last step dark all over without relying on rounding in the comparisons
            // above.
            if (t >= 1.0) passes = true;
            c.Set(x + i, y + j, passes ? dark : light);
        }
    }
}

void DrawCell(Canvas& c, const PictureSpec& spec, int index, int x, int y, int w, int h, bool transparent) {
    const Rgba base = ColourFor(spec.path + std::to_string(index));
    const Rgba ink{255, 255, 255, 255};
    const Rgba shadow{20, 20, 30, 255};
    // Cells of a grid show their index, even if a label is set; a single cell shows its label or,
    // without one, the file's stem.
    const std::string label = spec.cellsAcross * spec.cellsDown > 1 ? std::to_string(index)
                              : spec.label.empty() ? Stem(spec.path) : spec.label;
    switch (spec.style) {
    case PictureStyle::Glyphs:
        c.Glyph(x, y, w, h, static_cast<char>(spec.firstChar + index), ink);
        break;
    case PictureStyle::Digits: {
        // Index 0 to 9 gives the digit, 10 the point, and anything higher a plus.
        const char ch = index < 10 ? static_cast<char>('0' + index) : index == 10 ? '.' : '+';
        c.Glyph(x, y, w, h, ch, ink);
        break;
    }
    case PictureStyle::Panel:
        c.FillRect(x, y, w, h, base);
        c.Frame(x, y, w, h, shadow);
        CentredLabel(c, x, y, w, h, label, shadow);
        break;
    case PictureStyle::Backdrop:
        for (int j = 0; j < h; ++j) {
            // Darkens downwards from full colour to 40 percent, so 200 ends near 80. A one-row
            // cell would otherwise divide by zero.
            const double t = h > 1 ? static_cast<double>(j) / (h - 1) : 0.0;
            const Rgba row{static_cast<uint8_t>(base.r * (1 - 0.6 * t)), static_cast<uint8_t>(base.g * (1 - 0.6 * t)),
                           static_cast<uint8_t>(base.b * (1 - 0.6 * t)), 255};
            c.FillRect(x, y + j, w, 1, row);
        }
        CentredLabel(c, x, y, w, h, label, ink);
        break;
    case PictureStyle::Mask:
        DrawMask(c, spec, x, y, w, h);
        break;
    case PictureStyle::Sprite:
        if (!transparent) c.FillRect(x, y, w, h, {0, 0, 0, 255});
        c.FillEllipse(x + 1, y + 1, w - 2, h - 2, base);
        // Uses the middle two thirds to keep the label off the ellipse's rim: for w = 64, it
        // starts at 10 and is 43 wide.
        CentredLabel(c, x + w / 6, y + h / 6, w - w / 3, h - h / 3, label, shadow);
        break;
    }
}
}  // namespace

bool WritePicture(const std::string& file, const PictureSpec& spec) {
    // The flag is for names without an extension, such as the floor tiles, whose format the name
    // cannot show.
    const bool jpeg = spec.jpeg || EndsWith(file, ".jpg");
    const bool transparent = !jpeg && spec.style != PictureStyle::Backdrop && spec.style != PictureStyle::Mask;
    Canvas canvas(spec.width, spec.height, transparent ? Rgba{0, 0, 0, 0} : Rgba{0, 0, 0, 255});
    // Integer division: pixels left over stay as background at the right and bottom. The max
    // guards against a count of zero.
    const int cw = spec.width / std::max(1, spec.cellsAcross);
    const int ch = spec.height / std::max(1, spec.cellsDown);
    // A paint function replaces style, cells and label, but still gets the background and format
    // chosen above.
    if (spec.paint) {
        spec.paint(canvas);
        return jpeg ? WriteJpeg(file, canvas) : WritePng(file, canvas);
    }
    int index = 0;
    for (int row = 0; row < spec.cellsDown; ++row)
        for (int col = 0; col < spec.cellsAcross; ++col)
            DrawCell(canvas, spec, index++, col * cw, row * ch, cw, ch, transparent);
    return jpeg ? WriteJpeg(file, canvas) : WritePng(file, canvas);
}

bool WriteSound(const std::string& file, const SoundSpec& spec) {
    constexpr int kRate = 22050;
    const size_t count = static_cast<size_t>(spec.seconds * kRate);
    std::vector<float> samples(count);
    // The hash wraps at 32 bits by unsigned arithmetic, so a path gives the same sound on each
    // run.
    uint32_t h = 2166136261u;
    for (unsigned char c : spec.path) h = (h ^ c) * 16777619u;
    const double pi = 3.14159265358979323846;
    // The root lies 0 to 11 semitones above 110 Hz. Four sines at 0.12 each cannot exceed 0.48, so
    // the sum does not clip.
    if (spec.music) {
        // A soft looping chord whose root comes from the name.
        const double root = 110.0 * std::pow(2.0, (h % 12) / 12.0);
        const double ratios[] = {1.0, 1.25, 1.5, 2.0};
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double v = 0;
            for (double r : ratios) v += std::sin(2 * pi * root * r * t);
            samples[i] = static_cast<float>(0.12 * v);
        }
    } else {
        // A short blip that falls in pitch, with a quick fade-out.
        const double start = 300.0 + (h % 900);
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // As f is multiplied by t again in the sine, the heard pitch falls twice as fast as f:
            // from 1000 Hz to about 200 Hz, not 600. With zero seconds there are no samples, so
            // the division is not reached.
            const double f = start * (1.0 - 0.4 * t / spec.seconds);
            const double env = std::exp(-4.0 * t / spec.seconds);
            samples[i] = static_cast<float>(0.5 * env * std::sin(2 * pi * f * t));
        }
    }
    return WriteOgg(file, samples, kRate);
}
