// Drawing one shown event picture by its state: images turned, scaled,
// mirrored and cross-faded from the previous image; opaque backgrounds (which
// raise the event system's overlay darkness); colour fills; captions, plain
// or on a label plate; a small window opening around an image; animation
// strips; the item and money panels; and the five decorative effects.
//
// A picture that runs a mask transition first draws this frame's mask and is
// drawn through it; a cascade follower is drawn through the mask screen while
// one is in use, and not at all when none is and its transition hid its
// picture. The event layers call this for pictures 0 … 3 after the field or
// world map and 4 … 11 above the heads-up display.
#pragma once

class EventSystem;
class EvPicture;

// Draws the picture (nothing for a hidden one). Leaves the blend mode at none
// with strength 255 and drawing through the mask screen off.
void DrawEvPicture(EventSystem& events, EvPicture& picture);
