// The heroine's frame: the order of its steps, the direction input, the
// movement model, the position step with the corner slide and the camera.
#include "characters/player.h"

#include "characters/mg_motion.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/sound_objects.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns the held direction buttons into one frame of movement. StepDirectionInput reduces the
// counters in DirState to the wanted angle MoveAngle, StepMovementControl derives Speed,
// BodyFacing and facing from it, and StepPosition makes a displacement of Speed and facing for
// MoveAndCollide. Update calls them in that order because each reads what the one before it left,
// and StepCamera follows the position later in the frame. The number in state decides which steps
// run. Angles are in turns with y growing downwards: 0 is right, -0.25 is up.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
enum Dir { kLeft = 0, kUp = 1, kRight = 2, kDown = 3 };
constexpr uint32_t kDirBits[4] = {BTN_LEFT, BTN_UP, BTN_RIGHT, BTN_DOWN};
// Same order as Dir, but each direction reads the opposite button: under confusion BTN_RIGHT feeds
// DirState[kLeft].
constexpr uint32_t kConfusedDirBits[4] = {BTN_RIGHT, BTN_DOWN, BTN_LEFT, BTN_UP};
constexpr double kCornerSlide = 0.015;
constexpr double kCameraLead = 1.2;

bool Morine() { return NOWCHARACTER == MORINE; }
bool Pressed(uint32_t bit) { return (GameInput.ButtonsNow & bit) && !(GameInput.ButtonsPrevious & bit); }
bool Down(uint32_t bit) { return (GameInput.ButtonsNow & bit) != 0; }

// The angle the held directions ask for.
double AngleOf(int first, int second) {
    // Neighbouring directions give the diagonal between them: up (-0.25) with left (-0.5) is
    // -0.375. An opposite pair, or a second of -1, gives the straight angle of the first.
    switch (first) {
    case kLeft: return second == kUp ? -0.375 : second == kDown ? 0.375 : -0.5;
    case kUp: return second == kLeft ? -0.375 : second == kRight ? -0.125 : -0.25;
    case kRight: return second == kUp ? -0.125 : second == kDown ? 0.125 : 0.0;
    default: return second == kLeft ? 0.375 : second == kRight ? 0.125 : 0.25;
    }
}

// Zero skips the table and gives exactly 0, so moving straight right adds nothing to y.
double Sin(double turns) { return turns == 0.0 ? 0.0 : TableSin(kTwoPi * turns); }
double Cos(double turns) { return TableCos(kTwoPi * turns); }

int PositiveMod4(int v) { return ((v % 4) + 4) % 4; }
}  // namespace

bool Player::Update(DungeonSession* session) {
    if (hp <= 0) StepDefeatCheck(session);
    const bool held = (state > -2000 && state <= -1000) || StatusRuns(kStatusFrozen);
    // The factors multiply: paralysed and sped up together give 0.5 × 1.25 = 0.625, while frozen
    // keeps the product at 0.
    double m = StatusRuns(kStatusFrozen) ? 0.0 : 1.0;
    if (StatusRuns(kStatusParalysis)) m *= 0.5;
    if (StatusRuns(kStatusSpeedUp)) m *= 1.25;
    const double maxSpeed = PlayerStatBlock.SpeedFactor * 0.1 * m;
    if (AnimCounter >= 0x2000 && AnimCounter <= 0x2FFF && ++AnimCounter >= 0x2028) AnimCounter = 0;
    if (!held && GrabStrength != 0) ReleaseGrab(session);
    // Directions are read even while she is held, so DirState keeps following the buttons; speed
    // and facing change below only when she is free and awake.
    if ((state > -100 && state < 200) || held) StepDirectionInput(held, maxSpeed);
    if (state > -100 && state < 200 && !held && !StatusRuns(kStatusSleep)) StepMovementControl(session, maxSpeed);
    StepPosition(session, maxSpeed);
    StepWatchAndHolds(session);
    StepHyperMode(session);
    UpdateStatusEffects(session, 0);
    StepButtons(session);
    StepAttackStrength();
    StepSpecialStates(session);
    StepDrawAlpha();
    if (state > -200 && state < 500) StepHunger(session);
    StepFaceReaction();
    UpdatePosition(session, 0, 0);
    StepCamera(maxSpeed);
    EaseGaugeDisplay(*this);
    StepMinimapAndVoices(session);
    StepHungerMessages(session);
    return true;
}

