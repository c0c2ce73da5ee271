// Golden pictures of whole frames: a saved frame is compared with a PNG of
// tests/fixtures pixel for pixel (alpha ignored). With POMURA_UPDATE_GOLDEN=1
// the golden picture is written anew instead; do that only on purpose and
// look at the pictures before committing them.
#pragma once

#include <string>

// `frame` is a PNG file (a plain path); `golden` is relative to
// tests/fixtures without ".png". A differing frame is kept next to the test
// as <name>_actual.png.
void ExpectGoldenFrame(const std::string& frame, const std::string& golden);
