// Finding the face file for the kit's fonts through fontconfig.
#pragma once

#include <string>

namespace kit::detail {
// The file of the default face: a Japanese gothic face (IPAGothic first, then
// any face with Japanese coverage). Chosen once; empty when none is found.
const std::string& DefaultFacePath();
// The file of a named face with Japanese coverage, or the default face.
std::string FacePathFor(const char* faceName);
}  // namespace kit::detail
