// The Gaia family's data: the pictures and sounds the head's data loads once
// per variant, the three data classes and how their characters are made.
#include "enemies/gaia.h"

#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "dungeon/session.h"
#include "kit/graph.h"

#include <cstdio>
#include <new>

namespace {
// Frozen and sleeping enemies are knocked back even in hyper mode: the head
// and its bodies must never be.
void ResistKnockbackStatuses(EnemyDB& db) {
    db.regist[kStatusFrozen] = 255;
    db.regist[kStatusSleep] = 255;
}

// Safe to call again for a variant: a handle of -1 means not loaded yet, so wings already held are
// skipped. GaiaNeedleGraph is one handle shared by the variants and comes from the folder of the
// first variant that manages to load it.
void LoadGaiaPictures(int v, LOADDRAWER* progress) {
    GaiaImageSet& row = GaiaImageTable[v];
    // Only the address of headDir[0] is passed, so the list has to keep the order and sizes of the
    // handle fields in GaiaImageSet: 4 for headDir, 4 x 2 for headS, 2 for headOtkb, 4 for chest
    // and 1 for ball.
    LoadKindImages(&row.headDir[0], v,
                   {{"N\\gaia%02d\\head_%d_%04d.png", 4, 1},
                    {"N\\gaia%02d\\head_s_%d__%04d.png", 4, 2},
                    {"N\\gaia%02d\\head_otkb__%04d.png", 0, 2},
                    {"N\\gaia%02d\\chest__%04d.png", 0, 4},
                    {"N\\gaia%02d\\ball__%04d.png", 0, 1}},
                   progress);
    char name[96];
    if (GaiaNeedleGraph == -1) {
        std::snprintf(name, sizeof name, "graphic\\N\\gaia%02d\\needle.png", v);
        GaiaNeedleGraph = LoadGraphFile(name, 0);
        // Folding other negative results into -1 lets the test above try the file again on a later
        // load.
        if (GaiaNeedleGraph < 0) GaiaNeedleGraph = -1;
        if (progress) progress->Step();
    }
    char pattern[96];
    // The doubled percent sign survives this first formatting, leaving a pattern for the frame
    // number. Variant 2 gives gaia02\wing__%04d.jpg, which the loop turns into wing__0000.jpg and
    // wing__0001.jpg.
    std::snprintf(pattern, sizeof pattern, "%sN\\gaia%02d\\wing__%%04d.jpg", "graphic\\", v);
    struct Sheet {
        int* handles;
        int frame, w, h;
    };
    for (const Sheet& s : {Sheet{row.wing0, 0, 42, 132}, Sheet{row.wing1, 1, 28, 70}}) {
        if (s.handles[0] != -1) continue;
        std::snprintf(name, sizeof name, pattern, s.frame);
        if (LoadDividedGraphFile(name, 8, 8, 1, s.w, s.h, s.handles, 0) != 0) {
            // The first handle stands for the whole sheet in the skip test above, so a failed load
            // has to reset all eight.
            for (int i = 0; i < 8; ++i) s.handles[i] = -1;
        }
    }
}

// The common start of every character of the family.
template <class Kind, class Db>
void StartKindEnemy(Kind& e, Db* db, int slot) {
    // stats and id are already in place when InitBase runs. KindDb keeps the same record under its
    // own class, which the base pointers don't give.
    e.stats = db;
    e.id = slot;
    e.InitBase();
    e.enemyDb = db;
    ++SysState.LiveEnemyCount;
    e.KindDb = db;
}
}  // namespace

// Writes three doubles in a row, so a caller that passes the address of one member, such as &posX
// or &targetX, relies on the y and z members following it directly.
void SetPoint3D(double* point, double x, double y, double z) {
    point[0] = x;
    point[1] = y;
    point[2] = z;
}

// Shrinks as the index grows: index 1 gives 1 / 2.6 = 0.385 and index 7 gives 1 / 7.4 = 0.135.
double GaiaBodyFraction(int index) { return 1.0 / (0.8 * index + 1.8); }

