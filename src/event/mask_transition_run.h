// Starting, drawing and ending the event pictures' mask transitions. A
// transition draws this frame's mask into the kit's one mask screen, and the
// picture is then drawn through it: squares, circles or doors growing strip
// by strip, a diamond over the whole screen, or a checkerboard whose odd
// cells run 20 steps behind the even ones. Mask images block where light and
// pass where dark; every set runs from all light (image 0) to all dark.
#pragma once

#include "event/mask_transition.h"

class EventSystem;

// Starts a transition from the current line's tokens (ScriptTokens): token 2
// the speed, token 3 the mask word, token 4 the variant letter ("T" or "B"
// vertical, "R" or "B" reversed). An unknown word changes nothing. While
// effects are reduced the word's kind is stored and false returned (the
// command fades instead). Otherwise the record takes a use of the mask screen
// unless it holds one already, drawing does not go through the mask yet, and
// the transition starts at frame 0: true.
bool BeginMaskTransition(MaskTransition& record);

// Draws this frame's mask into the mask screen and turns drawing through it
// on; sets the end request once the sequence is complete. False (nothing
// drawn) while effects are reduced or when the record holds no mask screen.
// A mask image that is not loaded leaves its rectangle as the mask held it;
// the timing and the end are kept.
bool DrawMaskTransition(MaskTransition& record);

// Ends every picture's transition at once: the held mask-screen uses are
// given back, the records are idle, the mask sets released and the
// masks-in-use flag cleared.
void EndMaskTransitions(EventSystem& events);
