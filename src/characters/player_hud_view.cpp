/*
 * Copies the heroine's fields into a HudView by value, so one drawing works from a single set of
 * numbers and the drawing code needs no knowledge of Player's layout.
 */
#include "characters/player_hud.h"

#include "characters/player.h"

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
    v.shownHp = p.ShownHp;
    v.shownFullness = p.ShownFullness;
    v.hyperCounter = p.HyperCounter;
    v.faceReaction = p.FaceReaction;
    v.poseTimer = p.PoseTimer;
    v.distress = p.GetDistressLevel();
    return v;
}
