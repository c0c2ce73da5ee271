// The list of placeholder files to make. Each part of the game adds its own
// files from a source file of this folder with a Register object.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Canvas;

enum class PictureStyle {
    Sprite,      // a labelled disc on transparency (PNG) or black (JPEG)
    Panel,       // a framed, filled, labelled rectangle
    Backdrop,    // a full picture with a gradient and a label
    Glyphs,      // cell-font sheet: one character per cell from `firstChar`
    Digits,      // one digit per cell, then "." and "+"
    Mask,        // a transition mask: light (blocks) with a dark (passes) shape
};

// The dark shape of a mask picture, grown by `maskStep / (maskSteps - 1)`.
enum class MaskShape { Square, Disc, Diamond, WipeLeft, WipeTop, WipeRight, WipeBottom };

struct PictureSpec {
    std::string path;  // below the game folder, with '/' separators
    int width = 64;
    int height = 64;
    int cellsAcross = 1;
    int cellsDown = 1;
    PictureStyle style = PictureStyle::Sprite;
    char firstChar = ' ';  // Glyphs: the character of cell 0
    std::string label;     // empty: the file's own name
    MaskShape maskShape = MaskShape::Square;
    int maskStep = 0;      // Mask: 0 all light … maskSteps - 1 all dark
    int maskSteps = 1;
    bool jpeg = false;     // JPEG data also under a name without ".jpg"
    // When set, paints the whole picture instead of the style (the canvas
    // starts transparent for PNG, black for JPEG).
    std::function<void(Canvas&)> paint;
};

struct SoundSpec {
    std::string path;
    double seconds = 0.3;
    bool music = false;  // a looping chord instead of a short blip
};

struct Catalogue {
    std::vector<PictureSpec> pictures;
    std::vector<SoundSpec> sounds;

    // A picture; a path ending in ".jpg" is written as JPEG.
    PictureSpec& Picture(const std::string& path, int w, int h, PictureStyle style = PictureStyle::Sprite);
    // Numbered pictures: printf pattern with one int, numbers first … last.
    void Numbered(const std::string& pattern, int first, int last, int w, int h,
                  PictureStyle style = PictureStyle::Sprite);
    void Sound(const std::string& path, double seconds = 0.3, bool music = false);
};

struct Register {
    explicit Register(std::function<void(Catalogue&)> fill);
};

// The game folder being filled, for parts whose files follow the game's own
// data (read while the catalogue is built; empty: none).
extern std::string CatalogueGameFolder;

// Every registered part's files.
Catalogue BuildCatalogue();
