// The "♪" title banner of a new piece: it slides in from the left at the
// bottom right of the screen, stays, and slides out to the right.
#include "core/angle.h"
#include "core/bgm.h"
#include "core/graphic_tables.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

// The banner's place and strength at timer t (30 … 249) for a text of
// `bytes` bytes, "♪" included.
void BgmBannerPlacement(int t, int bytes, int& x, double& alpha) {
    const double x0 = (62 - bytes) * 10;
    constexpr double kQuarter = std::numbers::pi / 2;
    if (t < 80) {
        alpha = (t - 30) / 50.0;
        const double u = std::clamp((t + 80) / 160.0, 0.0, 1.0);
        x = static_cast<int>(std::trunc(x0 - 450.0 * (1.0 - TableSin(u * kQuarter))));
    } else if (t < 200) {
        alpha = 1.0;
        x = static_cast<int>(x0);
    } else {
        alpha = (250 - t) / 50.0;
        x = static_cast<int>(std::trunc(x0 + 350.0 * (1.0 - TableCos((t - 200) / 100.0 * kQuarter))));
    }
}

void DrawBgmTitle() {
    int& t = Bgm.BannerTimer;
    if (Bgm.BannerText[0] == '\0') return;
    if (t == 250) {
        Bgm.BannerText[0] = '\0';
        return;
    }
    if (t < 30 || t >= 250) {
        ++t;
        return;
    }
    int x;
    double alpha;
    BgmBannerPlacement(t, static_cast<int>(std::strlen(Bgm.BannerText)), x, alpha);
    SetBlendMode(1, static_cast<int>(std::trunc(alpha * 255)));
    const int g = std::min(3 * t - 90, 255);
    DrawStringToHandle(x, 455, Bgm.BannerText, PackColor(g, g, g), MenuFont);
    SetBlendMode(0, 255);
    ++t;
}
