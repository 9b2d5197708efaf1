/*
 * Finishes the routine on the first update that finds the owner not moving.
 */
#include "Game/AI/Routine_MoveToTarget.h"

#include "Game/AI/UnitAIQueries.h"

namespace Kvar
{
    void Routine_MoveToTarget::Update(float)
    {
        if (!UnitAI::IsMoving(*GetOwner()))
        {
            Finish();
        }
    }
}
