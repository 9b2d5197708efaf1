#include "Support/TestCultureStep.h"

#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Support/TestWorld.h"

#include <algorithm>

namespace Kvar::Test
{
    TestEntity& AddPlanetConnection(TestWorld& world, TestEntity& a, TestEntity& b, PlanetConnectionType::Enum type)
    {
        TestEntity& connection = world.Create(TestKind::Connection);
        connection.IPlanetConnection::Setup(&a, type, &b);
        for (TestEntity* end : {&a, &b})
        {
            end->GetAllConnections().PushBack(&connection);
            if (type == PlanetConnectionType::PhaseLane)
            {
                end->GetPhaseLaneConnections().PushBack(&connection);
            }
        }
        world.planetConnections.PushBack(&connection);
        return connection;
    }

    std::vector<int> CultureStep(TestWorld& world, float seconds)
    {
        using Side = IPlanetConnection::Side;
        const EntityList& connections = world.planetConnections;
        const EntityList& orbitBodies = *world.GetOrbitBodyEntities();

        for (Entity* entity : connections)
        {
            IPlanetConnection& connection = *entity->GetIPlanetConnectionPtr();
            connection.ResetCultureRates(Side::A);
            connection.ResetCultureRates(Side::B);
        }
        for (Entity* entity : orbitBodies)
        {
            entity->GetIOrbitBodyPtr()->GetCultureInfo().GetDoesPlayerHaveFullCultureConnectionArray().Reset();
        }
        for (Entity* entity : orbitBodies)
        {
            IOrbitBody& body = *entity->GetIOrbitBodyPtr();
            int player = -1;
            float rate = 0.0f;
            body.GetCultureInfo().GetHighestCultureRate(player, rate);
            for (Entity* lane : body.GetPhaseLaneConnections())
            {
                Entity* farEnd = body.GetOtherEnd(*lane);
                const IOrbitBody* far = farEnd != nullptr ? farEnd->GetIOrbitBodyPtr() : nullptr;
                const float repel = far != nullptr ? far->GetCultureInfo().GetCultureRepel(player, rate) : 0.0f;
                lane->GetIPlanetConnectionPtr()->AddCultureRate(entity, player, std::max(rate - repel, 0.0f));
            }
        }
        std::vector<int> dominantPlayers;
        for (Entity* entity : connections)
        {
            IPlanetConnection& connection = *entity->GetIPlanetConnectionPtr();
            connection.StorePreviousCulturePoints(Side::A);
            connection.StorePreviousCulturePoints(Side::B);
            connection.UpdateLeader(Side::A, seconds);
            connection.UpdateLeader(Side::B, seconds);
            connection.ClampCulturePoints();
            dominantPlayers.push_back(connection.GetDominantPlayer());
        }
        for (Entity* entity : orbitBodies)
        {
            entity->GetIOrbitBodyPtr()->GetCultureInfo().UpdateEnemyCultureBuildRatePenalty();
        }
        return dominantPlayers;
    }
}
