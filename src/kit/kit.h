// Everything the game calls of its platform layer.
#pragma once

#include "kit/folders.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "kit/input.h"
#include "kit/movie.h"
#include "kit/sound.h"
#include "kit/surface.h"
#include "kit/system.h"
#include "kit/timing.h"
