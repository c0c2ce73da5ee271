/*
 * Turns points of the floor plane, with a height, into screen points by intersecting straight
 * lines. SetupFieldView has to run before the drawing code, since it resets both records and then
 * derives the near height unit and the view extents, the latter through Project itself. Results
 * stay in the shared slots until something projects into the same slot again, so callers read them
 * before that. The screen shake is added when a slot is written, not when it is read.
 */
#include "dungeon/field_view.h"

#include "core/angle.h"
#include "dungeon/effect_primitives.h"

#include <cmath>

FieldViewRecord FieldView;
FieldCameraRecord FieldCamera;
int ScreenShakeX = 0;
int ScreenShakeY = 0;
int ShakeRequestX = 0;
int ShakeRequestY = 0;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kPlaneWidth = 1320.0;
}  // namespace

void FieldViewRecord::Project(int slot, double X, double Y, double z) {
    if (slot < 0 || slot >= kFieldViewSlots) return;
    double sx = 0.0;
    double sy = 0.0;
    if (X == 0.0 && Y == 0.0) {
        sx = farLeftX;
        sy = farY;
    } else if (X == 0.0 && Y == nearDepth) {
        sx = nearLeftX;
        sy = nearY;
    } else if (X == 0.0) {
        // The general construction degenerates at X = 0: mirror the right edge.
        Project(slot, kPlaneWidth, Y, z);
        // The inner call has already added the shake, so it is taken off before mirroring about x
        // = 320 and then put back. On the far edge, 750.3125 becomes -110.3125.
        slots[slot].x = 640.0 - (slots[slot].x - ScreenShakeX) + ScreenShakeX;
        return;
    } else if (Y == 0.0) {
        sx = farLeftX + X * farScale;
        sy = farY;
    } else if (Y == nearDepth) {
        sx = nearLeftX + X * nearScale;
        sy = nearY;
    } else {
        double p[2];
        // The point lies where the line of constant X crosses the diagonal from plane (0, 0). For
        // (660, 540) that diagonal meets the near edge at 660 * 1080 / 540 = 1320. If the lines do
        // not cross, the slot keeps its old content.
        if (!IntersectLines(p, farLeftX, farY, nearLeftX + (X * nearDepth / Y) * nearScale, nearY,
                            farLeftX + X * farScale, farY, nearLeftX + X * nearScale, nearY)) {
            return;
        }
        sx = p[0];
        sy = p[1];
    }
    if (z != 0.0) {
        // The height unit is blended by how far down the screen the foot lies, and the raised
        // point is then moved along the line from the nadir through the foot.
        const double t = (sy - farY) / planeHeight;
        const double unit = t * nearHeightUnit + (1.0 - t) * farHeightUnit;
        const double top = sy - z * unit;
        double p[2];
        if (!IntersectLines(p, nadirX, nadirY, sx, sy, 0.0, top, 1.0, top)) return;
        sx = p[0];
        sy = p[1];
    }
    slots[slot].x = sx + ScreenShakeX;
    slots[slot].y = sy + ScreenShakeY;
}

int FieldViewRecord::SlotX(int slot) const {
    return slot >= 0 && slot < kFieldViewSlots ? EffectTrunc(slots[slot].x) : 0;
}

int FieldViewRecord::SlotY(int slot) const {
    return slot >= 0 && slot < kFieldViewSlots ? EffectTrunc(slots[slot].y) : 0;
}

double FieldViewRecord::ScaleAt(double X, double Y, double z) {
    Project(14, X, Y + 1.0, z);
    Project(15, X, Y - 1.0, z);
    // The shake cancels out in this difference. A local scale d of 1 gives 1.15, and 0.5 gives
    // 0.735 * 1.15, about 0.845.
    const double d = (slots[14].y - slots[15].y) * 0.5;
    return ((d - 1.0) * 0.53 + 1.0) * 1.15;
}

double FieldViewRecord::ScaleAtCell(double x, double y, double z) {
    return ScaleAt((x - FieldCamera.centreX) * kPlanePixelsPerCell + FieldCamera.planeX,
                   (y - FieldCamera.centreY) * kPlanePixelsPerCell + FieldCamera.planeY, z);
}

void FieldViewRecord::ProjectRing(int firstSlot, int n, double centreX, double centreY, double baseZ,
                                  double azimuth, double tilt, double startAngle, double radius) {
    const double sinAz = TableSin(azimuth);
    const double cosAz = TableCos(azimuth);
    const double sinTilt = TableSin(tilt);
    const double cosTilt = TableCos(tilt);
    for (int i = 0; i < n; ++i) {
        const double theta = 2.0 * kPi * i / n + startAngle;
        const double s = TableSin(theta);
        const double c = TableCos(theta);
        // Tilt 0 stands the circle upright and pi / 2 lays it flat at baseZ. A height unit counts
        // as 42.5 plane pixels, so an upright radius of 85 reaches 2 units up.
        const double px = centreX + radius * (sinAz * c - cosAz * sinTilt * s);
        const double py = centreY - radius * (cosAz * c + sinAz * sinTilt * s);
        const double pz = baseZ + radius * cosTilt * s / 42.5;
        Project(firstSlot + i, px, py, pz);
    }
}

void SetupFieldView() {
    FieldViewRecord& v = FieldView;
    v = FieldViewRecord{};
    // The near height unit: the far-left corner raised by one unit, carried
    // along the left edge to the near corner.
    double h[2];
    // h is where the left edge meets the centre line, the vanishing point through which the raised
    // edge must also pass.
    if (IntersectLines(h, v.nearLeftX, v.nearY, v.farLeftX, v.farY, 320.0, 0.0, 320.0, 1.0)) {
        const double a = std::atan2(v.farY - v.nadirY, v.farLeftX - v.nadirX);
        const double rx = std::tan(a + kPi / 2.0) * v.farHeightUnit + v.farLeftX;
        const double ry = v.farY - v.farHeightUnit;
        double n[2];
        if (IntersectLines(n, v.nadirX, v.nadirY, v.nearLeftX, v.nearY, h[0], h[1], rx, ry)) {
            v.nearHeightUnit = v.nearY - n[1];
        }
    }
    FieldCamera = FieldCameraRecord{};
    v.Project(0, 20.0, -65.0, 0.0);
    v.Project(1, 1300.0, 1215.0, 0.0);
    v.Project(2, 660.0, 575.0, 0.0);
    // Slots 0 and 1 lie ten cells from the camera point on each axis. Without shake a is 8 and b
    // is 6, giving extents 5 and 4 and reaches 6 and 5.
    const int a = static_cast<int>(12800.0 / (2.0 * (660.0 - v.slots[0].x)));
    const int b = static_cast<int>(9600.0 / (2.0 * (v.slots[1].y - v.slots[2].y)));
    v.ViewExtentX = a / 2 + 1;
    v.ViewExtentY = b / 2 + 1;
    v.ViewReachX = a / 2 + 2;
    v.ViewReachY = b / 2 + 2;
}
