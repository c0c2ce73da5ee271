/*
 * Plays the game for the tests by reading its state and setting keys, and offers a hash and a rule
 * check of that state. Pump takes the current call number, which times each tap; the walking,
 * fighting and taking methods are meant to be called repeatedly and do one small step per call,
 * most returning true once the goal is reached. On a floor, they steer by a breadth-first search
 * from the heroine's cell. Taps and held arrows share the same keys, so releaseAt_, readyAt_ and
 * holding_ keep them from disturbing each other.
 */
#include "support/autopilot.h"

#include "characters/char_state.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "core/game_state.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "items/item_handle.h"
#include "items/item_table.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "town/world_map.h"

#include <cmath>
#include <deque>
#include <sstream>

namespace {
// The three tables share one order: left, up, right, down. FirstJourney also uses it for the four
// roads of a map point, so a change of order must be made in all of them together.
constexpr int kDx[4] = {-1, 0, 1, 0};
constexpr int kDy[4] = {0, -1, 0, 1};
constexpr int kArrowKeys[4] = {KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN};

bool Inside(const DungeonSession& s, int x, int y) { return x >= 0 && y >= 0 && x < s.width && y < s.height; }

// Open to a walk: an open cell, or the goal room's red door once the
// switches are all pressed (it opens as she comes near).
bool Passable(const DungeonSession& s, int x, int y) {
    // Callers test Inside first, so the cell lookups get a position on the floor.
    return !IsCellBlocked(&s, x, y) || (GetFloorCell(&s, x, y) == kCellDoorRed && s.switchLock < 100);
}

// Walk distances from (fromX, fromY) over open cells, -1 where none leads;
// `previous` holds the cell each was reached from.
std::vector<int> WalkDistances(const DungeonSession& s, int fromX, int fromY, std::vector<int>* previous = nullptr) {
    // Each step costs one, so the first time a cell is reached is by a shortest way, and a
    // distance of 0 or more also marks it as seen. The start is not tested with Passable, which
    // lets a walk begin on a blocked cell.
    std::vector<int> dist(static_cast<size_t>(kFloorCellCount), -1);
    if (previous) previous->assign(static_cast<size_t>(kFloorCellCount), -1);
    if (!Inside(s, fromX, fromY)) return dist;
    std::deque<int> queue;
    dist[fromX * kFloorGridSize + fromY] = 0;
    queue.push_back(fromX * kFloorGridSize + fromY);
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        // Cells are numbered x * kFloorGridSize + y, so the division gives x and the remainder y.
        // The grid size is the stride even on a floor with a smaller width or height.
        const int x = at / kFloorGridSize, y = at % kFloorGridSize;
        for (int d = 0; d < 4; ++d) {
            const int nx = x + kDx[d], ny = y + kDy[d];
            if (!Inside(s, nx, ny) || !Passable(s, nx, ny)) continue;
            const int n = nx * kFloorGridSize + ny;
            if (dist[n] >= 0) continue;
            dist[n] = dist[at] + 1;
            if (previous) (*previous)[n] = at;
            queue.push_back(n);
        }
    }
    return dist;
}

// The walk distance to a cell, or through its nearest open neighbour when
// the cell itself is blocked; -1 when unreachable.
int DistanceTo(const DungeonSession& s, const std::vector<int>& dist, int x, int y) {
    if (Inside(s, x, y) && dist[x * kFloorGridSize + y] >= 0) return dist[x * kFloorGridSize + y];
    int best = -1;
    for (int d = 0; d < 4; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        if (!Inside(s, nx, ny)) continue;
        const int v = dist[nx * kFloorGridSize + ny];
        // The added 1 is the step from the neighbour into the blocked cell, which keeps these
        // distances comparable with those of open cells.
        if (v >= 0 && (best < 0 || v + 1 < best)) best = v + 1;
    }
    return best;
}

// floor, unlike a plain cast, takes -0.2 to -1, which Inside then refuses; a cast would give cell
// 0.
int HeroineCellX(const DungeonSession& s) { return static_cast<int>(std::floor(s.player->x)); }
int HeroineCellY(const DungeonSession& s) { return static_cast<int>(std::floor(s.player->y)); }

void Mix(uint64_t& h, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    // Works on raw bytes, and each byte changes what the next is mixed with, so the order of calls
    // counts. Callers pass arrays of numbers or a single field, not whole structs whose padding
    // could differ.
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
}
}  // namespace

