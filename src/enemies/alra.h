// The Alra (IDs 6080-6119): a plant boss that never moves, built as a
// group. Its body carries a flower head on a stem that fires volleys; eight
// roots (alra_root.h) travel underground and stab at the heroine, two of
// them can seize her and drag her to the Alra, which takes her at its mouth
// and eats her; a ring of lilies stands in front of it. Data and set-up
// here, behaviour in alra_behave.cpp, drawing in alra_draw.cpp.
#pragma once

#include "core/graphic_tables.h"
#include "enemies/enemy_kind.h"

struct PartQuad;

class EDB_Alra : public EnemyDB {
public:
    EDB_Alra(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;

    int LilyCount = 4;  // 6 when made while dungeon 80 is played
    int RootCount = 8;
};

class ENK_Alra : public KindEnemy<EDB_Alra> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;
    void DrawShadow(DungeonSession* session) override;
    // A quad's header back to no image, no offset, the image centre, not
    // mirrored, not turned.
    static void InitPartRecord(PartQuad& quad);

    int FlowerAction = 0x5000;  // the flower head's action: 0x5000, 0x6000 aiming, 0x90000 dying
    double StemAngle = 0.25;    // turns
    int RootRound = 1;          // root assignments made
    int SeenHp = 0;             // hit points at the previous step
    int HurtTimer = 0;          // steps of hurt reaction left
    double SwayAngle = 0.0;     // radians
    int SwayFrame = 0;

private:
    void SpawnParts(DungeonSession* session, LOADDRAWER* progress);
    void WakeUp(DungeonSession* session);
    bool Watch(DungeonSession* session);
    void Burst(DungeonSession* session);
    void AssignRoots();
    void WaitToTake(DungeonSession* session);
    void Eat(DungeonSession* session);
    void StemCycle(DungeonSession* session);
    void Volley(DungeonSession* session);
    bool Dying(DungeonSession* session);
    void Sway();
    void Juice(DungeonSession* session) const;
    int GrabStage() const { return links ? links->counter : 0; }
    void SetGrabStage(int v) {
        if (links) links->counter = v;
    }
    double BodyHeight() const { return KindDb ? KindDb->radius : radius; }
};

// The seed the Alra's shots leave, drawn by the map effects.
constexpr int kAlraSeedEntry = 58;
inline int& AlraSeedImage = AlraImages[kAlraSeedEntry];

// Sound entries of the group.
enum AlraSound : int {
    kAlraBombSound = 64, kAlraChargeSound = 65, kAlraOpenStemSound = 66, kAlraBreathSound = 67,
    kAlraOpenSound = 68, kAlraCloseSound = 69, kAlraLeaf0Sound = 70, kAlraLeaf1Sound = 71,
    kAlraHitSpearSound = 72, kAlraVoice0 = 73, kAlraEat0Sound = 81, kAlraEat1Sound = 82, kAlraEatBurnSound = 83
};
// Requests voice n (0-7) of the Alra at x.
void RequestAlraVoice(int n, double x);

constexpr int kAlraRootId = 6120;
// The Alra's image row: root knob, spear and stems start here.
constexpr int kAlraRootImage = 35;
constexpr int kAlraSpearImage = 39;
constexpr int kAlraStemImage = 40;

EnemyDB* MakeAlraDb(int id, LOADDRAWER* progress);
