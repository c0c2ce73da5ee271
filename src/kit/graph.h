// Graphic handles: pictures loaded from files, their cells and sub-images,
// drawable screens and screen captures. A handle is a positive int; -1 means
// none. Calls given -1, a deleted handle or a handle of another kind do
// nothing and return -1.
#pragma once

// Loads a PNG or JPEG file (a game path such as "graphic\S\a.png").
// -1 when it is missing or cannot be decoded. The flag is unused.
int LoadGraphFile(const char* path, int flag = 0);

// Cuts a picture into `total` cells of cellW × cellH, row by row from the top
// left (`across` to a row), sharing its pixels; fills handles[0 … total).
// 0, or -1 (and every handle -1) when the file or the layout is unusable.
int LoadDividedGraphFile(const char* path, int total, int across, int down, int cellW, int cellH, int* handles,
                         int flag = 0);

// A rectangle of `source` sharing its pixels (clipped to it); -1 when empty.
int CreateSubGraph(int x, int y, int w, int h, int source);

int DeleteGraphHandle(int handle, int flag = 0);
int DeleteAllGraphs(int flag = 0);

// 0 with the size, or -1 leaving the outputs untouched.
int QueryGraphSize(int handle, int* width, int* height);

// A graphic that can be the draw target; alphaFlag 1 keeps an alpha channel
// (starting fully transparent), else it starts opaque black.
int CreateDrawableScreen(int width, int height, int alphaFlag);
// The same with the alpha channel chosen by SetDrawableAlphaFlag.
int MakeDrawableScreen(int width, int height);
int SetDrawableAlphaFlag(int flag);

// Copies the rectangle [x1, x2) × [y1, y2) of the current draw target into
// the graphic (its top-left corner first; what does not fit is left out).
int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int handle, int flag = 1);

// Fills a graphic with one opaque colour (parts clamped to 0 … 255).
int FillGraphColor(int handle, int r, int g, int b);

// Hands the picture of drawable screen `from` to drawable screen `to` of the
// same size: `to` then holds what GetDrawScreenGraph from `from` would have
// copied into it, and `from` is cleared as ClearDrawTarget clears. Whole
// screens trade their pixels instead of copying them. -1 (nothing changed)
// for other graphics or sizes; nothing changes when they are one screen.
int MoveScreenPicture(int from, int to);

// Movies held in graphics are not supported: always -1.
int PlayGraphMovie(int handle, int playType, int flag);

// Texture splitting has no meaning for the software renderer; kept for callers.
int SetGraphTextureSplit(int flag);

// Writes a graphic as a PNG file (a plain path), alpha kept where it has one.
int SaveGraphPng(int handle, const char* path);
