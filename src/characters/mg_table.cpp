// The magic-object table: owner codes, creation and removal.
#include "characters/mg_table.h"

#include "characters/char_state.h"
#include "dungeon/session.h"

#include <cmath>

namespace {
// Manages the session's fixed array of magic objects, in which type 0 marks a free record. SpawnMg
// fills the first free one and leaves the rest of the set-up to the type's behaviour, and RemoveMg
// frees it and has the owner drop it from its list. An owner code packs a character index and a
// class into one number, which DecodeMgOwner turns into an owner and the sides the object may hit.
constexpr int kSparkOwnerLast = -65237;  // index 299 - 65536
}

// The sum is made in 64 bits so that codes near INT_MAX don't overflow. 65541 gives 5 and -65533
// gives 3, but codes below -65536 can give a negative result, so callers check the sign of the
// code.
int MgOwnerIndex(int ownerCode) { return static_cast<int>((static_cast<long long>(ownerCode) + 65536) % 65536); }

MgOwner DecodeMgOwner(const DungeonSession* session, int ownerCode) {
    MgOwner o;
    o.index = MgOwnerIndex(ownerCode);
    o.ownerClass = static_cast<int>(static_cast<long long>(ownerCode) - o.index);
    bool hasOwner = false;
    if (ownerCode < 0) {
        if (ownerCode >= kSparkOwnerBase && ownerCode <= kSparkOwnerLast) {
            hasOwner = true;
            o.hitsEnemies = o.index == 0;
            o.hitsHeroine = o.index >= 1;
        }
    } else if (o.index < kSessionCharacterCount) {
        switch (o.ownerClass) {
        case kOwnerClassPlain:
        case kOwnerClassKeep:
            hasOwner = true;
            o.hitsEnemies = o.index == 0;
            o.hitsHeroine = o.index != 0;
            break;
        case kOwnerClassBoth:
            hasOwner = true;
            o.hitsEnemies = o.hitsHeroine = true;
            break;
        case kOwnerClassFree:
            o.hitsEnemies = o.hitsHeroine = true;
            break;
        default:
            break;
        }
    }
    // Spark codes skip the count test above, so kSparkOwnerLast has to stay within the character
    // table.
    if (hasOwner && session) o.character = session->characters[o.index];
    return o;
}

MgRecord* MgAt(DungeonSession* session, int index) {
    if (!session || index < 0 || index >= kMgCount) return nullptr;
    return &session->mgs[index];
}

void ClearMgTable(DungeonSession* session) {
    if (!session) return;
    // Owners aren't told, so their lists keep the old indices; RemoveAllMgs is the way that
    // updates them.
    for (MgRecord& r : session->mgs) r = MgRecord{};
}

int SpawnMg(DungeonSession* session, int type, int ownerCode, double power, double x, double y, double z,
            double targetX, double targetY, double targetZ) {
    if (!session) return -1;
    // Slot 0 is not handed out, because the characters' lists treat index 0 as no object.
    for (int i = 1; i < kMgCount; ++i) {
        MgRecord& r = session->mgs[i];
        if (r.type != 0) continue;
        const bool scroll = type >= 2000 && type <= 2999;
        r.type = type;
        r.ownerCode = ownerCode;
        r.power = power;
        r.age = 0;
        // The behaviour has to raise this in its first frame, or the object is removed at the end
        // of it.
        r.lifetime = 0;
        r.followOwner = scroll || (type >= 25000 && type <= 29999) ? 1 : 0;
        r.held = r.trail = r.usePending = scroll ? 1 : 0;
        r.barrier = 0;
        r.x = x;
        r.y = y;
        r.z = z;
        r.targetX = targetX;
        r.targetY = targetY;
        r.targetZ = targetZ;
        const double dx = targetX - x, dy = targetY - y;
        // Stored in turns, not radians: straight along +y is 0.25.
        r.direction = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx) / (2.0 * M_PI);
        r.work1 = r.work2 = r.work3 = -1.0;
        return i;
    }
    return -1;
}

int SpawnMgAtMg(DungeonSession* session, int sourceIndex, int type, double x, double y, double z, double targetX,
                double targetY, double targetZ) {
    const MgRecord* source = MgAt(session, sourceIndex);
    if (!source) return -1;
    // The new object is not entered in the owner's list; SpawnOwnedMg does that.
    return SpawnMg(session, type, source->ownerCode, source->power, x, y, z, targetX, targetY, targetZ);
}

void RemoveMg(DungeonSession* session, int index) {
    MgRecord* r = MgAt(session, index);
    if (!r || r->type == 0) return;
    const bool pending = r->usePending != 0;
    // Freed before the owner is called, so a repeated removal of this index returns early. The
    // pending flag was read first because it is cleared here.
    r->type = 0;
    r->usePending = 0;
    if (r->ownerCode < 0) return;
    const int owner = MgOwnerIndex(r->ownerCode);
    if (owner < kSessionCharacterCount && session->characters[owner])
        session->characters[owner]->ForgetMg(session, index, pending);
}

void RemoveAllMgs(DungeonSession* session) {
    for (int i = 0; i < kMgCount; ++i) RemoveMg(session, i);
}

void ResetPlayerPose(Player* player) {
    if (!player) return;
    player->state = 1;
    player->actionCode = 0;
    player->Speed = 0.0;
    player->PoseTimer = -1;
    // MoveAngle is the input here and must already hold the wanted direction.
    player->BodyFacing = player->MoveAngle;
    player->facing = player->MoveAngle;
    player->z = kPlayerStandingZ;
}
