// The world map itself: background, roads, points, the next dungeon's
// pointer, the road arrows at the heroine's point, her marker and the name
// plate of her point.
#include "town/wmap_draw.h"

#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_windows.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "town/system_menu.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
// Paints the world map for one frame, back to front, so that each layer may cover the one before.
// DrawWorldMap is the entry point and hands SceneFrameCount to the layers as their animation
// clock. Map positions become screen positions by adding viewX and viewY. DrawPoints also finds
// the next dungeon's point and returns its screen position, which DrawPointer needs to show the
// way when that point is off the screen. Blend mode and tint are shared drawing state, so a layer
// that changes them puts them back before the next one draws.
constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;

// Returns 0 for a heroine or phase outside the table, which DrawPoints takes as no next dungeon.
int NextDungeonId() {
    const int who = NOWCHARACTER;
    const int phase = PHASE;
    return who >= 0 && who < 2 && phase >= 0 && phase < 16 ? NextDungeonTable[who][phase] : 0;
}

// For a dungeon point, label[0] holds an index into map.dungeons, not text. The cast to uint8_t
// keeps an index above 127 from turning negative where char is signed. A negative nameLength means
// that no record belongs to the point.
const DungeonInfo* PointDungeon(const WMap& map, const WMapPoint& p) {
    if (!p.isDungeon || p.nameLength < 0) return nullptr;
    const int index = static_cast<uint8_t>(p.label[0]);
    return index < map.dungeonCount ? &map.dungeons[index] : nullptr;
}

// A wave from 256 at t = 0 down to 0 at half the period and back; SetTint's clamp brings the 256
// to 255.
double Pulse(int t, int period) { return 128 + 128 * std::cos(kTurn * t / period); }

void SetTint(double r, double g, double b) {
    SetDrawTint(std::clamp(static_cast<int>(r), 0, 255), std::clamp(static_cast<int>(g), 0, 255),
                std::clamp(static_cast<int>(b), 0, 255));
}

void DrawRoads(const WMap& map, int t) {
    SetBlendMode(1, static_cast<int>(168 + 88 * std::cos(kTurn * t / 190)));
    for (int i = 0; i < map.roadCount; ++i) {
        const WMapRoad& r = map.roads[i];
        DrawThickLine(PackColor(255, 255, 255), r.x1 + map.viewX, r.y1 + map.viewY, r.x2 + map.viewX, r.y2 + map.viewY, 2);
    }
    SetBlendMode(0, 255);
}

void DrawNextSquares(double x, double y, int t) {
    // The slightly different divisors and offsets let the three sizes drift against each other
    // instead of swelling together.
    const double radii[3] = {55 + 9.5 * std::cos(t / 57.0), 69 + 13.3 * std::cos((t + 33) / 58.0),
                             86 + 16.6 * std::cos((t + 46) / 59.0)};
    for (int k = 0; k < 3; ++k) {
        const double c = Pulse(t + 20 * k, 100 + 10 * k);
        SetTint(255, c, c);
        // The middle square turns against the other two, and the larger the square, the slower it
        // turns: the divisors are 300, 370 and 440.
        DrawPolygonOutline(-4, 0, t / (300.0 + 70 * k) * (k == 1 ? -1 : 1), x, y, radii[k], radii[k]);
    }
}

