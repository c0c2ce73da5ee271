// Draws and encodes one placeholder file.
#pragma once

#include "catalogue.h"

#include <string>

bool WritePicture(const std::string& file, const PictureSpec& spec);
bool WriteSound(const std::string& file, const SoundSpec& spec);
