#pragma once
// KvarRelocatedStart: an entry point for a static position-independent
// program on x86-64 Linux (the tool links with it, -e KvarRelocatedStart).
// It asks the system to make the pages the start relocates writable in one
// request, then goes on to the C library's _start. No declaration is needed:
// only the linker names it.
