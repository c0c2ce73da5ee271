// The clock: a microsecond counter and a millisecond wait that keeps the
// window responsive.
#pragma once

#include <cstdint>

// Microseconds since the kit's clock started. The argument selects the source
// in the original kit; the game always passes 0.
uint64_t GetTickMicros(int source);
// Milliseconds since the kit's clock started.
int GetNowCount();
// Waits `ms` milliseconds while handling window messages. 0, or -1 when the
// window was asked to close during the wait.
int WaitWithMessages(int ms);
