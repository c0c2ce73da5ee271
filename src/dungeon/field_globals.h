// The field view's camera centre and screen-shake globals that the map
// effects read and reset.
#pragma once

struct FieldCameraState {
    int planeX = 660, planeY = 575;  // where the camera centre lies in plane space
    double centreX = 0.0, centreY = 0.0;  // the map point shown there
    int focusFrames = 0;
    double focusX = 0.0, focusY = 0.0;
};

extern FieldCameraState FieldCamera;
extern int ScreenShakeX, ScreenShakeY;    // added to every projected point
extern int ShakeRequestX, ShakeRequestY;  // the shake wanted for the next frame
