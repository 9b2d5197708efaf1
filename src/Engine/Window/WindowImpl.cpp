/*
 * Holds one pointer to the installed widget painter; it starts null, so callers must check
 * GetWindowImpl's result.
 */
#include "Engine/Window/WindowImpl.h"

namespace Kvar
{
    namespace
    {
        constinit WindowImpl* g_pWindowImpl = nullptr;
    }

    WindowImpl* WindowImpl::Install(WindowImpl* impl)
    {
        WindowImpl* previous = g_pWindowImpl;
        g_pWindowImpl = impl;
        return previous;
    }

    WindowImpl* GetWindowImpl()
    {
        return g_pWindowImpl;
    }
}
