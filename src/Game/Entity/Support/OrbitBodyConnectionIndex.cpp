/*
 * Rebuilds one body's index by walking its connection list and, for each end found, that end's own
 * list until a connection leads back.
 */
#include "Game/Entity/Support/OrbitBodyConnectionIndex.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"

namespace Kvar
{
    namespace
    {
        // The plain walk over from's list (the other end's own index may be
        // stale too, and is not made from here).
        Entity* FirstConnectionByWalk(const IOrbitBody& from, const Entity* to)
        {
            for (Entity* connection : from.GetAllConnections())
            {
                if (connection != nullptr && from.GetOtherEnd(*connection) == to)
                {
                    return connection;
                }
            }
            return nullptr;
        }
    }

    void OrbitBodyConnectionIndex::Make(const IOrbitBody& body, const Entity* self)
    {
        // The vector is refilled in place, so a reference from GetEnds must not be held across a
        // change of connections.
        m_Ends.clear();
        for (Entity* connection : body.GetAllConnections())
        {
            if (Entity* other = connection != nullptr ? body.GetOtherEnd(*connection) : nullptr)
            {
                const IOrbitBody* otherBody = other->GetIOrbitBodyPtr();
                // Two connections to the same end make two entries that share one back connection,
                // the first in that end's list.
                m_Ends.push_back({other, connection,
                                  otherBody != nullptr && self != nullptr ? FirstConnectionByWalk(*otherBody, self)
                                                                          : nullptr});
            }
        }
        m_MadeAt = s_Changes;
    }
}
