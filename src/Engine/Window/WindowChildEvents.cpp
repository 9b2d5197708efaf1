/*
 * Supplies defaults that ignore a child's reports, so a parent overrides only those it needs.
 */
#include "Engine/Window/WindowChildEvents.h"

namespace Kvar
{
    bool WindowChildEvents::OnChildEvent(Window*, int)
    {
        return false;
    }

    void WindowChildEvents::OnChildActivated(Window*)
    {
    }

    void WindowChildEvents::OnChildChanged(Window*)
    {
    }
}
