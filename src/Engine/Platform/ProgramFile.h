#pragma once
// The file of the running program, as the operating system names it: the
// build identity's program value is its size.

#include <cstdint>

namespace Kvar::Platform
{
    // The size in bytes (low 32 bits) of the running program's file; 0 when
    // the system does not name it, or its name does not fit 256 characters
    // (the identity then still goes out, with 0).
    uint32_t GetProgramFileSize();
}
