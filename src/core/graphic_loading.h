// How the shared picture tables are loaded: each set is a list of file
// groups, loaded in order with a Step of the progress view after each file.
#pragma once

class LOADDRAWER;

// One group of files filling `outer` × `inner` consecutive entries. The
// pattern is the file name under "graphic\": with one number it is formatted
// with first … first + inner − 1, with two numbers with the outer index j and
// then the inner number; a pattern without a number names one file.
struct ImageFileGroup {
    int* handles;
    int outer;
    int inner;
    const char* pattern;
    int first;
    int flags;
};

enum ImageGroupFlags : int {
    kStepAfterEach = 0,
    kStepOnce = 1,      // one Step after the whole group
    kNoStep = 2,        // no Step after this group's files
    kSplitOffBefore = 4,  // pictures from here on each in one texture
    kSplitOnAfter = 8,    // and back to split textures after this group
};

// Loads each group in order; false as soon as the view asks to stop.
bool LoadImageGroups(LOADDRAWER* view, const ImageFileGroup* groups, int count);
// Sets every entry of the groups to -1 without deleting.
void ClearImageGroups(const ImageFileGroup* groups, int count);

// Loads "graphic\" + name (deleting what the entry held); -1 when the name
// does not fit the path buffer or the file cannot be loaded.
void LoadGraphicEntry(int& handle, const char* name);
// The same for a picture cut into cells.
void LoadDividedGraphicEntry(int* handles, const char* name, int total, int across, int down, int cellW,
                             int cellH);

// The tables of each set, for the loaders and the start-up reset.
extern const ImageFileGroup kUiImageGroups[];
extern const int kUiImageGroupCount;
extern const ImageFileGroup kEffectImageGroupsA[];  // up to the thunder blade picture
extern const int kEffectImageGroupCountA;
extern const ImageFileGroup kEffectImageGroupsB[];  // after its cuts, up to the faces
extern const int kEffectImageGroupCountB;
extern const ImageFileGroup kEffectImageGroupsC[];  // from the face base on
extern const int kEffectImageGroupCountC;