// Step 4; the next dungeon's point (screen) in `nx`, `ny`, or false.
bool DrawPoints(const WMap& map, int t, double& nx, double& ny) {
    const int next = NextDungeonId();
    bool found = false;
    const double turn = t / 90.0;
    const double c = Pulse(t, 120);
    // Half a period ahead of c, so dungeon points are at their reddest when the other points are
    // white, and the reverse.
    const double c2 = Pulse(t + 60, 120);
    for (int i = 0; i < map.pointCount; ++i) {
        const WMapPoint& p = map.points[i];
        const double x = p.x + map.viewX;
        const double y = p.y + map.viewY;
        const int corners = p.isDungeon ? -3 : -4;
        // The black shape of size 12 goes down first so that the tinted one of size 10 lies over
        // it. A point with a negative id gets only the shape of size 18.
        if (p.id >= 0) {
            SetDrawTint(0, 0, 0);
            DrawPolygonOutline(corners, 1, turn, x, y, 12, 12);
        }
        if (p.isDungeon) {
            SetTint(255, c2, c2);
        } else {
            SetTint(c, c, 255);
        }
        DrawPolygonOutline(corners, 0, turn, x, y, 18, 18);
        if (p.id >= 0) DrawPolygonOutline(corners, 1, turn, x, y, 10, 10);
        const DungeonInfo* d = PointDungeon(map, p);
        // If several points carry the next dungeon's id, each gets the squares and the last one's
        // position is returned.
        if (d && next != 0 && d->id == next) {
            DrawNextSquares(x, y, t);
            nx = x;
            ny = y;
            found = true;
        }
        SetDrawTint(255, 255, 255);
        if (p.isNew && map.newMarkGraph >= 0) {
            const int f = DungeonFrameCounter;
            double s = 40;
            if (i == map.currentPoint) {
                // At the heroine's point the mark starts wide and settles: e runs from 1 to 0 over
                // 18 frames, so s goes from 100 at PlayFrame 0 through about 45 at 9 to 40. Only
                // the width changes; the height stays 22.
                const double e = 1 - EaseIn(PlayFrame / 18.0);
                s = 40 * (2.5 - 1.5 * (1 - e * e));
            }
            const double cy = y - 24 + 3 * std::cos(kTurn * f / 47);
            // The modulo makes a sawtooth: the strength falls from 250 to about 170 over 66
            // frames, then jumps back.
            SetBlendMode(1, static_cast<int>(210 + 40 * std::cos(kPi * (f % 66) / 66)));
            DrawGraphStretched(static_cast<int>(x - s / 2), static_cast<int>(cy - 11), static_cast<int>(x + s / 2),
                               static_cast<int>(cy + 11), map.newMarkGraph, 1);
            SetBlendMode(0, 255);
        }
    }
    SetDrawTint(255, 255, 255);
    return found;
}

void DrawPointer(const WMap& map, double x, double y, int t) {
    double px = 0, py = 0, a = 0;
    // No pointer is needed while the point lies within the screen and its margin.
    if (!NextDungeonPointer(x, y, px, py, a)) return;
    if (map.nextMarkGraphs[0] >= 0) {
        SetBlendMode(1, static_cast<int>(180 + 50 * std::cos(kTurn * t / 90)));
        DrawGraphRotated(px, py, 1.0, 0.0, map.nextMarkGraphs[0], 1, 0);
    }
    if (map.nextMarkGraphs[1] >= 0) {
        const double c = Pulse(t, 70);
        SetTint(255, 255, c);
        SetBlendMode(1, 255);
        DrawGraphRotated(px, py, 1 + 0.1 * std::cos(kTurn * t / 190), 0.0, map.nextMarkGraphs[1], 1, 0);
        SetDrawTint(255, 255, 255);
    }
    SetBlendMode(0, 255);
    const double distance = t % 30 >= 15 ? 39 : 33;
    // In `a`, 0 is up, while cos and sin count from the right with y growing downwards, hence the
    // quarter turn taken off. With a = 0 the angle is -90 degrees and the arrow sits above the
    // mark; its image already points up, so it is rotated by `a` alone.
    const double theta = (a - 0.25) * kTurn;
    DrawGraphRotated(px + std::cos(theta) * distance, py + std::sin(theta) * distance, 1.0, a * kTurn,
                     ListArrowBigImage, 1, 0);
}

void DrawRoadArrows(const WMap& map, int t) {
    if (map.currentPoint < 0 || map.currentPoint >= map.pointCount) return;
    const WMapPoint& p = map.points[map.currentPoint];
    const double distance = t % 30 >= 15 ? 22 : 17;
    const double x = p.x + map.viewX;
    const double y = p.y + map.viewY;
    // Left, up, right, down; the arrow image points up.
    constexpr int dx[4] = {-1, 0, 1, 0};
    constexpr int dy[4] = {0, -1, 0, 1};
    for (int k = 0; k < 4; ++k) {
        // The order of k has to agree with the direction indices under which LinkWMap stores the
        // roads.
        if (p.roads[k] < 0) continue;
        // Gives -90 degrees for left, 0 for up, 90 for right and 180 for down.
        DrawGraphRotated(x + dx[k] * distance, y + dy[k] * distance, 1.0, (k - 1) * kPi / 2, ListArrowBigImage, 1, 0);
    }
}

