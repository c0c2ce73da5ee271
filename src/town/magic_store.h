// The magic shop: a facility menu that sells nothing and improves one item
// of the bag with other items of the bag, free of charge, through three
// services (town/magic_services.h). The player picks a service, a target,
// attaches materials one at a time while a panel previews the result, and
// confirms: the target and the materials leave the bag, the result enters it.
//
// Screens (GameFloor; k = 1 … 3 the service, menuCursor + 1):
//   22000 / 22050 / 22060   top menu: entered / after the gear screen (cursor
//                           on entry 3) / after a sort (cursor kept)
//   22001 … 22003           top menu back from service k
//   22k00 22k01 22k02 22k05 22k40
//                           target list: from the top menu / the materials /
//                           the result / an empty material list / a sort
//   22k50 22k80             materials and the confirm button / after a sort
//   22900 + k               the result
//   20020                   the gear screen (back at 22050)
#pragma once

#include "town/facility_menu.h"
#include "town/magic_services.h"

#include <cstdint>
#include <memory>

class StActiveSound;

constexpr int kMagicServiceCount = 3;
constexpr int kMagicVoiceCount = 8;
constexpr int kMagicAttachCapacity = 1800;
constexpr int kMagicMenuLast = 3;          // entry 3: "所持品を確認"
constexpr int kMagicShopBack = 22050;      // top menu, cursor on entry 3
constexpr int kMagicShopSorted = 22060;    // top menu after a sort
constexpr int kMagicShopGear = 20020;      // the gear screen
constexpr int kMagicResultCode = 22900;    // + k
constexpr int kMagicShopPassesPerFrame = 8;
constexpr int kMagicFlightFrames = 6;      // circleFrame -6 … 0: the icon flies
constexpr int kMagicBurstFrames = 24;      // circleFrame 1 … 24: the burst

class MagicStore : public WmapSpecialMenu {
public:
    // In town the shopkeeper's eight voices; the three services.
    MagicStore();
    ~MagicStore() override;

    void Reset() override;
    void Update() override;
    void Draw() override;

    // Rebuilds every service's lists from the bag. With a service and h ≥ 0
    // that service's cursor of `list` goes onto the first entry holding h.
    void OfferBagToServices(MagicStoreSeed* service, int list, ItemHandle h);

    void DrawServiceMenu(int alpha, int dx, double g) const;
    void DrawTargetList(int dy, double g) const;
    void DrawMaterialList(int dx, double g) const;
    void DrawPreviewPanel(int dy) const;
    void DrawMagicCircle(bool particles, double g) const;

    uint8_t voicesOn = 0;
    std::unique_ptr<StActiveSound> voices[kMagicVoiceCount];
    std::unique_ptr<MagicStoreSeed> services[kMagicServiceCount];
    int attachedCount = 0;
    int attached[kMagicAttachCapacity];
    int menuCursor = 0;
    int column = 0;  // material screen: 0 the list, 1 the confirm button
    int menuLast = kMagicMenuLast;
    int circleFrame = 0;
    int flyingIcon = -1;

private:
    // One screen step each; false when the shop closed.
    void StepTopMenu(bool begin);
    void StepService(bool begin);
    void StepResult(bool begin);
    void SwitchTo(int code);
    // Stops every voice and plays one of `count` voices from `first`.
    void PlayVoice(int first, int count = 1);
    void TakeBackLast(MagicStoreSeed& s);
    void Attach(MagicStoreSeed& s, ItemHandle h, bool& refresh);
    void Confirm(MagicStoreSeed& s, int k);
    void DrawAttachFlight(double y1) const;
    void DrawAttachBurst(double y1) const;
    // The service the top-menu cursor names, null on entry 3.
    const MagicStoreSeed* OpenService() const;
};
