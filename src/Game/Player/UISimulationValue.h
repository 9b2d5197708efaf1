#pragma once
// A committed value's pending changes: the deltas that the local player's
// sent requests add until their commands execute. A question asked in the
// user-interface context sees the value with its deltas, except while the
// debug switch "Force show simulation values" is on; in the simulation
// context it sees the committed value.

#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Player/UISimulationContext.h"

namespace Kvar
{
    template <class T>
    using PendingChanges = DynamicVector<T, 1>;

    // Whether a value asked in the context includes its pending changes.
    bool ShowsPendingChanges(UISimulationContext::Enum context);

    template <class T>
    T SumOfPendingChanges(const PendingChanges<T>& changes)
    {
        T sum{};
        for (const T& change : changes)
        {
            sum += change;
        }
        return sum;
    }

    template <class T, class U>
    T ValueInContext(T value, const PendingChanges<U>& changes, UISimulationContext::Enum context)
    {
        return ShowsPendingChanges(context) ? T(value + SumOfPendingChanges(changes)) : value;
    }
}
