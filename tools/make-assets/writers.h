// File writers for the placeholders: PNG (with alpha), JPEG, Ogg Vorbis.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

bool WritePng(const std::string& path, const Canvas& canvas);
bool WriteJpeg(const std::string& path, const Canvas& canvas);
// Mono samples in −1 … 1.
bool WriteOgg(const std::string& path, const std::vector<float>& samples, int rate);
