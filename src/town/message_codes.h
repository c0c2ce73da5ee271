// The one table of the codes that saving, loading, the options and the music
// list report: the title's message screen shows them, and so do the system
// menu, the diary and the dive results.
#pragma once

#include <cstddef>

// Writes "%3d:" with the code and the code's text ("不明なエラー発生。" for a
// code the table does not know) into text (size bytes, always terminated).
void FormatMessageCode(int code, char* text, size_t size);
