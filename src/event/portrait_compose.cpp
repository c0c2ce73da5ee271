// Composed portrait pictures: a character's base picture with the eyes and
// mouth pasted into the face rectangle of its portrait row, and the face
// shading of the "a" bodies blended over it.
#include "event/event_files.h"
#include "event/event_system.h"

#include "core/draw_primitives.h"
#include "kit/soft_image.h"

#include <algorithm>
#include <string>

namespace {
constexpr size_t kBodyMax = 6;
constexpr size_t kEyesMax = 4;
constexpr int kShadeMargin = 50;

bool IsSlash(char c) { return c == '/' || c == '\\'; }

// "c", row and face of "c/<row>/<face>"; false for any other form.
bool SplitPortraitName(const std::string& name, std::string& row, std::string& face) {
    // Exactly two separators are accepted, of either kind: the first must follow "c", and the face
    // part may hold none.
    const size_t first = name.find_first_of("/\\");
    if (first == std::string::npos || name.substr(0, first) != "c") return false;
    const size_t second = name.find_first_of("/\\", first + 1);
    if (second == std::string::npos) return false;
    row = name.substr(first + 1, second - first - 1);
    face = name.substr(second + 1);
    return !face.empty() && std::none_of(face.begin(), face.end(), IsSlash);
}

// Owns up to three soft images, so each early return below frees whichever were loaded.
struct SoftImages {
    int image[3] = {-1, -1, -1};
    ~SoftImages() {
        for (int h : image) {
            if (h != -1) DeleteSoftImage(h);
        }
    }
};
}  // namespace

int ComposePortraitPicture(const EventSystem& events, const char* name) {
    if (!name) return -1;
    std::string rowName, face;
    if (!SplitPortraitName(name, rowName, face)) return -1;
    const int rowIndex = events.FindPortraitRow(rowName.c_str());
    if (rowIndex < 0) return -1;
    const PortraitRow& row = events.portraits[rowIndex];

    // The search starts at 1, so the body has at least one character and an 'f' in first place
    // belongs to it.
    const size_t f = face.find('f', 1);
    if (f == std::string::npos) return -1;
    const size_t m = face.find('m', f + 1);
    if (m == std::string::npos) return -1;
    // "a1xxf01m02" splits into body "a1xx", eyes "f01" and mouth "m02", which load "a1xxf01.png"
    // and "f01m02.png". Longer bodies and eyes are cut to 6 and 4 characters; the mouth is not
    // cut.
    const std::string body = face.substr(0, std::min(f, kBodyMax));
    const std::string eyes = face.substr(f, std::min(m - f, kEyesMax));
    const std::string mouth = face.substr(m);
    // The folder is spelled as in the table row, not as in the requested name.
    const std::string folder = std::string("graphic\\S\\c\\") + row.name + "\\";

    SoftImages soft;
    soft.image[0] = LoadSoftImageFile((folder + body + eyes + ".png").c_str());
    if (soft.image[0] == -1) return -1;
    soft.image[1] = LoadSoftImageFile((folder + eyes + mouth + ".png").c_str());
    if (soft.image[1] == -1) return -1;
    if (CompositeSoftImage(row.x, row.y, row.w, row.h, soft.image[1], soft.image[0], false, false) != 0) return -1;

    if (body.size() >= 2 && body[0] == 'a' && body[1] >= '0' && body[1] <= ':') {
        // The shading is optional: if it can't be loaded or measured, the portrait is still made
        // without it.
        soft.image[2] = LoadSoftImageFile((folder + body.substr(0, 2) + "F.png").c_str());
        int width = 0, height = 0;
        if (soft.image[2] != -1 && QuerySoftImageSize(soft.image[2], &width, &height) == 0) {
            // The start moves up to 50 pixels left and up, and the size is held to the shading
            // image. Row x 80 and w 100 with an image 200 wide give x 30 and w 150.
            const int x = std::max(row.x - kShadeMargin, 0), y = std::max(row.y - kShadeMargin, 0);
            const int w = std::min(row.w + kShadeMargin, width - x), h = std::min(row.h + kShadeMargin, height - y);
            // A face rectangle at the shading's edge leaves nothing to blend.
            if (w > 0 && h > 0) CompositeSoftImage(x, y, w, h, soft.image[2], soft.image[0], true, true);
        }
    }
    // The graph is made before the destructor of soft deletes the images it is built from.
    return CreateGraphFromSoftImage(soft.image[0]);
}
