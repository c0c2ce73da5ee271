/*
 * Turns tokens of the current script line into movement state on an EvMover, then plays repeating
 * patterns frame by frame. The setters read the shared ScriptTokens when called, so they must run
 * before another line is tokenized. They store either targets with a length and easing, or a
 * pattern number with its count and clock. StepMotionPattern works from that stored state,
 * RandomTable and SceneFrameCount, so its shaking is a table lookup that repeats for equal inputs.
 */
#include "event/motion_patterns.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "event/ev_mover.h"
#include "script/eval.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMinScale = 0.001;

const char* const kEaseWords[] = {"SIN", "COS", "SIN2"};
// The position plus 1 is stored straight into the mover's pattern, so the order must agree with
// the kPattern constants. Only the full "SCARY2" gets past "SCARY" to 5.
const char* const kPatternWords[] = {"HOP", "SCARY", "FLY", "CAR", "SCARY2", "ANGER", "LOVELY", "BLINK"};

// Token k of the current line; past the eighth, empty.
const char* Token(int k) { return k >= 0 && k < kScriptTokenCount ? ScriptTokens[k] : ""; }

// The first word that starts with the token (ASCII case ignored): 1 …
// count, or 0 for none and for an empty token.
template <int N>
int MatchWord(const char* token, const char* const (&words)[N]) {
    for (int i = 0; i < N; ++i) {
        if (StartsWithKeyword(words[i], token)) return i + 1;
    }
    return 0;
}

// A leading decimal number with a fraction; 0 for none, held to ±1e6 so
// sums of scales stay finite.
double LeadingDouble(const char* text) {
    // strtod also reads "inf" and "nan" and gives infinity on overflow; those become 0, while
    // "5e7" is held to 1000000.
    const double v = std::strtod(text, nullptr);
    return std::isfinite(v) ? std::clamp(v, -1.0e6, 1.0e6) : 0.0;
}

bool IsWord(const char* token, const char* word) { return token[0] != '\0' && KeywordEquals(token, word); }

// The mask wraps an index, negative ones too, into the table; this needs kRandomTableSize to be a
// power of two.
int RandomAt(int i) { return RandomTable[i & (kRandomTableSize - 1)]; }

// Adds to an offset, truncating the sum toward zero.
int AddTrunc(int offset, double amount) {
    // The sum is cut, not the amount: offset -3 with 0.6 gives -2.4 and so -2. The limits keep the
    // cast inside the int range.
    return static_cast<int>(std::clamp(offset + amount, -2.0e9, 2.0e9));
}

// One count of the pattern used up (an endless negative count stays).
void CountDown(EvMover& m) {
    if (m.patternCount > 0) --m.patternCount;
}
}  // namespace

int EvalEvPictureArgX(const EvMover& mover, const char* token, bool emptyIsBase) {
    if (!token) token = "";
    if (IsWord(token, "D")) return mover.GetBaseX();
    if (token[0] == '\0' && emptyIsBase) return mover.GetBaseX();
    if (token[0] == '\0' || IsWord(token, "N")) return mover.IsVisible() ? mover.targetX : mover.GetBaseX();
    return EvalInt(token);
}

int EvalEvPictureArgY(const EvMover& mover, const char* token, bool emptyIsBase) {
    if (!token) token = "";
    if (IsWord(token, "D")) return mover.GetBaseY();
    if (token[0] == '\0' && emptyIsBase) return mover.GetBaseY();
    if (token[0] == '\0' || IsWord(token, "N")) return mover.IsVisible() ? mover.targetY : mover.GetBaseY();
    return EvalInt(token);
}

double EvalEvPictureArgScale(const EvMover& mover, const char* token) {
    if (!token) token = "";
    double scale;
    if (IsWord(token, "D")) {
        scale = mover.GetBaseScale();
    } else if (token[0] == '\0' || IsWord(token, "N")) {
        scale = mover.IsVisible() ? mover.targetScale : mover.GetBaseScale();
    } else {
        scale = EvalInt(token);  // the whole part only: "0.5" is 0
    }
    return std::max(scale, kMinScale);
}

int ShiftedWithinInt(int v, long long d) { return static_cast<int>(std::clamp<long long>(v + d, INT_MIN, INT_MAX)); }

void SetEvPictureMovePattern(EvMover& m, int k, bool relative) {
    const int dx = LeadingInt(Token(k));
    const int dy = LeadingInt(Token(k + 1));
    const double dscale = LeadingDouble(Token(k + 2));
    const int frames = LeadingInt(Token(k + 3));
    // With x 100, target 200 and dx 10 the ends become 110 and 210, so the span and the frame
    // counters stay as they were.
    if (frames < 0 && relative) {
        // Both ends move together; a running motion goes on undisturbed.
        m.x = ShiftedWithinInt(m.x, dx);
        m.targetX = ShiftedWithinInt(m.targetX, dx);
        m.y = ShiftedWithinInt(m.y, dy);
        m.targetY = ShiftedWithinInt(m.targetY, dy);
        m.targetScale = std::max(m.targetScale + dscale, kMinScale);
        m.scale = std::max(m.scale + dscale, kMinScale);
        return;
    }
    // Must come before the targets change, since a relative move adds to the target as the
    // finished motion leaves it.
    if (frames >= 0) m.FinishMotion(false);
    if (relative) {
        m.targetX = ShiftedWithinInt(m.targetX, dx);
        m.targetY = ShiftedWithinInt(m.targetY, dy);
        m.targetScale = std::max(m.targetScale + dscale, kMinScale);
    } else {
        m.targetX = EvalEvPictureArgX(m, Token(k), false);
        m.targetY = EvalEvPictureArgY(m, Token(k + 1), false);
        m.targetScale = EvalEvPictureArgScale(m, Token(k + 2));
    }
    if (frames <= 0) {
        m.x = m.targetX;
        m.y = m.targetY;
        m.scale = m.targetScale;
        return;
    }
    m.motionLength = static_cast<uint16_t>(std::min(frames, kEvMaxFrames));
    m.motionFrame = 0;
    m.ease = kEaseLinear;
    if (Token(k + 4)[0] != '\0') m.ease = static_cast<uint16_t>(MatchWord(Token(k + 4), kEaseWords));
}

