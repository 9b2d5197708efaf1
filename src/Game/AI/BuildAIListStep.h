#pragma once
// The step the list updaters of the build AI share: the priority list's
// answer stands while the list still holds entries after a try; once it is
// empty the extra list is tried, unless another updater wants to run, which
// takes precedence over the extras (hand over).

#include "Game/AI/BuildAI.h"

namespace Kvar
{
    template <class List, class TryList>
    bool StepPriorityThenExtra(const BuildAI* buildAI, List& priorityList, List& extraList, TryList tryList)
    {
        if (!priorityList.IsEmpty())
        {
            const bool result = tryList(priorityList, true);
            if (!priorityList.IsEmpty())
            {
                return result;
            }
        }
        if (buildAI != nullptr && buildAI->DoesAnyStateWantToRun())
        {
            return true;
        }
        return tryList(extraList, false);
    }
}
