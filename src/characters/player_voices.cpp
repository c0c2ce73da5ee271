// The minimap mode on the A button and the heroine's voices: the floor-entry
// voice, the distress pose and the idle pose after a long wait.
#include "characters/player.h"

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/voices.h"
#include "dungeon/session.h"
#include "town/play_records.h"

#include <algorithm>

namespace {
// Chooses the heroine's voice poses from one countdown, VoiceTimer, and writes them to actionCode.
// At 0 the entry voice gets its chance; at other values the distress and idle poses are
// considered, and at -90 a running voice pose is ended. The timer comes to rest at -91.
// AnimCounter other than 0 means a hand pose, which keeps the distress and idle poses from
// starting.
bool InVoicePose(int a) { return (a >= 0x40000 && a <= 0x5FFFF) || (a >= 0x100000 && a < 0x104000); }

// Ends the distress pose (its hand pose with it); other poses stay.
void EndDistressPose(Player& p) {
    if (p.actionCode < 0x50000 || p.actionCode > 0x50FFF) return;
    p.actionCode = 0;
    p.AnimCounter = 0;
}
}  // namespace

void Player::StepMinimapAndVoices(DungeonSession* session) {
    if (ButtonHoldCounters.A == 1) MiniMapMode = (MiniMapMode + 1) % 3;
    const bool boss = session != nullptr && session->bossAlive;
    if (VoiceTimer == 0) {
        if (state == 1 && Speed < 0.05 && !IsHeld() && !AnyCounterPositive()) {
            AnimCounter = 0;
            if (DungeonFrameCounter < 40) {
                actionCode = 0x40000;
                if (boss) PlayBossVoice();
                else PlayTunneloVoice();
            } else if (boss) {
                actionCode = 0x41000;
                PlayVoiceClip26Or32();
            } else if (FloorReached > GameFloor) {
                actionCode = 0x40000;
                PlayVoiceClip30Or31();
            } else {
                actionCode = 0x41000;
                PlayVoiceClip32Or33();
            }
            // The head start shortens this pose: 0x40000 ends after 60 frames, 0x41000 after 90.
            if (actionCode == 0x40000) VoiceTimer -= 30;
        }
    } else {
        const int level = GetDistressLevel();
        if (level >= 2) {
            if (AnimCounter != 0) {
                EndDistressPose(*this);
            } else if (actionCode >= 10 && actionCode <= 0xFFF) {
                actionCode = 0x50000;
                AnimCounter = 0;
                // The latch keeps the clip's result, so a clip that did not play is tried again at
                // the next distress pose. Falling below level 2 clears it.
                if (!DistressVoiceLatch) DistressVoiceLatch = PlayVoiceClip44() ? 1 : 0;
            }
        } else {
            if (IdleVoiceLatch || AnimCounter != 0 || (PHASE >= 12 && PHASE <= 15)) {
                EndDistressPose(*this);
            } else if (actionCode >= 800 && actionCode <= 0xFFF) {
                const int k = (GameArea == 15 && NOWCHARACTER == KEIRA) || GameArea == 16 ? 1 : 0;
                actionCode = 0x100000 + k * 0x1000;
                AnimCounter = 0;
                PlayWaitVoice(k);
                IdleVoiceLatch = 1;
                // Restarting at 0 gives the idle pose its 90 frames. The decrement at the end
                // makes it -1 in this same frame, so the entry voice is not triggered again.
                VoiceTimer = 0;
            }
            DistressVoiceLatch = 0;
        }
        if (VoiceTimer == -90 && InVoicePose(actionCode)) {
            actionCode = 0;
            AnimCounter = 0;
        }
    }
    if (VoiceTimer >= -90) --VoiceTimer;
}
