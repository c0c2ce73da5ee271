// Which wider vector instructions the machine running the game has. The
// build targets baseline x86-64 (SSE2); the few routines written for AVX2 or
// AVX-512 are chosen at run time through these.
#pragma once

namespace kit {
bool HasAvx2();
bool HasAvx512();   // AVX-512 F, VL and BW, with AVX2
}  // namespace kit
