/*
 * Computes sine tones as interleaved samples and puts an in-memory table of files in place of the
 * kit's file source until StopServingFiles removes it.
 */
#include "sound_ogg_writer.h"

#include "kit/file_source.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace testing_sound {
std::vector<float> Tone(int rate, int channels, double seconds, double freq, float amplitude) {
    // Rounded, so 0.5 seconds at 11025 gives 5513 frames, not 5512.
    const int frames = static_cast<int>(std::lround(rate * seconds));
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2 * M_PI * freq * i / rate));
        for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * channels + c] = v;
    }
    return out;
}

void ServeFiles(std::vector<std::pair<const char*, std::vector<uint8_t>>> files) {
    auto table = std::make_shared<std::map<std::string, std::vector<uint8_t>>>();
    for (auto& [path, bytes] : files) (*table)[path] = std::move(bytes);
    // The lambda shares ownership of the table, which therefore outlives this call. Paths must
    // match exactly, and bytes are copied out so a file can be loaded repeatedly.
    kit::SetFileSource([table](const char* path, std::vector<uint8_t>& out) {
        const auto it = table->find(path ? path : "");
        if (it == table->end()) return false;
        out = it->second;
        return true;
    });
}

void StopServingFiles() { kit::SetFileSource(nullptr); }
}  // namespace testing_sound
