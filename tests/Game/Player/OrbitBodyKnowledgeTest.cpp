/*
 * Tests what each player knows about the bodies of a galaxy, and the summaries built from it.
 * Units placed at a planet by SetParent are filed into lists in the players' entries for that
 * body; detecting or exploring the body then records who owned it and which fleets were there. A
 * player's sensor summary is worked out from these entries, so its tests first explore or station
 * ships and then update. The fleet tests use FleetInfo alone, for hit points, damage and kill
 * times. Most tests end by checking that no unexpected report was made.
 */
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Player/AllPlayerSensorInfo.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSetupSlotStatus.h"

#include "Engine/Archive/ArchiveTestFiles.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Every list of an entry, by name, as entity IDs.
        std::vector<std::string> ListsHolding(const PlayerOrbitBodyInfo& info, const Entity& entity)
        {
            // The result follows the order of this table, not the order of filing, so expected
            // values must name the lists in the same order.
            const std::pair<const char*, const EntityList*> lists[] = {
                {"owned", &info.GetOwnedChildren()},
                {"ownedCapitalShips", &info.GetOwnedCapitalShips()},
                {"ownedCapitalShipsAndFrigates", &info.GetOwnedCapitalShipsAndFrigates()},
                {"ownedStarBases", &info.GetOwnedStarBases()},
                {"enemyCapitalShips", &info.GetEnemyCapitalShips()},
                {"friendly", &info.GetAttackableFriendlyChildren()},
                {"enemy", &info.GetAttackableEnemyChildren()},
                {"colony", &info.GetAttackableEnemyColonyShips()},
                {"siege", &info.GetAttackableEnemySiegeShips()},
            };
            std::vector<std::string> names;
            for (const auto& [name, list] : lists)
            {
                if (list->Contains(const_cast<Entity*>(&entity)))
                {
                    names.push_back(name);
                }
            }
            return names;
        }

        // Players 0 and 1 are allies; 2 is the enemy of both (every player
        // not friendly is an enemy).
        struct Sides
        {
            Sides()
            {
                world.Player(0).friends.insert(1);
                world.Player(1).friends.insert(0);
            }

            // The owner is set before the parent, so the unit arrives at the body already on a
            // side. An owner of -1 leaves it without a player, and without a well it is placed at
            // no body.
            TestEntity& Unit(unsigned kinds, int owner, TestEntity* well = nullptr)
            {
                TestEntity& unit = world.Create(kinds);
                if (owner != -1)
                {
                    unit.SetPlayerIndex(owner, 0);
                }
                if (well != nullptr)
                {
                    unit.SetParent(well);
                }
                return unit;
            }

            // Members are built in the order they stand here: the capture first, so that it also
            // sees reports made while the world is set up, then the world, which the planet needs.
            ReportCapture capture;
            TestWorld world{3};
            TestEntity& planet = world.Create(TestKind::Planet);
        };

        using Lists = std::vector<std::string>;
    }

    // An entry's owned lists take only that player's own units, so the allied player 1 has the
    // ship as friendly and nothing else. For player 2 it goes into the general enemy list and into
    // the one for capital ships.
    TEST(OrbitBodyKnowledge, ArrivingCapitalShipJoinsItsSidesLists)
    {
        Sides s;
        s.planet.SetPlayerIndex(0, 0);
        TestEntity& ship = s.Unit(TestKind::CapitalShip, 0, &s.planet);
        AllPlayerOrbitBodyInfo& knowledge = s.world.Knowledge(s.planet);
        EXPECT_EQ(ListsHolding(knowledge.Get(0), ship),
                  (Lists{"owned", "ownedCapitalShips", "ownedCapitalShipsAndFrigates", "friendly"}));
        EXPECT_EQ(ListsHolding(knowledge.Get(1), ship), (Lists{"friendly"}));
        EXPECT_EQ(ListsHolding(knowledge.Get(2), ship), (Lists{"enemyCapitalShips", "enemy"}));

        ship.SetParent(nullptr);
        for (int player = 0; player < 3; ++player)
        {
            EXPECT_TRUE(ListsHolding(knowledge.Get(player), ship).empty()) << player;
        }
        s.capture.ExpectNone();
    }

    // A ship changing sides where it stands is filed again under its new
    // owner, as if it had left and arrived.
    TEST(OrbitBodyKnowledge, OwnerChangeAtTheBodyRefilesTheChild)
    {
        Sides s;
        TestEntity& ship = s.Unit(TestKind::CapitalShip, 0, &s.planet);
        // This frigate is at no body. Its change of owner must not put it on the lists of a planet
        // it is not at.
        TestEntity& away = s.Unit(TestKind::Frigate, 0);
        AllPlayerOrbitBodyInfo& knowledge = s.world.Knowledge(s.planet);

        ship.SetPlayerIndex(2, 0);
        away.SetPlayerIndex(2, 0);
        EXPECT_EQ(ListsHolding(knowledge.Get(2), ship),
                  (Lists{"owned", "ownedCapitalShips", "ownedCapitalShipsAndFrigates", "friendly"}));
        EXPECT_EQ(ListsHolding(knowledge.Get(0), ship), (Lists{"enemyCapitalShips", "enemy"}));
        EXPECT_EQ(ListsHolding(knowledge.Get(1), ship), (Lists{"enemyCapitalShips", "enemy"}));
        EXPECT_TRUE(ListsHolding(knowledge.Get(2), away).empty());
        s.capture.ExpectNone();
    }

    namespace
    {
        // What each entry of the crowded body must list, from the children
        // still there in the order they came: owned by the player, friendly
        // (its own and its ally's), enemy, and the enemy capital ships.
        struct Expected
        {
            std::vector<int> owned, friendly, enemy, enemyCapitalShips;
        };

        // Works out the expected lists straight from the ships present, without using the lists
        // under test. Because it walks the ships in order of arrival, the results check order too.
        Expected ExpectedOf(const std::vector<TestEntity*>& present, int player)
        {
            // Friends are the player itself and, for players 0 and 1, each other. This fits owners
            // 0 to 2 only: an owner of -1 is also below 2 and would count as a friend of players 0
            // and 1.
            const auto isFriend = [player](int owner) { return owner == player || (player < 2 && owner < 2); };
            Expected expected;
            for (const TestEntity* ship : present)
            {
                const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(ship);
                if (owner == player)
                {
                    expected.owned.push_back(ship->GetEntityID());
                }
                if (isFriend(owner))
                {
                    expected.friendly.push_back(ship->GetEntityID());
                }
                else
                {
                    expected.enemy.push_back(ship->GetEntityID());
                    if (ship->GetICapitalShipPtr() != nullptr)
                    {
                        expected.enemyCapitalShips.push_back(ship->GetEntityID());
                    }
                }
            }
            return expected;
        }

        void ExpectListsOf(const AllPlayerOrbitBodyInfo& knowledge, const std::vector<TestEntity*>& present)
        {
            for (int player = 0; player < 3; ++player)
            {
                SCOPED_TRACE(player);
                const PlayerOrbitBodyInfo& info = knowledge.Get(player);
                const Expected expected = ExpectedOf(present, player);
                EXPECT_EQ(IDs(info.GetOwnedChildren()), expected.owned);
                EXPECT_EQ(IDs(info.GetAttackableFriendlyChildren()), expected.friendly);
                EXPECT_EQ(IDs(info.GetAttackableEnemyChildren()), expected.enemy);
                EXPECT_EQ(IDs(info.GetEnemyCapitalShips()), expected.enemyCapitalShips);
            }
        }

        // Twelve ships of the three players at the body, a capital ship every
        // third one.
        std::vector<TestEntity*> Crowd(Sides& s)
        {
            std::vector<TestEntity*> ships;
            for (int i = 0; i < 12; ++i)
            {
                // The owners repeat as 0, 1, 2, 0, so player 0 gets six ships and players 1 and 2
                // three each. Capital ships are numbers 0, 3, 6 and 9, owned by players 0, 0, 2
                // and 1, so each player has at least one.
                ships.push_back(&s.Unit(i % 3 == 0 ? TestKind::CapitalShip : TestKind::Frigate, i % 4 % 3, &s.planet));
            }
            return ships;
        }
    }

    // Children leave a crowded body from its lists' front, middle and back:
    // each leaves every list of every entry, the others keep their order,
    // and one that comes back is listed once, last.
    TEST(OrbitBodyKnowledge, ChildrenLeavingACrowdedBodyLeaveEveryListInOrder)
    {
        Sides s;
        std::vector<TestEntity*> present = Crowd(s);
        const AllPlayerOrbitBodyInfo& knowledge = s.world.Knowledge(s.planet);
        ExpectListsOf(knowledge, present);
        // The first, the last, then from the middle.
        for (int leaving : {0, 10, 5, 6, 3})
        {
            // The indexes refer to the list as it shrinks. Of ships 0 to 11, index 0 takes ship 0,
            // index 10 then takes ship 11, and 5, 6 and 3 take ships 6, 8 and 4. Ships 1, 2, 3, 5,
            // 7, 9 and 10 remain.
            TestEntity* ship = present[size_t(leaving)];
            ship->SetParent(nullptr);
            present.erase(present.begin() + leaving);
            ExpectListsOf(knowledge, present);
        }
        TestEntity* back = present.front();
        back->SetParent(nullptr);
        back->SetParent(&s.planet);
        present.erase(present.begin());
        present.push_back(back);
        ExpectListsOf(knowledge, present);
        s.capture.ExpectNone();
    }

    // A loaded body's lists come from its save, filled only when the load
    // resolves its entity IDs: they are found all the same when a child
    // leaves or comes after the load.
    TEST(OrbitBodyKnowledge, LoadedListsLetLeavingChildrenGoAndTakeArrivals)
    {
        Sides s;
        const std::vector<TestEntity*> crowd = Crowd(s);
        const std::string saved = WriteArchiveFile(s.world, u"world", ArchiveForm::Binary, true);
        TestWorld loaded(3);
        // The alliance is set up in the second world too, because the ship that comes back after
        // the load is filed by the sides of this world.
        loaded.Player(0).friends.insert(1);
        loaded.Player(1).friends.insert(0);
        ReadArchiveFile(saved, loaded, u"world", true);
        std::vector<TestEntity*> present;
        for (const TestEntity* ship : crowd)
        {
            // The saved IDs lead from each original ship to its loaded counterpart, in the same
            // order, so the expected lists can be worked out from the loaded ships.
            present.push_back(static_cast<TestEntity*>(loaded.Find(ship->GetEntityID())));
            ASSERT_NE(present.back(), nullptr);
        }
        Entity* planet = loaded.Find(s.planet.GetEntityID());
        ASSERT_NE(planet, nullptr);
        const AllPlayerOrbitBodyInfo& knowledge = loaded.Knowledge(*planet);
        ExpectListsOf(knowledge, present);
        // Number 4 is a frigate of player 0, so it stands on player 0's owned and friendly lists,
        // on player 1's friendly list and on player 2's enemy list.
        TestEntity* leaving = present[4];
        leaving->SetParent(nullptr);
        present.erase(present.begin() + 4);
        ExpectListsOf(knowledge, present);
        leaving->SetParent(planet);
        present.push_back(leaving);
        ExpectListsOf(knowledge, present);
        s.capture.ExpectNone();
    }

    // Units of player 2, and one of nobody, are looked up in the entries of player 2 and player 0.
    // A frigate's colony role or its ability to bomb adds a special list on the enemy side only;
    // the owner files both as ordinary frigates.
    TEST(OrbitBodyKnowledge, EachKindFindsItsOwnAndEnemyLists)
    {
        Sides s;
        TestEntity& colony = s.Unit(TestKind::Frigate, 2);
        colony.frigateDefinition.roles.Add(FrigateRoleType::Colony);
        TestEntity& bomber = s.Unit(TestKind::Frigate | TestKind::Bomber, 2);
        bomber.bombPlanetDefinition.canBomb = true;
        TestEntity& starBase = s.Unit(TestKind::StarBase, 2);
        TestEntity& stranger = s.Unit(TestKind::Frigate, -1);
        struct Row
        {
            const char* name;
            TestEntity& unit;
            Lists owner;
            Lists enemy;
        };
        const Row rows[] = {
            {"colony frigate", colony, {"owned", "ownedCapitalShipsAndFrigates", "friendly"}, {"enemy", "colony"}},
            {"bomber", bomber, {"owned", "ownedCapitalShipsAndFrigates", "friendly"}, {"enemy", "siege"}},
            {"star base", starBase, {"owned", "ownedStarBases", "friendly"}, {"enemy"}},
            {"unit of no player", stranger, {}, {}},
        };
        AllPlayerOrbitBodyInfo& knowledge = s.world.Knowledge(s.planet);
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            row.unit.SetParent(&s.planet);
            EXPECT_EQ(ListsHolding(knowledge.Get(2), row.unit), row.owner);
            EXPECT_EQ(ListsHolding(knowledge.Get(0), row.unit), row.enemy);
            row.unit.SetParent(nullptr);
            EXPECT_TRUE(ListsHolding(knowledge.Get(2), row.unit).empty());
            EXPECT_TRUE(ListsHolding(knowledge.Get(0), row.unit).empty());
        }
        s.capture.ExpectNone();
    }

    // A structure that cannot be damaged but can be captured is taken off the attackable lists,
    // friendly and enemy, while its owner keeps it on the owned lists. A second buff that cancels
    // the first effect brings it back.
    TEST(OrbitBodyKnowledge, UndamageableCapturableStructureIsOnNoSide)
    {
        BuffDefinitions definitions;
        IBuffDef invulnerable = PlainBuff();
        invulnerable.entityBoolModifiers.Add(BuffEntityBoolModifierType::CannotBeDamaged);
        invulnerable.entityBoolModifiers.Add(BuffEntityBoolModifierType::CanBeCaptured);
        definitions.Add("Buff_Invulnerable", invulnerable);
        IBuffDef cancel = PlainBuff();
        cancel.entityBoolModifiers.Add(BuffEntityBoolModifierType::CancelCannotBeDamaged);
        definitions.Add("Buff_Cancel", cancel);
        definitions.Load();
        Sides s;
        TestEntity& structure = s.Unit(TestKind::StarBase | TestKind::Buffs, 2, &s.planet);
        auto apply = [&](const char16_t* buff) {
            structure.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(buff), nullptr, nullptr, nullptr, nullptr, 0,
                                                        0.0f, 0.0f);
            // The lists are read only after a tick, so the effect of a new buff has been taken up
            // by then.
            s.world.Tick();
        };
        AllPlayerOrbitBodyInfo& knowledge = s.world.Knowledge(s.planet);
        EXPECT_EQ(ListsHolding(knowledge.Get(0), structure), Lists{"enemy"});
        apply(u"Buff_Invulnerable");
        for (int player = 0; player < 3; ++player)
        {
            const Lists expected = player == 2 ? Lists{"owned", "ownedStarBases"} : Lists{};
            EXPECT_EQ(ListsHolding(knowledge.Get(player), structure), expected) << player;
        }
        // A rebuild keeps it out as well.
        s.world.RebuildAttackableLists();
        EXPECT_TRUE(ListsHolding(knowledge.Get(0), structure).empty());
        apply(u"Buff_Cancel");
        EXPECT_EQ(ListsHolding(knowledge.Get(0), structure), Lists{"enemy"});
        s.capture.ExpectNone();
    }

    // Finishing the construction does not file the module with the enemy by itself; that happens
    // only when the attackable lists are rebuilt. A caller that needs the enemy lists current has
    // to rebuild them after such a change.
    TEST(OrbitBodyKnowledge, EnemyModuleNotYetBegunWaitsForARebuild)
    {
        Sides s;
        TestEntity& module = s.Unit(TestKind::PlanetModule | TestKind::Damage, 2, &s.planet);
        AllPlayerOrbitBodyInfo& knowledge = s.world.Knowledge(s.planet);
        EXPECT_TRUE(ListsHolding(knowledge.Get(0), module).empty());
        // Its own side protects it from the start.
        EXPECT_EQ(ListsHolding(knowledge.Get(2), module), (Lists{"owned", "friendly"}));
        IBuildOverTime& build = module;
        build.FinishConstruction(nullptr);
        EXPECT_TRUE(ListsHolding(knowledge.Get(0), module).empty());
        s.world.RebuildAttackableLists();
        EXPECT_EQ(ListsHolding(knowledge.Get(0), module), Lists{"enemy"});
        EXPECT_EQ(ListsHolding(knowledge.Get(2), module), (Lists{"owned", "friendly"}));
        module.SetParent(nullptr);
        EXPECT_TRUE(ListsHolding(knowledge.Get(0), module).empty());
        s.capture.ExpectNone();
    }

    // A body counts as detected while the frame it was last marked in is still the world's sensor
    // frame, and marking it twice in one frame records the fleets only the first time. The test
    // sets the sensor frame by hand from the tick count.
    TEST(OrbitBodyKnowledge, DetectionStampsTheSensorFrameOnce)
    {
        Sides s;
        PlayerOrbitBodyInfo& info = s.world.Knowledge(s.planet).Get(0);
        EXPECT_EQ(info.GetTimeSinceDetected(), FLT_MAX);
        EXPECT_FALSE(info.IsExplored());

        s.world.TickUntil(0.2);
        s.world.sensorFrame = unsigned(s.world.GetTickCount());
        info.MarkDetected();
        EXPECT_TRUE(info.IsDetected());
        EXPECT_TRUE(info.IsExplored());
        EXPECT_EQ(info.GetTimeSinceDetected(), 0.0f);

        // An enemy that arrives in the same frame is seen at the next one.
        TestEntity& enemy = s.Unit(TestKind::Frigate, 2, &s.planet);
        enemy.damageDefinition.armorType = ArmorType::Heavy;
        enemy.baseMaxHullPoints = 300.0f;
        // Hull points of 300 make sure the ship would show if the second mark did record it; the 0
        // expected below therefore means it was not counted.
        enemy.SetCurrentHullPoints(300.0f);
        info.MarkDetected();
        EXPECT_EQ(info.GetLastDetectedFleetInfoOfEnemyEntities().GetNonCombatHitPoints(ArmorType::Heavy), 0.0f);

        s.world.TickUntil(1.5);
        s.world.sensorFrame = unsigned(s.world.GetTickCount());
        EXPECT_FALSE(info.IsDetected());
        // Marked at 0.2 and read at 1.5, which gives 1.3. The tolerance allows for float rounding.
        EXPECT_NEAR(info.GetTimeSinceDetected(), 1.3f, 1e-4f);
        info.MarkDetected();
        EXPECT_GT(info.GetLastDetectedFleetInfoOfEnemyEntities().GetNonCombatHitPoints(ArmorType::Heavy), 0.0f);
        EXPECT_EQ(info.GetLastDetectedFleetInfoOfOwnedEntities().GetNonCombatHitPoints(ArmorType::Heavy), 0.0f);
        s.capture.ExpectNone();
    }

    // The group is filled only in the entry of the local player, here player 0; the same call for
    // player 1 leaves it empty. Frigates of one owner share an item, so the three frigates give
    // two items.
    TEST(OrbitBodyKnowledge, OnlyTheLocalPlayersDetectionKeepsTheBodysGroup)
    {
        Sides s;
        s.world.localPlayerIndex = 0;
        s.Unit(TestKind::Frigate, 2, &s.planet);
        s.Unit(TestKind::Frigate, 2, &s.planet);
        s.Unit(TestKind::Frigate, 1, &s.planet);
        PlayerOrbitBodyInfo& local = s.world.Knowledge(s.planet).Get(0);
        PlayerOrbitBodyInfo& other = s.world.Knowledge(s.planet).Get(1);
        local.MarkDetected();
        other.MarkDetected();
        const EntityGroup::Items& items = local.GetLastDetectedEntityGroup().GetItems();
        ASSERT_EQ(items.Size(), 2);
        EXPECT_EQ(items[0].playerIndex, 1);
        EXPECT_EQ(items[0].count, 1);
        EXPECT_EQ(items[1].playerIndex, 2);
        EXPECT_EQ(items[1].count, 2);
        EXPECT_TRUE(other.GetLastDetectedEntityGroup().GetItems().IsEmpty());

        // The state the machines compare holds no group: it is this machine's own.
        {
            // The flag is global, so its old value is put back after the write; otherwise the
            // change would carry over to later writes.
            const bool wasWritingLocalState = g_IsWritingLocalState;
            g_IsWritingLocalState = false;
            const std::string compared = WriteArchiveFile(s.world, u"world", ArchiveForm::Text, true);
            g_IsWritingLocalState = wasWritingLocalState;
            const std::string count = "entityGroupItemCount ";
            EXPECT_NE(compared.find(count), std::string::npos);
            for (size_t at = compared.find(count); at != std::string::npos; at = compared.find(count, at + 1))
            {
                // The character right after the key and its space is the first digit of the count,
                // and for a number written without leading zeros a 0 there means zero.
                EXPECT_EQ('0', compared[at + count.size()]) << compared.substr(at, 40);
            }
        }
        s.capture.ExpectNone();
    }

    // A first exploration posts an event only if the explorer is the local player, has a unit at
    // the body and the planet can be colonised. The explored count and the discovered owner do not
    // depend on that. Each row is explored twice, and the second time must change nothing.
    TEST(OrbitBodyKnowledge, FirstExplorationPostsTheDiscoveryToTheLocalPlayer)
    {
        ReportCapture capture;
        TestStringTable strings{{
            {"IDS_GAMEMESSAGE_NEWPLANETDISCOVERED", "Found %s"},
            {"IDS_GAMEMESSAGE_NEWPLANETDISCOVERED_ENEMY", "Found enemy world %s"},
            {"IDS_GAMEMESSAGE_NEWPLANETDISCOVEREDDETAILS", "A %s world by %s"},
            {"IDS_PLANETTYPE_ICE", "frozen"},
            {"IDS_NOTIFY_PLANET_ACQUIRED", "Acquired %s"},
            {"IDS_GAMEMESSAGE_HOMEPLANETCHANGED", "Home %s"},
        }};
        struct Row
        {
            const char* name;
            int explorer;
            int planetOwner;
            bool isExplorersHome;
            bool explorerHasUnitThere;
            bool isColonizable;
            std::vector<std::string> events;
            float planetsExplored;
            std::set<int> discovered;
        };
        // The last three rows each change one condition of an earlier row and lose the event: no
        // unit, not colonisable, and player 1 as explorer. The first row has no event and a count
        // of 0 because the home is already explored before Explore is called.
        const Row rows[] = {
            {"own home planet", 0, 0, true, true, true, {}, 0.0f, {0}},
            {"neutral planet", 0, -1, false, true, true, {"NewPlanetDiscovered 1 Found "}, 1.0f, {}},
            {"another player's planet", 0, 2, false, true, true, {"NewPlanetDiscovered 1 Found enemy world "}, 1.0f,
             {2}},
            {"planet without a unit of the player", 0, 2, false, false, true, {}, 1.0f, {2}},
            {"planet never colonisable", 0, -1, false, true, false, {}, 1.0f, {}},
            {"explored by a player not at this machine", 1, 2, false, true, true, {}, 1.0f, {2}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            TestWorld world(3);
            world.localPlayerIndex = 0;
            TestEntity& planet = world.Create(TestKind::Planet);
            planet.planetTypeNameStringID = u"IDS_PLANETTYPE_ICE";
            planet.planetDefinition.isColonizable = row.isColonizable;
            // The home is known before the owner takes the planet: taking it
            // already explores it for him.
            if (row.isExplorersHome)
            {
                world.Player(row.explorer).SetHomePlanet(&planet);
            }
            if (row.planetOwner != -1)
            {
                planet.SetPlayerIndex(row.planetOwner, 0);
            }
            if (row.explorerHasUnitThere)
            {
                TestEntity& scout = world.Create(TestKind::Frigate);
                scout.SetPlayerIndex(row.explorer, 0);
                scout.SetParent(&planet);
            }
            // Setting up the planet may have logged events of its own; only those from the two
            // calls below are to be compared.
            world.GameEvents().lines.clear();
            PlayerOrbitBodyInfo& info = world.Knowledge(planet).Get(row.explorer);
            info.Explore();
            info.Explore();
            EXPECT_EQ(world.GameEvents().lines, row.events);
            if (!row.events.empty())
            {
                EXPECT_EQ(std::u16string(world.GameEvents().events.back().detailsString.Get()), u"A frozen world by ");
            }
            EXPECT_EQ(world.Player(row.explorer).miscStats[10], row.planetsExplored);
            EXPECT_EQ(world.Player(row.explorer).discoveredPlayers, row.discovered);
            EXPECT_EQ(info.GetLastDetectedPlayerOwnerIndex(), row.planetOwner);
            EXPECT_EQ(info.GetLastDetectedOwner(), row.planetOwner == -1 ? nullptr : &world.Player(row.planetOwner));
        }
        capture.ExpectNone();
    }

    // A star is known with no lane and nothing explored. A planet becomes known only when a phase
    // lane joins it to a planet the player has explored; an unexplored neighbour or a wormhole is
    // not enough.
    TEST(OrbitBodyKnowledge, KnownByConnectionThroughPhaseLanesOnly)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& explored = world.Create(TestKind::Planet);
        TestEntity& lane = world.Create(TestKind::Connection);
        lane.SetEndPoints(&explored, &planet);
        explored.AddConnection(&lane);
        planet.AddConnection(&lane);
        EXPECT_TRUE(world.Knowledge(star).Get(0).IsKnownByConnection());
        EXPECT_FALSE(world.Knowledge(planet).Get(0).IsKnownByConnection());
        world.Knowledge(explored).Get(0).SetExplored(true);
        lane.connectionType = PlanetConnectionType::Wormhole;
        EXPECT_FALSE(world.Knowledge(planet).Get(0).IsKnownByConnection());
        lane.connectionType = PlanetConnectionType::PhaseLane;
        EXPECT_TRUE(world.Knowledge(planet).Get(0).IsKnownByConnection());
        capture.ExpectNone();
    }

    // Time to destroy is the sum over the armour types of hit points divided by the damage per
    // second that reaches them. One type with hit points and no damage against it makes the whole
    // result FLT_MAX, and non-combat hit points do not count.
    TEST(FleetInfo, TimeToDestroySumsEveryArmourTypeTheAttackerCanHurt)
    {
        ReportCapture capture;
        TestWorld world;
        // With the bonus at 0 the factors below alone decide the damage: 10 against heavy armour
        // at 0.5 leaves 5 a second.
        world.constants.damagePercentBonus = 0.0f;
        world.constants.damageFactors[{AttackType::ANTIHEAVY, ArmorType::Heavy}] = 0.5f;
        world.constants.damageFactors[{AttackType::ANTIHEAVY, ArmorType::Light}] = 0.0f;
        world.constants.damageFactors[{AttackType::ANTILIGHT, ArmorType::Light}] = 2.0f;
        FleetInfo attacker;
        attacker.SetDamagePerSecond(AttackType::ANTIHEAVY, 10.0f);
        struct Row
        {
            const char* name;
            float heavy;
            float light;
            float nonCombat;
            float expected;
        };
        // First row: 100 / (10 * 0.5) = 20. In the second the light armour has factor 0, so its 50
        // points never fall, whatever happens to the heavy ones.
        const Row rows[] = {
            {"heavy armour at half damage", 100.0f, 0.0f, 0.0f, 20.0f},
            {"one armour type the attacker cannot hurt", 100.0f, 50.0f, 0.0f, FLT_MAX},
            {"no hit points", 0.0f, 0.0f, 0.0f, 0.0f},
            {"only non-fighting hit points", 0.0f, 0.0f, 500.0f, 0.0f},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            FleetInfo defender;
            defender.SetCombatHitPoints(ArmorType::Heavy, row.heavy);
            defender.SetCombatHitPoints(ArmorType::Light, row.light);
            defender.SetNonCombatHitPoints(ArmorType::Light, row.nonCombat);
            EXPECT_EQ(defender.GetTimeToDestroy(attacker), row.expected);
        }
        // Light armour falls to the other attack type: 100 / 5 + 50 / 20.
        attacker.SetDamagePerSecond(AttackType::ANTILIGHT, 10.0f);
        FleetInfo mixed;
        mixed.SetCombatHitPoints(ArmorType::Heavy, 100.0f);
        mixed.SetCombatHitPoints(ArmorType::Light, 50.0f);
        // No factor is entered for ANTILIGHT against heavy armour, and the total of 20 + 2.5 shows
        // that it adds nothing there.
        EXPECT_FLOAT_EQ(mixed.GetTimeToDestroy(attacker), 22.5f);
        // a outlasts b twice over: b falls in 10 s, a in 20 s.
        FleetInfo a;
        a.SetCombatHitPoints(ArmorType::Heavy, 100.0f);
        a.SetDamagePerSecond(AttackType::ANTIHEAVY, 10.0f);
        FleetInfo b = a;
        b.SetCombatHitPoints(ArmorType::Heavy, 50.0f);
        // The ratio is b's time divided by a's: 50 / 5 = 10 s over 100 / 5 = 20 s.
        EXPECT_FLOAT_EQ(FleetInfo::GetKillTimeRatio(a, b), 0.5f);
        EXPECT_TRUE(FleetInfo::IsKillTimeRatioAbove(a, b, 0.4f));
        // The comparison is strict: a ratio of exactly 0.5 is not above 0.5.
        EXPECT_FALSE(FleetInfo::IsKillTimeRatioAbove(a, b, 0.5f));
        // Nothing to destroy on a's side: no ratio can be given.
        EXPECT_EQ(FleetInfo::GetKillTimeRatio(FleetInfo(), b), FLT_MAX);
        capture.ExpectNone();
    }

    // Combat and non-combat hit points are written with the same key names, so only their order in
    // the file tells them apart: combat first, then non-combat. If the order changed, existing
    // files would still read, but with the values in the wrong arrays.
    TEST(FleetInfo, TextFormHoldsBothHitPointArraysUnderTheSameKeysInOrder)
    {
        ReportCapture capture;
        FleetInfo info;
        info.SetDamagePerSecond(AttackType::ANTILIGHT, 4.5f);
        info.SetCombatHitPoints(ArmorType::Heavy, 120.0f);
        info.SetNonCombatHitPoints(ArmorType::Heavy, 7.0f);
        const std::string text = WriteArchiveFile(info, u"fleetInfo", ArchiveForm::Text, true);
        // The leading tab ties the search to the start of a key, so a longer key ending in the
        // same letters does not match.
        const size_t first = text.find("\tHeavy-hp 120");
        ASSERT_NE(first, std::string::npos) << text;
        const size_t second = text.find("\tHeavy-hp 7", first + 1);
        ASSERT_NE(second, std::string::npos) << text;
        EXPECT_EQ(text.find("\tHeavy-hp", second + 1), std::string::npos);
        for (const char* key : {"ANTILIGHT-dps", "StarBase-tt", "Siege-frt", "CAPITALABILITY-dps", "Envoy-frt"})
        {
            EXPECT_NE(text.find(key), std::string::npos) << key;
        }
        FleetInfo read;
        ReadArchiveFile(text, read, u"fleetInfo", true);
        EXPECT_EQ(read.GetCombatHitPoints(ArmorType::Heavy), 120.0f);
        EXPECT_EQ(read.GetNonCombatHitPoints(ArmorType::Heavy), 7.0f);
        EXPECT_EQ(read.GetDamagePerSecond(AttackType::ANTILIGHT), 4.5f);
        EXPECT_EQ(read.GetCheckSum(), info.GetCheckSum());
        EXPECT_NE(FleetInfo().GetCheckSum(), info.GetCheckSum());
        ExpectArchiveRoundTrip(info, u"fleetInfo");
        capture.ExpectNone();
    }

    namespace
    {
        // Ten players; stars A, B and C with one planet each.
        struct Systems
        {
            Systems()
            {
                for (TestEntity* planet : {&planetA, &planetB, &planetC})
                {
                    TestEntity* star = planet == &planetA ? &starA : planet == &planetB ? &starB : &starC;
                    planet->SetParent(star);
                }
                EntityList players;
                for (int i = 0; i < 10; ++i)
                {
                    players.PushBack(&world.Player(i));
                }
                // Player 0's summary needs an entry for each player before it can be updated, so
                // it is set up once here from the full list of ten.
                world.Player(0).InitSensorInfo(players);
            }

            void Station(TestEntity& planet, int owner)
            {
                TestEntity& frigate = world.Create(TestKind::Frigate);
                frigate.SetPlayerIndex(owner, 0);
                frigate.SetParent(&planet);
            }

            const AllPlayerSensorInfo& Update()
            {
                world.Player(0).UpdateSensorInfo(world);
                return world.Player(0).GetSensorInfo();
            }

            ReportCapture capture;
            TestWorld world{10};
            TestEntity& starA = world.Create(TestKind::Star);
            TestEntity& starB = world.Create(TestKind::Star);
            TestEntity& starC = world.Create(TestKind::Star);
            TestEntity& planetA = world.Create(TestKind::Planet);
            TestEntity& planetB = world.Create(TestKind::Planet);
            TestEntity& planetC = world.Create(TestKind::Planet);
        };
    }

    // Counts only player 0's own ships when picking the star with the most. On a tie the first
    // star stays chosen, and with no ships of the player anywhere the result is null and the
    // checksum 0.
    TEST(AllPlayerSensorInfo, StarWithMostShipsKeepsTheFirstOfATieAndNeverAnEmptyStar)
    {
        Systems s;
        EXPECT_EQ(s.Update().GetStarWithMostShips(), nullptr);
        const uint32_t none = s.world.Player(0).GetSensorInfo().GetCheckSum();
        EXPECT_EQ(none, 0u);
        s.Station(s.planetC, 3);
        EXPECT_EQ(s.Update().GetStarWithMostShips(), nullptr) << "another player's ships do not count";
        s.Station(s.planetA, 0);
        s.Station(s.planetB, 0);
        EXPECT_EQ(s.Update().GetStarWithMostShips(), &s.starA);
        EXPECT_EQ(s.world.Knowledge(s.starB).Get(0).GetStarShipCount(), 1u);
        s.Station(s.planetB, 0);
        EXPECT_EQ(s.Update().GetStarWithMostShips(), &s.starB);
        // The checksum is just the star's ID here, because no planet is counted as owned and no
        // player as discovered, which would add to it.
        EXPECT_EQ(s.world.Player(0).GetSensorInfo().GetCheckSum(), uint32_t(s.starB.GetEntityID()));
        s.capture.ExpectNone();
    }

    // The summary counts planets by what player 0 last saw, not by who really owns them: player 4
    // holds B and C but is counted with one, as only B was explored.
    TEST(AllPlayerSensorInfo, OwnedPlanetsComeFromWhatWasLastDetected)
    {
        Systems s;
        s.planetA.SetPlayerIndex(0, 0);
        s.planetB.SetPlayerIndex(4, 0);
        s.planetC.SetPlayerIndex(4, 0);
        s.world.Knowledge(s.planetA).Get(0).Explore();
        s.world.Knowledge(s.planetB).Get(0).Explore();
        const AllPlayerSensorInfo& info = s.Update();
        EXPECT_EQ(info.Get(0).ownedPlanetCount, 1u);
        EXPECT_EQ(info.Get(4).ownedPlanetCount, 1u) << "planet C was never seen";
        EXPECT_TRUE(info.Get(4).isDiscovered);
        EXPECT_TRUE(info.Get(0).isDiscovered);
        EXPECT_FALSE(info.Get(1).isDiscovered);
        // 1 + 1 owned, 2 discovered.
        EXPECT_EQ(info.GetCheckSum(), 4u);
        s.capture.ExpectNone();
    }

    // Five players are marked as discovered, so the other conditions do the sorting: 0 is the
    // asking player, 2 has lost, 4's slot is closed, and 1 and 3 remain.
    TEST(AllPlayerSensorInfo, DiscoveredEnemiesAreOtherPlayersStillInTheGame)
    {
        Systems s;
        const int slots[] = {PlayerSetupSlotStatus::Human, PlayerSetupSlotStatus::AI, PlayerSetupSlotStatus::Human,
                             PlayerSetupSlotStatus::AI, PlayerSetupSlotStatus::Closed};
        for (int i = 0; i < 5; ++i)
        {
            s.world.playerSetup.GetSlot(i).status = slots[i];
            s.world.Player(0).MarkPlayerDiscovered(i);
        }
        s.world.Player(2).SetLost(1);
        AllPlayerSensorInfo::PlayerIndexList found;
        // A leftover that must be gone from the result: the list is emptied before it is filled,
        // not added to.
        found.Add(9);
        s.world.Player(0).GetDiscoveredEnemyPlayers(s.world, found);
        EXPECT_EQ(std::vector<int>(found.begin(), found.end()), (std::vector<int>{1, 3}));
        s.capture.ExpectNone();
    }

    // The summary here has only three entries, and the walk over the setup slots has to stop at
    // that size. Too short a list, an index past the end and a second initialisation are each
    // reported, and the summary keeps its three entries.
    TEST(AllPlayerSensorInfo, GalaxyOfFewerPlayersIsReportedAndNotReadPast)
    {
        ReportCapture capture;
        TestWorld world(3);
        EntityList players;
        for (int i = 0; i < 3; ++i)
        {
            players.PushBack(&world.Player(i));
            world.playerSetup.GetSlot(i).status = PlayerSetupSlotStatus::Human;
        }
        // Slot 3 is occupied though there is no player 3, so a walk over the slots that ignored
        // the summary's size would go past its end.
        world.playerSetup.GetSlot(3).status = PlayerSetupSlotStatus::Human;
        world.Player(1).InitSensorInfo(players);
        capture.Expect({u"allPlayers.Size() >= MaxNormalPlayerCount"});
        for (int i = 0; i < 3; ++i)
        {
            world.Player(1).MarkPlayerDiscovered(i);
        }
        AllPlayerSensorInfo::PlayerIndexList found;
        world.Player(1).GetDiscoveredEnemyPlayers(world, found);
        EXPECT_EQ(std::vector<int>(found.begin(), found.end()), (std::vector<int>{0, 2}));
        // A player outside the summary is refused where it is marked.
        world.Player(1).MarkPlayerDiscovered(3);
        capture.Expect({u"i < size"});
        // Initialised once only.
        world.Player(1).InitSensorInfo(players);
        capture.Expect({u"info.Size() == 0"});
        EXPECT_EQ(world.Player(1).GetSensorInfo().Size(), 3);
    }

    // The world is first given values that differ from the defaults, since a field left at its
    // default would pass even if it were never saved.
    TEST(OrbitBodyKnowledge, KnowledgeAndSummarySaveLoadSave)
    {
        Systems s;
        s.world.Player(0).friends.insert(1);
        s.planetA.SetPlayerIndex(0, 0);
        s.planetB.SetPlayerIndex(2, 0);
        s.Station(s.planetA, 0);
        s.Station(s.planetB, 0);
        s.Station(s.planetB, 1);
        s.Station(s.planetB, 2);
        TestEntity& capitalShip = s.world.Create(TestKind::CapitalShip | TestKind::Damage);
        capitalShip.SetPlayerIndex(2, 0);
        capitalShip.SetParent(&s.planetB);
        s.world.sensorFrame = 7;
        s.world.Knowledge(s.planetB).Get(0).MarkDetected();
        // The two planets' entries are filled by different calls: B is marked as detected in frame
        // 7, while A only has its detected information brought up to date.
        s.world.Knowledge(s.planetA).Get(0).UpdateDetectedInfo();
        s.Update();
        // Player 0 has one ship at each of A and B, so the tie goes to A. A null here would leave
        // the saved star reference untested.
        ASSERT_EQ(s.world.Player(0).GetSensorInfo().GetStarWithMostShips(), &s.starA);
        ExpectSaveLoadSave(s.world);
        s.capture.ExpectNone();
    }

    // A file may state a count far beyond what it holds. Reading must fail when the records run
    // out, report it and end with a size of 0, instead of trusting a count of a billion.
    TEST(OrbitBodyKnowledge, SavedCountsAreBoundedByTheInput)
    {
        // A UTF-8 byte order mark and the line TXT open the text form. The letter T is not a hex
        // digit, so it ends the escape in front of it.
        const std::string header = "\xEF\xBB\xBFTXT\r\n";
        struct Row
        {
            const char* name;
            std::string file;
        };
        const Row rows[] = {
            {"orbit body knowledge", header + "orbitBodyInfoCount 1000000000\r\norbitBodyInfo\r\n"},
            {"sensor summary", header + "playerCount 1000000000\r\nplayerSensorInfo\r\n"},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            ReportCapture capture;
            TestWorld world(2);
            TestEntity& planet = world.Create(TestKind::Planet);
            ArchiveTestFiles files;
            FileArchive* archive = files.Read(row.file);
            ASSERT_NE(archive, nullptr);
            AllPlayerSensorInfo summary;
            const bool isKnowledge = row.file.find("orbitBodyInfoCount") != std::string::npos;
            Archivable& record = isKnowledge ? static_cast<Archivable&>(world.Knowledge(planet))
                                             : static_cast<Archivable&>(summary);
            record.Read(*archive);
            EXPECT_TRUE(archive->HasReadFailed());
            EXPECT_FALSE(capture.TakeTexts().empty());
            EXPECT_EQ(isKnowledge ? world.Knowledge(planet).Size() : summary.Size(), 0);
            files.Close(archive);
        }
    }
}
