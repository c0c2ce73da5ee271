/*
 * Starts the kit once on dummy devices with a file source that answers picture paths from a
 * built-in byte array, and can swap in a source that refuses every path.
 */
#include "support/headless_kit.h"

#include "kit/file_source.h"
#include "kit/system.h"
#include "kit/testing.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <strings.h>
#include <vector>

namespace fuzzing {
namespace {
// A 16 × 16 PNG served for every picture path.
const uint8_t kPicture[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68,
    0x36, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x38, 0x51, 0x61, 0x43,
    0x12, 0x62, 0x18, 0xD5, 0x30, 0xAA, 0x61, 0xF8, 0x6A, 0x00, 0x00, 0x91, 0x2A, 0x7C, 0x10, 0xCB,
    0x3E, 0xF5, 0xEA, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82
};
}  // namespace

void StartHeadlessKitOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // Must come before StartKit, as SDL picks its drivers when it starts; the 0 keeps a value
    // already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (StartKit() != 0) std::abort();
    kit::testing::UseVirtualClock(true);
    kit::testing::UseScriptedInput(true);
    // Every picture is the same small file: decode it once.
    kit::testing::RememberDecodedPictures(true);
    kit::SetFileSource([](const char* path, std::vector<uint8_t>& out) {
        // The prefix test ignores case: "Graphic/a.png" gets the picture, "data/a.png" returns
        // false.
        if (!path || strncasecmp(path, "graphic", 7) != 0) return false;
        out.assign(std::begin(kPicture), std::end(kPicture));
        return true;
    });
}

// A later StartHeadlessKitOnce does not bring the pictures back if it already ran.
void FindNoKitFiles() {
    kit::SetFileSource([](const char*, std::vector<uint8_t>&) { return false; });
}
}  // namespace fuzzing
