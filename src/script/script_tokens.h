// The tokens of the current script line: at most 8, of up to 99 bytes.
#pragma once

constexpr int kScriptTokenCount = 8;
constexpr int kScriptTokenSize = 100;

// Overwritten by every tokenizing call: use the tokens before reading the
// next line or running a statement that reads lines itself.
extern char ScriptTokens[kScriptTokenCount][kScriptTokenSize];

// Splits `line` into ScriptTokens. Runs of separator characters end a token
// once; "'" toggles quoting (a quoted '' is an empty token that counts);
// "\" makes the next character literal; "//" ends the line even inside
// quotes; double-byte characters are never split (their second byte may be
// "\" or "|"); tokens past the eighth are dropped and each is cut at 99
// bytes. The line is not changed.
void TokenizeLine(const char* line, const char* separators);

// The number of leading tokens that are not empty.
int CountScriptTokens();
// Moves tokens first … 7 to the front and clears the rest.
void ShiftScriptTokens(int first);
