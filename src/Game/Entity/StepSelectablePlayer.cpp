/*
 * Finds the current name by searching the selectable list and moves one place from there, with the
 * place past either end held as a flag instead of a name.
 */
#include "Game/Entity/StepSelectablePlayer.h"

#include "Game/Entity/EntitySystem.h"

namespace Kvar
{
    void StepSelectablePlayer(bool& isAtEnd, EntityDefName& name, EntitySystem& system, bool isForward)
    {
        const auto& players = system.GetDefNames(AllDefNameEntitySystemHelper::List::SelectablePlayers);
        const int count = players.Size();
        if (count == 0)
        {
            return;
        }
        if (isAtEnd)
        {
            isAtEnd = false;
            name = players[isForward ? 0 : count - 1];
            return;
        }
        // A name not in the list stays at -1: a step forward then gives entry 0, while a step
        // backward reaches -2 and sets the flag.
        int position = -1;
        for (int i = 0; i < count; ++i)
        {
            if (players[i] == name)
            {
                position = i;
                break;
            }
        }
        position += isForward ? 1 : -1;
        if (position < 0 || position >= count)
        {
            isAtEnd = true;
            return;
        }
        name = players[position];
    }
}
