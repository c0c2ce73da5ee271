// Software images: pictures held in memory with pixel access (the portrait
// parts are composed this way), and turned into graphics when done.
#pragma once

// Decodes a PNG or JPEG file; -1 when it is missing or cannot be decoded.
int LoadSoftImageFile(const char* path);

// The pixel at (x, y) as 0 … 255 parts; -1 for an invalid handle or a pixel
// outside the image (outputs untouched).
int GetSoftImagePixel(int soft, int x, int y, int* r, int* g, int* b, int* a);
// Writes a pixel (parts clamped to 0 … 255); -1 as above.
int SetSoftImagePixel(int soft, int x, int y, int r, int g, int b, int a);
// 0 with the size, or -1 leaving the outputs untouched.
int QuerySoftImageSize(int soft, int* width, int* height);

int DeleteSoftImage(int soft);
int DeleteAllSoftImages();

// A graphic (with alpha) holding a copy of the image; -1 for an invalid handle.
int CreateGraphFromSoftImage(int soft);
