// Pip clouds at run time: which cloud an entity joins, the refill after a
// visibility update, the empire window's column blocks, the main-view ring
// and the saved owners.

#include "Game/Entity/Support/PipCloudContainer.h"

#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPipCloudDef.h"
#include "Game/Entity/Support/PipCloudContainerSystem.h"
#include "Game/Entity/Support/PipCloudEmpireWindowRenderDef.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/PipCloudDef.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Window/HUDColor.h"
#include "Support/PipCloudKitEntities.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestMainView.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        using Kvar::Test::TestPipCloud;
        namespace TestKind = Kvar::Test::TestKind;

        // Text of one pip cloud definition. The icon area is left, top, width and height measured
        // from the centre of the owner's icon: 32 x 16 pixels starting at (-16, -8).
        // maxEntityCount is the number of entities at which the main-view ring is full, and the
        // texture names stay empty.
        std::string PipCloudFile(const char* type, unsigned maxEntityCount)
        {
            return std::string("entityType \"PipCloud\"\r\npipCloudType \"") + type +
                   "\"\r\nempireWindowPipIcon \"\"\r\nmainViewIconAreaOffsetFromCenter [ -16 , -8 , 32 , 16 ]\r\n"
                   "mainViewOverlay \"\"\r\nmainViewOverlayUnderCursor \"\"\r\nmainViewIconMaxEntityCount " +
                   std::to_string(maxEntityCount) + "\r\n";
        }

        // A pip cloud definition per type and the node definition, the kit
        // classes over them; the world's local player is 0 of two.
        class PipCloudTest : public ::testing::Test
        {
        protected:
            // The classes are registered and the definitions loaded before a test body makes its
            // first entity, since a body's clouds are made as it enters the world. The three ship
            // and module clouds fill their ring at 20 entities; Planets has a maximum of 0, for
            // which GetRingSegmentCount gives no segments.
            PipCloudTest()
            {
                definitions.Register<TestPipCloud, PipCloudDef>(EntityType::PipCloud);
                definitions.Register<Kvar::Test::TestEmpireWindowNode, EmpireWindowNodeDef>(
                    EntityType::EmpireWindowNode);
                definitions.Add("Pips_Planets", PipCloudFile("Planets", 0));
                definitions.Add("Pips_Modules", PipCloudFile("Modules", 20));
                definitions.Add("Pips_Friendly", PipCloudFile("FriendlyShips", 20));
                definitions.Add("Pips_Enemy", PipCloudFile("EnemyShips", 20));
                definitions.Add("EmpireWindowNode", "entityType \"EmpireWindowNode\"\r\nhyperspaceNodeIcon \"\"\r\n");
                definitions.Load();
                world.localPlayerIndex = 0;
            }
            // The painter is global: brushes a test queued would otherwise still be counted by the
            // next one.
            ~PipCloudTest() override { g_WindowPainter.Flush(); }

            // Its clouds are made as it enters the world.
            TestEntity& OrbitBody(unsigned kind)
            {
                TestEntity& body = world.Create(kind);
                EXPECT_TRUE(body.pipClouds.IsSetup());
                return body;
            }
            // A playerIndex of -1 stands for a unit without an owner, and a null parent leaves the
            // unit outside any gravity well. The unit is not put into a cloud here; that takes a
            // refill or a direct AddEntity.
            TestEntity& Unit(unsigned kinds, int playerIndex, TestEntity* parent)
            {
                TestEntity& unit = world.Create(kinds);
                unit.SetPlayerIndex(playerIndex, 0);
                if (parent != nullptr)
                {
                    unit.SetParent(parent);
                }
                return unit;
            }
            // The ids in the order of the cloud. A missing cloud gives an empty list just as an
            // empty one does, so a test that has to tell them apart must check the pointer itself.
            static std::vector<int> Cloud(TestEntity& body, int type)
            {
                std::vector<int> ids;
                const IPipCloud* cloud = body.pipClouds.GetPipCloud(type);
                for (int i = 0; cloud != nullptr && i < cloud->GetEntityCount(); ++i)
                {
                    ids.push_back(cloud->GetEntity(i)->GetEntityID());
                }
                return ids;
            }

            // Members are built in this order and destroyed in reverse, so the capture is there
            // before the definitions and the world and outlives both; reports from their making
            // and clearing away still land in it.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestDefinitions definitions;
            Kvar::Test::TestWorld world{2};
            Kvar::Test::TestMainView mainView;
        };

        // Builds one unit for each rule of GetPipCloudType and checks them all from a table. The
        // owner and kind are looked at from local player 0, so the same frigate kind lands in the
        // friendly or the enemy cloud by its player index alone.
        TEST_F(PipCloudTest, EntitiesAreClassifiedAsTheLocalPlayerSeesThem)
        {
            TestEntity& planet = OrbitBody(TestKind::Planet);
            TestEntity& module = Unit(TestKind::PlanetModule, 0, &planet);
            TestEntity& moduleSquad = Unit(TestKind::Squad, 1, &planet);
            // The squad belongs to player 1 and its owner module to player 0. It still counts as
            // Modules, so the owner's kind decides before the squad's own side; shipSquad, which
            // has no such owner, goes to EnemyShips.
            moduleSquad.SetOwner(&module);
            TestEntity& shipSquad = Unit(TestKind::Squad, 1, &planet);
            TestEntity& ownFrigate = Unit(TestKind::Frigate, 0, &planet);
            TestEntity& enemyFrigate = Unit(TestKind::Frigate, 1, &planet);
            TestEntity& jumping = Unit(TestKind::Frigate | TestKind::Hyperspace, 1, &planet);
            jumping.hyperspaceState = HyperspaceState::Hyperspace;
            TestEntity& loaded = Unit(TestKind::Frigate | TestKind::CargoShip, 0, &planet);
            loaded.cargoType = CargoType::TradeCredits;
            TestEntity& dead = Unit(TestKind::Frigate, 0, &planet);
            dead.isDead = true;
            TestEntity& unowned = Unit(TestKind::Frigate, -1, &planet);
            // Star base and mine belong to the enemy and are expected in Modules all the same: for
            // these kinds the side plays no part.
            TestEntity& starBase = Unit(TestKind::StarBase, 1, &planet);
            TestEntity& mine = Unit(TestKind::SpaceMine, 1, &planet);
            TestEntity& asteroid = Unit(TestKind::ResourceAsteroid, 0, &planet);
            planet.SetPlayerIndex(1, 0);

            struct Case
            {
                const char* name;
                const Entity* entity;
                // Passed on as the second argument. The jumping frigate is listed with both
                // values: true keeps it out of the clouds of a gravity well, false gives the type
                // it has in the hyperspace node.
                bool hyperspaceCheck;
                int expected;
            };
            const Case cases[] = {
                {"a module", &module, true, PipCloudType::Modules},
                {"a module's squad", &moduleSquad, true, PipCloudType::Modules},
                {"a ship's squad of the enemy", &shipSquad, true, PipCloudType::EnemyShips},
                {"an own frigate", &ownFrigate, true, PipCloudType::FriendlyShips},
                {"an enemy frigate", &enemyFrigate, true, PipCloudType::EnemyShips},
                {"in locked hyperspace, checked", &jumping, true, -1},
                {"in locked hyperspace, unchecked", &jumping, false, PipCloudType::EnemyShips},
                {"a cargo ship with cargo", &loaded, true, -1},
                {"a dead frigate", &dead, true, -1},
                {"an unowned frigate", &unowned, true, -1},
                {"a star base", &starBase, true, PipCloudType::Modules},
                {"a space mine", &mine, true, PipCloudType::Modules},
                {"a planet", &planet, true, PipCloudType::Planets},
                {"anything else", &asteroid, true, -1},
                {"nothing", nullptr, true, -1},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                EXPECT_EQ(c.expected, GetPipCloudType(c.entity, c.hyperspaceCheck));
            }
            // Only a normal local player classifies.
            world.localPlayerIndex = 10;
            EXPECT_EQ(-1, GetPipCloudType(&ownFrigate, true));
            world.localPlayerIndex = -1;
            EXPECT_EQ(-1, GetPipCloudType(&ownFrigate, true));
            capture.ExpectNone();
        }

        TEST_F(PipCloudTest, TheRefillFollowsWhatTheLocalPlayerDetects)
        {
            // The local player's planet brings its acquisition line.
            Kvar::Test::TestStringTable strings{{{"IDS_NOTIFY_PLANET_ACQUIRED", "%s"}}};
            // A system of the test's own, beside the one the world holds, so that refills happen
            // where the test calls Update and the state between two of them can be looked at.
            PipCloudContainerSystem system(world);
            system.StartUp();
            ASSERT_NE(nullptr, system.GetHyperspaceNode());
            TestEntity& star = OrbitBody(TestKind::Star);
            TestEntity& home = OrbitBody(TestKind::Planet);
            TestEntity& far = OrbitBody(TestKind::Planet);
            TestEntity& unknown = OrbitBody(TestKind::Planet);
            home.SetParent(&star);
            far.SetParent(&star);
            unknown.SetParent(&star);
            home.SetPlayerIndex(0, 0);
            far.SetPlayerIndex(1, 0);
            TestEntity& module = Unit(TestKind::PlanetModule, 0, &home);
            // Made without a parent, then given its owner, and put into the well last; the order
            // in the Modules cloud is still module first, then squad.
            TestEntity& squad = Unit(TestKind::Squad, 0, nullptr);
            squad.SetOwner(&module);
            // In the well, as while a fighter of it is out.
            squad.SetParent(&home);
            TestEntity& frigate = Unit(TestKind::Frigate, 0, &home);
            TestEntity& jumping = Unit(TestKind::Frigate | TestKind::Hyperspace, 1, &home);
            jumping.hyperspaceState = HyperspaceState::Hyperspace;
            TestEntity& hidden = Unit(TestKind::Frigate, 1, &far);
            IPlayer& local = *world.Player(0).GetIPlayerPtr();
            // Only home and the jumping ship are detected by the local player. The planet far and
            // its ship hidden are left out, which is what the first refill has to respect.
            local.AddDetectedOrbitBody(home);
            local.AddDetectedShip(jumping);

            system.Update();
            // The star lists far although it is not detected; detection holds back the ships of
            // far, not the planet itself. The planet unknown was given no player and does not
            // appear.
            EXPECT_EQ((std::vector<int>{home.GetEntityID(), far.GetEntityID()}), Cloud(star, PipCloudType::Planets));
            EXPECT_EQ((std::vector<int>{module.GetEntityID(), squad.GetEntityID()}), Cloud(home, PipCloudType::Modules));
            EXPECT_EQ((std::vector<int>{frigate.GetEntityID()}), Cloud(home, PipCloudType::FriendlyShips));
            // In locked hyperspace: only in the node's enemy cloud.
            EXPECT_TRUE(Cloud(home, PipCloudType::EnemyShips).empty());
            EXPECT_TRUE(Cloud(home, PipCloudType::Planets).empty());
            EXPECT_TRUE(Cloud(far, PipCloudType::EnemyShips).empty()) << "not detected";
            PipCloudContainer* hyperspace = PipCloudContainerSystem::GetContainer(*system.GetHyperspaceNode());
            ASSERT_NE(nullptr, hyperspace);
            ASSERT_NE(nullptr, hyperspace->GetPipCloud(PipCloudType::EnemyShips));
            EXPECT_EQ(1, hyperspace->GetPipCloud(PipCloudType::EnemyShips)->GetEntityCount());
            // GetEntity gives an Entity pointer; the cast brings it to the type of the other side,
            // so the two addresses can be compared.
            EXPECT_EQ(&jumping, static_cast<TestEntity*>(hyperspace->GetPipCloud(PipCloudType::EnemyShips)->GetEntity(0)));

            // With full visibility every body is filled; the refill starts afresh.
            world.isFullVisibilityEnabled = true;
            system.Update();
            EXPECT_EQ((std::vector<int>{hidden.GetEntityID()}), Cloud(far, PipCloudType::EnemyShips));
            EXPECT_EQ((std::vector<int>{frigate.GetEntityID()}), Cloud(home, PipCloudType::FriendlyShips));

            // A removed entity leaves every cloud at once.
            system.OnEntityRemoved(frigate);
            EXPECT_TRUE(Cloud(home, PipCloudType::FriendlyShips).empty());
            // The module and its squad are still in the Modules cloud, so the container as a whole
            // is not empty.
            EXPECT_FALSE(home.pipClouds.IsEmpty());
            system.ShutDown();
            capture.ExpectNone();
        }

        // The galaxy drives the system: the sensors' visibility update ends
        // with a refill, and an entity leaving the galaxy leaves its cloud
        // before the next one.
        TEST_F(PipCloudTest, TheGalaxyRefillsAfterEveryVisibilityUpdateAndDropsReleasedEntities)
        {
            // This time the world's own system, the one its visibility update and its releases
            // reach; the test does not call Update or OnEntityRemoved itself.
            PipCloudContainerSystem& system = world.GetSystems()->pipClouds;
            system.StartUp();
            world.isFullVisibilityEnabled = true;
            TestEntity& planet = OrbitBody(TestKind::Planet);
            TestEntity& frigate = Unit(TestKind::Frigate, 0, &planet);
            // Making the frigate and giving it a parent is not enough: before the first refill the
            // cloud is empty.
            EXPECT_TRUE(Cloud(planet, PipCloudType::FriendlyShips).empty());

            world.UpdateVisibility();
            EXPECT_EQ((std::vector<int>{frigate.GetEntityID()}), Cloud(planet, PipCloudType::FriendlyShips));
            TestEntity& enemy = Unit(TestKind::Frigate, 1, &planet);
            world.UpdateVisibility();
            EXPECT_EQ((std::vector<int>{enemy.GetEntityID()}), Cloud(planet, PipCloudType::EnemyShips));

            world.ReleaseEntity(enemy);
            // No visibility update comes between the release and the checks, so an empty enemy
            // cloud can only be due to the release. The friendly cloud has to keep its frigate.
            world.ProcessReleases();
            EXPECT_TRUE(Cloud(planet, PipCloudType::EnemyShips).empty());
            EXPECT_EQ((std::vector<int>{frigate.GetEntityID()}), Cloud(planet, PipCloudType::FriendlyShips));
            system.ShutDown();
            // ShutDown lets go of the hyperspace node; this flush carries its release out before
            // the reports are checked.
            world.ProcessReleases();
            capture.ExpectNone();
        }

        // Units come, move between planets, change sides and go by a random
        // script, with refills between: after each release every body's
        // clouds hold what they held but the released unit, in order, as a
        // walk of every body's clouds leaves them. Midway a planet goes
        // before the next refill, with units in its clouds that moved away.
        TEST_F(PipCloudTest, AReleasedUnitLeavesTheCloudsItWasInAsAWalkOfEveryBodyWould)
        {
            PipCloudContainerSystem& system = world.GetSystems()->pipClouds;
            system.StartUp();
            TestEntity& star = OrbitBody(TestKind::Star);
            std::vector<TestEntity*> planets;
            for (int i = 0; i < 4; ++i)
            {
                TestEntity& planet = OrbitBody(TestKind::Planet);
                planet.SetParent(&star);
                // Planets 0 and 2 go to the local player, 1 and 3 to the other one.
                planet.SetPlayerIndex(i % 2, 0);
                planets.push_back(&planet);
            }
            // A fixed seed gives the same numbers in each run. How the distribution turns them
            // into a range is left to the standard library, so another library may play a
            // different script, and the checks below must hold for any.
            std::mt19937 draws(50);
            // Gives 0 to count - 1. The count has to be at least 1, as the distribution needs a
            // range that is not empty.
            const auto pick = [&draws](int count) { return int(std::uniform_int_distribution<int>(0, count - 1)(draws)); };
            // About one unit in three is a module, the rest are frigates, with a random side and
            // planet. The three draws are arguments of one call, so which is drawn first is up to
            // the compiler.
            const auto makeUnit = [&] {
                return &Unit(pick(3) == 0 ? TestKind::PlanetModule : TestKind::Frigate, pick(2),
                             planets[size_t(pick(int(planets.size())))]);
            };
            std::vector<TestEntity*> units;
            for (int i = 0; i < 12; ++i)
            {
                units.push_back(makeUnit());
            }
            // Every cloud of the star, the planets and the node, in order;
            // addresses are only compared.
            const auto clouds = [&] {
                // The order is star, node, then the planets, and within each the types from 0 up.
                // A missing cloud adds an empty list, so entry n means the same cloud in two
                // snapshots as long as the planets have not changed between them.
                std::vector<std::vector<const Entity*>> all;
                std::vector<PipCloudContainer*> containers{&star.pipClouds,
                                                           PipCloudContainerSystem::GetContainer(*system.GetHyperspaceNode())};
                for (TestEntity* planet : planets)
                {
                    containers.push_back(&planet->pipClouds);
                }
                for (const PipCloudContainer* container : containers)
                {
                    for (int type = 0; type < PipCloudType::EnumSize; ++type)
                    {
                        // The reference holds only until the next emplace_back, which comes after
                        // this cloud has been read to its end.
                        std::vector<const Entity*>& cloud = all.emplace_back();
                        const IPipCloud* pips = container->GetPipCloud(type);
                        for (int i = 0; pips != nullptr && i < pips->GetEntityCount(); ++i)
                        {
                            cloud.push_back(pips->GetEntity(i));
                        }
                    }
                }
                return all;
            };
            IPlayer& local = *world.Player(0).GetIPlayerPtr();
            int releasesFromClouds = 0;
            for (int step = 0; step < 400; ++step)
            {
                if (step == 200)
                {
                    // The last planet goes; its units stood elsewhere since the refill.
                    TestEntity* leaving = planets.back();
                    // Taken off the list first, so that front() below is a planet that stays and
                    // no later draw can pick the one that goes.
                    planets.pop_back();
                    // Units that stand at the leaving planet move away, so none is left with a
                    // released parent. There is no refill in between: the clouds of the leaving
                    // planet may still list them, and the system has to cope with a later release
                    // of such a unit.
                    for (TestEntity* unit : units)
                    {
                        if (unit->GetParent() == leaving)
                        {
                            unit->SetParent(planets.front());
                        }
                    }
                    world.ReleaseEntity(*leaving);
                    world.ProcessReleases();
                }
                // Of ten draws, 0 to 2 refill, 3 and 4 move a unit, 5 changes its side, and 6 to 9
                // release one. Moves and side changes leave the clouds as they are, so releases
                // meet clouds that no longer match where a unit stands.
                const int action = pick(10);
                if (action < 3)
                {
                    // Two refills in three see everything; otherwise one random planet is reported
                    // as detected before the update.
                    world.isFullVisibilityEnabled = pick(3) != 0;
                    if (!world.isFullVisibilityEnabled)
                    {
                        local.AddDetectedOrbitBody(*planets[size_t(pick(int(planets.size())))]);
                    }
                    world.UpdateVisibility();
                }
                else if (action < 5)
                {
                    units[size_t(pick(int(units.size())))]->SetParent(planets[size_t(pick(int(planets.size())))]);
                }
                else if (action < 6)
                {
                    TestEntity& unit = *units[size_t(pick(int(units.size())))];
                    // Swaps 0 and 1; it relies on makeUnit handing out no other player index.
                    unit.SetPlayerIndex(1 - unit.GetPlayerIndex(), 0);
                }
                else
                {
                    // A reference to the slot, not a copy of the pointer: the replacement made at
                    // the end goes into the same slot and the number of units stays 12.
                    TestEntity*& unit = units[size_t(pick(int(units.size())))];
                    std::vector<std::vector<const Entity*>> expected = clouds();
                    for (std::vector<const Entity*>& cloud : expected)
                    {
                        // std::erase keeps the order of the rest and returns how many it took, so
                        // the snapshot becomes what a walk of all clouds would leave, and the
                        // counter learns whether the unit was in one.
                        releasesFromClouds += int(std::erase(cloud, unit));
                    }
                    world.ReleaseEntity(*unit);
                    world.ProcessReleases();
                    // The released unit may be gone by now, so its address serves for comparing
                    // only. The new unit is made after this check: were it made earlier, it could
                    // get the same address and hide an entry left behind.
                    ASSERT_EQ(expected, clouds()) << "step " << step;
                    unit = makeUnit();
                }
            }
            // About four steps in ten release a unit, some 160 in all. If hardly any of them had
            // been in a cloud, the comparisons above would pass without having tried a removal, so
            // a minimum is asked for.
            EXPECT_GT(releasesFromClouds, 30);
            system.ShutDown();
            world.ProcessReleases();
            // The reports of the random script are taken but not judged; this case is about the
            // contents of the clouds.
            capture.TakeAll();
        }

        TEST_F(PipCloudTest, TheSystemKeepsOneHyperspaceNode)
        {
            PipCloudContainerSystem system(world);
            system.StartUp();
            Entity* node = system.GetHyperspaceNode();
            ASSERT_NE(nullptr, node);
            EXPECT_TRUE(node->GetIEmpireWindowNodePtr()->m_IsHyperspaceNode);
            EXPECT_TRUE(PipCloudContainerSystem::GetContainer(*node)->IsSetup());
            // A second start must report and keep the node it has. Making another would leave the
            // first without anyone to release it.
            system.StartUp();
            capture.Expect({u"hyperspaceNode == 0"});
            EXPECT_EQ(node, system.GetHyperspaceNode());
            system.ShutDown();
            EXPECT_EQ(nullptr, system.GetHyperspaceNode());
            // Both calls come after the node is gone. Each one reports the missing node and
            // returns, which makes two reports of the same text.
            system.ShutDown();
            system.Update();
            capture.Expect({u"hyperspaceNode != 0", u"hyperspaceNode != 0"});
            world.ProcessReleases();
        }

        // A container's clouds are its own: a body released takes its
        // clouds out of the galaxy in the same flush, and a galaxy whose
        // bodies and node went holds no cloud (none left behind at a game's
        // end to fill the next game's pool).
        TEST_F(PipCloudTest, AReleasedContainerTakesItsCloudsWithIt)
        {
            Kvar::Test::TestStringTable strings{{{"IDS_NOTIFY_PLANET_ACQUIRED", "%s"}}};
            PipCloudContainerSystem& system = world.GetSystems()->pipClouds;
            system.StartUp();
            const auto clouds = [this] {
                // Entities just made wait in a queue before they show up in the list by type;
                // without this flush the clouds of a new body would be missing from the count.
                world.FlushCreatedEntities();
                return world.GetEntityListOfType(EntityType::PipCloud)->Size();
            };
            const int nodeClouds = clouds();
            EXPECT_EQ(PipCloudType::EnumSize, nodeClouds);
            TestEntity& star = OrbitBody(TestKind::Star);
            TestEntity& planet = OrbitBody(TestKind::Planet);
            planet.SetParent(&star);
            planet.SetPlayerIndex(0, 0);
            // Star and planet add a full set of clouds each, one per type, beside those of the
            // node.
            EXPECT_EQ(nodeClouds + 2 * PipCloudType::EnumSize, clouds());
            world.isFullVisibilityEnabled = true;
            world.UpdateVisibility();
            // Puts the planet into a cloud of another body, so its release has two things to
            // clear: its own set of clouds and its entry with the star.
            ASSERT_EQ(1, star.pipClouds.GetPipCloud(PipCloudType::Planets)->GetEntityCount());

            world.ReleaseEntity(planet);
            world.ProcessReleases();
            EXPECT_EQ(nodeClouds + PipCloudType::EnumSize, clouds());
            EXPECT_EQ(0, star.pipClouds.GetPipCloud(PipCloudType::Planets)->GetEntityCount());
            world.ReleaseEntity(star);
            // The star's release and the node's from this shut-down are carried out by the one
            // flush that follows, after which no cloud may be left.
            system.ShutDown();
            world.ProcessReleases();
            EXPECT_EQ(0, clouds());
            capture.ExpectNone();
        }

        // The second add must be reported and leave the list alone. Then the cloud grows to 101
        // entries and loses one from the middle, to show that positions and membership still agree
        // afterwards.
        TEST_F(PipCloudTest, AddingTwiceIsReportedAndKeepsOneEntry)
        {
            TestEntity& planet = OrbitBody(TestKind::Planet);
            TestEntity& frigate = Unit(TestKind::Frigate, 0, &planet);
            IPipCloud& cloud = *planet.pipClouds.GetPipCloud(PipCloudType::FriendlyShips);
            cloud.AddEntity(frigate);
            cloud.AddEntity(frigate);
            capture.Expect({u"entities.Find(entity) == entities.ConstEnd()"});
            EXPECT_EQ(1, cloud.GetEntityCount());
            // Many entities: the membership index grows with the list.
            std::vector<TestEntity*> more;
            for (int i = 0; i < 100; ++i)
            {
                more.push_back(&Unit(TestKind::Frigate, 0, &planet));
                cloud.AddEntity(*more.back());
            }
            EXPECT_EQ(101, cloud.GetEntityCount());
            // The first frigate holds index 0, so more[i] sits at i + 1. With more[50] gone from
            // index 51, more[51] moves from 52 down to 51, where it is looked up below.
            EXPECT_TRUE(cloud.RemoveEntity(*more[50]));
            EXPECT_FALSE(cloud.Contains(*more[50]));
            EXPECT_TRUE(cloud.Contains(*more[51]));
            EXPECT_EQ(more[51], static_cast<TestEntity*>(cloud.GetEntity(51)));
            capture.ExpectNone();
        }

        // A release takes many ships out of one crowded cloud: each removal
        // leaves every other entity found, in its order, and a removed one
        // can come back.
        TEST_F(PipCloudTest, ManyRemovalsKeepTheOthersFoundInOrder)
        {
            TestEntity& planet = OrbitBody(TestKind::Planet);
            IPipCloud& cloud = *planet.pipClouds.GetPipCloud(PipCloudType::FriendlyShips);
            // Every second one leaves, from the back first.
            std::vector<TestEntity*> present;
            std::vector<TestEntity*> removed;
            // Units 0, 2, 4 and so on are to go and the odd ones stay, 150 of each, so every
            // removal leaves neighbours whose positions shift.
            for (int i = 0; i < 300; ++i)
            {
                TestEntity& unit = Unit(TestKind::Frigate, 0, &planet);
                cloud.AddEntity(unit);
                (i % 2 == 0 ? removed : present).push_back(&unit);
            }
            std::reverse(removed.begin(), removed.end());
            for (TestEntity* entity : removed)
            {
                EXPECT_TRUE(cloud.RemoveEntity(*entity));
                // A second removal of the same unit must find nothing and say so, without touching
                // the entries around it.
                EXPECT_FALSE(cloud.RemoveEntity(*entity));
            }
            ASSERT_EQ(int(present.size()), cloud.GetEntityCount());
            for (size_t i = 0; i < present.size(); ++i)
            {
                EXPECT_TRUE(cloud.Contains(*present[i])) << i;
                // The odd units have closed up: unit 1 is at index 0, unit 3 at index 1, unit 299
                // at index 149.
                EXPECT_EQ(present[i], static_cast<TestEntity*>(cloud.GetEntity(int(i)))) << i;
            }
            for (const TestEntity* entity : removed)
            {
                EXPECT_FALSE(cloud.Contains(*entity));
            }
            // The unit comes back at the end, index 150, and not at the place it had before.
            cloud.AddEntity(*removed.front());
            EXPECT_TRUE(cloud.Contains(*removed.front()));
            EXPECT_EQ(removed.front(), static_cast<TestEntity*>(cloud.GetEntity(int(present.size()))));
            capture.ExpectNone();
        }

        TEST_F(PipCloudTest, CloudsSaveTheirOwnersAndComeBackFromBothForms)
        {
            TestEntity& star = OrbitBody(TestKind::Star);
            TestEntity& planet = OrbitBody(TestKind::Planet);
            planet.SetParent(&star);
            // No entity has been put into these clouds, so the checksum is not zero even for a
            // container with empty ones.
            EXPECT_NE(0u, planet.pipClouds.GetCheckSum());
            Kvar::Test::ExpectSaveLoadSave(world);
            capture.ExpectNone();
        }

        class PipCloudEmpireWindowTest : public PipCloudTest
        {
        protected:
            // The base class is complete before planet is set, so definitions and world are ready
            // for it. With these values a column holds 4 pips of 12 pixels, and a block is 4 x 12
            // + 2 x 2 = 52 high.
            PipCloudEmpireWindowTest()
                : planet(OrbitBody(TestKind::Planet))
            {
                renderDef.pipRootOffset = Point(2, -1);
                renderDef.pipSize = Point(10, 12);
                renderDef.pipSpacing = 5;
                renderDef.borderSize = Point(3, 2);
                renderDef.minHPips = 2;
                renderDef.maxVPips = 4;
            }
            // Puts frigates straight into the cloud asked for, past the classification, so even a
            // Modules cloud can be filled with them. It adds to what is there; a caller that wants
            // an exact count has to reset the cloud first.
            IPipCloud& Fill(int type, int count)
            {
                IPipCloud& cloud = *planet.pipClouds.GetPipCloud(type);
                for (int i = 0; i < count; ++i)
                {
                    TestEntity& unit = Unit(TestKind::Frigate, 0, &planet);
                    unit.hasUserInterface = true;
                    cloud.AddEntity(unit);
                }
                return cloud;
            }

            TestEntity& planet;
            PipCloudEmpireWindowRenderDef renderDef;
        };

        // The width counts full columns of 4, but at least 2 of them. With 3 pips, 3 / 4 gives 0,
        // raised to 2: 2 x 10 + 6 + 5 = 31. With 13 pips it is 3 columns and 41; the begun fourth
        // one adds nothing. An empty cloud has no width at all.
        TEST_F(PipCloudEmpireWindowTest, CompletedColumnsAndTheMinimumSetTheWidth)
        {
            struct Case
            {
                int count;
                int width;
            };
            // 10 a pip, 2 x 3 of border, 5 of spacing.
            const Case cases[] = {{0, 0}, {3, 31}, {4, 31}, {9, 31}, {12, 41}, {13, 41}};
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.count);
                IPipCloud& cloud = *planet.pipClouds.GetPipCloud(PipCloudType::Modules);
                // The cases share one cloud and Fill appends, so without the reset the second case
                // would start with the entities of the first.
                cloud.Reset();
                Fill(PipCloudType::Modules, c.count);
                EXPECT_EQ(c.width, cloud.LayoutEmpireWindow(Point(100, 200), renderDef));
                // The point given is the lower left corner: the top is 200 - 52 = 148. The height
                // is the same for all counts, even where the width is 0.
                EXPECT_EQ(Rectangle(100, 148, 100 + c.width, 200), cloud.GetEmpireWindowRectangle());
            }
            capture.ExpectNone();
        }

        // The container lays its clouds side by side, each starting where the one before ended.
        // The root offset (2, -1) moves the start from (100, 200) to (102, 199), and the top is
        // 199 - 52 = 147.
        TEST_F(PipCloudEmpireWindowTest, PipsStackUpwardColumnByColumnAndEmptyCloudsTakeNoRoom)
        {
            Fill(PipCloudType::Modules, 9);
            Fill(PipCloudType::EnemyShips, 1);
            planet.pipClouds.LayoutEmpireWindow(Point(100, 200), renderDef);
            // Modules from (102, 199); the empty friendly cloud takes no room.
            EXPECT_EQ(Rectangle(102, 147, 133, 199),
                      planet.pipClouds.GetPipCloud(PipCloudType::Modules)->GetEmpireWindowRectangle());
            EXPECT_EQ(Rectangle(133, 147, 133, 199),
                      planet.pipClouds.GetPipCloud(PipCloudType::FriendlyShips)->GetEmpireWindowRectangle());
            // One pip still gets the minimum of two columns, so the block is 31 wide: 133 + 31 =
            // 164.
            EXPECT_EQ(Rectangle(133, 147, 164, 199),
                      planet.pipClouds.GetPipCloud(PipCloudType::EnemyShips)->GetEmpireWindowRectangle());

            // Empties the painter, so the brush numbers below start at 0 with the first pip of
            // Modules.
            g_WindowPainter.Flush();
            planet.pipClouds.DrawEmpireWindow(Point(0, 0), renderDef);
            // Nine pips and one: no backdrop, nothing for the empty cloud.
            ASSERT_EQ(10, g_WindowPainter.GetBrushCount());
            // The first pip at the foot of the first column, the ninth at the foot of the third.
            EXPECT_EQ(Rectangle(105, 185, 115, 197), g_WindowPainter.GetBrushInfo(0)->area);
            // The fourth pip tops the first column. The foot is at 199 - 2 = 197; three pips of 12
            // lie below, so it runs from 161 up to 149.
            EXPECT_EQ(Rectangle(105, 149, 115, 161), g_WindowPainter.GetBrushInfo(3)->area);
            // Index 8 with 4 to a column is column 2, row 0: left 102 + 3 + 2 x 10 = 125, at the
            // foot again.
            EXPECT_EQ(Rectangle(125, 185, 135, 197), g_WindowPainter.GetBrushInfo(8)->area);
            capture.ExpectNone();
        }

        // Two pips make two brushes, and the backdrop is the third. The block is 31 wide, from
        // (100, 148) to (131, 200), so (110, 190) lies inside and x = 100 is exactly its left
        // edge.
        TEST_F(PipCloudEmpireWindowTest, TheBackdropShowsUnderTheCursorOrWhenAllAreSelected)
        {
            IPipCloud& cloud = Fill(PipCloudType::Modules, 2);
            cloud.LayoutEmpireWindow(Point(100, 200), renderDef);
            const Point outside(0, 0);
            const Point inside(110, 190);
            struct Case
            {
                const char* name;
                Point mouse;
                bool allSelected;
                int brushes;
            };
            const Case cases[] = {
                {"neither", outside, false, 2},
                {"under the cursor", inside, false, 3},
                {"all selected", outside, true, 3},
                {"on the edge is not inside", Point(100, 190), false, 2},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                // Set in both directions for each case, so the selection of an earlier case does
                // not carry over.
                for (int i = 0; i < cloud.GetEntityCount(); ++i)
                {
                    static_cast<TestEntity*>(cloud.GetEntity(i))->isSelected = c.allSelected;
                }
                g_WindowPainter.Flush();
                cloud.DrawEmpireWindow(Point(100, 200), c.mouse, renderDef);
                EXPECT_EQ(c.brushes, g_WindowPainter.GetBrushCount());
                if (c.brushes == 3)
                {
                    // The backdrop is the first brush, under the pips queued after it, and covers
                    // the whole block.
                    EXPECT_EQ(cloud.GetEmpireWindowRectangle(), g_WindowPainter.GetBrushInfo(0)->area);
                }
            }
            capture.ExpectNone();
        }

        TEST_F(PipCloudEmpireWindowTest, SelectionStatesColourThePips)
        {
            // The HUD colours are global; the three are kept here and put back at the end for the
            // tests that follow.
            const Color saved[3] = {g_HUDColor.pipColor[0], g_HUDColor.pipColor[1], g_HUDColor.pipColor[2]};
            g_HUDColor.pipColor[HUDPip::Selected] = Color(1.0f, 0.0f, 0.0f, 0.5f);
            g_HUDColor.pipColor[HUDPip::SubSelected] = Color(0.0f, 1.0f, 0.0f, 0.5f);
            g_HUDColor.pipColor[HUDPip::BandBoxed] = Color(0.0f, 0.0f, 1.0f, 0.5f);
            IPipCloud& cloud = Fill(PipCloudType::Modules, 3);
            static_cast<TestEntity*>(cloud.GetEntity(0))->isSelected = true;
            // This entity is selected and also the sub-selected one. The second pip is expected in
            // the SubSelected colour, so that state wins over plain selection.
            static_cast<TestEntity*>(cloud.GetEntity(1))->isSelected = true;
            mainView.subSelected = cloud.GetEntity(1);
            static_cast<TestEntity*>(cloud.GetEntity(2))->isBoxMarked = true;
            cloud.LayoutEmpireWindow(Point(100, 200), renderDef);
            g_WindowPainter.Flush();
            cloud.DrawEmpireWindow(Point(100, 200), Point(0, 0), renderDef);
            // The third entity is only box-marked, so not all are selected, and the mouse is
            // outside: no backdrop comes first, and brush i belongs to entity i.
            ASSERT_EQ(3, g_WindowPainter.GetBrushCount());
            EXPECT_EQ(g_HUDColor.pipColor[HUDPip::Selected].r, g_WindowPainter.GetBrushInfo(0)->colour.r);
            EXPECT_EQ(g_HUDColor.pipColor[HUDPip::SubSelected].g, g_WindowPainter.GetBrushInfo(1)->colour.g);
            EXPECT_EQ(g_HUDColor.pipColor[HUDPip::BandBoxed].b, g_WindowPainter.GetBrushInfo(2)->colour.b);
            EXPECT_EQ(0.5f, g_WindowPainter.GetBrushInfo(2)->colour.a);
            for (int i = 0; i < 3; ++i)
            {
                g_HUDColor.pipColor[i] = saved[i];
            }
            capture.ExpectNone();
        }

        // With maxVPips at 0 a division by the column height would fail, so it has to count as 1:
        // three pips make three full columns, 3 x 10 + 6 + 5 = 41.
        TEST_F(PipCloudEmpireWindowTest, NoPipsAColumnCountAsOneReportedOnce)
        {
            renderDef.maxVPips = 0;
            IPipCloud& cloud = Fill(PipCloudType::Modules, 3);
            // Three completed columns of one pip.
            EXPECT_EQ(41, cloud.LayoutEmpireWindow(Point(100, 200), renderDef));
            // Laid out a second time so that a report repeated on each call would show up as two.
            cloud.LayoutEmpireWindow(Point(100, 200), renderDef);
            const std::vector<std::u16string> reports = capture.TakeTexts();
            // Once for the whole run: a test run earlier in this process may have taken it.
            EXPECT_LE(reports.size(), 1u);
            capture.ExpectNone();
        }

        // The main view's ring, over a layout the test gives the game object.
        class PipCloudRingTest : public PipCloudTest
        {
        protected:
            // Hands the main view a layout table the test can change. Pure red for normal and pure
            // blue for playerColorNPC make it plain which group a segment was coloured for; both
            // are global and go back in the destructor.
            PipCloudRingTest()
                : planet(OrbitBody(TestKind::Planet))
            {
                mainView.brushInfos = &layouts;
                saved[0] = g_HUDColor.normal;
                saved[1] = g_HUDColor.playerColorNPC;
                g_HUDColor.normal = Color(1.0f, 0.0f, 0.0f, 1.0f);
                g_HUDColor.playerColorNPC = Color(0.0f, 0.0f, 1.0f, 1.0f);
            }
            ~PipCloudRingTest() override
            {
                g_HUDColor.normal = saved[0];
                g_HUDColor.playerColorNPC = saved[1];
            }
            // Sets count, brushes and offsets together, as code that walks up to segmentCount
            // reads both lists. Segment i gets the offset (i, 2i), so a mix-up of segments or of x
            // and y would show.
            void SetSegments(int type, int count)
            {
                PipCloudBrushInfo& layout = layouts[type];
                layout.segmentCount = count;
                layout.segmentBrushes.SetSize(count);
                layout.segmentOffsets.SetSize(count);
                for (int i = 0; i < count; ++i)
                {
                    layout.segmentOffsets[i] = Point(i, 2 * i);
                }
            }
            // Fills the enemy cloud directly with unowned frigates, of which the first few are
            // selected: Fill(4, 3) gives three selected and one not.
            IPipCloud& Fill(int count, int selected)
            {
                IPipCloud& cloud = *planet.pipClouds.GetPipCloud(PipCloudType::EnemyShips);
                for (int i = 0; i < count; ++i)
                {
                    TestEntity& unit = Unit(TestKind::Frigate, -1, &planet);
                    unit.hasUserInterface = true;
                    unit.isSelected = i < selected;
                    cloud.AddEntity(unit);
                }
                return cloud;
            }
            // The kinds of the list's entries after the overlay.
            static std::vector<int> SegmentKinds(const LayeredItem& list)
            {
                std::vector<int> kinds;
                for (int i = 1; i < list.subItems.Size(); ++i)
                {
                    kinds.push_back(list.subItems[i].kind);
                }
                return kinds;
            }

            TestEntity& planet;
            PipCloudBrushInfo::Records layouts;
            Color saved[2];
        };

        // Segments times entities over the maximum, rounded down: 8 x 5 / 20 = 2. One entity would
        // give 0 and is raised to 1, 25 entities are held at the full 8, and a maximum of 0 gives
        // 0 segments.
        TEST_F(PipCloudRingTest, TheSegmentCountFollowsTheFillWithAtLeastOne)
        {
            struct Case
            {
                int segments;
                int entities;
                unsigned maximum;
                int expected;
            };
            const Case cases[] = {{8, 5, 20, 2}, {8, 25, 20, 8}, {8, 1, 20, 1}, {8, 20, 20, 8}, {8, 5, 0, 0}};
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.entities);
                EXPECT_EQ(c.expected, IPipCloud::GetRingSegmentCount(c.segments, c.entities, c.maximum));
            }

            SetSegments(PipCloudType::EnemyShips, 8);
            IPipCloud& cloud = Fill(1, 0);
            LayeredItem list;
            // Starts the list with a key of -1, so the key checked below must have been set by
            // AddLayeredItems.
            list.Reset(-1);
            cloud.AddLayeredItems(list, Rectangle(50, 60, 82, 76), 1.0f);
            EXPECT_EQ(PipCloudType::EnemyShips + 59, list.key);
            const int brush = LayeredItem::SubBrush;
            const int empty = IMainViewIcon::EMPTY_ITEM_KIND;
            // One entity of 20 fills one of the 8 segments. The other seven still take their place
            // in the list as empty entries, so its length follows the layout and not the fill.
            EXPECT_EQ((std::vector<int>{brush, empty, empty, empty, empty, empty, empty, empty}), SegmentKinds(list));
            capture.ExpectNone();
        }

        TEST_F(PipCloudRingTest, SharesColourTheSegmentsLargestFirst)
        {
            SetSegments(PipCloudType::EnemyShips, 4);
            // Three selected and one unowned: 0.75 and 0.25 over 4 segments.
            IPipCloud& cloud = Fill(4, 3);
            // With a maximum of 4, the four entities fill all 4 segments and the shares can be
            // seen in full. At 20 the ring would show a single segment. The definition belongs to
            // all clouds of this type, so the value is put back at the end.
            const_cast<IPipCloudDef*>(cloud.GetPipCloudDef())->mainViewIconMaxEntityCount = 4;
            g_WindowPainter.Flush();
            LayeredItem list;
            list.Reset(-1);
            cloud.AddLayeredItems(list, Rectangle(50, 60, 82, 76), 0.5f);
            ASSERT_EQ(5, list.subItems.Size());
            // An entry of the list holds the number of its brush in the painter. Entry 0 is the
            // overlay, so segment i is entry i + 1.
            const auto colourOf = [&](int entry) { return g_WindowPainter.GetBrushInfo(list.subItems[entry].index)->colour; };
            // 0.75 x 4 gives the first three segments to the selected ships, 0.25 x 4 the last to
            // the unowned one. The alpha is the colour's own 1.0 times the 0.5 passed in.
            EXPECT_EQ(Color(1.0f, 0.0f, 0.0f, 0.5f), colourOf(1));
            EXPECT_EQ(Color(1.0f, 0.0f, 0.0f, 0.5f), colourOf(2));
            EXPECT_EQ(Color(1.0f, 0.0f, 0.0f, 0.5f), colourOf(3));
            EXPECT_EQ(Color(0.0f, 0.0f, 1.0f, 0.5f), colourOf(4));
            // Each segment at the icon's corner plus its offset.
            EXPECT_EQ(Point(53, 66), g_WindowPainter.GetBrushInfo(list.subItems[4].index)->area.GetTopLeft());
            const_cast<IPipCloudDef*>(cloud.GetPipCloudDef())->mainViewIconMaxEntityCount = 20;
            capture.ExpectNone();
        }

        TEST_F(PipCloudRingTest, LayoutsBeyondTheListAndWithoutSegments)
        {
            // 25 entities are more than the maximum of 20, so the ring is full and the layout
            // alone limits the number of segments.
            IPipCloud& cloud = Fill(25, 0);
            LayeredItem list;
            // More segments than the list holds: 19, and nothing reported.
            SetSegments(PipCloudType::EnemyShips, 25);
            list.Reset(-1);
            cloud.AddLayeredItems(list, Rectangle(), 1.0f);
            EXPECT_EQ(LayeredItem::MAX_SUB_ITEMS, list.subItems.Size());
            capture.ExpectNone();

            // No layout file: the overlay alone.
            SetSegments(PipCloudType::EnemyShips, 0);
            // Empties the list filled above; otherwise the single entry expected at the end could
            // not be told from the old ones.
            list.Reset(-1);
            cloud.AddLayeredItems(list, Rectangle(), 1.0f);
            capture.Expect({u"segmentCount <= maxSegmentCount"});
            EXPECT_EQ(1, list.subItems.Size());
        }

        TEST_F(PipCloudRingTest, TheMainViewIconSitsAroundTheOwnersIcon)
        {
            Kvar::Test::TestCamera camera;
            Kvar::Test::RecordingIconQueue icons;
            // Only the enemy cloud gets entities, so of this planet's clouds just one icon may be
            // queued.
            Fill(2, 0);
            planet.hasMainViewIcon = true;
            // The fade belongs to the planet's own icon and has to reach the cloud's icon
            // unchanged, apart from the 0.5 alpha passed to DrawMainView. Two different values
            // show that they are not mixed up.
            planet.IMainViewIcon::GetVisibility(CameraID::Main).fadeAlpha = 0.25f;
            planet.pipClouds.DrawMainView(CameraID::Main, 0.5f, Rectangle(100, 100, 140, 120));
            // Only the non-empty main-view clouds.
            ASSERT_EQ(1u, icons.icons.size());
            EXPECT_EQ(planet.pipClouds.GetPipCloudEntity(PipCloudType::EnemyShips), icons.icons[0].entity);
            // The centre of the planet's icon is (120, 110). The area from the definition starts
            // 16 left of it and 8 above, at (104, 102), and with 32 x 16 ends at (136, 118).
            EXPECT_EQ(Rectangle(104, 102, 136, 118), icons.icons[0].rectangle);
            EXPECT_EQ(0.25f, icons.icons[0].fadeAlpha);
            EXPECT_EQ(0.5f, icons.icons[0].alpha);
            capture.ExpectNone();
        }
    }
}
