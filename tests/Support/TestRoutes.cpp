/*
 * Prepares what a player needs to travel along a list of bodies: knowledge of each body, the
 * research for test players, and the lanes themselves. AddExploredRoute does all of it, while
 * KnowRoute leaves the lanes out and so suits a further player on lanes that already exist.
 */
#include "Support/TestRoutes.h"

#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Support/TestCultureStep.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include <stdexcept>

namespace Kvar::Test
{
    void MarkExplored(Entity& body, int playerIndex)
    {
        IOrbitBody* orbitBody = body.GetIOrbitBodyPtr();
        // Ends up null both for an entity that is no orbit body and for a body without info on
        // this player.
        PlayerOrbitBodyInfo* info = orbitBody != nullptr ? orbitBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
        // The scene cannot go on without it: GoogleTest fails the test with this.
        if (info == nullptr)
        {
            throw std::logic_error("the body keeps no knowledge of that player");
        }
        info->SetExplored(true);
    }

    void KnowRoute(TestWorld& world, int playerIndex, const std::vector<Entity*>& bodies)
    {
        // A player of the player system keeps its research: a route between planets needs none.
        if (playerIndex < world.GetTestPlayerCount())
        {
            world.Player(playerIndex).researchFlags[ResearchBoolModifierType::AllowGalaxyTravel] = true;
        }
        for (Entity* body : bodies)
        {
            MarkExplored(*body, playerIndex);
        }
    }

    void AddExploredRoute(TestWorld& world, int playerIndex, const std::vector<Entity*>& bodies)
    {
        // Comes first, so a body that makes MarkExplored throw leaves no lanes behind.
        KnowRoute(world, playerIndex, bodies);
        // Links neighbours only: A, B, C gives A-B and B-C but not C-A. Starting at 1 means an
        // empty or single-body list adds no lane.
        for (size_t i = 1; i < bodies.size(); ++i)
        {
            AddPlanetConnection(world, *bodies[i - 1], *bodies[i]);
        }
    }
}
