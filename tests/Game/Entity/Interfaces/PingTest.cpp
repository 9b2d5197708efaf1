// Pings: the text the local player gets says only what he may know of the
// pinged place; the effect plays at the entity; the highlight lasts
// "pingTime" seconds of real time.

#include "Game/Entity/Interfaces/IPing.h"

#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/TestEffectSimulations.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

        // Local player 0; player 1 ("PlayerB") pings; a planet with a ship at it
        // and a neighbouring planet.
        class PingTest : public ::testing::Test
        {
        protected:
            PingTest()
                : strings({{"IDS_GAMEMESSAGE_PING", "%s: %s"},
                           {"IDS_GAMEMESSAGE_PING_NOTEXPLORED", "%s: unexplored"},
                           {"IDS_GAMEMESSAGE_PING_NOTDETECTED", "%s: near %s"},
                           {"IDS_GAMEMESSAGE_PING_UNKNOWN", "%s: unknown"}})
                , planet(world.Create(TestKind::Planet))
                , neighbour(world.Create(TestKind::Planet))
                , ship(world.Create(TestKind::Frigate))
            {
                world.localPlayerIndex = 0;
                // The test players carry no index of their own: naming one says so.
                world.Player(1).SetIdentity(u"PlayerB", u"", 0, 0);
                capture.Expect({u"index != -1"});
                for (const Entity* entity : {&planet, &neighbour, &ship})
                {
                    world.Player(0).undetected.insert(entity->GetEntityID());
                }
                ship.SetParent(&planet);
                world.constants.pingEffect = &pingEffect;
                world.constants.pingTime = 5.0f;
                // The camera examined them this frame: their effects are not culled.
                ship.GetVisibility(CameraID::Main).m_FrustumTestFrame = camera.frame;
                neighbour.GetVisibility(CameraID::Main).m_FrustumTestFrame = camera.frame;
            }
            ~PingTest() override
            {
                EffectSystems::ReleaseAll();
                simulations.DestroyAll();
            }

            std::string PingOnce(TestEntity& entity)
            {
                world.GameEvents().lines.clear();
                IPing ping;
                ping.Ping(entity, true, &world.Player(1));
                return world.GameEvents().lines.empty() ? "" : world.GameEvents().lines[0];
            }
            std::string Id(const Entity& entity) const { return std::to_string(entity.GetEntityID()); }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestStringTable strings;
            Kvar::Test::TestCamera camera;
            Kvar::Test::TestEffectSimulations simulations;
            Kvar::Test::TestWorld world{2};
            const ParticleSimulationDefinitionRef pingEffect{u"Ping"};
            TestEntity& planet;
            TestEntity& neighbour;
            TestEntity& ship;
        };

        TEST_F(PingTest, TheTextTellsWhatTheLocalPlayerKnows)
        {
            const std::string ping = "Ping ";
            // Unknown: no place.
            EXPECT_EQ(ping + "-1 PlayerB: unknown", PingOnce(ship));
            // Known through a phase lane only: the planet is the place.
            TestEntity& explored = world.Create(TestKind::Planet);
            TestEntity& lane = world.Create(TestKind::Connection);
            lane.connectionType = PlanetConnectionType::PhaseLane;
            lane.SetEndPoints(&explored, &neighbour);
            explored.AddConnection(&lane);
            neighbour.AddConnection(&lane);
            world.Knowledge(explored).Get(0).SetExplored(true);
            EXPECT_EQ(ping + Id(neighbour) + " PlayerB: unexplored", PingOnce(neighbour));
            // A ship not detected at an explored planet: the planet, named.
            world.Knowledge(planet).Get(0).SetExplored(true);
            const std::string line = PingOnce(ship);
            EXPECT_EQ(0u, line.find(ping + Id(planet) + " PlayerB: near ")) << line;
            // Detected: the ship itself.
            world.Player(0).undetected.erase(ship.GetEntityID());
            EXPECT_EQ(0u, PingOnce(ship).find(ping + Id(ship) + " PlayerB: ")) << line;
            // An explored planet is the place itself.
            EXPECT_EQ(0u, PingOnce(planet).find(ping + Id(planet) + " PlayerB: ")) << line;
            capture.ExpectNone();
        }

        TEST_F(PingTest, ASelfPingPlaysTheEffectWithoutAnEvent)
        {
            IPing ping;
            ping.Ping(ship, true, &world.Player(0));
            EXPECT_TRUE(world.GameEvents().lines.empty());
            EXPECT_EQ(1, g_AttachedBuffEffectSystem.GetNumEffects());

            // Without a message, or without a local player, nothing is posted either.
            ping.Ping(ship, false, &world.Player(1));
            world.localPlayerIndex = 10;
            ping.Ping(ship, true, &world.Player(1));
            EXPECT_TRUE(world.GameEvents().lines.empty());
            EXPECT_EQ(3, g_AttachedBuffEffectSystem.GetNumEffects());

            // An entity on its way out gets no effect.
            world.ReleaseEntity(neighbour);
            ping.Ping(neighbour, false, nullptr);
            EXPECT_EQ(3, g_AttachedBuffEffectSystem.GetNumEffects());
            capture.ExpectNone();
        }

        TEST_F(PingTest, APingHighlightsForPingTimeSecondsOfRealTime)
        {
            Kvar::Test::FakeClock clock;
            clock.SetRealTime(1000);
            IPing ping;
            EXPECT_FALSE(ping.IsPinged()) << "never pinged";
            ping.Ping(ship, false, nullptr);
            EXPECT_EQ(1.0f, ping.GetLastPingTime());
            clock.SetRealTime(5999);
            EXPECT_TRUE(ping.IsPinged());
            clock.SetRealTime(6000);
            EXPECT_FALSE(ping.IsPinged());
            capture.ExpectNone();
        }
    }
}
