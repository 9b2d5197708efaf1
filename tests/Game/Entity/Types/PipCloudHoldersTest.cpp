// The places that hold pip clouds: a planet and a star make theirs as they
// enter the galaxy, a fleet with its first ship; each saves its clouds and a
// loaded game finds the same clouds, owned by the same places.

#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Support/PipCloudType.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>

namespace Kvar::Test
{
    namespace
    {
        // The cloud IDs of a container by type (-1 for none) and the size
        // of each cloud's list.
        std::array<int, PipCloudType::EnumSize> CloudIDs(Entity& holder)
        {
            std::array<int, PipCloudType::EnumSize> ids{};
            const PipCloudContainer& container = holder.GetIPipCloudContainerPtr()->GetPipCloudContainer();
            for (int type = 0; type < PipCloudType::EnumSize; ++type)
            {
                const Entity* cloud = container.GetPipCloudEntity(type);
                ids[size_t(type)] = cloud != nullptr ? cloud->GetEntityID() : -1;
            }
            return ids;
        }

        int CountIn(Entity& holder, PipCloudType::Enum type)
        {
            const IPipCloud* cloud = holder.GetIPipCloudContainerPtr()->GetPipCloudContainer().GetPipCloud(type);
            return cloud != nullptr ? cloud->GetEntityCount() : -1;
        }
    }

    TEST(PipCloudHolders, APlanetAStarAndAFleetSaveAndLoadTheirFilledClouds)
    {
        ReportCapture capture;
        TestPlayerGame game;
        RecordDefinitions& records = game.Records();
        records.AddPipClouds();
        records.Register<Planet, PlanetDef>(EntityType::Planet);
        records.Register<Star, StarDef>(EntityType::Star);
        records.Register<Fleet, FleetDef>(EntityType::Fleet);
        records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
        records.Add<StarDef>(EntityType::Star, u"StarA");
        records.Add<FleetDef>(EntityType::Fleet, u"Fleet");
        game.Start(2);
        TestWorld& world = game.World();
        world.localPlayerIndex = 0;
        world.isFullVisibilityEnabled = true;

        Star& star = world.Create<Star>(u"StarA");
        Planet& planet = world.Create<Planet>(u"PlanetA");
        planet.SetParent(&star);
        planet.SetPlayerIndex(0, 0);
        EntityList ships;
        Entity* twoShips[2] = {};
        for (Entity*& made : twoShips)
        {
            TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Orders);
            ship.SetPlayerIndex(0, 0);
            ships.PushBack(&ship);
            made = &ship;
        }
        Fleet& fleet = world.Create<Fleet>(u"Fleet");
        EXPECT_FALSE(fleet.GetPipCloudContainer().IsSetup()) << "no clouds before its first ship";
        fleet.SetShips(twoShips[0], ships);
        // What a cloud holds is the local player's view: the synchronisation
        // checksum does not see it.
        const uint32_t beforeFilling = world.GetCheckSum();
        star.GetPipCloudContainer().AddEntityToPipCloud(planet, false);
        for (Entity* ship : ships)
        {
            planet.GetPipCloudContainer().AddEntityToPipCloud(*ship, false);
        }
        EXPECT_EQ(beforeFilling, world.GetCheckSum());
        capture.TakeAll();

        for (Entity* holder : std::initializer_list<Entity*>{&star, &planet, &fleet})
        {
            for (int type = 0; type < PipCloudType::EnumSize; ++type)
            {
                const Entity* cloud = holder->GetIPipCloudContainerPtr()->GetPipCloudContainer().GetPipCloudEntity(type);
                ASSERT_NE(nullptr, cloud) << holder->GetEntityID() << " type " << type;
                EXPECT_EQ(holder, cloud->GetIPipCloudPtr()->GetContainerOwner());
            }
        }
        EXPECT_EQ(1, CountIn(star, PipCloudType::Planets));
        EXPECT_EQ(2, CountIn(planet, PipCloudType::FriendlyShips));
        EXPECT_EQ(2, CountIn(fleet, PipCloudType::FriendlyShips));

        ExpectSaveLoadSave(world);

        // The loaded places hold the same clouds, each owned by its place;
        // the lists wait for the next refill.
        const std::string saved = WriteArchiveFile(world, u"world", ArchiveForm::Binary, true);
        TestWorld loaded(world.GetTestPlayerCount());
        ReadArchiveFile(saved, loaded, u"world", true);
        for (Entity* holder : std::initializer_list<Entity*>{&star, &planet, &fleet})
        {
            Entity* copy = loaded.Find(holder->GetEntityID());
            ASSERT_NE(nullptr, copy);
            EXPECT_EQ(CloudIDs(*holder), CloudIDs(*copy));
            const IPipCloud* cloud =
                copy->GetIPipCloudContainerPtr()->GetPipCloudContainer().GetPipCloud(PipCloudType::FriendlyShips);
            ASSERT_NE(nullptr, cloud);
            EXPECT_EQ(copy, cloud->GetContainerOwner());
        }

        // A fleet's ship leaves its cloud with it; the fleet emptied lets its
        // clouds go.
        fleet.RemoveShip(twoShips[1], true);
        EXPECT_EQ(1, CountIn(fleet, PipCloudType::FriendlyShips));
        const std::array<int, PipCloudType::EnumSize> fleetClouds = CloudIDs(fleet);
        fleet.RemoveShip(twoShips[0], true);
        for (int id : fleetClouds)
        {
            EXPECT_TRUE(world.IsEntityBeingReleased(*world.Find(id)));
        }
        capture.TakeAll();
    }
}
