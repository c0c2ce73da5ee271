// Route B's key script: one fixed list of key presses, played the same way
// headless (milliseconds turned into frames) and through a real window.
// A line is "<wait ms> <key> <hold ms>" with an optional "#" comment; the
// wait runs from the release of the line before. Keys joined by "+"
// ("Z+RIGHT") go down together, in order, and come up together. A key of the form
// "@name" is a milestone instead of a press: a capture and the checks the
// player attaches to that name ("@restart" ends the game process and
// starts a fresh one, whose clock starts again at 0).
#pragma once

#include <string>
#include <vector>

namespace mainroad {

struct KeyLine {
    int waitMs = 0;
    std::string key;   // "Z", "X", "ESC", "UP", "Z+RIGHT", … or "@milestone"
    int holdMs = 0;
    int line = 0;      // line number in the file
    bool IsMilestone() const { return !key.empty() && key[0] == '@'; }
};

// The lines of the file; false (with `error` set) on a line that is not
// "<wait> <key> <hold>" or names an unknown key.
bool ReadKeyScript(const std::string& path, std::vector<KeyLine>& lines, std::string& error);

// The game's key code for a script key name, or -1.
int ScriptKeyCode(const std::string& name);
// The key codes of a line's key ("Z+RIGHT" gives two); empty when one of
// the names is unknown.
std::vector<int> ScriptKeyCodes(const std::string& key);

// One press or milestone placed on the game's clock: the frames (16.67 ms
// each) of the key's down and up, counted from the start of the process.
struct TimedKey {
    KeyLine key;
    int downFrame = 0;
    int upFrame = 0;
};
constexpr double kFrameMs = 1000.0 / 60.0;
// Splits the script at its "@restart" milestones into one timed list per
// game process.
std::vector<std::vector<TimedKey>> TimeKeyScript(const std::vector<KeyLine>& lines);

}  // namespace mainroad