void Autopilot::Pump(int call) {
    calls = call;
    // The release is tied to one exact number, so the calls must not jump over it: the key would
    // stay down and Tap would go on refusing.
    if (call == releaseAt_) {
        kit::testing::SetKey(tapKey_, false);
        releaseAt_ = -1;
    }
}

// Refused with false while a tap is running or its pause lasts. With calls at 100 and a pause of
// 4, the key goes up at 102 and the next tap is accepted from 106.
bool Autopilot::Tap(int key, int pause) {
    if (releaseAt_ >= 0 || calls < readyAt_) return false;
    // Must come before the key is pressed: Hold writes all four arrows and would lift a tapped
    // arrow again.
    if (holding_) Hold(false, false, false, false);
    tapKey_ = key;
    kit::testing::SetKey(key, true);
    releaseAt_ = calls + 2;
    readyAt_ = calls + 2 + pause;
    return true;
}

void Autopilot::ReleaseAll() {
    kit::testing::ReleaseAllKeys();
    // No tap is pending any more, so Pump has nothing to lift and Tap is not blocked by it. The
    // pause in readyAt_ still counts.
    releaseAt_ = -1;
    holding_ = false;
}

// Sets each arrow up or down, so a call replaces the earlier hold completely. WalkToCell and Fight
// look at releaseAt_ before they steer, because this would end a tap on an arrow early.
void Autopilot::Hold(bool left, bool right, bool up, bool down) {
    kit::testing::SetKey(KEY_LEFT, left);
    kit::testing::SetKey(KEY_RIGHT, right);
    kit::testing::SetKey(KEY_UP, up);
    kit::testing::SetKey(KEY_DOWN, down);
    holding_ = left || right || up || down;
}

// Makes at most one tap per call, so the caller passes the row as it now is until the answer is
// true. It goes straight towards the wanted row and does not count on the list wrapping round.
bool Autopilot::ChooseRow(int current, int wanted, int pause) {
    if (current == wanted) return true;
    Tap(current < wanted ? KEY_DOWN : KEY_UP, pause);
    return false;
}

bool Autopilot::MapStill(const WMap& map) { return map.currentRoad == -1 && map.mapFrame >= 20 && !EventRunning(); }

int Autopilot::FindPoint(const WMap& map, int id, bool isDungeon) {
    for (int i = 0; i < map.pointCount; ++i) {
        // The id alone does not decide: the kind of point must match as well.
        if (map.points[i].id == id && (map.points[i].isDungeon != 0) == isDungeon) return i;
    }
    return -1;
}

int Autopilot::FirstJourney(const WMap& map, int target) {
    const int start = map.currentPoint;
    if (start < 0 || start >= map.pointCount || target < 0 || target >= map.pointCount) return -1;
    // Holds for each point the direction of the first road taken from the start; -2 means not yet
    // reached and -1 marks the start. The result is therefore -1 both when the target is the start
    // and when no way leads there.
    std::vector<int> firstStep(static_cast<size_t>(map.pointCount), -2);
    std::deque<int> queue{start};
    firstStep[start] = -1;
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        if (p == target) return firstStep[p];
        for (int d = 0; d < 4; ++d) {
            const int road = map.points[p].roads[d];
            if (road < 0 || road >= map.roadCount) continue;
            const WMapRoad& r = map.roads[road];
            // A road whose second end lies at this point is travelled backwards, and
            // JourneyDestination needs to know which way.
            const bool reverse = r.x2 == map.points[p].x && r.y2 == map.points[p].y;
            const int next = map.JourneyDestination(road, reverse);
            if (next < 0 || next >= map.pointCount || firstStep[next] != -2) continue;
            // Later points inherit the first direction: if road 2 leads from the start to one
            // point and any road on from there to another, both hold 2.
            firstStep[next] = p == start ? d : firstStep[p];
            queue.push_back(next);
        }
    }
    return -1;
}

// One journey per call at most. False also covers a map still moving and a point that does not
// exist, so a caller needs its own limit on waiting.
bool Autopilot::WalkMapTo(const WMap& map, int id, bool isDungeon) {
    if (!MapStill(map)) return false;
    const int target = FindPoint(map, id, isDungeon);
    if (target < 0) return false;
    if (map.currentPoint == target) return true;
    const int d = FirstJourney(map, target);
    if (d >= 0) Tap(kArrowKeys[d], 4);
    return false;
}

