// Full-screen movies: Ogg Theora, MP4 and AVI game files.
#pragma once

// Plays a movie game file ("mv\pomradi.mp4") over the whole window, scaled
// with its aspect kept, with its sound through the mixer, until it ends, a
// key or pad button is newly pressed, or the window is asked to close (the
// close request stays set). `scale` and `unused` are accepted for the
// callers' sake. 0 when the movie played, -1 when it cannot be opened.
int PlayMovieFullScreen(const char* file, int scale, int unused = 0);
