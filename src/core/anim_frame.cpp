// Frame indexes of looping animations.
#include "core/draw_primitives.h"

#include <algorithm>

// Past the last frame, a negative loopStart ends the animation with −2, while any other value
// repeats from loopStart. With 6 frames and loopStart 2, step 7 shows frame 3.
int ComputeAnimFrame(int loopStart, int elapsed, int frameLength, int frameCount, int* clock, const int* frameMap) {
    if (frameLength <= 0 || frameCount <= 0) return 0;
    elapsed = std::max(elapsed, 0);
    int q = elapsed / frameLength;
    const int rem = elapsed % frameLength;
    if (q >= frameCount) {
        if (loopStart < 0) {
            if (clock) *clock = -loopStart;
            return -2;
        }
        loopStart = std::min(loopStart, frameCount - 1);
        q = (q - frameCount) % (frameCount - loopStart) + loopStart;
    }
    // Moves the clock back to the same point of an earlier pass, before the caller's remainder by
    // 4096 would make the animation jump.
    if (elapsed >= 2384 && clock) *clock += q * frameLength - elapsed + rem;
    q = std::clamp(q, 0, frameCount - 1);
    return frameMap ? frameMap[q] : q;
}

int GetAnimFrameAt(int* clock, int frameCount, const int* frameMap, const int* images, int frameLength,
                   int loopStart) {
    const int elapsed = clock ? *clock % 4096 : 0;
    const int q = frameCount == 0 ? 0 : ComputeAnimFrame(loopStart, elapsed, frameLength, frameCount, clock, frameMap);
    if (q < 0) return q;
    return images ? images[q] : q;
}
