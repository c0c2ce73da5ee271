// The map's frame: loading, the free map, the marker's journeys, the hosted
// menus, the view and the sprite loading for the next dive.
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/player_sprites.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "kit/graph.h"
#include "script/text_tests.h"
#include "town/system_menu.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Distance per frame. StepJourney snaps to the target once it is nearer than this, so the marker
// can't step past it.
constexpr double kMarkerSpeed = 2.8;
constexpr int kViewSpeed = 2;
// StepFreeMap isn't reached until mapFrame, which ClearWMapPoints zeroes, has counted up to this.
constexpr int kFreeMapDelay = 20;

bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }
void Sound(int se) { RequestSoundEffect(&SoundEffectPool[se], true, kNoSoundPosition); }

// The clamp lets the last step be shorter, so the value lands exactly: from 320 to 323 it goes
// 322, then 323.
int StepToward(int value, int target) { return value + std::clamp(target - value, -kViewSpeed, kViewSpeed); }
}  // namespace

// currentPoint becomes the destination as the journey starts, not when the marker arrives, so the
// view and a press of Z already refer to the far end. The marker itself follows through cursorX,
// cursorY and currentRoad.
void WMap::StartJourney(int direction) {
    if (currentPoint < 0 || currentPoint >= pointCount) return;
    const WMapPoint& p = points[currentPoint];
    const int road = p.roads[direction];
    if (road < 0 || road >= roadCount) return;
    const WMapRoad& r = roads[road];
    // A road is stored in one direction but can be walked in both. If its end lies on this point,
    // the walk goes from end to start: at point (0, 0) the road (50, 0) to (0, 0) is reversed and
    // the first target is (50, 0).
    const bool reverse = r.x2 == p.x && r.y2 == p.y;
    // Resolved before the state changes, so a chain that reaches no point leaves the marker and
    // currentPoint as they were.
    const int destination = JourneyDestination(road, reverse);
    if (destination < 0) return;
    PlayFrame = 0;
    travelReverse = reverse ? 1 : 0;
    // Set from the point because a press during a journey starts at currentPoint, which the marker
    // may not have reached yet.
    cursorX = p.x;
    cursorY = p.y;
    targetX = reverse ? r.x1 : r.x2;
    targetY = reverse ? r.y1 : r.y2;
    currentRoad = road;
    currentPoint = destination;
}

void WMap::StepFreeMap() {
    // In the order of WMapDirection, since the loop index goes straight into the point's roads.
    // The first pressed button in this order wins, and Z is read afterwards, so it acts on the
    // point a journey has just chosen.
    constexpr uint32_t kDirections[4] = {BTN_LEFT, BTN_UP, BTN_RIGHT, BTN_DOWN};
    for (int d = 0; d < 4; ++d) {
        if (!Pressed(kDirections[d])) continue;
        Sound(kSeSysSelect);
        StartJourney(d);
        break;
    }
    if (!Pressed(BTN_Z) || currentPoint < 0 || currentPoint >= pointCount) return;
    const WMapPoint& p = points[currentPoint];
    if (p.isDungeon) {
        // A point whose dungeon file failed has no record to open.
        if (p.nameLength < 0) return;
        const int index = static_cast<uint8_t>(p.label[0]);
        PlayFrame = -100;
        panelCursor = 0;
        // The state and the dungeon index share one number: index 3 gives 1003, which
        // UpdateWorldMap sends to StepPanel.
        GameFloor = kPanelCode + index;
        const char* thumb = dungeons[index].thumbnail_filepath;
        if (!KeywordEquals(thumb, thumbName)) {
            // Frees the old picture and empties thumbName first. The name is filled in again only
            // after a successful load, so it doesn't name a picture that failed to load.
            ReleaseGraphRecord();
            const std::string path = std::string("graphic\\Wmap_thumb\\") + thumb + ".png";
            thumbGraph = LoadGraphFile(path.c_str(), 0);
            if (thumbGraph != -1) std::snprintf(thumbName, sizeof thumbName, "%s", thumb);
        }
    } else {
        if (p.id < 0) return;
        // The event file name is the id padded to six digits: 42 becomes "000042".
        std::snprintf(EventFileName, sizeof EventFileName, "%06d", p.id);
        eventframe = -1;
    }
    Sound(kSeSysEnter);
}

void WMap::StepJourney() {
    if (currentRoad < 0) return;
    // ClearWMapPoints zeroes roadCount but leaves currentRoad, so a journey can outlive its table;
    // it ends here before roads is read.
    if (currentRoad >= roadCount) {
        currentRoad = -1;
        return;
    }
    const double dx = targetX - cursorX;
    const double dy = targetY - cursorY;
    if (std::hypot(dx, dy) >= kMarkerSpeed) {
        const double a = std::atan2(dy, dx);
        cursorX += kMarkerSpeed * std::cos(a);
        cursorY += kMarkerSpeed * std::sin(a);
        return;
    }
    cursorX = targetX;
    cursorY = targetY;
    const WMapRoad& r = roads[currentRoad];
    // prev and next hold a point index when their flag is set and a road index otherwise, so the
    // flag has to be tested before the number is used as a road.
    const bool atPoint = travelReverse ? r.prevIsPoint : r.nextIsPoint;
    const int to = travelReverse ? r.prev : r.next;
    if (atPoint || to < 0 || to >= roadCount) {
        currentRoad = -1;
        return;
    }
    currentRoad = to;
    targetX = travelReverse ? roads[to].x1 : roads[to].x2;
    targetY = travelReverse ? roads[to].y1 : roads[to].y2;
}

