// The picture viewer: one picture, possibly larger than the screen, on a
// screen of its own. The direction keys scroll it 3 pixels a frame; Z, X or
// Esc close it. It runs its own frame loop inside the call, so everything
// else stands still while it is open.
#pragma once

// `path` is a game path ("graphic\S\map.jpg"). `options` may name "S" (fade
// in from black over 60 frames as it opens) and "E" (fade out to black over
// 60 frames as it closes), anywhere and in either case. False when the window
// is to close; true when the player closed the viewer, and also when the
// picture could not be loaded (then no frame passes). The picture is deleted
// on every way out.
bool ShowScrollPicture(const char* path, const char* options);
