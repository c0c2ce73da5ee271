// The area query behind targeting, hits and enemy searches: the characters
// of the wanted sides around a point, scanned ring by ring through the
// per-cell lists so that only the cells near the point are read.
#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "core/angle.h"
#include "dungeon/cell_math.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// One running search: the fixed conditions, plus the count of hits and the flag that stops every
// loop.
struct AreaQuery {
    DungeonSession& s;
    CharState*** out;
    int maxCount;
    bool lineOfSight;
    int sideLimit;
    int kindLow, kindHigh;
    const CharState* self;
    double x, y, z, verticalWeight, facing, radius, turnWeight;
    int count = 0;
    bool done = false;

    bool IsCandidate(const CharState* c) const {
        if (!c->stats) return false;
        const int owner = c->stats->ownerId;
        // Characters without an owner are judged by their id against sideLimit, the others by
        // whether ownerId lies from kindLow up to but not including kindHigh.
        if (owner < 0) return c->id < sideLimit;
        return owner >= kindLow && owner < kindHigh;
    }

    // One candidate; sets `done` when the search ends.
    void Consider(CharState* c) {
        if (c == self || !c->IsAlive() || c->radius < 0.0) return;
        const double dx = c->x - x;
        const double dy = c->y - y;
        // The sum of both offsets decides, and it ends the whole search, not just this candidate:
        // with radius 4, offsets 5 and 2 reach 7 and stop it.
        if (std::fabs(dx) + std::fabs(dy) >= radius + 3.0) {
            done = true;
            return;
        }
        const double statsRadius = c->stats ? c->stats->radius : 0.0;
        const double dz = z - (c->z + statsRadius);
        double score = dx * dx + dy * dy + dz * dz * verticalWeight;
        if (turnWeight != 0.0) {
            // Angles are fractions of a full turn. Being off the facing direction makes a
            // character count as farther: turnWeight 2 and a difference of 0.25 give k = 1.5, and
            // the squared distance grows by 2.25.
            const double k = 1.0 + turnWeight * std::fabs(TurnDifference(facing, std::atan2(dy, dx) / kTwoPi));
            score *= k * k;
        }
        const double reach = radius + c->radius;
        // Both sides are squared, and a character exactly at the reach is not a hit.
        if (!(score < reach * reach)) return;
        if (lineOfSight && !IsLineClear(&s, x, y, c->x, c->y, false)) return;
        // Only a character of the table has a slot to hand out.
        if (c->id < 0 || c->id >= kSessionCharacterCount || s.characters[c->id] != c) return;
        // The caller gets the address of the table slot, not the character; a null out only
        // counts.
        if (out) out[count] = &s.characters[c->id];
        // Stopping at maxCount also keeps the next write inside out.
        if (++count >= maxCount) done = true;
    }

    void ScanCell(int column, int row) {
        const int c = column + kCellListColumnOffset;
        // Each map row takes two rows of the lists, so both halves are read.
        const int r = 2 * row + kCellListRowOffset;
        if (c < 0 || c >= kCellListColumns || r < 0 || r + 1 >= kCellListRows) return;  // outside the lists
        for (int half = 0; half < 2 && !done; ++half) {
            const int n = s.cellListCounts[c][r + half];
            CharState* const* list = s.cellLists[c][r + half];
            for (int i = 0; i < n && !done; ++i) {
                if (list[i] && IsCandidate(list[i])) Consider(list[i]);
            }
        }
    }
};
}  // namespace

// Hits come in scan order, roughly from near to far by cell, and are not sorted by distance.
int DungeonSession::FindCharactersInArea(CharState*** out, int maxCount, bool lineOfSight, int sideLimit,
                                         int kindLow, int kindHigh, const CharState* self, double x, double y,
                                         double z, double verticalWeight, double facing, double radius,
                                         double turnWeight) {
    if (maxCount <= 0) return 0;
    AreaQuery q{*this, out, maxCount, lineOfSight, sideLimit, kindLow, kindHigh, self, x, y, z, verticalWeight,
                facing, radius, turnWeight};
    // A negative radius above -100 stands for sightRanges[3]; -100 and below finds nobody.
    if (radius > -100.0 && radius < 0.0) q.radius = sightRanges[3];
    if (radius > -100.0 && q.radius > 0.0) {
        // An empty kind range skips the lists: only characters[0] is considered, without the side
        // test of IsCandidate.
        if (kindLow >= kindHigh) {
            if (sideLimit >= 1 && characters[0]) q.Consider(characters[0]);
        } else {
            const int cx = CellOf(x);
            const int cy = CellOf(y);
            // Rings reach floor(radius) + 1, and never farther than the
            // lists' range: cells outside it hold nobody.
            const long long lo = -kCellListColumnOffset;
            const long long hi = kCellListColumns - kCellListColumnOffset - 1;
            const long long farthest = std::max(cx - lo, hi - cx) + std::max(cy - lo, hi - cy);
            // Zero for a point inside the lists, otherwise the number of steps to their edge; if
            // the rings end before that, none is scanned.
            const long long nearest = std::max({lo - cx, cx - hi, 0LL}) + std::max({lo - cy, cy - hi, 0LL});
            // The cap keeps the conversion to an integer in range for huge radii. A radius of 2.5
            // gives 3 rings.
            long long rings = static_cast<long long>(std::floor(std::fmin(q.radius, 1.0e6))) + 1;
            if (nearest > rings) rings = 0;
            rings = std::min(rings, farthest);
            q.ScanCell(cx, cy);
            for (int k = 1; k <= rings && !q.done; ++k) {
                // Ring k is a diamond of 4 * k cells, and each step reads two opposite ones.
                // Stopping before a = k matters, as that step would read the two cells of a = -k
                // again.
                for (int a = -k; a < k && !q.done; ++a) {
                    q.ScanCell(cx + k - std::abs(a), cy - a);
                    if (!q.done) q.ScanCell(cx + std::abs(a) - k, cy + a);
                }
            }
        }
    }
    if (out) {
        // Unused entries become null, so a caller may also stop at the first null.
        for (int i = q.count; i < maxCount; ++i) out[i] = nullptr;
    }
    return q.count;
}