// Follows currentPoint, which during a journey is the destination, so the view moves ahead of the
// marker.
void WMap::StepView() {
    if (!WMapPointsLoaded || currentPoint < 0 || currentPoint >= kWMapPointMax) return;
    const int px = points[currentPoint].x;
    const int py = points[currentPoint].y;
    const int s = scrollMargin;
    // The view shifts only by what the point exceeds the margin. With scrollMargin 100, scrollX 0
    // and a point at x 300, the excess is 300 - 320 + 100 = 80 and tx is 240; a point at x 0
    // leaves it at 320.
    int tx = 320 - std::min(px + 320 - s, 0) - std::max(px - 320 + s, 0) - scrollX;
    int ty = 240 - std::min(py + 240 - s, 0) - std::max(py - 240 + s, 0) - scrollY;
    // Held to the background's extent (min before max: a narrow range keeps
    // its lower end).
    tx = std::max(std::min(tx, bgWidth - bgCenterX), -bgCenterX);
    ty = std::max(std::min(ty, bgHeight - bgCenterY), -bgCenterY);
    viewX = StepToward(viewX, tx);
    viewY = StepToward(viewY, ty);
}

bool WMap::UpdateWorldMap() {
    // 1. Reload on request, onto the point of the same id and kind.
    if (WMapReloadRequest) {
        // The id and kind are kept because an index into the old table means nothing in the
        // reloaded one.
        int id = -1;
        bool dungeon = false;
        if (WMapPointsLoaded && currentPoint >= 0 && currentPoint < pointCount) {
            id = points[currentPoint].id;
            dungeon = points[currentPoint].isDungeon != 0;
        }
        LoadWMapBackground();
        LoadWMapPoints();
        WMapReloadRequest = 0;
        const int at = FindWMapPointById(id, dungeon);
        currentPoint = at >= 0 ? at : 0;
        CenterOnCurrentPoint();
    }
    // 2. A point named by an event.
    if (WMapMoveToPoint >= 0 && WMapPointsLoaded) {
        const int at = FindWMapPointById(WMapMoveToPoint, WMapMoveToDungeon != 0);
        // Cleared whether or not a point matches, so an unknown id is looked up once and the
        // marker stays where it is.
        WMapMoveToPoint = -1;
        if (at >= 0) {
            currentPoint = at;
            CenterOnCurrentPoint();
        }
    }
    bool hostOnly = false;
    // 3. The free map begins.
    if (GameFloor == 0 && PlayFrame < 0) {
        if (EventFileName[0] != '\0' && EventRunning()) {
            // Stays negative while the event runs, so this branch is tried again next frame and
            // the free map starts after it.
            PlayFrame = -100;
            hostOnly = true;
        } else {
            PlayFrame = 0;
            std::fill(std::begin(RingSlots), std::end(RingSlots), -1);
        }
    }
    // 4. The entry event of a dive, then the dive.
    if (!hostOnly && GameFloor >= kEntryCode && GameFloor < kEntryCode + 1000) {
        if (EventFileName[0] != '\0') {
            --PlayFrame;
            hostOnly = true;
        } else {
            const int index = GameFloor - kEntryCode;
            // A dungeon index beyond the table returns to the free map; the negative PlayFrame
            // makes step 3 start it on the next frame.
            if (index >= dungeonCount) {
                GameFloor = 0;
                PlayFrame = -100;
            } else {
                EnterChosenDungeon(*this, dungeons[index]);
                // Leaves before the menus, the clock and the marker are stepped for a map whose
                // dive has started.
                return true;
            }
        }
    }
    if (!hostOnly) {
        // 5. Input and loading, unless an event runs.
        if (!EventRunning()) {
            if (Pressed(BTN_ESC) && GameFloor == 0 && !SystemMenuOpen && DiveEnding == 0 &&
                TitleLoadingView == nullptr) {
                SystemMenuOpen = 1;
                SystemMenuState = 0;
            }
            if (!WMapBackgroundLoaded) LoadWMapBackground();
            // Result codes are negative, so the points wait until the result screens have set
            // GameFloor back to 0 or more.
            if (!WMapPointsLoaded && GameFloor >= 0) LoadWMapPoints();
            if (!SystemMenuOpen && pointCount > 0) {
                if (GameFloor == 0 && mapFrame >= kFreeMapDelay) {
                    StepFreeMap();
                } else if (GameFloor >= kPanelCode && GameFloor < kPanelCode + 1000) {
                    StepPanel();
                }
            }
        }
        // 8. The result screens of a dive.
        if (GameFloor <= kResultCleared && GameFloor >= kResultLast) StepResults();
    }
    // 9. The gear screen and the facility menus.
    HostFacilityMenu(openMenu, gearView, PlayFrame);
    // 10. The state's clock.
    if (PlayFrame >= 0 && (!EventRunning() || GameFloor == 0 || GameFloor >= 20000)) ++PlayFrame;
    StepJourney();
    StepView();
    // 13. The next dive's sprites, a picture a frame.
    LoadPlayerSprites(NOWCHARACTER, false, nullptr);
    ++DungeonFrameCounter;
    ++mapFrame;
    return true;
}
