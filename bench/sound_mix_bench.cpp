// The mixer's cost: 32 effect voices and 2 streamed music pieces mixed for
// one second of output (48 000 frames, in 16 ms frames as the game runs).
// The time per iteration over one second is the share of one core it takes.
#include "kit/file_source.h"
#include "kit/mixer.h"
#include "kit/sound.h"
#include "kit/timing.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// The fixtures beside the tests.
const std::string kFixtures = FIXTURE_DIR "/kit/";

std::vector<uint8_t> ReadFixture(const char* name) {
    std::ifstream in(kFixtures + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_MixOneSecond(benchmark::State& state) {
    const auto effect = ReadFixture("effect_tone.ogg");
    const auto music = ReadFixture("music_chord.ogg");
    kit::SetFileSource([&](const char* path, std::vector<uint8_t>& out) {
        out = std::string(path).rfind("bgm", 0) == 0 ? music : effect;
        return !out.empty();
    });
    std::vector<int> handles;
    for (int i = 0; i < 32; ++i) handles.push_back(LoadSoundFile("sound\\se\\tone.ogg", 3, -1));
    SetSoundLoadMode(3);
    for (int i = 0; i < 2; ++i) handles.push_back(LoadSoundFile("bgm\\chord.ogg", 2, -1));
    SetSoundLoadMode(0);
    for (size_t i = 0; i < handles.size(); ++i) {
        SetSoundPan(static_cast<int>(i) * 300 - 5000, handles[i]);
        SetSoundVolume(128, handles[i]);
        PlaySoundHandle(handles[i], kPlayLoop, 1);
    }
    if (handles.front() < 0 || handles.back() < 0) state.SkipWithError("fixtures missing");
    std::vector<float> out(2 * kit::detail::kFrameSamples);
    auto& mixer = kit::detail::GetMixer();
    const uint64_t started = GetTickMicros(0);
    for (auto _ : state) {
        for (int frame = 0; frame < kit::detail::kMixRate / kit::detail::kFrameSamples; ++frame) {
            std::fill(out.begin(), out.end(), 0.0f);
            std::lock_guard lock(mixer.Lock());
            mixer.Mix(out.data(), kit::detail::kFrameSamples);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration mixes one second of sound: its time is the share of a core.
    const double seconds = static_cast<double>(GetTickMicros(0) - started) / 1e6;
    state.counters["core_share_percent"] =
        state.iterations() ? 100.0 * seconds / static_cast<double>(state.iterations()) : 0.0;
    DeleteAllSoundHandles(0);
    kit::SetFileSource(nullptr);
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
