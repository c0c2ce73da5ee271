// The "saved" notice shown for two seconds after a save.
#pragma once

// Draws the notice under a fading alpha and counts the timer up by one.
void DrawSavedNotice(int& timer);
