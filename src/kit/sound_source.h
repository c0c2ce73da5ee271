// Where a sound's samples come from: a clip decoded whole, an Ogg Vorbis
// stream decoded as it plays, or a queue the movie player fills. All give
// float samples, interleaved, at their own rate. Used under the mixer's lock.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace kit::detail {
class SoundSource {
public:
    virtual ~SoundSource() = default;
    virtual int Rate() const = 0;
    virtual int Channels() const = 0;
    // Frames in the sound; -1 while not known (a queue still being filled).
    virtual int64_t Length() const = 0;
    // Frames from `pos` on: a pointer to `count` frames (0 when none are there
    // yet or `pos` is past the end). Valid until the next call.
    virtual const float* Peek(int64_t pos, int& count) = 0;
};

// Most samples (all channels) a sound decoded whole may hold: three minutes
// of stereo at 48 kHz (66 MB). Longer sounds are streamed.
constexpr int64_t kMaxWholeSoundSamples = int64_t{48000} * 2 * 180;

// Decodes Ogg Vorbis bytes. Whole: the samples at once; null when the bytes
// are not a readable Ogg Vorbis file or decode to more than the limit
// (*refusal, when given, then says why; tests pass a smaller limit). A
// stream whose file ends before its declared length ends there.
std::unique_ptr<SoundSource> DecodeOggWhole(std::vector<uint8_t> bytes, const char** refusal = nullptr,
                                            int64_t limitSamples = kMaxWholeSoundSamples);
std::unique_ptr<SoundSource> OpenOggStream(std::vector<uint8_t> bytes);

// Samples pushed by a producer (the movie player) and played once.
class PcmQueue : public SoundSource {
public:
    PcmQueue(int rate, int channels) : rate_(rate), channels_(channels) {}
    int Rate() const override { return rate_; }
    int Channels() const override { return channels_; }
    int64_t Length() const override { return finished_ ? base_ + Frames() : -1; }
    const float* Peek(int64_t pos, int& count) override;
    void Push(const float* samples, int frames);
    void Finish() { finished_ = true; }
    // Frames pushed but not yet played.
    int64_t Pending(int64_t playPos) const { return base_ + Frames() - playPos; }

private:
    int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    int rate_;
    int channels_;
    bool finished_ = false;
    int64_t base_ = 0;  // frame number of samples_[0]
    std::vector<float> samples_;
};
}  // namespace kit::detail
