#include "Support/TestCultureStep.h"

#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Support/TestWorld.h"

#include "Engine/Debug/Verify.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PerPlayerArray.h"
#include "Game/Research/ResearchFloatModifierType.h"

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

    namespace
    {
        using Visited = std::vector<const Entity*>;

        // The walk of one body's culture for a player: into each phase lane
        // what the far end does not repel, and on past the far end of a lane
        // the player already dominates, shared among the far end's other
        // lanes, while the share stays above the minimum. Each branch keeps
        // its own visited bodies, so two paths may both reach a body but no
        // path comes back to one.
        void SpreadCulture(TestWorld& world, Visited visited, Entity& from, int player, float amount)
        {
            if (std::find(visited.begin(), visited.end(), &from) != visited.end())
            {
                return;
            }
            visited.push_back(&from);
            IOrbitBody& body = *from.GetIOrbitBodyPtr();
            const Entity* playerEntity = world.GetPlayer(player);
            const IPlayer* owner = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
            const float decay = owner != nullptr ? owner->GetResearchFloatModifier(
                                                       ResearchFloatModifierType::CultureSpreadDecayAdjustment)
                                                 : 0.0f;
            const float keep = world.constants.culturePropagationPerc;
            const float share = std::min(1.0f, keep + decay * (1.0f - keep));
            for (Entity* lane : body.GetPhaseLaneConnections())
            {
                Entity* farEnd = body.GetOtherEnd(*lane);
                IOrbitBody* far = farEnd != nullptr ? farEnd->GetIOrbitBodyPtr() : nullptr;
                const float repel = far != nullptr ? far->GetCultureInfo().GetCultureRepel(player, amount) : 0.0f;
                const float flow = std::max(amount - repel, 0.0f);
                IPlanetConnection& connection = *lane->GetIPlanetConnectionPtr();
                connection.AddCultureRate(&from, player, flow);
                if (far == nullptr || connection.GetDominantPlayer() != player)
                {
                    continue;
                }
                const int farLanes = far->GetPhaseLaneConnections().Size();
                VerifyText(farLanes > 0, u"otherPlanet->GetIOrbitBodyPtr()->GetPhaseLaneConnections().Size() > 0");
                const float passed = share * flow / float(std::max(1, farLanes - 1));
                if (passed > world.constants.minPropagatedCultureRate)
                {
                    SpreadCulture(world, visited, *farEnd, player, passed);
                }
            }
        }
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
            int player = -1;
            float rate = 0.0f;
            entity->GetIOrbitBodyPtr()->GetCultureInfo().GetHighestCultureRate(player, rate);
            SpreadCulture(world, Visited(), *entity, player, rate);
        }
        std::vector<int> dominantPlayers;
        for (Entity* entity : connections)
        {
            IPlanetConnection& connection = *entity->GetIPlanetConnectionPtr();
            // A wormhole carries what was recorded on it but never moves it.
            if (connection.GetConnectionType() != PlanetConnectionType::Wormhole)
            {
                connection.StorePreviousCulturePoints(Side::A);
                connection.StorePreviousCulturePoints(Side::B);
                connection.UpdateLeader(Side::A, seconds);
                connection.UpdateLeader(Side::B, seconds);
                connection.ClampCulturePoints();
            }
            const int dominant = connection.GetDominantPlayer();
            dominantPlayers.push_back(dominant);
            if (dominant >= 0 && dominant < MAX_NORMAL_PLAYERS)
            {
                for (Entity* end : {connection.GetEndPointA(), connection.GetEndPointB()})
                {
                    if (IOrbitBody* body = end != nullptr ? end->GetIOrbitBodyPtr() : nullptr)
                    {
                        body->GetCultureInfo().GetDoesPlayerHaveFullCultureConnectionArray()[dominant] = true;
                    }
                }
            }
        }
        for (Entity* entity : orbitBodies)
        {
            entity->GetIOrbitBodyPtr()->GetCultureInfo().UpdateEnemyCultureBuildRatePenalty();
        }
        return dominantPlayers;
    }
}