void DrawMarker(const WMap& map, int t) {
    // Placed by cursorX and cursorY, not by the current point, so the marker does not depend on a
    // point being under it.
    const double x = map.cursorX + map.viewX;
    const double y = map.cursorY + map.viewY;
    SetBlendMode(2, 255);
    SetTint(255, 255, 100 - 100 * std::cos(kTurn * t / 30));
    DrawGraphRotated(x, y, 1.2, kTurn * t / 50, CursorStarImages[1], 1, 0);
    SetDrawTint(255, 255, 255);
    const int who = NOWCHARACTER;
    if (who == 0 || who == 1) {
        SetBlendMode(1, static_cast<int>(200 + 55 * std::cos(kTurn * t / 53)));
        DrawGraphAt(static_cast<int>(x) - 10, static_cast<int>(y) - 10, CursorCharaImages[who], 1);
    }
    SetBlendMode(0, 255);
}

void DrawPointName(const WMap& map) {
    if (GameFloor != 0 || SystemMenuOpen) return;
    if (map.currentPoint < 0 || map.currentPoint >= map.pointCount) return;
    const WMapPoint& p = map.points[map.currentPoint];
    if (p.id < 0 || p.nameLength < 0) return;
    const DungeonInfo* d = PointDungeon(map, p);
    // A dungeon point's label is an index byte and must not be shown as text, so its name comes
    // from the record; without one the name is empty and no plate is drawn.
    const char* name = p.isDungeon ? (d ? d->name : "") : p.label;
    if (name[0] == '\0') return;
    char text[kWMapNameMax + 1];
    CopyShiftJisBounded(text, sizeof text, name);
    const int y = p.y + map.viewY;
    // The plate goes below the point in the upper part of the screen and above it further down: y
    // = 300 puts it at 342, y = 330 at 288.
    DrawLabelPlate(text, p.nameLength, p.x + map.viewX, y < 320 ? y + 42 : y - 42, -1, EaseIn(PlayFrame / 20.0));
}
}  // namespace

// Starts fast and slows towards 1: 0.5 gives about 0.71. The clamp lets callers pass negative or
// overlong frame counts, so a PlayFrame of -100 gives 0.
double EaseIn(double x) { return std::sin(std::clamp(x, 0.0, 1.0) * kPi / 2); }

bool NextDungeonPointer(double x, double y, double& px, double& py, double& turn) {
    // The screen is 640 by 480 and a point counts as off it only more than 30 pixels outside. A
    // point at (700, -50) is right and above, so the pointer goes to (600, 40) with turn 0.125;
    // one at (700, 200) gives (600, 200) with 0.25.
    const bool left = x < -30, right = x > 670, above = y < -30, below = y > 510;
    if (!left && !right && !above && !below) return false;
    px = left ? 40 : right ? 600 : x;
    py = above ? 40 : below ? 440 : y;
    if (above) {
        turn = left ? -0.125 : right ? 0.125 : 0;
    } else if (below) {
        turn = left ? -0.375 : right ? 0.375 : 0.5;
    } else {
        turn = left ? -0.25 : 0.25;
    }
    return true;
}

void DrawWorldMap() {
    const WMap* map = CurrentWMap;
    if (map == nullptr || GameFloor >= 20000 || FieldHidden) return;
    const int t = SceneFrameCount;
    if (WMapBackgroundLoaded && map->bgGraph >= 0) {
        // LoadWMapPoints stores positions relative to the picture's centre, so the picture is
        // shifted back by the same centre to lie under them.
        DrawGraphAt(map->viewX - map->bgCenterX, map->viewY - map->bgCenterY, map->bgGraph, 0);
    }
    if (!WMapPointsLoaded || map->pointCount <= 0) return;
    DrawRoads(*map, t);
    double nx = 0, ny = 0;
    const bool hasNext = DrawPoints(*map, t, nx, ny);
    // With a negative GameFloor the map stops at background, roads and points, without pointer,
    // arrows, marker or name.
    if (GameFloor < 0) return;
    if (hasNext) DrawPointer(*map, nx, ny, t);
    DrawRoadArrows(*map, t);
    DrawMarker(*map, t);
    DrawPointName(*map);
}