CellPath Autopilot::FindPath(const DungeonSession& s, int fromX, int fromY, int toX, int toY) {
    std::vector<int> previous;
    const std::vector<int> dist = WalkDistances(s, fromX, fromY, &previous);
    // Stays -1 when neither the goal nor a cell beside it can be reached, and the path is then
    // empty.
    int end = -1;
    if (Inside(s, toX, toY) && dist[toX * kFloorGridSize + toY] >= 0) {
        end = toX * kFloorGridSize + toY;
    } else {
        int best = -1;
        for (int d = 0; d < 4; ++d) {
            const int nx = toX + kDx[d], ny = toY + kDy[d];
            if (!Inside(s, nx, ny)) continue;
            const int v = dist[nx * kFloorGridSize + ny];
            if (v >= 0 && (best < 0 || v < best)) {
                best = v;
                end = nx * kFloorGridSize + ny;
            }
        }
    }
    CellPath path;
    // Follows the cells back from the end and puts each in front, so the path runs from start to
    // goal with the start cell included. The start has -1 as its previous cell, which ends the
    // loop.
    for (int at = end; at >= 0; at = previous[at]) path.insert(path.begin(), {at / kFloorGridSize, at % kFloorGridSize});
    return path;
}

bool Autopilot::WalkToCell(const DungeonSession& s, int x, int y) {
    if (!s.player) return false;
    const double hx = s.player->x, hy = s.player->y;
    const CellPath path = FindPath(s, HeroineCellX(s), HeroineCellY(s), x, y);
    double tx = x + 0.5, ty = y + 0.5;
    // path[0] is the cell she stands in, so the next aim is the middle of path[1]. The path is
    // searched anew on each call, which takes in doors that have opened since. With an empty path
    // the aim stays the goal itself.
    if (path.size() >= 2) {
        tx = path[1].first + 0.5;
        ty = path[1].second + 0.5;
    } else if (!path.empty() && (path[0].first != x || path[0].second != y)) {
        tx = path[0].first + 0.5;  // the goal is blocked: stand beside it
        ty = path[0].second + 0.5;
    }
    const double dx = tx - hx, dy = ty - hy;
    // Arrival allows 0.25 from the middle, while the arrows below are let go within 0.12. The
    // wider limit matters: with the two swapped she could stop with no key held and still not
    // count as arrived.
    if (path.size() <= 1 && std::fabs(dx) < 0.25 && std::fabs(dy) < 0.25) {
        Hold(false, false, false, false);
        return true;
    }
    if (releaseAt_ >= 0) return false;  // a tap runs
    Hold(dx < -0.12, dx > 0.12, dy < -0.12, dy > 0.12);
    return false;
}

