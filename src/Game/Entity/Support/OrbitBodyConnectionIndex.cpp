#include "Game/Entity/Support/OrbitBodyConnectionIndex.h"

#include "Game/Entity/Interfaces/IOrbitBody.h"

namespace Kvar
{
    void OrbitBodyConnectionIndex::Make(const IOrbitBody& body)
    {
        m_Ends.clear();
        for (Entity* connection : body.GetAllConnections())
        {
            if (Entity* other = connection != nullptr ? body.GetOtherEnd(*connection) : nullptr)
            {
                m_Ends.push_back({other, connection});
            }
        }
        m_MadeAt = s_Changes;
    }
}
