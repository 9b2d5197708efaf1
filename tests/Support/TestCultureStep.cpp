#include "Support/TestCultureStep.h"

#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Support/TestWorld.h"

#include "Game/Galaxy/OrbitSystem.h"

namespace Kvar::Test
{
    TestEntity& AddPlanetConnection(TestWorld& world, Entity& a, Entity& b, PlanetConnectionType::Enum type)
    {
        TestEntity& connection = world.Create(TestKind::Connection);
        connection.IPlanetConnection::Setup(&a, type, &b);
        for (Entity* end : {&a, &b})
        {
            IOrbitBody& body = *end->GetIOrbitBodyPtr();
            body.GetAllConnections().PushBack(&connection);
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
        // The orbit system's own step over the world's orbit bodies, in creation order.
        OrbitSystem orbits(world);
        for (Entity* body : *world.GetOrbitBodyEntities())
        {
            orbits.AddEntity(*body);
        }
        orbits.UpdateCulture(seconds);
        for (Entity* body : *world.GetOrbitBodyEntities())
        {
            orbits.RemoveEntity(*body);
        }
        std::vector<int> dominantPlayers;
        for (Entity* entity : world.planetConnections)
        {
            dominantPlayers.push_back(entity->GetIPlanetConnectionPtr()->GetDominantPlayer());
        }
        return dominantPlayers;
    }
}