void Player::StepDirectionInput(bool, double maxSpeed) {
    const uint32_t* bits = StatusRuns(kStatusConfuse) ? kConfusedDirBits : kDirBits;
    // A counter is 1 when a press begins, 2 while it lasts, 0 when released and -1 once the
    // opposite direction has overridden it. A -1 stays until either button of the pair is let go.
    for (int i = 0; i < 4; ++i) {
        if (Pressed(bits[i])) {
            DirState[i] = 1;
        } else if (Down(bits[i])) {
            if (DirState[i] == 0 || DirState[i] == 1) ++DirState[i];
        } else {
            DirState[i] = 0;
            int& opposite = DirState[(i + 2) % 4];
            if (opposite == -1) opposite = 0;
        }
    }
    bool turnaround = false;
    // A new press overrides the current direction opposite to it. FirstDir outlives the release of
    // its button, so left, release, right still counts as a turnaround if she keeps half speed and
    // holds nothing across.
    for (int i = 0; i < 4; ++i) {
        if ((i != FirstDir && i != SecondDir) || DirState[(i + 2) % 4] != 1) continue;
        DirState[i] = -1;
        if (i == FirstDir) FirstDir = SecondDir;
        SecondDir = -1;
        if (DirState[(i + 1) % 4] <= 0 && DirState[(i + 3) % 4] <= 0) {
            turnaround = Speed >= 0.5 * maxSpeed;
            break;
        }
    }
    int found[2] = {-1, -1};
    int n = 0;
    for (int i = 0; i < 4 && n < 2; ++i) {
        if (DirState[i] > 0) found[n++] = i;
    }
    if (n > 0) {
        FirstDir = found[0];
        SecondDir = found[1];
        if (turnaround && state >= 1 && state < 100) state = 100;
        MoveAngle = AngleOf(FirstDir, SecondDir);
    } else if (target) {
        // With no direction held she turns towards the target by a fifth of the remaining gap:
        // 0.25 shrinks to 0.2, then 0.16.
        const double aim = std::atan2(GetAimY(0.0) - y, GetAimX(0.0) - x) / kTwoPi;
        MoveAngle += 0.2 * TurnDifference(MoveAngle, aim);
    }
}

void Player::StepMovementControl(DungeonSession* session, double maxSpeed) {
    double targetSpeed = maxSpeed;
    const double half = 0.5 * maxSpeed;
    bool friction = false;
    if (state == 100) {
        // This braking adds to the friction below: at 0.01 + 0.009 a frame, a speed of 0.1 is
        // 0.005 after five frames, and the sixth goes below zero and ends state 100.
        Speed -= Morine() ? 0.022 : 0.01;
        if (Speed >= 0.0) {
            friction = true;
        } else {
            state = 1;
            if (std::fabs(TurnDifference(MoveAngle, facing)) == 0.5) {
                Speed = 0.8 * maxSpeed;
                facing += 0.5;
            } else {
                Speed = 0.0;
            }
        }
    } else if (state > 100) {
        if (state >= 150) {
            targetSpeed = 0.0;
            StepChannelStates(session, maxSpeed, targetSpeed);
        }
    } else {
        // The halving is what brings a runner down to walking speed, because the acceleration
        // below raises Speed but does not lower it. Clearing StepTimer starts a walking step at
        // once.
        if (Pressed(BTN_LSHIFT)) {
            StepTimer = 0;
            Speed *= 0.5;
        }
        friction = !AnyCounterPositive();
    }
    if (friction) {
        const int a = actionCode;
        // Walking (from 0x5000) and running (from 0x10000) codes drop to 0 as she slows; lower
        // codes and the voice poses carry on.
        const bool keep = (a >= 0 && a <= 0x4FFF) || (a >= 0x40000 && a <= 0x5FFFF) || (a >= 0x100000 && a < 0x104000);
        if (!keep) actionCode = 0;
        if (Speed > 0.0) Speed = std::max(0.0, Speed - (Morine() ? 0.016 : 0.009));
        targetSpeed = 0.0;
        StepTimer = 0;
    }
    if (Speed < half) {
        BodyFacing = MoveAngle;
    } else {
        // At a run a quarter turn eases from 0.25 through 0.163, 0.106, 0.069 and 0.045 to 0.029,
        // then snaps. The exact test against half can hold because walking clamps Speed to that
        // same value.
        const double d = TurnDifference(BodyFacing, MoveAngle);
        if (std::fabs(d) < 0.03) BodyFacing = MoveAngle;
        else BodyFacing += d * (Speed == half ? 0.1 : 0.35);
    }
    if (Speed > 0.0) facing = BodyFacing;
    if (targetSpeed <= 0.0) return;
    double accel = StatusRuns(kStatusParalysis) ? PlayerStatBlock.ParalysedAcceleration : PlayerStatBlock.Acceleration;
    const bool walking = Down(BTN_LSHIFT);
    if (walking) {
        targetSpeed = half;
        accel *= 0.5;
        UpdateStatusEffects(session, 10);
    } else {
        UpdateStatusEffects(session, 11);
    }
    if (Speed < targetSpeed) Speed = std::min(Speed + accel, targetSpeed);
    if (StepTimer == 0) {
        // The floor of 0.01 rules out a division by zero, and the minimum of 1 keeps StepTimer
        // usable as a divisor below. A factor of 1.25 shortens a 15-frame step to 12.
        const double factor = std::max(PlayerStatBlock.SpeedFactor, 0.01);
        bool footstep = false;
        if (walking) {
            StepTimer = std::max(1, static_cast<int>((Morine() ? 28.0 : 26.0) / factor));
            footstep = actionCode >= 0x5000 && actionCode <= 0xFFFF;
            if (!footstep) actionCode = 0x5000;
        } else {
            StepTimer = std::max(1, static_cast<int>((Morine() ? 18.0 : 15.0) / factor));
            footstep = actionCode >= 0x10000 && actionCode <= 0x14FFF;
            if (!footstep) actionCode = 0x10000;
        }
        // The sound needs the walking or running code to be set already, so the first step from a
        // stand is silent.
        if (footstep) {
            if (StActiveSound* step = SoundObjectTable[PositiveMod4(PlayFrame / StepTimer)])
                RequestSoundEffect(step, true, kNoSoundPosition);
        }
    }
    --StepTimer;
    CheckCellEvents(session, false);
}

