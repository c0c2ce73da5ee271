// The game's small helping texts: the description of each difficulty, shown
// while the player chooses one, and the action-key hint for the cell the
// heroine has just come next to in a dungeon (what Z does there and whether
// she can rest).
//
// The texts are Shift-JIS byte escapes, each with its text in a comment, so
// that this library builds with compilers that keep UTF-8 literals.
#pragma once

class DungeonSession;
class MsgContainer;

constexpr int kDifficultyCount = 6;

// The two lines of each difficulty 0 … 5 (line 2 of difficulty 2 is empty).
extern const char* const kDifficultyLines[kDifficultyCount][2];
// Action-key hints and the rest hint.
extern const char* const kRestHint;
// The hint of a floor cell: which line it goes into (1 or 2) and its text;
// null (line 0) for cells without one.
struct ActionKeyHint {
    int line;
    const char* text;
};
ActionKeyHint ActionKeyHintOf(int cellCode);

// Shows the difficulty's two lines at once in MessageWindow, held until
// replaced. A difficulty outside 0 … 5 shows nothing.
void ShowDifficultyDescription(int difficulty);

// Tells in the window what the action key does at the cell (and the rest
// hint where she can rest). Nothing while the heroine's own messages are
// denied. A hint held from before closes next frame unless this one
// replaces it.
void ShowActionKeyHint(MsgContainer* window, DungeonSession* session, int cellCode);
// The same with the rest answer given (ShowActionKeyHint asks the floor).
void ShowActionKeyHintWithRest(MsgContainer* window, int cellCode, bool canRest);
