// The heroine's hunger: fullness falls while she is in the dungeon, faster
// while she runs, and once it is gone she loses HP instead; two rings give a
// slow regeneration; three messages warn her as the fullness drops.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "characters/player_stats.h"
#include "characters/player_texts.h"
#include "core/sound_objects.h"
#include "event/event_globals.h"
#include "event/message_window.h"
#include "town/options.h"

namespace {
NamedSound stomach("stomach");

struct HungerMessage {
    int fireAt, rearmAt;
    const char* line1;
    const char* line2;
    bool sound;
};
constexpr HungerMessage kHungerMessages[3] = {
    {300, 500, player_texts::kHungerLine1, "", true},
    {100, 250, player_texts::kHungerLine2, "", true},
    {8, 100, player_texts::kHungerLine3, player_texts::kHungerLine4, false},
};
}  // namespace

// Steps per point of fullness lost; rate must be above 0, which StepHunger checks. At rate 1 and
// normal pace the 50 becomes 240 for rank 0 and 160 for rank 1, and stays 50 otherwise.
int HungerPeriod(bool fast, double rate, int rank) {
    const double raw = (fast ? 25.0 : 50.0) / rate;
    int p = raw >= 1e9 ? 1000000000 : static_cast<int>(raw);
    if (rank == 0) p = static_cast<int>(1.6 * (p * 3.0));
    else if (rank == 1) p = static_cast<int>(1.6 * (p * 2.0));
    return p;
}

void Player::StepHunger(DungeonSession*, double maxSpeed, bool collided) {
    const PlayerStats& block = PlayerStatBlock;
    int period = 0;
    if (block.RegenSteady)
        period = 180;
    else if (block.RegenWhenSlow && Speed <= 0.5 * maxSpeed)
        period = 90;
    if (period > 0) {
        // Subtracting the period instead of clearing keeps the pace exact: 181 drops to 1, is
        // raised to 2 and reaches 181 again 180 steps after the last gain.
        if (RegenCounter > period) {
            ChangeHp(6, false, false);
            RegenCounter -= period;
        }
        ++RegenCounter;
    }
    const double rate = block.HungerRate;
    if (rate > 0.0 && !hyper) {
        const bool channel = state >= 150 && state < 200;
        // Running against an obstacle counts as slow, while states 150 to 199 count as fast even
        // when she stands still.
        const int p = HungerPeriod((Speed > 0.5 * maxSpeed && !collided) || channel, rate, GameRank);
        if (HungerCounter > p) {
            --Fullness;
            HungerCounter -= p;
        }
        ++HungerCounter;
    }
    // With fullness at 0, the next point lost makes it -1, which costs 5 HP before the reset to 0.
    if (Fullness < 0) {
        ChangeHp(5 * Fullness, false, false);
        Fullness = 0;
    }
}

void Player::StepHungerMessages(DungeonSession*) {
    for (int i = 0; i < 3; ++i) {
        const HungerMessage& m = kHungerMessages[i];
        // The gap between the limits stops repeats: the first warning comes at 300 and cannot
        // return until fullness has reached 500. The latch is set even when the message is denied,
        // so it is not shown late.
        if (!HungerLatch[i] && Fullness <= m.fireAt) {
            HungerLatch[i] = 1;
            if (!MsgCmdInGameDenied) MessageWindow.SetMessage(m.line1, m.line2, 100, -1, false);
            if (m.sound) stomach.Request(kNoSoundPosition);
        } else if (HungerLatch[i] && Fullness >= m.rearmAt) {
            HungerLatch[i] = 0;
        }
    }
}
