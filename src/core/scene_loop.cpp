/*
 * Drives the program by SceneSelect: the outer loop makes the scene it names, and the inner loop
 * steps that scene until the value changes. When a scene cannot be made, a dialog with its own
 * frame loop may offer to save, and the outer loop then falls back to the title.
 */
#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/scene.h"
#include "core/sound_objects.h"
#include "kit/folders.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "kit/system.h"
#include "town/play_records.h"
#include "town/save_slots.h"

#include <sys/stat.h>

#include <memory>
#include <string>

namespace {
SceneFactory g_factory = nullptr;
}  // namespace

void SetSceneFactory(SceneFactory factory) { g_factory = factory; }

void RunScene(Scene& scene) {
    PlayFrame = 0;
    const int8_t self = SceneSelect;
    SceneFrameCount = 0;
    Timer1 = 0;
    if (!scene.Start()) {
        // 255 becomes -1 in the signed byte, which is neither scene, so RunSceneLoop ends as well.
        SceneSelect = static_cast<int8_t>(255);
        return;
    }
    SavedNoticeTimer = 20000;
    while (SceneSelect == self) {
        const int fadeStep = SceneFrameCount % 4 == 0 ? 4 : 0;
        if (!EndFrame(true, FrameTiming.DrawSkip == 0, fadeStep)) break;
        scene.Step();
    }
}

void RunSceneLoop() {
    int previous = 0;
    SceneSelect = 0;
    for (;;) {
        if (SceneSelect != 0 && SceneSelect != 1) break;
        // The scene is deleted at the end of each pass, so the old one is gone before the next is
        // made.
        std::unique_ptr<Scene> scene((g_factory ? g_factory : CreateScene)(SceneSelect));
        if (!scene) {
            // If play (1) fails after the title (0), the dialog shows, previous becomes 1 and the
            // title is tried. If the title fails too, SceneSelect is 0 and the loop ends instead
            // of repeating the dialog forever.
            if (!ShowSceneSwitchError(previous) || SceneSelect == previous || SceneSelect == 0) break;
            previous = SceneSelect;
            SceneSelect = 0;
            continue;
        }
        ResetInputState(GameInput);
        previous = SceneSelect;
        RunScene(*scene);
    }
}

bool ShowSceneSwitchError(int previousScene) {
    FadeOutAllBgm();
    ResetBgmRequestState(0);
    // The cast turns a slot of -1 into 255, so no save is offered for it.
    const bool askSave = previousScene == 1 && static_cast<uint8_t>(CurrentSaveSlot) <= 7;
    int cursor = askSave ? 0 : 1;
    const uint32_t white = PackColor(255, 255, 255);
    const uint32_t orange = PackColor(255, 100, 0);
    if (!EndFrame(true, true, 0)) return false;
    for (int frame = 0;; ++frame) {
        ClearDrawTarget();
        // Frames 0 to 8 show no text and take no input, so a press made as the dialog opens cannot
        // answer it unseen.
        if (frame > 8) {
            if (askSave) MoveMenuCursorVertical(&cursor, 0, 1, false);
            if (GameInput.ButtonsNow & ~GameInput.ButtonsPrevious & BTN_Z) {
                if (askSave && cursor == 0) WriteSaveSlot();
                // Returning skips this frame's EndFrame, so sounds still requested here would
                // otherwise start in the next scene.
                SoundEffectPool[kSeSysEnter].requestCount = 0;
                SoundEffectPool[kSeSysSelect].requestCount = 0;
                ResetInputState(GameInput);
                return true;
            }
            DrawString(20, 30, "メモリ不足あるいは他の原因により、シーンの切替でエラーが発生しました。", white);
            if (askSave) {
                DrawString(20, 50, "プレイデータを保存しますか？", white);
                DrawString(45, 75, "はい", cursor == 0 ? orange : white);
                DrawString(45, 95, "いいえ", cursor == 1 ? orange : white);
            }
        }
        if (!EndFrame(true, true, 0)) return false;
    }
}

bool EnsureSaveFolder() {
    const std::string folder = kit::WritableFolder() + "/savedata";
    struct stat st {};
    // A plain file of that name gives false; it is not replaced.
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    return mkdir(folder.c_str(), 0755) == 0;
}
