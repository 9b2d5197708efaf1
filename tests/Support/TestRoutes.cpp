#include "Support/TestRoutes.h"

#include "Game/Player/PlayerOrbitBodyInfo.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Support/TestCultureStep.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include <stdexcept>

namespace Kvar::Test
{
    void MarkExplored(TestEntity& body, int playerIndex)
    {
        PlayerOrbitBodyInfo* info = body.GetPlayerOrbitBodyInfo(playerIndex);
        // The scene cannot go on without it: GoogleTest fails the test with this.
        if (info == nullptr)
        {
            throw std::logic_error("the body keeps no knowledge of that player");
        }
        info->SetExplored(true);
    }

    void AddExploredRoute(TestWorld& world, int playerIndex, const std::vector<TestEntity*>& bodies)
    {
        world.Player(playerIndex).researchFlags[ResearchBoolModifierType::AllowGalaxyTravel] = true;
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            MarkExplored(*bodies[i], playerIndex);
            if (i > 0)
            {
                AddPlanetConnection(world, *bodies[i - 1], *bodies[i]);
            }
        }
    }
}
