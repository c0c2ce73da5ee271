// The Gaia's set-up (its fourteen bodies parked under the floor), the frame
// around its state machine and the search for a spot without a block.
#include "enemies/gaia.h"

#include "characters/enemy_spawn.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/cell_lists.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"

#include <cmath>

namespace {
// Builds the chain at spawn and then runs one frame of the boss in a fixed order: last frame's
// noted cell is sorted, damage and death are settled, the state steps, the pose sets the targets,
// and the head moves toward its own. The centre stays as the anchor of the chain while x and y of
// a part below the floor hold only a parking place. The bodies are reached through links in Part
// and through parts in the pose data, so both must be kept in step.
constexpr int kBlockSearchTries = 100;

bool CellInGrid(int column, int halfRow) {
    return column >= 0 && column < kCellListColumns && halfRow >= 0 && halfRow < kCellListRows;
}
}  // namespace

GaiaItems* ENK_Gaia::Part(int k) const {
    if (k == 0) return const_cast<ENK_Gaia*>(this);
    // Requires room for the full chain; an entry that no longer holds a body comes out of the cast
    // as null. Part(1) reads entry 13, the body of index 14.
    if (k < 1 || k > kGaiaBodyCount || !links || links->entryCount < kGaiaBodyCount) return nullptr;
    return dynamic_cast<ENK_GaiaBody*>(links->entries[kGaiaBodyCount - k].part);
}

void ENK_Gaia::ForgetCharacter(DungeonSession* session, const CharState* removed) {
    Enemy::ForgetCharacter(session, removed);
    for (int k = 1; k < kGaiaPartCount; ++k) {
        // The cast yields null for anything but a body, and the comparison is made on the
        // GaiaItems part of the object, which is what parts points to.
        if (parts[k] && dynamic_cast<const ENK_GaiaBody*>(removed) == parts[k]) parts[k] = nullptr;
    }
}

void ENK_Gaia::RemoveParts(DungeonSession* session) {
    if (links) {
        for (int i = 0; i < links->entryCount; ++i) {
            if (Enemy* body = links->entries[i].part) session->RemoveCharacter(body);
        }
    }
    // The links go only after the loop that reads them, and parts is emptied so that no pointer to
    // a removed body stays behind.
    delete links;
    links = nullptr;
    for (GaiaItems*& p : parts) p = nullptr;
}

bool ENK_Gaia::SpawnSetup(DungeonSession* session, LOADDRAWER* progress) {
    const int variant = KindMod(EnemyIdOf(this), kGaiaVariantCount);
    GetEnemyDb(kGaiaBlockFirstId + variant, progress, session);
    z = -1.0;
    state = 0;
    facing = 0.25;
    actionCode = 0;
    hyper = 1;
    ringArmed = 1;
    hpMark60 = hpMark34 = 0;
    // The spawn point must be saved as position and centre before x and y are overwritten with the
    // parking place. SetPoint3D writes three doubles in a row, so posX, posY and posZ have to stay
    // adjacent.
    SetPoint3D(&posX, x, y, z);
    SetPoint3D(centre, x, y, z);
    x = kGaiaParkX;
    y = kGaiaParkY;
    followRate = 1.0;
    wingLift1 = wingLift2 = wingSweep1 = wingSweep2 = 0.0;
    resortCellX = resortCellY = kGaiaNoResort;
    attackCycle = 0;
    for (GaiaItems*& p : parts) p = nullptr;
    if (!session) return false;
    AllocLinks(kGaiaBodyCount);
    if (!links) return false;
    parts[0] = this;
    // All fourteen bodies or none: the chain is never left with a gap.
    for (int i = 1; i <= kGaiaBodyCount; ++i) {
        // With z = -1 body 1 starts at -2 and body 14 at -15, the same heights at which UpdatePart
        // parks them.
        Enemy* made = SpawnLinked(session, kGaiaBodyFirstId + variant, false, true, progress, kGaiaParkX,
                                  kGaiaParkY, z - i);
        auto* body = dynamic_cast<ENK_GaiaBody*>(made);
        if (!body) {
            if (made) session->RemoveCharacter(made);
            RemoveParts(session);
            return false;
        }
        // With another Gaia on the floor the body may have counted both
        // chains: it belongs to this one, at place i.
        body->bodyHead = this;
        body->index = i;
        body->followFraction = GaiaBodyFraction(i);
        parts[kGaiaPartCount - i] = body;
    }
    for (GaiaItems* p : parts) {
        p->head = this;
        // Each part starts at the centre with z = -1, under the floor, so its first rise counts as
        // a crossing.
        SetPoint3D(&p->posX, centre[0], centre[1], centre[2]);
    }
    return true;
}

