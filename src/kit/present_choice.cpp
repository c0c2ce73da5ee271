/*
 * Decides once per process whether frames go through SDL's renderer or the window's surface, and
 * reports why on stderr. StartGpuProbe forks a child that asks OpenGL for its renderer name and
 * sends it back through a pipe, while the parent carries on. The first ChoosePresentWay collects
 * that answer through Decide, waiting if need be, and keeps the result in g_way. StartGpuProbe has
 * to run before that first choice, since without a probe the answer is the window surface.
 */
#include "kit/present_choice.h"

#include <SDL.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>

namespace kit::detail {
namespace {
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
constexpr int kProbeTimeoutMs = 3000;

struct Probe {
    pid_t pid = -1;
    int fd = -1;
};
// A pid of -1 means no child is outstanding; otherwise this process owns the pipe's read end and
// must reap the child, both of which ProbeResult does.
Probe g_probe;
std::optional<PresentWay> g_way;

bool IsDriver(const char* name, const char* want) { return name && SDL_strcasecmp(name, want) == 0; }

// Runs in the child: makes a hidden GL window and writes the renderer's name
// (nothing when there is no GL) to `fd`.
[[noreturn]] void ProbeGl(int fd) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);  // driver chatter stays out of the terminal
    std::string name;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
            if (SDL_GL_CreateContext(w)) {
                using GetString = const unsigned char* (*)(unsigned);
                auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                const unsigned char* text = get ? get(kGlRenderer) : nullptr;
                if (text) name = reinterpret_cast<const char*>(text);
            }
        }
    }
    if (!name.empty() && write(fd, name.data(), name.size()) < 0) name.clear();
    // Leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent.
    _exit(0);
}

// The GL renderer's name the child found ("" without GL or without an answer).
std::string ProbeResult() {
    std::string name;
    if (g_probe.pid < 0) return name;
    pollfd wait{g_probe.fd, POLLIN, 0};
    char buffer[256];
    for (;;) {
        // The limit applies to each wait, not to the whole exchange. Killing a silent child keeps
        // the waitpid below from blocking on it.
        if (poll(&wait, 1, kProbeTimeoutMs) <= 0) {
            kill(g_probe.pid, SIGKILL);
            break;
        }
        const ssize_t got = read(g_probe.fd, buffer, sizeof buffer);
        if (got <= 0) break;
        name.append(buffer, static_cast<size_t>(got));
    }
    close(g_probe.fd);
    waitpid(g_probe.pid, nullptr, 0);
    g_probe = {};
    return name;
}

// Whether the machine shows a GPU device at all (a DRM render node); without
// one, OpenGL can only draw on the processor.
bool HasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

PresentWay Decide(std::string& why) {
    // Has to be read before ProbeResult, which resets g_probe. ProbeResult in turn runs ahead of
    // every test, so the child is reaped even when its answer goes unused.
    const bool probed = g_probe.pid >= 0;
    const std::string gl = ProbeResult();
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || IsDriver(video, "dummy") || IsDriver(video, "offscreen")) {
        why = "no display";
    } else if (IsDriver(SDL_GetHint(SDL_HINT_RENDER_DRIVER), "software")) {
        why = "software renderer asked for";
    } else if (!probed) {
        why = "no GPU device";
    } else if (gl.empty()) {
        why = "no OpenGL";
    } else if (IsSoftwareGlRenderer(gl)) {
        why = "no GPU, OpenGL is " + gl;
    } else {
        why = gl;
        return PresentWay::Renderer;
    }
    return PresentWay::WindowSurface;
}
}  // namespace

// Matches anywhere in the name and in any case: "Software Rasterizer" is lowered first and then
// found by "software".
bool IsSoftwareGlRenderer(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"}) {
        if (lower.find(soft) != std::string::npos) return true;
    }
    return false;
}

void StartGpuProbe() {
    if (g_way || g_probe.pid >= 0) return;
    const char* video = std::getenv("SDL_VIDEODRIVER");
    if (IsDriver(video, "dummy") || IsDriver(video, "offscreen") || !HasRenderNode()) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // Text still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        ProbeGl(fds[1]);
    }
    // While the parent held this write end, ProbeResult's read would not see end of file when the
    // child exits.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    g_probe = {pid, fds[0]};
}

bool GpuProbeRunning() { return g_probe.pid >= 0; }

PresentWay ChoosePresentWay() {
    if (g_way) return *g_way;
    std::string why;
    g_way = Decide(why);
    std::fprintf(stderr, "Display: %s (%s)\n",
                 *g_way == PresentWay::Renderer ? "accelerated renderer" : "window surface", why.c_str());
    return *g_way;
}
}  // namespace kit::detail
