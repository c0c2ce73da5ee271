// The two scenes of the game (title and play) share this base. The scene
// loop makes one, calls Start once and then Step once a frame until
// SceneSelect names another scene, and deletes it.
#pragma once

class Scene {
public:
    virtual ~Scene() = default;
    // Prepares the scene; false when it cannot start (the program then ends).
    virtual bool Start() = 0;
    // One frame: update and drawing onto the back buffer.
    virtual void Step() = 0;
};

// Runs one scene until SceneSelect changes.
void RunScene(Scene& scene);

// The scene loop of start-up: title, play, … until SceneSelect names no scene.
void RunSceneLoop();

// The dialog after a scene could not be made; true when the player confirmed
// it, false when the window was closed while it showed.
bool ShowSceneSwitchError(int previousScene);

// Makes sure the writable folder holds "savedata"; true when it exists or
// could be made.
bool EnsureSaveFolder();

// Handed to the kit: rebuilds the game's pictures after a lost device.
void RestoreGraphicsCallback();

// Makes the scene that `select` names (0 title, 1 play) or null for any other
// value or when it cannot be made. The scene code (town) provides it.
Scene* CreateScene(int select);

// The function the scene loop makes its scenes with: CreateScene, unless a
// test put its own in place (null restores CreateScene).
using SceneFactory = Scene* (*)(int select);
void SetSceneFactory(SceneFactory factory);
