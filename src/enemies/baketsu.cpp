// The BAKETSU's data, its construction and its set-up, which loads the body
// picture set of its slot.
#include "enemies/baketsu.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/sound_objects.h"
#include "core/system_state.h"
#include "kit/graph.h"

#include <cstdio>
#include <new>

EDB_BAKETSU::EDB_BAKETSU(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    // Only the pictures shared by every body set load here; the heads and strips wait for
    // SpawnSetup.
    LoadKindImages(BaketsuImages + kBaketsuHand, 0,
                   {{"N\\baketsu%02d\\hand.png", 0, 1},
                    {"N\\baketsu%02d\\foot__%04d.png", 0, 6},
                    {"N\\baketsu%02d\\shockwave.png", 0, 1},
                    {"N\\baketsu%02d\\cannon%04d.png", 0, 2},
                    {"N\\baketsu%02d\\cannonmove.jpg", 0, 1}},
                   progress);
    LoadKindSounds({{kBkLandSound, "Nblockland"},
                    {kBkFootSound, "NbkFoot"},
                    {kBkCannonFallSound, "NbkCannonFall"},
                    {kBkCannonHitSound, "NbkCannonHit"},
                    {kBkHitWallSound, "NbkHitWall"},
                    {kBkSwingSound, "NbkSwing"}},
                   progress);
    for (int n = 0; n < kBkVoiceCount; ++n) {
        StActiveSound*& entry = SoundObjectTable[kBkFirstVoice + n];
        // A sound that already exists is kept, so building the data again makes no duplicate.
        // Progress steps either way, which keeps the count of steps the same.
        if (!entry) {
            char name[16];
            std::snprintf(name, sizeof name, "N\\bk%04d", n);
            entry = new (std::nothrow) StActiveSound("sound\\vo\\", name, &VoiceVolume);
        }
        if (progress) progress->Step();
    }
}

Enemy* EDB_BAKETSU::CreateEnemy(DungeonSession*, int slot) { return new (std::nothrow) ENK_BAKETSU(slot, this); }

EnemyDB* MakeBaketsuDb(int id, LOADDRAWER* progress) {
    if (id != 6000) return nullptr;  // the picture table holds variant 0 only
    return MakeKindDb<EDB_BAKETSU>(id, progress);
}

ENK_BAKETSU::ENK_BAKETSU(int slot, EDB_BAKETSU* db) {
    stats = db;
    id = slot;
    InitBase();
    enemyDb = db;
    ++SysState.LiveEnemyCount;
    KindDb = db;
    for (BaketsuArm& a : Arms) {
        a.Angle = a.Reach = a.Lift = 0.0;
        a.Hand[0] = a.Hand[1] = a.Hand[2] = 0.0;
    }
}

// Slots 10 and 16 both give set 0, slot 15 gives set 5.
int ENK_BAKETSU::BodySet() const { return KindMod(static_cast<long long>(id) - 10, kBaketsuBodySets); }

bool ENK_BAKETSU::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    const int b = BodySet();
    const int variant = KindDb->ownerId % 40;
    // The head entry doubles as the mark that the set is loaded, so a second BAKETSU with the same
    // set loads nothing. The strips are tested apart, so a retry after a failed head does not load
    // them again.
    if (BaketsuImages[b] == -1) {
        char path[96];
        // Set b owns 16 entries from 6 + 16 * b; set 5 ends at 101, right before the hand picture
        // at 102.
        int* strips = BaketsuImages + kBaketsuStripBase + kBaketsuStrips * b;
        if (strips[0] == -1) {
            std::snprintf(path, sizeof path, "graphic\\N\\baketsu%02d\\body%d.jpg", variant, b);
            LoadDividedGraphFile(path, kBaketsuStrips, kBaketsuStrips, 1, 16, 82, strips);
        }
        std::snprintf(path, sizeof path, "graphic\\N\\baketsu%02d\\head%d.png", variant, b);
        const int head = LoadGraphFile(path, 0);
        // Any failure is stored as -1, the value tested above, so the next spawn tries again.
        BaketsuImages[b] = head < 0 ? -1 : head;
        ++SysState.DebugLog2;
    }
    z = 0.0;
    BodyScale = 1.4;
    BodyLift = 0.0;
    facing = 0.25;
    BodyYaw = 0.25;
    BodyPitch = BodyRoll = FeetYaw = Gait = 0.0;
    // hp and maxHp must be filled before this runs. Poise starts at a twentieth of the maximum: 50
    // for 1000.
    LastHp = hp;
    Poise = maxHp / 20;
    hyper = 1;
    Arms[0].Side = 1.0;
    Arms[1].Side = -1.0;
    state = 0;
    AllocLinks(8);
    return true;
}
