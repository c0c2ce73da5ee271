// The projection of the field: the floor is a tilted plane seen from above
// and in front, drawn in three spaces: map space (cells), plane space (64
// plane pixels a cell, the camera centre at plane point (660, 575); x 0 …
// 1320, y 0 … 1080 from the far to the near edge) and screen space. Heights
// are in floor heights. Every drawing routine of the field turns positions
// into screen points through the one FieldView.
#pragma once

constexpr int kFieldViewSlots = 16;
constexpr double kPlanePixelsPerCell = 64.0;

struct FieldScreenPoint {
    double x = 0.0;
    double y = 0.0;
};

struct FieldViewRecord {
    double nadirX = 320.0;  // where vertical lines converge, below the screen
    double nadirY = 920.0;
    double farLeftX = -110.3125;  // screen point of plane (0, 0)
    double farY = -62.8125;
    double nearLeftX = -443.40625;  // screen point of plane (0, 1080)
    double nearY = 765.9375;
    double nearDepth = 1080.0;
    double farScale = 0.6519886363636364;  // screen pixels per plane pixel along the far edge
    double nearScale = 1.1566761363636364;
    double planeHeight = 828.75;  // nearY - farY
    double nearHeightUnit = 39.4453125;  // screen pixels per unit of height at the near edge (SetupFieldView)
    double farHeightUnit = 39.4453125;
    // Scratch output of Project, shared by all drawing code; ScaleAt
    // overwrites 14 and 15.
    FieldScreenPoint slots[kFieldViewSlots];
    // Cells per axis within which enemies count as near the view, and take
    // targets (SetupFieldView).
    int ViewExtentX = 5;
    int ViewExtentY = 4;
    int ViewReachX = 6;
    int ViewReachY = 5;

    // Projects plane point (planeX, planeY) at height z into `slot` (0 … 15).
    void Project(int slot, double planeX, double planeY, double z);
    // A slot's screen point in whole pixels for the integer draws, held
    // inside the int range as EffectTrunc holds it (a point of a huge enemy
    // lies far off the screen); a slot outside 0 … 15 gives 0.
    int SlotX(int slot) const;
    int SlotY(int slot) const;
    // The size factor of sprites at that plane point.
    double ScaleAt(double planeX, double planeY, double z);
    // ScaleAt of the plane point of map position (x, y).
    double ScaleAtCell(double x, double y, double z);
    // n points of a circle (plane pixels, angles in radians) into slots
    // firstSlot … firstSlot + n - 1.
    void ProjectRing(int firstSlot, int n, double centreX, double centreY, double baseZ, double azimuth,
                     double tilt, double startAngle, double radius);
};

// The cell the view is centred on and its focus.
struct FieldCameraRecord {
    int planeX = 660;  // where the camera centre lies in plane space
    int planeY = 575;
    double centreX = 0.0;  // the map point shown at the camera plane point
    double centreY = 0.0;
    int focusFrames = 0;  // while positive the camera is drawn towards the focus point
    double focusX = 0.0;
    double focusY = 0.0;
    // The look-ahead offset added to the heroine's position, and the share of
    // the remaining distance the centre covers a frame.
    double LeadX = 0.0;
    double LeadY = 0.0;
    double FollowRate = 0.035;
};

extern FieldViewRecord FieldView;
extern FieldCameraRecord FieldCamera;
// Added to every projected point of the frame, and the shake effects ask
// for the next frame.
extern int ScreenShakeX;
extern int ScreenShakeY;
extern int ShakeRequestX;
extern int ShakeRequestY;

// Fills the projection and resets the camera (once per dungeon session).
void SetupFieldView();
