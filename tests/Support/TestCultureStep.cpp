/*
 * Links two orbit bodies in a test world and runs the orbit system's culture update over it.
 * Connections must be added before the step, whose result is read back from the world's connection
 * list.
 */
#include "Support/TestCultureStep.h"

#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Support/TestWorld.h"

#include "Game/Galaxy/GalaxySystems.h"

namespace Kvar::Test
{
    TestEntity& AddPlanetConnection(TestWorld& world, Entity& a, Entity& b, PlanetConnectionType::Enum type)
    {
        TestEntity& connection = world.Create(TestKind::Connection);
        connection.IPlanetConnection::Setup(&a, type, &b);
        for (Entity* end : {&a, &b})
        {
            // Dereferenced unchecked, so both ends must be orbit bodies.
            IOrbitBody& body = *end->GetIOrbitBodyPtr();
            body.AddConnection(&connection);
            // Other connection types appear only in the body's general list.
            if (type == PlanetConnectionType::PhaseLane)
            {
                body.GetPhaseLaneConnections().PushBack(&connection);
            }
        }
        world.planetConnections.PushBack(&connection);
        return connection;
    }

    std::vector<int> CultureStep(TestWorld& world, float seconds)
    {
        world.GetSystems()->orbit.UpdateCulture(seconds);
        std::vector<int> dominantPlayers;
        for (Entity* entity : world.planetConnections)
        {
            dominantPlayers.push_back(entity->GetIPlanetConnectionPtr()->GetDominantPlayer());
        }
        return dominantPlayers;
    }
}
