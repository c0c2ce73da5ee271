// Code classes of the generator grid shared by its cell, room and road
// operations.
#pragma once

// The four directions: 0 -x, 1 -y, 2 +x, 3 +y.
constexpr int kDirDx[4] = {-1, 0, 1, 0};
constexpr int kDirDy[4] = {0, -1, 0, 1};

constexpr int kGenSeparator = 13;
constexpr int kGenLargeRoomWall = 21;
constexpr int kGenSmallRoomInnerWall = 11;

// Cells the write protection keeps: -1, walls 5 … 14, the fence, switches,
// boxes, closed doors, small-room floor and doors, large-room floor, and the
// special cells 120 … 299.
constexpr bool IsProtectedGenCode(int c) {
    return c == -1 || (c >= 5 && c <= 14) || c == 20 || (c >= 50 && c <= 99) || (c >= 101 && c <= 103) ||
           c == 110 || (c >= 120 && c <= 299);
}

// Doors in front of which no wall is written: 90 … 99, 102, 103.
constexpr bool IsGenDoorCode(int c) { return (c >= 90 && c <= 99) || c == 102 || c == 103; }
