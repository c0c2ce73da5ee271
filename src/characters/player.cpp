// The heroine's object: construction, the per-floor reset, the floor-entry
// reset of the session and the small slots.
#include "characters/player.h"

#include "characters/player_item_use.h"
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/rounding.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_objects.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Builds the heroine's object and brings her back to a known state when a floor begins. The
// constructor sets her gauges and facing, then hands over to Reset, which clears what belongs to a
// single floor. Floor entry calls Reset first, then recomputes her stats, and only then makes the
// reveals, because those read the stat block. Reset reads x and y without setting them itself, so
// her position must be current before it runs.
int AlwaysUsableItemHandle = -1;

namespace {
constexpr int kOpenDoorCode = 102;
constexpr int kAlwaysUsableItemId = 8018;
}  // namespace

Player::Player() {
    id = 0;
    stats = &PlayerStatBlock;
    InitBase();
    facing = 0.25;
    state = 1;
    radius = 0.15;
    maxHp = 1000;
    // An HpFactor of 0.5 starts her at 500 of 1000; fullness works the same way.
    hp = TruncToInt(1000 * PlayerStatBlock.HpFactor);
    MaxFullness = 1000;
    Fullness = TruncToInt(1000 * PlayerStatBlock.FullnessFactor);
    BodyFacing = MoveAngle = 0.25;
    Speed = 0.0;
    ShownHp = hp;
    ShownFullness = Fullness;
    RegenCounter = HungerCounter = 0;
    std::fill(std::begin(DirState), std::end(DirState), 0);
    FirstDir = SecondDir = -1;
    HyperCounter = 0;
    FaceReaction = -1;
    Downed = 0;
    // With no session, Reset stops before the steps that read the floor.
    Reset(nullptr);
}

void Player::Reset(DungeonSession* session) {
    ownMgCount = 0;
    std::fill(std::begin(ownMgs), std::end(ownMgs), uint8_t{0});
    statusTimers[kStatusDrain] = kStatusOff;
    z = kPlayerStandingZ;
    FallSpeed = 0.0;
    state = 1;
    prevX = prevY = -100.0;
    actionCode = 0;
    PoseTimer = -1;
    AnimCounter = 0;
    StepTimer = 0;
    invulnerable = 250;
    target = nullptr;
    LockOnFrames = LockOnRetry = 0;
    ClearTarget();
    ItemUsable = 0;
    ButtonHoldCounters.LShift = 0;
    UseHoldCount = 0;
    CellObjectCode = 0;
    GrabStrength = 0;
    useCode = 1000;
    // Rounding down sends -0.5 to cell -1, where a bare cast would give 0. The door search below
    // counts from this cell.
    useCellX = static_cast<int>(std::floor(x));
    useCellY = static_cast<int>(std::floor(y));
    AttackStrength = 1.0;
    VoiceTimer = -1;
    DrawAlpha = 0;
    std::fill(std::begin(HungerLatch), std::end(HungerLatch), uint8_t{0});
    LastSpriteHandles[0] = LastSpriteHandles[1] = -1;
    DistressVoiceLatch = 0;
    IdleVoiceLatch = 0;
    if (!session) {
        UpdateUsableItemFlag(*this);
        return;
    }
    IdleVoiceLatch = session->bossAlive;
    if (IdleVoiceLatch) {
        VoiceTimer = 10;
        // 0 instead of 1000 keeps both the camp point and the floor-object branch of StepButtons
        // shut for as long as it stands.
        useCode = 0;
    } else {
        useCode = 1000;
    }
    if (GameFloor == 1) {
        RecalcPlayerStats(PlayerStatBlock, session, true);
        // Both gauges are filled on floor 1 alone; on other floors this method does not refill
        // them.
        hp = maxHp;
        Fullness = MaxFullness;
        VoiceTimer = 1;
        // She faces the open door two cells away: west, north, east, south.
        const int dx[4] = {-2, 0, 2, 0};
        const int dy[4] = {0, -2, 0, 2};
        for (int k = 0; k < 4; ++k) {
            if (GetFloorCell(session, useCellX + dx[k], useCellY + dy[k]) == kOpenDoorCode) {
                // West gives -0.5, north -0.25, east 0.0 and south 0.25 turns. The first door
                // found wins, and without one her facing stays.
                BodyFacing = facing = k * 0.25 - 0.5;
                break;
            }
        }
    }
    UpdatePosition(session, 1, 1);
    UpdateUsableItemFlag(*this);
}

bool Player::IsAlive() const { return (hp >= 1 && Downed == 0) || WatchMode != 0; }

// Compares the lock by address and drops it before the forced search, so `target` does not keep
// pointing at the removed character.
void Player::ForgetCharacter(DungeonSession* session, const CharState* removed) {
    if (!removed || target != removed) return;
    ClearTarget();
    AcquireTarget(session, true);
}

void ResetPlayerForFloor(DungeonSession* session) {
    if (!session || !session->player) return;
    Player& p = *session->player;
    p.Reset(session);
    RecalcPlayerStats(PlayerStatBlock, session, true);
    std::fill(std::begin(QuickUseLog), std::end(QuickUseLog), int8_t{-1});
    std::fill(std::begin(session->revealFlags), std::end(session->revealFlags), uint8_t{0});
    for (int k = 0; k < 3; ++k) {
        // `mapalready` brings all three reveals, whatever her stats say.
        if (PlayerStatBlock.RevealOnEntry[k] || session->map.mapalready) RevealFloorByKind(session, k, p.x, p.y);
    }
    SetButton20HoldTo60();
    AlwaysUsableItemHandle = FindItemHandleById(ItemTable, kAlwaysUsableItemId);
}

void UpdatePlayerAndDebugKeys(DungeonSession* session) {
    if (!session || !session->characters[0]) return;
    session->characters[0]->Update(session);
}
