// Linking the roads of the map to each other and to its points, and the
// chains a journey follows.
#include "town/world_map.h"

#include <cmath>
#include <numbers>

namespace {
// The direction of a road leaving (px, py) towards (ox, oy).
int DirectionTo(int px, int py, int ox, int oy) {
    const double a = std::atan2(static_cast<double>(oy - py), static_cast<double>(ox - px)) / (2 * std::numbers::pi);
    if (a < -0.375 || a >= 0.375) return kRoadLeft;
    if (a < -0.125) return kRoadUp;
    if (a < 0.125) return kRoadRight;
    return kRoadDown;
}
}  // namespace

void WMap::LinkWMap() {
    for (int i = 0; i < pointCount; ++i) {
        WMapPoint& p = points[i];
        for (int k = 0; k < roadCount; ++k) {
            const WMapRoad& r = roads[k];
            if (r.x1 == p.x && r.y1 == p.y) p.roads[DirectionTo(p.x, p.y, r.x2, r.y2)] = static_cast<int16_t>(k);
            if (r.x2 == p.x && r.y2 == p.y) p.roads[DirectionTo(p.x, p.y, r.x1, r.y1)] = static_cast<int16_t>(k);
        }
    }
    for (int k = 0; k < roadCount; ++k) {
        WMapRoad& r = roads[k];
        r.next = FindRoadStartingAt(r.x2, r.y2);
        r.nextIsPoint = 0;
        if (const int at = FindWMapPointAt(r.x2, r.y2); at >= 0) {
            r.next = at;
            r.nextIsPoint = 1;
        }
        r.prev = FindRoadEndingAt(r.x1, r.y1);
        r.prevIsPoint = 0;
        if (const int at = FindWMapPointAt(r.x1, r.y1); at >= 0) {
            r.prev = at;
            r.prevIsPoint = 1;
        }
    }
}

int WMap::JourneyDestination(int road, bool reverse) const {
    int r = road;
    // A chain that reaches no point within roadCount links is a dead end or
    // a cycle: no journey.
    for (int links = 0; links <= roadCount; ++links) {
        if (r < 0 || r >= roadCount) return -1;
        const WMapRoad& w = roads[r];
        const bool atPoint = reverse ? w.prevIsPoint : w.nextIsPoint;
        const int to = reverse ? w.prev : w.next;
        if (atPoint) return to >= 0 && to < pointCount ? to : -1;
        r = to;
    }
    return -1;
}
