#pragma once
// Moves a race choice (a player definition name) to the next or previous
// selectable race, by the system's selectable player list. Past either end
// the at-end flag is set and the name kept; the step after that gives the
// first (forward) or last (backward) race. Over an empty list nothing
// changes.

namespace Kvar
{
    class EntityDefName;
    class EntitySystem;

    void StepSelectablePlayer(bool& isAtEnd, EntityDefName& name, EntitySystem& system, bool isForward);
}
