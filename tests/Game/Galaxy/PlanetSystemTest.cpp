#include "Game/Galaxy/PlanetSystem.h"

#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Support/ReportCapture.h"
#include "Support/TestCultureStep.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        std::vector<int> WarnedPlayerIDs(TestEntity& planet)
        {
            return IDs(planet.GetIBuffContainerPtr()->GetProxyHyperspaceDetectorPlayers());
        }
    }

    // The warned lists are rebuilt from the owners' research on every
    // update: one jump reaches the neighbours (once, however many lanes lead
    // there), any-jump detection only the planet itself; an unowned planet
    // and an owner without either warn nobody.
    TEST(PlanetSystem, HyperspaceWarningsComeFromTheCurrentOwnersResearch)
    {
        ReportCapture capture;
        TestWorld world(2);
        const unsigned kinds = TestKind::Planet | TestKind::Buffs;
        TestEntity& home = world.Create(kinds);
        TestEntity& neighbour = world.Create(kinds);
        TestEntity& unowned = world.Create(kinds);
        TestEntity& other = world.Create(kinds);
        neighbour.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(50.0f, 0.0f, 0.0f));
        unowned.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(100.0f, 0.0f, 0.0f));
        other.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(150.0f, 0.0f, 0.0f));
        AddPlanetConnection(world, home, neighbour);
        AddPlanetConnection(world, home, neighbour, PlanetConnectionType::Wormhole);
        home.SetPlayerIndex(0, 0);
        other.SetPlayerIndex(1, 0);
        // A stale entry goes at the next update.
        unowned.GetIBuffContainerPtr()->GetProxyHyperspaceDetectorPlayers().PushBack(&world.Player(1));
        world.Player(0).researchFlags[ResearchBoolModifierType::HyperspaceDetectionOneJump] = true;
        const int player0 = world.Player(0).GetEntityID();

        PlanetSystem planets(world);
        planets.UpdateHyperspaceDetection();
        EXPECT_EQ(std::vector<int>{player0}, WarnedPlayerIDs(home));
        EXPECT_EQ(std::vector<int>{player0}, WarnedPlayerIDs(neighbour));
        EXPECT_TRUE(WarnedPlayerIDs(unowned).empty());
        EXPECT_TRUE(WarnedPlayerIDs(other).empty());

        world.Player(0).researchFlags[ResearchBoolModifierType::HyperspaceDetectionOneJump] = false;
        world.Player(0).researchFlags[ResearchBoolModifierType::HyperspaceDetectionAnyJumps] = true;
        planets.UpdateHyperspaceDetection();
        EXPECT_EQ(std::vector<int>{player0}, WarnedPlayerIDs(home));
        EXPECT_TRUE(WarnedPlayerIDs(neighbour).empty());
        capture.ExpectNone();
    }
}
