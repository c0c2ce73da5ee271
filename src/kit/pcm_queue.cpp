// The sample queue that the movie player fills and the mixer plays.
#include "kit/sound_source.h"

#include <algorithm>

namespace kit::detail {
const float* PcmQueue::Peek(int64_t pos, int& count) {
    // Frames before `pos` are played: drop them now and then.
    if (pos - base_ > 48000 && pos <= base_ + Frames()) {
        samples_.erase(samples_.begin(), samples_.begin() + (pos - base_) * channels_);
        base_ = pos;
    }
    const int64_t left = pos >= base_ ? base_ + Frames() - pos : 0;
    count = static_cast<int>(std::clamp<int64_t>(left, 0, 1 << 20));
    return count > 0 ? samples_.data() + (pos - base_) * channels_ : nullptr;
}

void PcmQueue::Push(const float* samples, int frames) {
    if (frames > 0) samples_.insert(samples_.end(), samples, samples + static_cast<ptrdiff_t>(frames) * channels_);
}
}  // namespace kit::detail