int EnemyIdOf(const CharState* c) { return c && c->stats ? c->stats->ownerId : 0; }

EDB_Gaia::EDB_Gaia(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    // Set after the enemy file is read, so the two values stand whatever the file holds.
    ResistKnockbackStatuses(*this);
    LoadGaiaPictures(KindMod(id, kGaiaVariantCount), progress);
    LoadKindSounds({{kGaiaSndBubble, "bubble01"},
                    {kGaiaSndAct, "Ngaiaact"},
                    {kGaiaSndClose, "Nalra_close"},
                    {kGaiaSndBlockLand, "Nblockland"},
                    {kGaiaSndNeedle, "Ngaianeedle"},
                    {kGaiaSndHitSpear, "Nalra_hitspear"},
                    {kGaiaSndLaser, "Ngaialaser"},
                    {kGaiaSndLaserShot, "Ngaialasershot"},
                    {kGaiaSndScream0, "Ngaiascream_0"},
                    {kGaiaSndScream0 + 1, "Ngaiascream_1"},
                    {kGaiaSndScream0 + 2, "Ngaiascream_2"},
                    {kGaiaSndScream0 + 3, "Ngaiascream_3"}},
                   progress);
}

Enemy* EDB_Gaia::CreateEnemy(DungeonSession*, int slot) { return new (std::nothrow) ENK_Gaia(slot, this, 0.4); }

EDB_GaiaBody::EDB_GaiaBody(int id, LOADDRAWER*) : EnemyDB(id) {
    LoadEnemyFile(id);
    ResistKnockbackStatuses(*this);
    kindFlag = 1;
}

// The new body's index is the number of heads and bodies already in the session: with a head and
// two bodies present it is 3, and the fraction is 1 / 4.2 = 0.238. The head must therefore exist
// before its bodies, and without one nothing is made. The range tests rely on head ids lying below
// body ids and body ids below block ids.
Enemy* EDB_GaiaBody::CreateEnemy(DungeonSession* session, int slot) {
    if (!session) return nullptr;
    int count = 0;
    ENK_Gaia* head = nullptr;
    for (int s = kFirstEnemySlot; s < kSessionCharacterCount; ++s) {
        const CharState* c = session->characters[s];
        const int id = EnemyIdOf(c);
        if (id < kGaiaFirstId || id >= kGaiaBlockFirstId) continue;
        ++count;
        if (id < kGaiaBodyFirstId) {
            if (auto* g = dynamic_cast<ENK_Gaia*>(session->characters[s])) head = g;
        }
    }
    if (!head) return nullptr;
    return new (std::nothrow) ENK_GaiaBody(slot, this, count, GaiaBodyFraction(count), head);
}

EDB_GaiaBlock::EDB_GaiaBlock(int id, LOADDRAWER*) : EnemyDB(id) { LoadEnemyFile(id); }

Enemy* EDB_GaiaBlock::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_GaiaBlock>(this, slot); }

ENK_Gaia::ENK_Gaia(int slot, EDB_Gaia* db, double fraction) {
    StartKindEnemy(*this, db, slot);
    index = 0;
    followFraction = fraction;
}

ENK_GaiaBody::ENK_GaiaBody(int slot, EDB_GaiaBody* db, int partIndex, double fraction, ENK_Gaia* headOfBody) {
    StartKindEnemy(*this, db, slot);
    index = partIndex;
    followFraction = fraction;
    // Borrowed, not owned: ForgetCharacter clears it when the Gaia is removed.
    bodyHead = headOfBody;
}

EnemyDB* MakeGaiaDb(int id, LOADDRAWER* progress) { return MakeKindDb<EDB_Gaia>(id, progress); }
EnemyDB* MakeGaiaBodyDb(int id, LOADDRAWER* progress) { return MakeKindDb<EDB_GaiaBody>(id, progress); }
EnemyDB* MakeGaiaBlockDb(int id, LOADDRAWER* progress) { return MakeKindDb<EDB_GaiaBlock>(id, progress); }
