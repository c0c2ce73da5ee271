#include "town/key_assign.h"

#include "town/options.h"

void StepKeyAssignPage(OptionsMenu& options) {
    options.cursor = options.page + 5;
    options.page = kOptionPageMain;
}

void DrawKeyAssignPage(const OptionsMenu&) {}