void SetEvPictureMovePatternA(EvMover& m, int k) {
    m.patternClock = 0;
    m.pattern = kPatternNone;
    if (Token(k)[0] == '\0') {
        m.patternCount = 0;
        return;
    }
    // 40000 is held to 32767 before the cast; unclamped it would turn negative and so endless.
    m.patternCount = static_cast<int16_t>(std::clamp(LeadingInt(Token(k)), -32768, 32767));
    m.pattern = static_cast<uint16_t>(MatchWord(Token(k + 1), kPatternWords));
}

// The clock advances first, so a fresh pattern starts at t = 1. The count is in frames for SCARY,
// FLY, CAR, SCARY2 and LOVELY, but in whole cycles for HOP, ANGER and BLINK.
void StepMotionPattern(EvMover& m) {
    ++m.patternClock;
    const int t = static_cast<int16_t>(m.patternClock);
    const int frame = SceneFrameCount;
    switch (m.pattern) {
        case kPatternHop:
            // A parabola over 15 frames: from offset 0 it gives -11 at t = 1, -35 at 7 and 8, and
            // -4 at 15, where the clock restarts.
            m.offsetY = AddTrunc(m.offsetY, -0.55 * (64.0 - (t - 7.5) * (t - 7.5)));
            if (t >= 15) {
                m.patternClock = 0;
                CountDown(m);
            }
            break;
        case kPatternScary: {
            const double amp = (RandomAt(t + 40) % 256) / 256.0 * 5.0;
            const double ang = kTwoPi * (RandomAt(t + 50) % 170) / 170.0;
            m.offsetX = AddTrunc(m.offsetX, TableCos(1.2 * ang) * amp);
            m.offsetY = AddTrunc(m.offsetY, TableSin(ang) * amp);
            CountDown(m);
            break;
        }
        case kPatternFly:
            m.offsetY = AddTrunc(m.offsetY, -7.0 * TableSin(kTwoPi * t / 45.0));
            CountDown(m);
            break;
        case kPatternCar: {
            const int r = t % 39;
            if (r <= 0) {
                m.offsetY += 5;
            } else if (r == 1) {
                m.offsetY -= 5;
            } else {
                // The swing shrinks within each 39-frame round, from about 2.9 at r = 2 to about
                // 1.2 at r = 38.
                const double damp = 1.0 - 0.6 * TableSin(std::min(r / 39.0, 1.0) * std::numbers::pi / 2.0);
                m.offsetY = AddTrunc(m.offsetY, 3.0 * damp * TableCos(kTwoPi * r / 8.7));
            }
            CountDown(m);
            break;
        }
        case kPatternScary2: {
            // Halving the clock holds each random pair for two frames, such as t = 2 and 3; SCARY
            // looks up a new one each frame.
            const int h = t / 2;
            const double amp = (RandomAt(h + 13) % 256) / 256.0 * 15.0;
            const double ang = kTwoPi * (RandomAt(h + 45) % 170) / 170.0;
            m.offsetX = AddTrunc(m.offsetX, 1.4 * amp * TableCos(1.138 * ang));
            m.offsetY = AddTrunc(m.offsetY, amp * TableSin(ang));
            CountDown(m);
            break;
        }
        case kPatternAnger: {
            const int e = (t + 1) % 150;
            // Bursts start at e = 0, 90 and 99, and e2 counts from the latest start. For e = 92,
            // e2 is 2 and w is 0.6; from e2 = 5 on, w is 0.
            const int e2 = e >= 99 ? e - 99 : (e >= 90 ? e - 90 : e);
            const double w = std::max(5 - e2, 0) / 5.0;
            if (w > 0.0) {
                // Taken from the scene frame, not the pattern clock, so movers in a burst at the
                // same time shake alike.
                const int j = RandomAt(frame) % 5 - 2;
                m.offsetX += j;
                m.offsetY += j;
            }
            m.scaleFactor *= 1.0 + 0.5 * w;
            m.rotation = 0.09 * w;
            if (e == 0) CountDown(m);
            break;
        }
        case kPatternLovely:
            // Stored as the sway already multiplied out: the picture tilts
            // by up to 2π × 16 / 360 turns each way.
            m.rotation = kTwoPi * 16.0 / 360.0 * TableSin(kTwoPi * frame / 46.0);
            CountDown(m);
            break;
        case kPatternBlink:
            if (t >= 30 && t < 60) m.scaleFactor = 0.0;
            if (t >= 60) {
                m.patternClock = 0;
                CountDown(m);
            }
            break;
        default:
            break;  // an unknown word: the clock runs, nothing moves
    }
}
