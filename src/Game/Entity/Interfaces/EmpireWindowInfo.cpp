/*
 * The stamp is stored along with the clearing, so a repeat call with it keeps whatever was filled
 * in since; areChildrenVisible keeps its value through every reset.
 */
#include "Game/Entity/Interfaces/EmpireWindowInfo.h"

namespace Kvar
{
    void EmpireWindowInfo::Reset(int32_t stamp)
    {
        if (generation == stamp)
        {
            return;
        }
        generation = stamp;
        children.Clear();
        stackedEntities.Clear();
        layoutFlags[0] = false;
        layoutFlags[1] = false;
        for (auto& group : layoutValues)
        {
            for (int32_t& value : group)
            {
                value = 0;
            }
        }
        layoutIndices[0] = -1;
        layoutIndices[1] = -1;
    }
}
