// The map's files: "data\wmap\NN.wmap" in two passes (background, then
// points and roads) and the dungeons' "data\wmap\NNNN.dgn". Literals stay
// ASCII: the fuzz build reads these too.
#include "core/game_state.h"
#include "dungeon/dungeon_info.h"
#include "items/item_table.h"
#include "kit/graph.h"
#include "script/control.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"
#include "town/play_records.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Loads a map in two passes over the same file, and the record of each dungeon on it from a file
// of its own. LoadWMapBackground must run first: it clears the old points and reads the picture's
// centre, which LoadWMapPoints subtracts from the positions it stores. The second pass collects
// points and roads, calls LoadDungeonInfo for dungeons it does not hold yet, and links everything
// at the end. Each pass sets its own loaded flag as its last step, and DrawWorldMap waits for
// these flags. The words of a statement lie in the shared ScriptTokens, where Num reads a number,
// or 0 if the word has none.
int Num(int k) { return std::atoi(ScriptTokens[k]); }

// Clamps before narrowing, so a large number in a file ends at the limit instead of wrapping:
// 70000 with limits 1 and 99 gives 99.
int16_t Clamp16(int v, int lo, int hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); }

// The next line of the file, whole, into a field of `size` bytes.
void ReadWholeLine(ScriptReader& reader, char* field, int size) {
    // Zeroed so that the field comes out empty if ReadLine writes nothing.
    char line[kScriptLineSize] = {};
    reader.ReadLine(line, sizeof line);
    CopyShiftJisBounded(field, size, line);
}

bool WMapPath(char* path, size_t size) {
    // Areas 3 and -3 share "03.wmap". The sign is changed in long long because the lowest int has
    // no positive counterpart.
    const long long area = GameArea < 0 ? -static_cast<long long>(GameArea) : GameArea;
    std::snprintf(path, size, "data\\wmap\\%02lld.wmap", area);
    return true;
}

bool Visited(int id) {
    for (uint8_t v : VisitedDungeonList) {
        // A zero ends the list; entries after it are not looked at.
        if (v == 0) break;
        if (v == id) return true;
    }
    return false;
}
}  // namespace

// On false, `out` is untouched. Once the file is open, `out` is reset first, so keys missing from
// the file keep their defaults, and the result is true whatever the file holds.
bool LoadDungeonInfo(int id, DungeonInfo& out) {
    if (id <= 0) return false;
    char path[40];
    std::snprintf(path, sizeof path, "data\\wmap\\%04d.dgn", id);
    ScriptReader reader;
    if (!reader.Open(path)) return false;
    out = DungeonInfo{};
    out.id = static_cast<int16_t>(id);
    while (ReadStatement(reader)) {
        const char* key = ScriptTokens[0];
        if (KeywordEquals(key, "name")) {
            // The text keys take the whole line below them, not a word beside them, so a name may
            // contain spaces. The description takes one line for each row of its array.
            ReadWholeLine(reader, out.name, sizeof out.name);
        } else if (KeywordEquals(key, "floor_view")) {
            ReadWholeLine(reader, out.floor_view, sizeof out.floor_view);
        } else if (KeywordEquals(key, "last_floor")) {
            ReadWholeLine(reader, out.last_floor, sizeof out.last_floor);
        } else if (KeywordEquals(key, "description")) {
            for (auto& line : out.description) ReadWholeLine(reader, line, sizeof line);
        } else if (KeywordEquals(key, "difficulty")) {
            out.difficulty = static_cast<int16_t>(Num(1));
        } else if (KeywordEquals(key, "thumbnail_filepath")) {
            CopyShiftJisBounded(out.thumbnail_filepath, sizeof out.thumbnail_filepath, ScriptTokens[1]);
        } else if (KeywordEquals(key, "item_max")) {
            // 3 stands for all the gear slots: StepPanel packs the slots only below that, and
            // DrawGearCrosses then draws no cross.
            out.item_max = Clamp16(Num(1), 0, 3);
        } else if (KeywordEquals(key, "equip_max")) {
            out.equip_max = Clamp16(Num(1), 0, 10);
        } else if (KeywordEquals(key, "depth")) {
            // A depth that is missing or not a number reads as 0 and becomes 1.
            out.depth = Clamp16(Num(1), 1, 99);
        }
    }
    reader.Close();
    return true;
}

void WMap::LoadWMapBackground() {
    // Done before the file is opened, so points of the former map are gone even if this one cannot
    // be read.
    ClearWMapPoints();
    char path[40];
    WMapPath(path, sizeof path);
    ScriptReader reader;
    if (!reader.Open(path)) return;
    while (ReadStatement(reader)) {
        const char* key = ScriptTokens[0];
        if (KeywordEquals(key, "BG")) {
            const std::string file = std::string("graphic\\WMap\\") + ScriptTokens[1] + ".jpg";
            // A reload naming the picture in hand keeps it: the same file,
            // the same pixels, without decoding it again.
            int w = 0, h = 0;
            if (bgGraph != -1 && file == bgFile && QueryGraphSize(bgGraph, &w, &h) == 0) continue;
            // Only a picture that is really being replaced is released; its handle is overwritten
            // on the next line.
            if (bgGraph != -1) DeleteGraphHandle(bgGraph);
            bgGraph = LoadGraphFile(file.c_str(), 0);
            // The name is kept only with a loaded picture, so bgFile and bgGraph agree for the
            // comparison above on the next reload.
            bgFile = bgGraph != -1 ? file : std::string();
            if (bgGraph != -1 && QueryGraphSize(bgGraph, &w, &h) == 0) {
                bgWidth = w;
                bgHeight = h;
            }
        } else if (KeywordEquals(key, "BGCENTER")) {
            bgCenterX = Num(1);
            bgCenterY = Num(2);
        } else if (KeywordEquals(key, "SCROLL")) {
            scrollMargin = Num(1);
        }
    }
    reader.Close();
    WMapBackgroundLoaded = 1;
}

