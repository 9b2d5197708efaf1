// The game's raisers of the tutorial events reach the galaxy's runner with
// the player and the definition each event names.

#include "Game/Tutorial/GalaxyTutorial.h"

#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        using Test::ReportCapture;
        using Test::TestEntity;
        using Test::TestWorld;
        namespace TestKind = Test::TestKind;

        // A planet of player 0 with a ship of player 1 in orbit. The owners differ so that the
        // player index in an event tells who caused it.
        class TutorialEventsTest : public ::testing::Test
        {
        protected:
            TutorialEventsTest()
            {
                world.localPlayerIndex = 0;
                planet.SetPlayerIndex(0, 0);
                ship.SetParent(&planet);
                ship.SetPlayerIndex(1, 0);
                // Setting up owners and parents may raise events and reports of its own, so both
                // records are emptied before a test body runs.
                world.GetTutorial().ResetEvents();
                capture.TakeAll();
            }

            const GalaxyTutorialEvents& Events() { return world.GetTutorial().GetEvents(); }
            static EntityDefName NameOf(const Entity& entity) { return entity.GetDef()->name; }

            // Members are built in this order: the capture must exist before the world to see its
            // reports, and the world before the two entities it creates. They are references, so
            // the world must outlive their use.
            ReportCapture capture;
            TestWorld world{3};
            TestEntity& planet = world.Create(TestKind::Planet);
            TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Orders);
        };

        TEST_F(TutorialEventsTest, MoveOrdersNameTheMoverAndWhatTheOrderNames)
        {
            ship.GetIOrderPtr()->PushMoveArbitraryOrder(Vector3(1.0f, 0.0f, 0.0f), &planet, 0);
            EXPECT_TRUE(Events().HasHappened(GalaxyTutorialEventType::MoveToArbitraryOrdered));
            EXPECT_EQ(1, Events().m_PlayerIndex);
            // A move to a free point has no target to name, so the event carries the definition of
            // the ship that moves, although the planet is passed as well.
            EXPECT_TRUE(Events().m_EntityDefName == NameOf(ship));
            // Without this reset the first order's event would still be on record and the
            // EXPECT_FALSE below would fail.
            world.GetTutorial().ResetEvents();

            ship.GetIOrderPtr()->PushMoveToleranceOrder(&planet, 10.0f, 0);
            EXPECT_TRUE(Events().HasHappened(GalaxyTutorialEventType::MoveToTargetOrdered));
            EXPECT_FALSE(Events().HasHappened(GalaxyTutorialEventType::MoveToArbitraryOrdered));
            EXPECT_EQ(1, Events().m_PlayerIndex);
            // A move to a target names the target's definition instead, while the player is still
            // the owner of the ship.
            EXPECT_TRUE(Events().m_EntityDefName == NameOf(planet));
            capture.TakeAll();
        }

        TEST_F(TutorialEventsTest, AColonisedPlanetNamesItsNewOwner)
        {
            // The planet belongs to player 0, so a 2 in the event can only come from the coloniser
            // passed here.
            planet.GetIPlanetPtr()->StartColonizing(2, 0.0f, true, false);
            EXPECT_TRUE(Events().HasHappened(GalaxyTutorialEventType::PlanetColonized));
            EXPECT_EQ(2, Events().m_PlayerIndex);
            capture.TakeAll();
        }

        TEST_F(TutorialEventsTest, ABombedPlanetNamesTheBomberOwner)
        {
            planet.GetIPlanetPtr()->ApplyBombing(&ship, 1.0f, 0.0f);
            EXPECT_TRUE(Events().HasHappened(GalaxyTutorialEventType::PlanetBombed));
            // Player 1 owns the ship and player 0 the planet, so this tells the bomber's owner
            // from the victim's.
            EXPECT_EQ(1, Events().m_PlayerIndex);
            capture.TakeAll();
        }

        TEST_F(TutorialEventsTest, ARallyPointRaisesItsEvent)
        {
            planet.GetIShipBuilderPtr()->SetRallyPoint(0, &planet, Vector3(1.0f, 0.0f, 0.0f), 0);
            EXPECT_TRUE(Events().HasHappened(GalaxyTutorialEventType::RallyPointSet));
            capture.TakeAll();
        }

        TEST_F(TutorialEventsTest, UserActionsAndHyperspaceReachTheRecord)
        {
            // The notices are called directly here, with no order or planet in between, and the 64
            // must arrive unchanged as the input ID.
            world.GetTutorialNotices().OnUserActionExecuted(64);
            EXPECT_TRUE(Events().HasHappened(GalaxyTutorialEventType::UserActionExecuted));
            EXPECT_EQ(64, Events().m_UserInputID);
            world.GetTutorialNotices().OnTutorialHyperspaceExited(2);
            EXPECT_TRUE(Events().HasHappened(GalaxyTutorialEventType::HyperspaceExited));
            EXPECT_EQ(2, Events().m_PlayerIndex);
            // A report outside the record is refused and sets nothing.
            world.GetTutorial().NotifyEvent(GalaxyTutorialEventType::EnumSize, EntityDefName(), 1);
            // EnumSize is not an event, so it fails the record's bounds check, which leaves this
            // report.
            capture.Expect({u"i < MAX_SIZE"});
        }
    }
}
