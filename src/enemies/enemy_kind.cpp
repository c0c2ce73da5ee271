// The shared steps of the enemy kinds: image and sound lists, the set-up
// that accepts, the drawing anchor and the tumble, small motion helpers.
#include "enemies/enemy_kind.h"

#include "characters/status_draw.h"
#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/field_view.h"
#include "kit/graph.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// Returns true for an attempt, even a failed one. Other negative results become -1, so a later
// call tries that handle again.
bool LoadOne(int& handle, const char* path, LOADDRAWER* progress) {
    if (handle != -1) return false;
    handle = LoadGraphFile(path, 0);
    if (handle < 0) handle = -1;
    if (progress) progress->Step();
    return true;
}
}  // namespace

int LoadKindImages(int* row, int variant, std::initializer_list<KindImageRun> runs, LOADDRAWER* progress) {
    int loads = 0;
    int at = 0;
    char name[160];
    char path[200];
    for (const KindImageRun& run : runs) {
        const int sets = run.sets > 0 ? run.sets : 1;
        for (int s = 0; s < sets; ++s) {
            for (int f = 0; f < run.frames; ++f, ++at) {
                // The position advances for kept handles too, so each file stays matched to its
                // own place in the row.
                if (row[at] != -1) continue;
                const int frame = run.firstFrame + f;
                // The pattern must have as many number fields as its branch passes: three with
                // sets, two without. Variant 0 and frame 1 of the block give
                // graphic\N\wallface00\0001.png.
                if (run.sets > 0) std::snprintf(name, sizeof name, run.pattern, variant, s, frame);
                else std::snprintf(name, sizeof name, run.pattern, variant, frame);
                std::snprintf(path, sizeof path, "graphic\\%s", name);
                loads += LoadOne(row[at], path, progress) ? 1 : 0;
            }
        }
    }
    return loads;
}

void LoadKindSounds(std::initializer_list<KindSound> sounds, LOADDRAWER* progress) {
    for (const KindSound& s : sounds) {
        // A failed allocation leaves the entry null, which the request functions treat as silence.
        // Unlike images, sounds already made still step the progress view.
        if (s.entry >= 0 && s.entry < kSoundObjectTableSize && !SoundObjectTable[s.entry])
            SoundObjectTable[s.entry] = new (std::nothrow) StActiveSound("sound\\se\\", s.name, &SeVolume);
        if (progress) progress->Step();
    }
}

void RequestKindSound(int entry, double x) {
    if (entry >= 0 && entry < kSoundObjectTableSize && SoundObjectTable[entry])
        RequestSoundEffect(SoundObjectTable[entry], true, x);
}

void RequestKindSoundNear(int entry, double x, double y) {
    if (entry >= 0 && entry < kSoundObjectTableSize && SoundObjectTable[entry])
        PlaySoundNearPlayer(SoundObjectTable[entry], x, y);
}

void RequestPoolSound(const char* name, double x) { RequestSoundEffect(SoundEffectNamed(name), true, x); }

bool DefaultSpawnSetup(Enemy&) { return true; }

// Places the point relative to the camera centre in plane pixels, then projects it. The screen
// point is read back from shared slot 0, so a caller's own vertex there is lost.
KindView ProjectKindPoint(double x, double y, double z) {
    KindView v;
    v.planeX = FieldCamera.planeX + (x - FieldCamera.centreX) * kPlanePixelsPerCell;
    v.planeY = FieldCamera.planeY + (y - FieldCamera.centreY) * kPlanePixelsPerCell;
    v.scale = FieldView.ScaleAt(v.planeX, v.planeY, z);
    FieldView.Project(0, v.planeX, v.planeY, z);
    v.x = FieldView.SlotX(0);
    v.y = FieldView.SlotY(0);
    return v;
}

KindView ProjectEnemy(const Enemy& e) { return ProjectKindPoint(e.x, e.y, e.z); }

double TumbleDegrees(const Enemy& e) {
    // While actionTimer and PlayFrame advance together the index stays put, so an enemy keeps one
    // random starting angle instead of jittering.
    const int r = RandomTable[KindMod(static_cast<long long>(e.id) - e.actionTimer + PlayFrame, kRandomTableSize)];
    const double b = e.z <= 0.0 ? 1.0 : 0.0;
    // The tumble adds 8.5 degrees per count. On the floor knockLift counts are taken off: with
    // timer 30 and knockLift 10, this part is 170 degrees instead of 255.
    return KindMod(r, 360) + e.knockDirection * 999.0 + (e.actionTimer - b * e.knockLift) * 8.5;
}

double TumbleAngle(const Enemy& e) {
    if (e.state != -210) return 0.0;
    return TumbleDegrees(e) / 360.0 * kTwoPi;
}

// The sign of the step is ignored, as the goal sets the direction: 0.9 toward 1.0 by 0.3 stops at
// 1.0.
void MoveToward(double& v, double goal, double step) {
    step = std::fabs(step);
    if (v < goal) v = v + step < goal ? v + step : goal;
    else if (v > goal) v = v - step > goal ? v - step : goal;
}

double AimDistance(const Enemy& e) {
    // Height is measured from z + radius, so a target above or below adds to the distance.
    const double dx = e.GetAimX(0.0) - e.x, dy = e.GetAimY(0.0) - e.y, dz = e.GetAimZ(0.0) - (e.z + e.radius);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Values come in steps of 0.0001, up to 0.9999.
double KindUniform() { return (NextRandom() % 10000) / 10000.0; }

// The % operator keeps the sign of v, so -1 with n = 6 gives -1, corrected here to 5. n must be
// above 0.
int KindMod(long long v, int n) {
    const long long r = v % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

// Corners run from top left to top right, bottom right and bottom left; a caller filling them by
// hand must keep that order.
void SetQuadCorners(PartQuad& q, double left, double top, double right, double bottom) {
    q.corners[0][0] = left;
    q.corners[0][1] = top;
    q.corners[1][0] = right;
    q.corners[1][1] = top;
    q.corners[2][0] = right;
    q.corners[2][1] = bottom;
    q.corners[3][0] = left;
    q.corners[3][1] = bottom;
}
