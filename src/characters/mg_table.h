// The magic-object table: owner codes, creation, removal and the per-frame
// update of the session's 128 MgRecords.
//
// Owner code: ownerIndex = (code + 65536) C-remainder 65536, ownerClass =
// code - ownerIndex.
//   index + 0        owner = that character; hits enemies when the index is
//                    0, else the heroine
//   index + 0x10000  as class 0; no use commit, sets no last victim, the
//                    owner's release operations skip it
//   index + 0x20000  no owner ever, hits both sides, never listed; held
//                    means "seek"
//   index + 0x30000  owner present, hits both sides (a quarter against its
//                    own side)
//   index - 65536    hit sparks: owner present for hits, follow and held
//                    ignored, removal leaves the owner's list alone
//   other negatives  no owner, hits nobody
#pragma once

#include "characters/mg_record.h"

class CharState;
class DungeonSession;
class Player;

constexpr int kOwnerClassPlain = 0;
constexpr int kOwnerClassKeep = 0x10000;
constexpr int kOwnerClassFree = 0x20000;
constexpr int kOwnerClassBoth = 0x30000;
constexpr int kSparkOwnerBase = -65536;

struct MgOwner {
    int index = 0;
    int ownerClass = 0;
    CharState* character = nullptr;  // null for class 0x20000, foreign codes, empty slots
    bool hitsEnemies = false;
    bool hitsHeroine = false;
};

// Decodes an owner code against the session's character table.
MgOwner DecodeMgOwner(const DungeonSession* session, int ownerCode);
// The owner index alone (C remainder of code + 65536 by 65536).
int MgOwnerIndex(int ownerCode);

// Every record free: type 0, follow and held 1, power 1.0, positions,
// targets and work values -1.0.
void ClearMgTable(DungeonSession* session);
// A new object in the first free record 1-127; its index, or -1 when the
// table is full.
int SpawnMg(DungeonSession* session, int type, int ownerCode, double power, double x, double y, double z,
            double targetX, double targetY, double targetZ);
// SpawnMg with the owner code and power of record `sourceIndex`.
int SpawnMgAtMg(DungeonSession* session, int sourceIndex, int type, double x, double y, double z, double targetX,
                double targetY, double targetZ);
// Frees a record and takes it out of its owner's list (passing whether its
// use was still unpaid). Nothing for a free record or an index outside 0-127.
void RemoveMg(DungeonSession* session, int index);
// Frees every live record through RemoveMg (the floor's live set-up).
void RemoveAllMgs(DungeonSession* session);
// The heroine's normal pose after an animation an object drove.
void ResetPlayerPose(Player* player);

// One frame of the objects: index < 0 every record in index order, 0-127
// that one alone; above 127 nothing.
void UpdateMgs(DungeonSession* session, int index);

// The record of `index` in the session, or null (no session, index outside 0-127).
MgRecord* MgAt(DungeonSession* session, int index);
