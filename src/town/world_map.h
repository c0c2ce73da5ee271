// The world map between the dungeons: here only what the event runner and
// the event commands reach of it. The full map will add its points, its
// drawing and its update; its constructor will register its own script
// names and clear DiveEnding.
#pragma once

constexpr int kBarTalkCount = 180;

struct BarTalk {
    int id = -1;  // -1: free
    unsigned char seen = 0;
};

struct WMap {
    BarTalk barTalks[kBarTalkCount];
    int barTalkCount = 0;
    // Added to the map's scroll while an event moves the view.
    int eventScrollX = 0;
    int eventScrollY = 0;
};

// The world map while it is shown; null otherwise.
extern WMap* CurrentWMap;
