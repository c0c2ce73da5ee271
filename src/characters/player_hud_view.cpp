#include "characters/player_hud.h"

#include <algorithm>
#include <iterator>

HudView HudViewOf(const Player& p) {
    HudView v;
    v.hp = p.hp;
    v.maxHp = p.maxHp;
    v.state = p.state;
    v.hyper = p.hyper != 0;
    v.ownMgCount = p.ownMgCount;
    std::copy(std::begin(p.statusTimers), std::end(p.statusTimers), v.statusTimers);
    v.fullness = p.Fullness;
    v.maxFullness = p.MaxFullness;
    v.shownHp = p.hp;
    v.shownFullness = p.Fullness;
    v.poseTimer = p.PoseTimer;
    return v;
}
