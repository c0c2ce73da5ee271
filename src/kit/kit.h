// Everything the game calls of its platform layer.
#pragma once

#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/folders.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/input.h"
#include "kit/mask.h"
#include "kit/movie.h"
#include "kit/soft_image.h"
#include "kit/sound.h"
#include "kit/surface.h"
#include "kit/system.h"
#include "kit/timing.h"
