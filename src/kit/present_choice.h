// How the frame reaches the window, chosen once per run: through SDL's
// accelerated renderer where a real GPU draws, else straight into the
// window's own surface, so no OpenGL stack is loaded only to have the
// processor emulate a GPU (virtual machines, remote desktops, virtual X
// servers).
#pragma once

#include <string>

namespace kit::detail {
enum class PresentWay { Renderer, WindowSurface };

// Starts looking for a GPU before SDL's video starts (in a short-lived child
// process, so the parent never loads the driver); a no-op for the dummy
// driver and when the choice was already made.
void StartGpuProbe();
// Whether the probe started and the choice is not made yet.
bool GpuProbeRunning();
// The way to present, deciding at the first call and printing the choice
// once on stderr. Called after SDL's video has started.
PresentWay ChoosePresentWay();

// Whether a GL renderer name is one of the drivers that draw on the
// processor ("llvmpipe", "softpipe", "swrast", "Software Rasterizer" …).
bool IsSoftwareGlRenderer(const std::string& name);
}  // namespace kit::detail
