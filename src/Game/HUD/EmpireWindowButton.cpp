/*
 * Sets up a button that receives its own presses and keeps its place relative to its parent.
 */
#include "Game/HUD/EmpireWindowButton.h"

namespace Kvar
{
    EmpireWindowButton::EmpireWindowButton(const char16_t* windowName) : ScreenButton(windowName, nullptr)
    {
        callback = this;
        usesDefinitionArea = false;
    }

    void EmpireWindowButton::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        // Offsets a copy, so definitionArea stays relative to the parent and repeated moves don't
        // add up.
        Rectangle placed = definitionArea;
        placed.Offset(parent->area.GetTopLeft());
        SetArea(placed);
    }
}