void ENK_Gaia::ResortCell(DungeonSession* session) {
    // kGaiaNoResort is -18, so anything below -10 means that no cell was noted.
    if (resortCellX < -10 || resortCellY < -10) return;
    if (CellInGrid(resortCellX, resortCellY))
        SortCharactersByDepth(session->cellLists[resortCellX][resortCellY], kCellListCapacity);
    resortCellX = resortCellY = kGaiaNoResort;
}

void ENK_Gaia::NoteResort(bool poseAsks) {
    // A head parked at -18 stands in no cell.
    if (x < -10.0 || y < -10.0) return;
    const int column = static_cast<int>(std::floor(x));
    // Floor, not a plain cast, keeps -0.5 apart from 0.5. Rows are half a cell high: y = 3.6 lies
    // in half row 7.
    const int halfRow = static_cast<int>(std::floor(2.0 * y));
    const bool moved = column != static_cast<int>(std::floor(prevX)) ||
                       halfRow != static_cast<int>(std::floor(2.0 * prevY));
    if (!poseAsks && !moved) return;
    const int cx = column + kCellListColumnOffset, cy = halfRow + kCellListRowOffset;
    // A cell off the lists' grid holds nobody to sort.
    if (!CellInGrid(cx, cy)) return;
    resortCellX = cx;
    resortCellY = cy;
}

bool ENK_Gaia::Behave(DungeonSession* session) {
    if (!session) return false;
    ResortCell(session);
    if (hp <= 0) {
        damageFactor = 0.0;
    } else {
        const bool inHyper = session->player && session->player->hyper;
        if (NOWCHARACTER == 1) damageFactor = inHyper ? 0.4 : 0.8;
        else damageFactor = inHyper ? 0.6 : 1.0;
    }
    // With no HP left only states from -240 down get past this point; for the others death begins
    // and the frame ends.
    if (hp <= 0 && state > -240) {
        BeginDeath(session);
        return false;
    }
    // A delayed state change: kindValue1 counts down and kindValue2 takes over when it reaches 0.
    // The timer is set to 0, not -1, because the new state steps in this same frame.
    if (kindValue1 != 0 && --kindValue1 == 0) {
        state = kindValue2;
        actionTimer = 0;
    }
    switch (StepState(session)) {
    // Ends the frame before the pose and the movement, and lastVictim is kept as well.
    case GaiaStep::EndFrame: return false;
    case GaiaStep::Finished: return true;
    case GaiaStep::Continue: break;
    }
    const bool resort = RunPose(session);
    UpdatePart(*this, session, actionCode);
    for (int k = 1; k < kGaiaPartCount; ++k) {
        if (auto* body = static_cast<ENK_GaiaBody*>(Part(k))) {
            body->shakeX = shakeX;
            body->shakeY = shakeY;
        }
    }
    NoteResort(resort);
    // A hit counts for one frame; the bite has already looked at it in StepState.
    lastVictim = nullptr;
    return false;
}

bool ENK_Gaia::FindBlockFreePosition(DungeonSession* session, double radius, double* outX, double* outY) {
    double px = 0.0, py = 0.0;
    for (int t = 0; t < kBlockSearchTries; ++t) {
        PickRandomFreePosition(session, this, radius, &px, &py);
        if (outX) *outX = px;
        if (outY) *outY = py;
        // Without a session blocks can't be looked up, so no point is accepted and the result is
        // false.
        if (!session) continue;
        CharState** found[1] = {};
        if (session->FindCharactersInArea(found, 1, false, 0, kGaiaBlockFirstId, kGaiaBlockLastId + 1, nullptr, px,
                                          py, 0.0, 0.0, 0.0, 0.5, 0.0) == 0)
            return true;
    }
    return false;
}