void WMap::LoadWMapPoints() {
    char path[40];
    WMapPath(path, sizeof path);
    ScriptReader reader;
    if (!reader.Open(path)) return;
    int openRoad = -1;  // a road whose end the next line gives
    // A road line with U after ROAD gives only a start; the next point or road line supplies the
    // end with its own position. With the centre at (100, 100), such a road at 150 120 followed by
    // an EVENT at 200 140 runs from (50, 20) to (100, 40).
    auto closeRoadAt = [&](int x, int y) {
        if (openRoad < 0) return;
        roads[openRoad].x2 = static_cast<int16_t>(x);
        roads[openRoad].y2 = static_cast<int16_t>(y);
        openRoad = -1;
    };
    while (ReadStatement(reader)) {
        const char* key = ScriptTokens[0];
        if (KeywordEquals(key, "DANGEON") || KeywordEquals(key, "EVENT")) {
            const int x = Num(1) - bgCenterX;
            const int y = Num(2) - bgCenterY;
            // Comes before the check for a full table, so a waiting road gets its end even when
            // the point itself is not stored.
            closeRoadAt(x, y);
            if (pointCount >= kWMapPointMax) continue;
            WMapPoint& p = points[pointCount++];
            p.x = static_cast<int16_t>(x);
            p.y = static_cast<int16_t>(y);
            p.id = Num(3);
            p.isDungeon = key[0] == 'D' ? 1 : 0;
            if (p.isDungeon) {
                int index = -1;
                // A dungeon already read for an earlier point is used again, so points with the
                // same id share one record and its file is read once.
                for (int i = 0; i < dungeonCount && index < 0; ++i) {
                    if (dungeons[i].id == p.id) index = i;
                }
                // The record is read straight into the next free place, and the count grows only
                // on success, so a failed read leaves that place free for the next dungeon.
                if (index < 0 && dungeonCount < kWMapDungeonMax && p.id > 0 &&
                    LoadDungeonInfo(p.id, dungeons[dungeonCount])) {
                    index = dungeonCount++;
                }
                if (index >= 0) {
                    // The index goes into the label as a single byte, which PointDungeon reads
                    // back. Without a record neither label nor nameLength is set here.
                    p.label[0] = static_cast<char>(index);
                    p.label[1] = '\0';
                    p.nameLength = static_cast<int>(std::strlen(dungeons[index].name));
                    p.isNew = Visited(p.id) ? 0 : 1;
                }
            } else {
                CopyShiftJisBounded(p.label, kWMapNameMax + 1, ScriptTokens[4]);
                p.nameLength = static_cast<int>(std::strlen(p.label));
            }
        } else if (KeywordEquals(key, "POINTNAMECHANGE")) {
            // Applies to the point stored last, so the line has to follow its point in the file.
            // If the comparison fails, the name stays.
            if (pointCount <= 0 || !EvalComparison(ScriptTokens[1], ScriptTokens[2], ScriptTokens[3])) continue;
            WMapPoint& p = points[pointCount - 1];
            if (p.isDungeon) {
                // A point without a record of its own has no name to change.
                if (p.nameLength < 0) continue;
                char* name = dungeons[static_cast<uint8_t>(p.label[0])].name;
                CopyShiftJisBounded(name, kWMapNameMax + 1, ScriptTokens[4]);
                p.nameLength = static_cast<int>(std::strlen(name));
            } else {
                CopyShiftJisBounded(p.label, kWMapNameMax + 1, ScriptTokens[4]);
                p.nameLength = static_cast<int>(std::strlen(p.label));
            }
        } else if (StartsWithKeyword(key, "ROAD")) {
            const int x1 = Num(1) - bgCenterX, y1 = Num(2) - bgCenterY;
            closeRoadAt(x1, y1);
            // An open road before this line has already been closed, so a full table drops only
            // the new road.
            if (roadCount >= kWMapRoadMax) continue;
            WMapRoad& r = roads[roadCount];
            r.x1 = static_cast<int16_t>(x1);
            r.y1 = static_cast<int16_t>(y1);
            if (key[4] == 'U') {
                openRoad = roadCount;
            } else {
                r.x2 = static_cast<int16_t>(Num(3) - bgCenterX);
                r.y2 = static_cast<int16_t>(Num(4) - bgCenterY);
            }
            ++roadCount;
        }
    }
    reader.Close();
    // A road still open at the end has no end: it is dropped.
    if (openRoad >= 0) roads[--roadCount] = WMapRoad{};
    // Linking compares the ends of all roads with all points, so it has to wait until both tables
    // are complete and a road without an end has been removed.
    LinkWMap();
    // An id of -1 means there is no current dungeon. If the map has no point for the current one,
    // currentPoint stays as it was.
    if (CurrentDungeon.id != -1) {
        const int at = FindWMapPointById(CurrentDungeon.id, true);
        if (at >= 0) currentPoint = at;
    }
    // Needs the final currentPoint, so it follows the search above.
    CenterOnCurrentPoint();
    WMapPointsLoaded = 1;
}
