// Event files ("data\ev\<name>.evt") and the pre-load scan that loads the
// pictures, sounds and transition masks an event will name before its
// commands run.
#pragma once

class EventSystem;
class ScriptReader;

// Opens the event file of that name in the reader (closing and resetting it
// first); false when there is no such file or the name holds "..".
bool OpenEvtFile(ScriptReader& reader, const char* name);
// Closes the reader's file, resets the reader and reads the input again.
void CloseEvtFile(ScriptReader& reader);

// Scans from the reader's line to the next load point (or the end) and
// loads what the commands there name; the two texts are expressions of the
// picture and sound cache indexes to empty first ("" for none). The reader
// is back at its line afterwards.
void PreloadEventResources(EventSystem& events, ScriptReader& reader, const char* picturesFrom,
                           const char* soundsFrom);

// Composes the portrait picture "c/<row>/<body>f<eyes>m<mouth>" from its
// parts under "graphic\S\c\<row>\"; a graphic handle, or -1.
int ComposePortraitPicture(const EventSystem& events, const char* name);

// One frame of the pre-load spinner over the captured screen: t = 1, 2, 3 …
// False when the window is to close.
bool DrawPreloadSpinner(int backdrop, int t);
