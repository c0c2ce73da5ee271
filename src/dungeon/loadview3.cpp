// The farewell screen of save-and-quit: its life over the play scene's frames
// and its own frames once the title has taken it over.
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/sound_objects.h"
#include "dungeon/loading_views.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "town/options.h"

#include <cstdio>
#include <initializer_list>

LOADVIEW3::LOADVIEW3() { counter = 0; }

LOADVIEW3::~LOADVIEW3() { DeletePictures(); }

void LOADVIEW3::Start(int hero, int) {
    counter = 0;
    maskDrawn = false;
    ownFrames = SceneSelect == 0;
    savedVoiceVolume = VoiceVolume;
    voicePlayed = false;
    heroine = static_cast<int8_t>(hero);
    LoadPictures();
    FadeOutCurrentBgm(Bgm, 60, false);
    SetSoundVolumes(0, 0);
}

void LOADVIEW3::End() {}

void LOADVIEW3::LoadPictures() {
    char path[64];
    discImage = LoadGraphFile("graphic\\O_load\\3_circle.png");
    std::snprintf(path, sizeof path, "graphic\\O_load\\3_character%d_0.jpg", heroine);
    portraitImages[0] = LoadGraphFile(path);
    std::snprintf(path, sizeof path, "graphic\\O_load\\3_character%d_1.png", heroine);
    portraitImages[1] = LoadGraphFile(path);
    captionImage = LoadGraphFile("graphic\\O_load\\3_goodbye.png");
    discMask = EffectsReduced ? -1 : LoadMaskImage("graphic\\O_load\\3_circlemask.png");
}

void LOADVIEW3::DeletePictures() {
    for (int* h : {&discImage, &portraitImages[0], &portraitImages[1], &captionImage}) {
        if (*h != -1) DeleteGraphHandle(*h);
        *h = -1;
    }
    if (discMask != -1) DeleteMaskHandle(discMask);
    discMask = -1;
}

bool LOADVIEW3::Step() {
    if (counter <= kLoadViewIdle) return true;
    // While the play scene runs it paces the frames this view draws over.
    if (LoadViewFrameDue(*this, SceneSelect != 0)) return true;
    if (!ownFrames && SceneSelect == 0) {
        // The title has released every picture: the view's own are loaded
        // again (the old handles are gone, so they are not deleted).
        ownFrames = true;
        LoadPictures();
    }
    bool result = true;
    if (ownFrames && !loadview_detail::BeginOwnFrame(result)) return result;
    Draw(counter);
    return ownFrames ? loadview_detail::EndOwnFrame() : true;
}

void LOADVIEW3::Draw(int c) {
    DrawClockWipe(c);
    DrawDisc(c);
    DrawPortrait(c);
    if (c < 40) DrawBubbles(c);
    if (c >= 30) DrawCaption(c);
}
