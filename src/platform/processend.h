#pragma once

// Whether the process may end without freeing what it holds: a short-lived program that has written and closed
// everything can leave its memory to the system, which reclaims it at once, instead of spending a good part of
// its run taking apart documents nobody will use again. Not in builds that check for leaks, where what is never
// freed would hide real leaks.
bool processMayEndWithoutCleanup();

// Flushes the standard streams and ends the process with `status` at once: no destructors, no handlers.
// Only once every file the process wrote is closed.
[[noreturn]] void endProcessWithoutCleanup(int status);
