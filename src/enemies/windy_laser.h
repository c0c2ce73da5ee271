// The path of the windy's lasers (bullet types 15080 and 15081): where the
// laser's head stands at a given age of the bullet. The magic-object step
// moves the head along it and the map-effect renderer draws the trail.
#pragma once

struct MgRecord;

// What the path reads of a laser bullet.
struct WindyLaserShape {
    int type = 15080;
    double x = 0.0, y = 0.0;              // where it was spawned (it stays there)
    double targetX = 0.0, targetY = 0.0;  // the point it was fired toward
    double direction = 0.0;  // radians from the spawn point to the target (first spare double)
    double ownerFacing = -1.0;  // the owner's facing × 2π (third spare double), -1 without owner
};

// The head's map point (cells) at `age` frames.
void WindyLaserPointAt(const WindyLaserShape& laser, int age, double* outX, double* outY);
// The same for a laser bullet of the magic-object table.
void GetWindyLaserPoint(double* outX, double* outY, int age, const MgRecord& laser);
