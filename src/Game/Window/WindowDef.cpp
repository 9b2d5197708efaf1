/*
 * Makes writing a window definition fail an assertion, leaving the archive untouched.
 */
#include "Game/Window/WindowDef.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void WindowDef::Write(Archive&)
    {
        Verify(false);
    }
}
