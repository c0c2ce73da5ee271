/*
 * Hands control to GameMain and returns its result as the exit code.
 */
#include "core/startup.h"

int main() { return GameMain(); }