void Player::StepPosition(DungeonSession* session, double maxSpeed) {
    (void)maxSpeed;
    if (state >= 1000 || state <= -1000) Speed = 0.0;
    if (Speed <= 0.0) {
        if (state >= 1) StepTimer = 0;
        // At rest the collision runs one frame in seven with no displacement, and contact keeps
        // its earlier value.
        if (PlayFrame % 7 == 0) MoveAndCollide(session, kHeroineBodyCode, -1, x, y, z, false, true, false, 0.0, 0.0, 0.0, 0.0, 0.5);
        return;
    }
    double step = Speed;
    // The cap limits the displacement, not Speed: in state 1 a Speed of 0.3 moves her 0.2 and is
    // then cut to 0.25.
    if (state >= 0 && state < 100) step = std::min(step, 0.2);
    const double dx = Cos(facing) * step;
    const double dy = Sin(facing) * step;
    if (state == 1) Speed = std::min(Speed, 0.25);
    const int r = MoveAndCollide(session, kHeroineBodyCode, -1, x, y, z, false, true, false, 0.0, dx, dy, 0.0, 0.5);
    contact = r;
    const bool collided = r != kMoveFree;
    // Blocked with one direction held although the cell ahead is walkable, she has caught a
    // corner, so she is nudged towards the middle of her lane. Moving right at y = 5.8, the
    // fraction 0.8 is above 0.5 and y becomes 5.785.
    if (collided && SecondDir == -1 && FirstDir >= 0 && session) {
        static constexpr int kAheadX[4] = {-1, 0, 1, 0};
        static constexpr int kAheadY[4] = {0, -1, 0, 1};
        const int cx = static_cast<int>(x + kAheadX[FirstDir]);
        const int cy = static_cast<int>(y + kAheadY[FirstDir]);
        if (cx >= 0 && cx < session->width && cy >= 0 && cy < session->height &&
            IsWalkableCode(GetFloorCell(session, cx, cy))) {
            double& across = FirstDir == kLeft || FirstDir == kRight ? y : x;
            across += across - std::floor(across) > 0.5 ? -kCornerSlide : kCornerSlide;
        }
    }
    if (FieldCamera.focusFrames == 0) {
        const double k = collided ? 0.5 : 1.0;
        FieldCamera.centreX += dx * k;
        FieldCamera.centreY += dy * k;
    }
}

void Player::StepCamera(double maxSpeed) {
    FieldCameraRecord& cam = FieldCamera;
    const double o = std::max(z - 1.2, 0.0) * -1.9;
    double tx = 0.0, ty = o;
    if (CanAct()) {
        tx = Cos(MoveAngle) * kCameraLead;
        ty = Sin(MoveAngle) * kCameraLead + o;
    }
    cam.LeadX += (tx - cam.LeadX) * 0.1;
    cam.LeadY += (ty - cam.LeadY) * 0.1;
    if (cam.focusFrames == 0) {
        double r = 0.035;
        if (state > 0 && state < 100 && Speed < 0.5 * maxSpeed) r = 0.02;
        if (state > -300 && state <= -210) r = 0.012;
        // The rate sinks by 0.002 a frame but jumps up to r at once when below it. After a focus
        // at 0.0525 it takes nine frames to return to 0.035.
        cam.FollowRate = std::max(cam.FollowRate - 0.002, r);
        cam.centreX += (x + cam.LeadX - cam.centreX) * cam.FollowRate;
        cam.centreY += (y + cam.LeadY - cam.centreY) * cam.FollowRate;
    } else {
        const double goal = 0.0525;
        cam.FollowRate += std::clamp(goal - cam.FollowRate, -0.019, 0.019);
        --cam.focusFrames;
        cam.centreX += (cam.focusX - cam.centreX) * cam.FollowRate;
        cam.centreY += (cam.focusY - cam.centreY) * cam.FollowRate;
    }
}
