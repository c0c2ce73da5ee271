/*
 * Turns a script's text into key-down and key-up frames in two passes. ReadKeyScript parses each
 * line and uses ScriptKeyCodes to refuse unknown names. TimeKeyScript then adds up waits and holds
 * without checking them again, so it relies on lines the reader accepted.
 */
#include "mainroad/key_script.h"

#include "kit/input.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace mainroad {

int ScriptKeyCode(const std::string& name) {
    static const struct {
        const char* name;
        int code;
    } kKeys[] = {{"Z", KEY_Z},         {"X", KEY_X},       {"C", KEY_C},         {"ESC", KEY_ESCAPE},
                 {"UP", KEY_UP},       {"DOWN", KEY_DOWN}, {"LEFT", KEY_LEFT},   {"RIGHT", KEY_RIGHT},
                 {"LSHIFT", KEY_LSHIFT}, {"A", KEY_A},     {"S", KEY_S}};
    for (const auto& k : kKeys) {
        if (name == k.name) return k.code;
    }
    return -1;
}

std::vector<int> ScriptKeyCodes(const std::string& key) {
    std::vector<int> codes;
    for (size_t start = 0;;) {
        const size_t end = key.find('+', start);
        // In "Z+" the name after the plus is empty and matches no key, so the whole chord is
        // refused rather than shortened to Z.
        const int code = ScriptKeyCode(key.substr(start, end - start));
        if (code < 0) return {};
        codes.push_back(code);
        if (end == std::string::npos) return codes;
        start = end + 1;
    }
}

bool ReadKeyScript(const std::string& path, std::vector<KeyLine>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        text = text.substr(0, text.find('#'));
        std::istringstream words(text);
        KeyLine k;
        k.line = number;
        if (!(words >> k.waitMs)) continue;  // blank or comment only
        std::string rest;
        // A fourth word is refused too. Lines accepted before the bad one stay in the caller's
        // list.
        if (!(words >> k.key >> k.holdMs) || (words >> rest) || k.waitMs < 0 || k.holdMs < 0 ||
            (!k.IsMilestone() && ScriptKeyCodes(k.key).empty())) {
            error = path + ":" + std::to_string(number) + ": expected <wait ms> <key> <hold ms>";
            return false;
        }
        lines.push_back(k);
    }
    return true;
}

std::vector<std::vector<TimedKey>> TimeKeyScript(const std::vector<KeyLine>& lines) {
    std::vector<std::vector<TimedKey>> runs(1);
    double now = 0;
    for (const KeyLine& k : lines) {
        if (k.key == "@restart") {
            runs.emplace_back();
            now = 0;  // a fresh process: its clock starts again
            continue;
        }
        TimedKey t{k};
        now += k.waitMs;
        // The running time stays in milliseconds and only the result is rounded, so rounding
        // errors do not add up along the script.
        t.downFrame = static_cast<int>(std::lround(now / kFrameMs));
        now += k.holdMs;
        // A press lasts at least one frame: 1 ms held from 100 ms rounds to frame 6 at both ends,
        // so up becomes 7. A milestone may take none.
        t.upFrame = std::max(t.downFrame + (k.IsMilestone() ? 0 : 1), static_cast<int>(std::lround(now / kFrameMs)));
        runs.back().push_back(t);
    }
    return runs;
}

}  // namespace mainroad
