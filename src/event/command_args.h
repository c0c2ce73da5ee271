// Reading a command's arguments from ScriptTokens, for the event commands.
#pragma once

#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>

class EventSystem;
class EvPicture;

inline const char* Token(int k) { return ScriptTokens[k]; }
inline bool Empty(int k) { return ScriptTokens[k][0] == '\0'; }

// A picture index argument: the number of token k held to 0 … 11.
inline int PictureIndexArg(int k) { return std::clamp(LeadingInt(ScriptTokens[k]), 0, 11); }

// The picture commands' finishing step: while the player skips, the
// addressed picture's motion ends at once.
void FinishIfSkipping(EventSystem& events, EvPicture& picture);
