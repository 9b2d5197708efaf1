/*
 * Keeps the one installed display in a file-local pointer; Install swaps it and returns the old
 * one, so a caller can restore it.
 */
#include "Game/Window/DetailedInfoCardDisplay.h"

namespace Kvar
{
    namespace
    {
        DetailedInfoCardDisplay* s_pDisplay = nullptr;
    }

    DetailedInfoCardDisplay* DetailedInfoCardDisplay::Install(DetailedInfoCardDisplay* display)
    {
        DetailedInfoCardDisplay* previous = s_pDisplay;
        s_pDisplay = display;
        return previous;
    }

    DetailedInfoCardDisplay* DetailedInfoCardDisplay::Get()
    {
        return s_pDisplay;
    }
}