// One search from the heroine serves every enemy. Slots that are empty, hold another kind of
// character or an enemy without hp are passed over; at equal distance the lower slot wins.
int Autopilot::NearestEnemy(const DungeonSession& s) {
    if (!s.player) return -1;
    const std::vector<int> dist = WalkDistances(s, HeroineCellX(s), HeroineCellY(s));
    int best = -1, bestDistance = 0;
    for (int i = kFirstEnemySlot; i < kSessionCharacterCount; ++i) {
        const auto* e = dynamic_cast<const Enemy*>(s.characters[i]);
        if (!e || e->hp <= 0) continue;
        const int d = DistanceTo(s, dist, static_cast<int>(std::floor(e->x)), static_cast<int>(std::floor(e->y)));
        if (d >= 0 && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int Autopilot::LivingBoss(const DungeonSession& s) {
    // Takes the first living boss in table order, not the nearest, and passes over slot numbers
    // outside the character array.
    for (int slot : s.bossTable.bossSlots) {
        if (slot < 0 || slot >= kSessionCharacterCount) continue;
        const CharState* c = s.characters[slot];
        if (c && c->IsAlive()) return slot;
    }
    return -1;
}

// True means the slot is empty or is no enemy slot. An enemy whose hp is gone but who still fills
// its slot gives false.
bool Autopilot::Fight(const DungeonSession& s, int slot) {
    if (slot < kFirstEnemySlot || slot >= kSessionCharacterCount || s.characters[slot] == nullptr) {
        Hold(false, false, false, false);
        return true;
    }
    if (!s.player) return false;
    const CharState& e = *s.characters[slot];
    const double dx = e.x - s.player->x, dy = e.y - s.player->y;
    if (std::hypot(dx, dy) > 1.3) {
        WalkToCell(s, static_cast<int>(std::floor(e.x)), static_cast<int>(std::floor(e.y)));
        return false;
    }
    // Close: face it with the arrows and strike with the front item.
    if (releaseAt_ < 0) {
        // An axis is held when its offset is over 0.3 and at least half of the other one. For dx
        // 1.0 and dy 0.4 she faces right only; with dy 0.6 both right and down are held.
        Hold(dx < -0.3 && std::fabs(dx) >= std::fabs(dy) * 0.5, dx > 0.3 && std::fabs(dx) >= std::fabs(dy) * 0.5,
             dy < -0.3 && std::fabs(dy) >= std::fabs(dx) * 0.5, dy > 0.3 && std::fabs(dy) >= std::fabs(dx) * 0.5);
        // The strike follows the call number: X goes down at 32, up at 34 and down again at 48.
        // Fight has to be called on each of these numbers for the presses to come out evenly.
        if (calls % 16 == 0) kit::testing::SetKey(KEY_X, true);
        if (calls % 16 == 2) kit::testing::SetKey(KEY_X, false);
    }
    return false;
}

std::pair<int, int> Autopilot::NearestItem(const DungeonSession& s, bool bagItemsOnly) {
    return NearestCell(s, [&s, bagItemsOnly](int x, int y, int) {
        const int c = s.floorObjects[x * kFloorGridSize + y];
        // Floor objects from 10000 up are items, and the rest is the record number: 10005 means
        // record 5. The 10000 in the next line is compared with the item's own id instead.
        const auto* item = c >= 10000 ? ItemRecordOf(c - 10000) : nullptr;
        return item != nullptr && (!bagItemsOnly || item->id >= 10000);
    });
}

bool Autopilot::TakeItem(const DungeonSession& s, int x, int y) {
    if (!Inside(s, x, y)) return false;
    const int object = s.floorObjects[x * kFloorGridSize + y];
    // Remembers what lay in the cell when it was first asked for; any later change there counts as
    // taken. The memory is replaced only when another cell is asked for.
    if (x != itemX_ || y != itemY_) {
        itemX_ = x;
        itemY_ = y;
        item_ = object;
    }
    // Taken: the cell is empty, or holds the front item set down for it.
    if (object != item_) {
        Hold(false, false, false, false);
        return true;
    }
    if (HeroineCellX(s) == x && HeroineCellY(s) == y) {
        // Z also swings the front item: a gear item is not taken while a
        // swing flies, so the next press waits until it is over.
        Tap(KEY_Z, 40);
    } else {
        WalkToCell(s, x, y);
    }
    return false;
}

std::pair<int, int> Autopilot::NearestCellWithCode(const DungeonSession& s, int code) {
    return NearestCell(s, [code](int, int, int c) { return c == code; });
}

std::pair<int, int> Autopilot::NearestCell(const DungeonSession& s,
                                           const std::function<bool(int x, int y, int code)>& wanted) {
    if (!s.player) return {-1, -1};
    const std::vector<int> dist = WalkDistances(s, HeroineCellX(s), HeroineCellY(s));
    std::pair<int, int> best{-1, -1};
    int bestDistance = -1;
    for (int x = 0; x < s.width; ++x) {
        for (int y = 0; y < s.height; ++y) {
            // The wanted test comes before the distance, and ties keep the cell found first, in
            // order of x and then y. Without a match or a way the answer is {-1, -1}.
            if (!wanted(x, y, GetFloorCell(&s, x, y))) continue;
            const int d = DistanceTo(s, dist, x, y);
            if (d >= 0 && (bestDistance < 0 || d < bestDistance)) {
                bestDistance = d;
                best = {x, y};
            }
        }
    }
    return best;
}

// Gives no result: the caller has to see from the game state that she has left. The pause of 20
// keeps Z from being pressed again on each call.
void Autopilot::UseExit(const DungeonSession& s, int x, int y) {
    if (HeroineCellX(s) == x && HeroineCellY(s) == y) {
        Hold(false, false, false, false);
        Tap(KEY_Z, 20);
    } else {
        WalkToCell(s, x, y);
    }
}

uint64_t PlayStateHash(int scene) {
    uint64_t h = 1469598103934665603ull;
    const int head[3] = {scene, GameArea, GameFloor};
    Mix(h, head, sizeof head);
    const DungeonSession* s = CurrentSession;
    // Without a session the hash covers only the scene, area and floor.
    if (s == nullptr) return h;
    for (int i = 0; i < kSessionCharacterCount; ++i) {
        const CharState* c = s->characters[i];
        if (!c) continue;
        const double v[3] = {c->x, c->y, c->z};
        // The slot number is mixed in, so the same characters in other slots give another hash.
        // The positions go in as exact doubles, and a difference in the last bit shows.
        const int w[4] = {i, c->state, c->actionCode, c->hp};
        Mix(h, v, sizeof v);
        Mix(h, w, sizeof w);
    }
    for (const MgRecord& r : s->mgs) {
        // Records without a type are left out, and the record number is not mixed in: only the
        // order of the used ones matters.
        if (!r.type) continue;
        const double v[3] = {r.x, r.y, r.z};
        Mix(h, &r.type, sizeof r.type);
        Mix(h, v, sizeof v);
    }
    return h;
}

// Returns an empty text when every rule holds; otherwise each broken one adds a part ending in a
// semicolon, so one call reports them all.
std::string FloorInvariants(DungeonSession& s) {
    std::ostringstream out;
    if (s.characters[0] != s.player) out << "heroine not in slot 0; ";
    // Her position is judged only on a floor whose frame counter has started.
    if (GameArea >= 0 && GameFloor > 0 && DungeonFrameCounter > 0 && s.player) {
        const Player& h = *s.player;
        if (!(h.x >= 0 && h.y >= 0 && h.x < s.width && h.y < s.height))
            out << "heroine at (" << h.x << ", " << h.y << ") outside " << s.width << "x" << s.height << "; ";
    }
    for (int i = 0; i < kSessionCharacterCount; ++i) {
        CharState* c = s.characters[i];
        if (!c) continue;
        for (int k = 0; k < c->ListedMgCount(); ++k) {
            if (c->ownMgs[k] < 1 || c->ownMgs[k] > 127) out << "slot " << i << " owns object " << int(c->ownMgs[k]) << "; ";
        }
        if (!c->listed) continue;
        // The characters find their cell with floor(v + 1024) - 1024, which
        // rounds a hair below a cell edge up to the edge: either cell is hers.
        const int column = static_cast<int>(std::floor(c->x));
        // Rows of the lists are half cells: y = 3.7 belongs to half row 7.
        const int halfRow = static_cast<int>(std::floor(2.0 * c->y));
        // With x a 1e-14 below 3, adding 1024 rounds to 1027, so this gives column 3 where the
        // plain floor gives 2.
        const int biasedColumn = static_cast<int>(std::floor(c->x + 1024.0)) - 1024;
        const int biasedHalfRow = static_cast<int>(std::floor(2.0 * c->y + 1024.0)) - 1024;
        bool found = false;
        for (CharState** list : {s.CellList(column, halfRow), s.CellList(biasedColumn, biasedHalfRow)}) {
            for (int k = 0; list && k < kCellListCapacity; ++k) found = found || list[k] == c;
        }
        if (!found) {
            out << "slot " << i << " not in the list of its cell (" << column << ", " << halfRow << ") but listed at ("
                << c->listedColumn << ", " << c->listedHalfRow << "), state " << c->state << ", at (" << c->x << ", "
                << c->y << "); ";
        }
    }
    // Each list's count is the number of its entries.
    for (int column = -kCellListColumnOffset; column < s.width + kCellListColumnOffset; ++column) {
        for (int halfRow = -kCellListRowOffset; halfRow < 2 * s.height + kCellListRowOffset; ++halfRow) {
            CharState** list = s.CellList(column, halfRow);
            if (!list) continue;
            int entries = 0;
            // Looks at the full capacity and does not stop at a null, so entries behind a gap are
            // counted too.
            for (int k = 0; k < kCellListCapacity; ++k) entries += list[k] != nullptr;
            const int count = s.cellListCounts[column + kCellListColumnOffset][halfRow + kCellListRowOffset];
            if (count != entries)
                out << "list (" << column << ", " << halfRow << ") holds " << entries << " but counts " << count << "; ";
        }
    }
    return out.str();
}
