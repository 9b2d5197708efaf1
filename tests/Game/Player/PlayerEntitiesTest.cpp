/*
 * Checks what a player remembers about the entities around him: the lists of what he owns, the
 * orbit bodies and ships he detects, his pools of random names, and the counts drawn from the
 * owned lists. Entities are built in a test world, change hands through SetPlayerIndex, and the
 * lists are then compared by entity ID, so their order counts as well as their content. The tests
 * give an entity its galaxy, parent and definition before its owner, since the change of owner is
 * what files it in the lists. Each test ends by expecting that no report was captured.
 */
#include "Game/Player/PlayerEntities.h"

#include "Engine/Core/Core.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Types/Player.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Player/IPlayer.h"

#include "Support/ReportCapture.h"
#include "Support/TestRoutes.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::IDs;
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

        // A frigate on its way through hyperspace, in no gravity well.
        class HyperspacingFrigate final : public Entity, public IFrigate, public IHyperspace
        {
        public:
            HyperspacingFrigate() : Entity(nullptr) {}
            KVAR_ENTITY_ACCESSORS(IFrigate)
            KVAR_ENTITY_ACCESSORS(IHyperspace)
        };

        // A frigate whose definition lists roles, owned through the world.
        class RoleFrigate final : public Entity, public IFrigate, public IPlayerOwned
        {
        public:
            // The galaxy and the ID are set here, before a test gives the frigate an owner.
            // Without a galaxy the later SetPlayerIndex would store the index but reach no
            // player's list, as the first test below shows for a loose entity.
            RoleFrigate(Kvar::Test::TestWorld& world, std::initializer_list<FrigateRoleType::Enum> roles)
                : Entity(nullptr)
                , IPlayerOwned(this)
            {
                for (FrigateRoleType::Enum role : roles)
                {
                    definition.roles.Add(role);
                }
                SetGalaxy(&world);
                SetEntityID(m_NextID++);
            }
            KVAR_ENTITY_ACCESSORS(IFrigate)
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
            const IFrigateDefinition* GetFrigateDef() const override { return &definition; }

            IFrigateDefinition definition;

        private:
            // The counter is shared by all frigates of this class and is not reset between tests,
            // so the IDs a test gets depend on what ran before it. Compare against GetEntityID(),
            // not against fixed numbers.
            static inline int m_NextID = 500;
        };

        // A player's own record alone, as its saved lists show it.
        class PlayerListsRecord final : public Archivable
        {
        public:
            // Holds the player by reference, so the record must not outlive him. SavedLists keeps
            // it for one write only.
            explicit PlayerListsRecord(PlayerEntities& player) : m_Player(player) {}
            void Read(Archive&) override {}
            // The qualified call skips any override in a derived player class, so the text holds
            // the part written by PlayerEntities and nothing a subclass would write in its own
            // override.
            void Write(Archive& archive) override { m_Player.PlayerEntities::Write(archive); }

        private:
            PlayerEntities& m_Player;
        };

        // Turns a player's lists into text, so that two players, even of different worlds, can be
        // compared as strings. A different order within a list makes the texts differ just as a
        // missing entity does.
        std::string SavedLists(PlayerEntities& player)
        {
            PlayerListsRecord record(player);
            return Kvar::Test::WriteTextBody(record, u"PlayerEntities");
        }

        // Returns a metal extractor that stands at the planet but has no owner yet. Role and
        // parent are set first, so that both are known when the caller's SetPlayerIndex files the
        // module and its planet.
        TestEntity& Extractor(Kvar::Test::TestWorld& world, TestEntity& planet)
        {
            TestEntity& module = world.Create(TestKind::PlanetModule);
            module.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
            module.SetParent(&planet);
            return module;
        }
    }

    TEST(PlayerEntities, OwnershipOutsideAGalaxyReachesNoList)
    {
        // Declared before the world, so it is destroyed after it and is still there while the
        // world is torn down.
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(2);
        TestEntity loose(TestKind::Frigate);
        // This entity was not created by the world, so the index is stored in the entity but no
        // owner change is recorded and player 1 gets no frigate.
        loose.SetPlayerIndex(1, 0);
        EXPECT_EQ(1, loose.GetPlayerIndex());
        EXPECT_TRUE(world.ownerChanges.empty());
        EXPECT_EQ(0, world.Player(1).GetOwnedFrigates().Size());

        TestEntity& frigate = world.Create(TestKind::Frigate);
        TestEntity& capital = world.Create(TestKind::CapitalShip);
        TestEntity& base = world.Create(TestKind::StarBase);
        // Created by the world, the same call now reaches player 1, and each kind of ship lands in
        // the list of its own kind.
        for (TestEntity* entity : {&frigate, &capital, &base})
        {
            entity->SetPlayerIndex(1, 0);
        }
        EXPECT_EQ(std::vector<int>{frigate.GetEntityID()}, IDs(world.Player(1).GetOwnedFrigates()));
        EXPECT_EQ(std::vector<int>{capital.GetEntityID()}, IDs(world.Player(1).GetOwnedCapitalShips()));
        EXPECT_EQ(std::vector<int>{base.GetEntityID()}, IDs(world.Player(1).GetOwnedStarBases()));
        // One call does both halves of the move: the ship leaves player 1's list and joins player
        // 0's.
        capital.SetPlayerIndex(0, 0);
        EXPECT_EQ(0, world.Player(1).GetOwnedCapitalShips().Size());
        EXPECT_EQ(std::vector<int>{capital.GetEntityID()}, IDs(world.Player(0).GetOwnedCapitalShips()));
        capture.ExpectNone();
    }

    // Extractors are listed one by one, but their planet is listed once per player, for as long as
    // that player has at least one extractor there. The planet itself gets no owner in this test,
    // so its place in the lists comes from the modules alone.
    TEST(PlayerEntities, AnExtractorPlanetStaysWhileAnotherExtractorOfThePlayerStandsThere)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(3);
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& first = Extractor(world, planet);
        TestEntity& second = Extractor(world, planet);
        first.SetPlayerIndex(1, 0);
        // The second extractor at the same planet must not add the planet again: the list below
        // still holds a single ID.
        second.SetPlayerIndex(1, 0);
        const PlayerEntities& one = world.Player(1);
        const PlayerEntities& two = world.Player(2);
        EXPECT_EQ(std::vector<int>{planet.GetEntityID()}, IDs(one.GetOwnedResourceExtractorPlanets()));

        // Player 1 keeps the planet because the second extractor is still his, while player 2
        // gains it through the first. The same planet is then on two players' lists at once.
        first.SetPlayerIndex(2, 0);
        EXPECT_EQ(std::vector<int>{second.GetEntityID()}, IDs(one.GetOwnedResourceExtractors()));
        EXPECT_EQ(std::vector<int>{second.GetEntityID()}, IDs(one.GetOwnedPlanetModules()));
        EXPECT_EQ(std::vector<int>{planet.GetEntityID()}, IDs(one.GetOwnedResourceExtractorPlanets()));
        EXPECT_EQ(std::vector<int>{first.GetEntityID()}, IDs(two.GetOwnedResourceExtractors()));
        EXPECT_EQ(std::vector<int>{planet.GetEntityID()}, IDs(two.GetOwnedResourceExtractorPlanets()));

        // Now player 1's last extractor there is gone and the planet goes with it. Player 2 holds
        // two extractors, yet the planet still appears once in his list.
        second.SetPlayerIndex(2, 0);
        EXPECT_EQ(0, one.GetOwnedResourceExtractorPlanets().Size());
        EXPECT_EQ(0, one.GetOwnedPlanetModules().Size());
        EXPECT_EQ(std::vector<int>{planet.GetEntityID()}, IDs(two.GetOwnedResourceExtractorPlanets()));

        // Released, the module leaves its owner's lists, and the planet with the last one.
        world.ReleaseEntity(first);
        world.ReleaseEntity(second);
        // The lists are read after a tick, once both releases have been made and the world has
        // moved on.
        world.Tick();
        EXPECT_EQ(0, two.GetOwnedResourceExtractors().Size());
        EXPECT_EQ(0, two.GetOwnedResourceExtractorPlanets().Size());
        capture.ExpectNone();
    }

    // The count is a high-water mark: it follows the list upwards and does not come down with it.
    // Five planets are taken and two given up, so the list holds 3 and the mark stays at 5.
    TEST(PlayerEntities, TheMostPlanetsEverOwnedStaysAfterLosses)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(1);
        std::vector<TestEntity*> planets;
        for (int i = 0; i < 5; ++i)
        {
            planets.push_back(&world.Create(TestKind::Planet));
            planets.back()->SetPlayerIndex(0, 0);
        }
        // Index -1 means no owner, so the planet leaves player 0's list without joining another.
        planets[1]->SetPlayerIndex(-1, 0);
        planets[3]->SetPlayerIndex(-1, 0);
        EXPECT_EQ(3, world.Player(0).GetOwnedPlanets().Size());
        EXPECT_EQ(5u, world.Player(0).GetMaxOwnedPlanetsCount());
        capture.ExpectNone();
    }

    // The saved index names the next entry to hand out, and it wraps at the end of the pool.
    // Starting at 2 in {70, 71, 72}, four calls give 72, then 70, 71 and 72 again.
    TEST(PlayerEntities, RandomNamesGoRoundFromTheSavedIndex)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(1);
        PlayerEntities& entities = world.Player(0);
        // Before any pool is set there is no name to give. The result is a signed int, so -1 can
        // stand for none beside the unsigned indexes in the pool.
        EXPECT_EQ(-1, entities.GetNextCapitalShipName());
        PlayerEntities::NameIndexes capitalNames;
        for (unsigned int name : {70u, 71u, 72u})
        {
            capitalNames.Add(name);
        }
        // The star base pool is left empty, with index 0. Asking it for a name below must give -1
        // rather than read or wrap within an empty list.
        entities.SetRandomNames(capitalNames, 2, PlayerEntities::NameIndexes{}, 0);
        std::vector<int> names;
        for (int i = 0; i < 4; ++i)
        {
            names.push_back(entities.GetNextCapitalShipName());
        }
        EXPECT_EQ((std::vector<int>{72, 70, 71, 72}), names);
        EXPECT_EQ(-1, entities.GetNextStarBaseName());
        capture.ExpectNone();
    }

    // The pools take every string whose ID holds the race's prefix, in table
    // order; the first name of each is drawn from the deterministic stream.
    TEST(PlayerEntities, RandomNamePoolsHoldTheStringsOfTheRacePrefixes)
    {
        Kvar::Test::ReportCapture capture;
        // Two entries test the match: IDS_OTHER holds neither prefix and must be left out, while
        // IDS_OLD_SHIPNAME_C has the prefix in the middle of its ID and must still be taken.
        Kvar::Test::TestStringTable strings({{"IDS_SHIPNAME_A", "Arrow"},
                                             {"IDS_OTHER", "Other"},
                                             {"IDS_BASENAME_A", "Bastion"},
                                             {"IDS_SHIPNAME_B", "Blade"},
                                             {"IDS_OLD_SHIPNAME_C", "Crest"}});
        PlayerDef record;
        IPlayerDef& race = record.playerDef;
        race.randomCapitalShipNamePrefix = u"SHIPNAME";
        race.randomStarBaseNamePrefix = u"BASENAME";
        Player player(record);
        // Setting up the names draws from this global stream, so it is seeded right before the
        // call. That lets the test repeat the draws with a stream of its own.
        g_Core.GetDeterministicRandomStream().Seed(7);
        player.SetupRandomNames();

        // Repeats the draws with the same seed, in the order ships then star bases and with the
        // pool sizes as bounds: three ship names, one base name. A changed order or an extra draw
        // in the setup can make the expected first name differ.
        RandomStream same;
        same.Seed(7);
        const int firstShip = same.RandomIndex(3);
        const int firstBase = same.RandomIndex(1);
        // The pools hold indexes into the string table. They are turned back into IDs here so that
        // the expected values can be written as readable names.
        const auto idOf = [](int index) { return std::u16string(g_StringSystem.GetIDAt(index)); };
        std::vector<std::u16string> ships;
        // Four draws from a pool of three, so the wrap back to the first name is seen as well.
        for (int i = 0; i < 4; ++i)
        {
            ships.push_back(idOf(player.GetNextCapitalShipName()));
        }
        const std::vector<std::u16string> inTableOrder{u"IDS_SHIPNAME_A", u"IDS_SHIPNAME_B", u"IDS_OLD_SHIPNAME_C"};
        for (int i = 0; i < 4; ++i)
        {
            // If the stream picked index 2 first, the expected names would be C, A, B and C again:
            // (2 + i) % 3 gives 2, 0, 1, 2.
            EXPECT_EQ(ships[size_t(i)], inTableOrder[size_t((firstShip + i) % 3)]) << i;
        }
        EXPECT_EQ(firstBase, 0);
        EXPECT_EQ(idOf(player.GetNextStarBaseName()), u"IDS_BASENAME_A");

        // A race without a prefix has no names and draws nothing.
        PlayerDef nameless;
        Player pirate(nameless);
        // The stream's seed is its state, so an unchanged seed shows that nothing was drawn. A
        // needless draw would shift the results of all later users of this shared stream.
        const int32_t before = g_Core.GetDeterministicRandomStream().GetSeed();
        pirate.SetupRandomNames();
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetSeed(), before);
        EXPECT_EQ(pirate.GetNextCapitalShipName(), -1);
        EXPECT_EQ(pirate.GetNextStarBaseName(), -1);
        capture.ExpectNone();
    }

    // A body is seen as its gravity well is; a ship in hyperspace when the
    // player owns it or detects it there; other entities never.
    TEST(PlayerEntities, DetectionFollowsTheGravityWellOrTheDetectedShips)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(2);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& planet = world.Create(TestKind::Planet);
        // The star stays out of the detected bodies while its child planet is in them, so the case
        // for the star shows that detection does not climb from a planet to its parent.
        planet.SetParent(&star);
        TestEntity& moored = world.Create(TestKind::Frigate);
        moored.SetParent(&planet);
        TestEntity& own = world.Create(TestKind::Frigate);
        // This frigate has no parent and so lies in no gravity well. It is in nobody's detected
        // ships either, which leaves ownership as the only reason to see it.
        own.SetPlayerIndex(0, 0);
        // Both ships are locals declared after the world, so they are destroyed before it. The one
        // that is put into the player's list must therefore be taken off by hand before the test
        // ends.
        HyperspacingFrigate seen;
        HyperspacingFrigate unseen;
        TestEntity& loose = world.Create(TestKind::CargoShip);
        // The cases are to be answered from the lists filled just below, so the scripted detection
        // is switched off first.
        world.Player(0).scriptsDetection = false;
        PlayerEntities& player = world.Player(0);
        player.AddDetectedOrbitBody(planet);
        player.AddDetectedShip(seen);

        // Holds the entities by reference, which lets one table mix the world's entities with the
        // two local ships. The text names the failing case.
        const struct
        {
            const char* what;
            const Entity& entity;
            bool isDetected;
        } cases[] = {
            {"a detected orbit body", planet, true},
            {"an orbit body not detected", star, false},
            {"a ship in a detected gravity well", moored, true},
            {"an own ship in hyperspace", own, true},
            {"a ship detected in hyperspace", seen, true},
            {"a ship not detected in hyperspace", unseen, false},
            {"an entity the detection lists do not track", loose, false},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(player.IsDetected(c.entity), c.isDetected) << c.what;
        }
        // The ship is no entity of the world: it leaves the list itself.
        player.OnEntityRemoved(seen);
        capture.ExpectNone();
    }

    // A trade port counts finished or not, but not once it is dead.
    TEST(PlayerEntities, PlanetsWithALivingTradePortAreCounted)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(1);
        // Puts the module straight into the planet's own module list and gives only the planet an
        // owner. The count therefore has to go from the owned planets to their modules, not
        // through the player's list of owned modules.
        const auto planetWith = [&](PlanetModuleRoleType::Enum role, bool isDead) -> TestEntity& {
            TestEntity& planet = world.Create(TestKind::Planet);
            TestEntity& module = world.Create(TestKind::PlanetModule);
            module.planetModuleDefinition.planetModuleRoleType = role;
            module.isDead = isDead;
            planet.planetModules.PushBack(&module);
            planet.SetPlayerIndex(0, 0);
            return planet;
        };
        planetWith(PlanetModuleRoleType::TRADEPORT, false);
        planetWith(PlanetModuleRoleType::TRADEPORT, true);
        planetWith(PlanetModuleRoleType::REFINERY, false);
        // Of the three planets one counts: the second has only a dead port and the third has a
        // living module of another role.
        EXPECT_EQ(world.Player(0).CountOwnedPlanetsWithTradePort(), 1);
        capture.ExpectNone();
    }

    // Trade ports, modules and star bases alike, join their owner's list
    // with their orbit body while they have trade income; a body stays while
    // another port of the player stands there, and each change measures the
    // trade routes again.
    TEST(PlayerEntities, TradePortsAndTheirBodiesFollowOwnership)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(3);
        TestEntity& home = world.Create(TestKind::Planet);
        TestEntity& far = world.Create(TestKind::Planet);
        // Moves the second body away from the first, which stays at its default position, so that
        // the path between them has a length.
        far.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(10000.0f, 0.0f, 0.0f));
        // The two bodies are one lane apart, and both players know them.
        Kvar::Test::AddExploredRoute(world, 1, {&home, &far});
        Kvar::Test::KnowRoute(world, 2, {&home, &far});
        // Builds a trading port at a planet, as a module or a star base depending on the kind. It
        // sets the income and the parent but no owner, so the caller can still change the income
        // before the port is filed.
        const auto port = [&](unsigned kind, TestEntity& planet) -> TestEntity& {
            TestEntity& entity = world.Create(kind);
            entity.isTradePort = true;
            entity.baseTradeIncomeRate = 2.0f;
            entity.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::TRADEPORT;
            entity.SetParent(&planet);
            return entity;
        };
        TestEntity& module = port(TestKind::PlanetModule, home);
        TestEntity& base = port(TestKind::StarBase, home);
        TestEntity& distant = port(TestKind::PlanetModule, far);
        // An ordinary module at the same planet, without the trade port flag or income. It gets
        // the same owner as the ports and must not show up among them.
        TestEntity& plain = world.Create(TestKind::PlanetModule);
        plain.SetParent(&home);
        // A star base trades only once an upgrade gives it income.
        TestEntity& untrading = port(TestKind::StarBase, far);
        // Must happen before the loop below gives the base its owner, since a port with income
        // would join the list then.
        untrading.baseTradeIncomeRate = 0.0f;
        // The order of this loop is the order expected in the lists: module, base, distant. Home
        // comes in with the module and is not added again with the base, so the bodies are home,
        // then far.
        for (TestEntity* entity : {&module, &base, &distant, &plain, &untrading})
        {
            entity->SetPlayerIndex(1, 0);
        }
        IPlayer& one = world.Player(1);
        IPlayer& two = world.Player(2);
        // The qualified call asks the PlayerEntities part directly and goes past any override in
        // the player class.
        const auto ports = [](const IPlayer& player) { return IDs(player.PlayerEntities::GetOwnedTradePorts()); };
        using V = std::vector<int>;
        EXPECT_EQ(V({module.GetEntityID(), base.GetEntityID(), distant.GetEntityID()}), ports(one));
        EXPECT_EQ(V({home.GetEntityID(), far.GetEntityID()}), IDs(one.GetOwnedTradePortOrbitBodies()));
        EXPECT_EQ(V({home.GetEntityID(), far.GetEntityID()}), IDs(one.GetLongestPath()));

        // The base still stands at home for player 1, so he keeps both bodies and loses only the
        // module. Player 2 gains the module and home with it.
        module.SetPlayerIndex(2, 0);
        EXPECT_EQ(V({base.GetEntityID(), distant.GetEntityID()}), ports(one));
        EXPECT_EQ(V({home.GetEntityID(), far.GetEntityID()}), IDs(one.GetOwnedTradePortOrbitBodies()));
        EXPECT_EQ(V{module.GetEntityID()}, ports(two));
        EXPECT_EQ(V{home.GetEntityID()}, IDs(two.GetOwnedTradePortOrbitBodies()));

        // Player 1 loses far although his star base without income still stands there, because
        // such a base does not hold a body in the list. He is left with one body and no path,
        // while player 2 now has ports at both ends.
        distant.SetPlayerIndex(2, 0);
        EXPECT_EQ(V{home.GetEntityID()}, IDs(one.GetOwnedTradePortOrbitBodies()));
        EXPECT_EQ(V{}, IDs(one.GetLongestPath())) << "one body makes no route";
        EXPECT_EQ(V({home.GetEntityID(), far.GetEntityID()}), IDs(two.GetLongestPath()));

        // The last trading port of player 1 goes, and home goes with it. The base without income
        // is still his, yet both lists are empty.
        world.ReleaseEntity(base);
        world.Tick();
        EXPECT_EQ(V{}, ports(one));
        EXPECT_EQ(V{}, IDs(one.GetOwnedTradePortOrbitBodies()));
        capture.ExpectNone();
    }

    TEST(PlayerEntities, OwnedFrigatesOfARoleAreAppendedInListOrder)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(2);
        // Has the wanted role as one of two, so the search must look through the whole role list
        // of a definition.
        RoleFrigate twin(world, {FrigateRoleType::Light, FrigateRoleType::AntiFighter});
        RoleFrigate heavy(world, {FrigateRoleType::Heavy});
        RoleFrigate light(world, {FrigateRoleType::Light});
        RoleFrigate foreign(world, {FrigateRoleType::Light});
        for (RoleFrigate* frigate : {&twin, &heavy, &light})
        {
            frigate->SetPlayerIndex(0, 0);
        }
        foreign.SetPlayerIndex(1, 0);

        // The list starts with the heavy frigate, which does not match the role. It must still be
        // first afterwards, which shows that the call appends to the caller's list and does not
        // clear it.
        EntityList found;
        found.PushBack(&heavy);
        world.Player(0).GetOwnedFrigatesWithRole(found, FrigateRoleType::Light);
        EXPECT_EQ(IDs(found), (std::vector<int>{heavy.GetEntityID(), twin.GetEntityID(), light.GetEntityID()}));
        // These frigates are locals and die before the world does. Each is released through the
        // player system while it still exists, so no player's list is left with it.
        for (RoleFrigate* frigate : {&twin, &heavy, &light, &foreign})
        {
            world.playerSystem.OnEntityReleased(*frigate, 1);
        }
        capture.ExpectNone();
    }

    // The counts the computer players ask for: the frigates that fight
    // (armed or carrying squads), the living modules of a role and the
    // functional modules of an upgrade slot, each over the owned lists only.
    TEST(PlayerEntities, CombatFrigatesAndModulesAreCountedFromTheOwnedLists)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(2);
        // The owner is set last, after the squad flag, so the frigate is complete when it enters
        // the list.
        const auto frigate = [&](bool carriesSquads, int owner) -> TestEntity& {
            TestEntity& ship = world.Create(TestKind::Frigate);
            ship.isSquadOwner = carriesSquads;
            ship.SetPlayerIndex(owner, 0);
            return ship;
        };
        // Three frigates, one match: the first carries squads, the second does not and adds
        // nothing to the result, and the third carries squads but belongs to player 1.
        TestEntity& carrier = frigate(true, 0);
        frigate(false, 0);
        frigate(true, 1);
        EntityList found;
        world.Player(0).GetOwnedCombatFrigates(found);
        EXPECT_EQ(IDs(found), std::vector<int>{carrier.GetEntityID()});

        using Role = PlanetModuleRoleType;
        using Slot = PlanetUpgradeModuleSlotType;
        const auto module = [&](Role::Enum role, Slot::Enum slot, bool isDead, int owner) {
            TestEntity& built = world.Create(TestKind::PlanetModule);
            built.planetModuleDefinition.planetModuleRoleType = role;
            built.planetModuleDefinition.planetUpgradeSlotType = slot;
            built.isDead = isDead;
            built.SetPlayerIndex(owner, 0);
        };
        // Four modules that differ in one respect each: a living cannon, a dead one, a module of
        // another role and slot, and a cannon of another player. Counting the dead or the foreign
        // cannon would turn the expected 1 into 2.
        module(Role::CANNON, Slot::Tactical, false, 0);
        module(Role::CANNON, Slot::Tactical, true, 0);
        module(Role::TRADEPORT, Slot::Civilian, false, 0);
        module(Role::CANNON, Slot::Tactical, false, 1);
        const IPlayer& player = world.Player(0);
        // Both values of the flag give 1 here, so the dead cannon stays out of the count either
        // way.
        EXPECT_EQ(1, player.CountOwnedPlanetModules(Role::CANNON, false));
        EXPECT_EQ(1, player.CountOwnedPlanetModules(Role::CANNON, true));
        EXPECT_EQ(1, player.CountOwnedPlanetModules(Role::TRADEPORT, false));
        EXPECT_EQ(0, player.CountOwnedPlanetModules(Role::REFINERY, false));
        EXPECT_EQ(1, player.CountOwnedFunctionalModules(Slot::Tactical));
        EXPECT_EQ(1, player.CountOwnedFunctionalModules(Slot::Civilian));
        capture.ExpectNone();
    }

    // A release reaches only the players that may hold the entity (its
    // owner, and every player for orbit bodies, hyperspacing ships and
    // connections). Two worlds play one random script of ownership changes,
    // detections, travelled wormholes, phase gates, home planets and
    // releases: one releases through the player system, the other takes the
    // entity off every player's lists; every player's saved lists agree
    // after every release.
    TEST(PlayerEntities, ARemovalHeardByTheHoldersAgreesWithOneHeardByEveryPlayer)
    {
        Kvar::Test::ReportCapture capture;
        constexpr int PLAYERS = 4;
        // The kinds are flags that can be joined: two entries add hyperspace to a ship, so it can
        // be put among the detected ships. With 48 entities and 8 kinds, each kind occurs six
        // times.
        constexpr unsigned KINDS[] = {
            TestKind::Planet,
            TestKind::Star,
            TestKind::Frigate,
            TestKind::Frigate | TestKind::Hyperspace,
            TestKind::CapitalShip | TestKind::Hyperspace,
            TestKind::Fighter,
            TestKind::Connection,
            TestKind::Squad,
        };
        Kvar::Test::TestWorld fast(PLAYERS);
        Kvar::Test::TestWorld walked(PLAYERS);
        std::vector<TestEntity*> fastEntities;
        std::vector<TestEntity*> walkedEntities;
        // Both worlds create the same kinds in the same order, so one index names the matching
        // entity in each. The comparison of the saved texts depends on this.
        for (int i = 0; i < 48; ++i)
        {
            fastEntities.push_back(&fast.Create(KINDS[i % std::size(KINDS)]));
            walkedEntities.push_back(&walked.Create(KINDS[i % std::size(KINDS)]));
        }
        std::vector<bool> released(fastEntities.size(), false);
        // A fixed start value makes the script the same in every run, so a failing step can be
        // reached again.
        uint32_t seed = 2024;
        // A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits.
        // The low eight bits are dropped because they repeat after short periods. The first call
        // turns 2024 into 87935527; shifted by 8 that is 343498, and modulo 48 it picks entity 10,
        // a plain frigate.
        const auto draw = [&seed](uint32_t bound) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % bound;
        };
        int releases = 0;
        int heldByOthers = 0;
        for (int step = 0; step < 1500; ++step)
        {
            // The three draws are separate statements, which fixes their order, and they come
            // before the skip below. A step thus uses up three numbers even when its entity is
            // already gone.
            const size_t index = draw(uint32_t(fastEntities.size()));
            const int player = int(draw(PLAYERS));
            const uint32_t action = draw(7);
            if (released[index])
            {
                continue;
            }
            // Plays the drawn action in the fast world first and then in the walked one. The check
            // for released entities stays outside this loop: the first pass already sets the flag,
            // and a check in here would keep the second world from releasing its copy.
            for (int w = 0; w < 2; ++w)
            {
                Kvar::Test::TestWorld& world = w == 0 ? fast : walked;
                TestEntity& entity = *(w == 0 ? fastEntities : walkedEntities)[index];
                PlayerEntities& lists = world.Player(player);
                const bool isBody = entity.GetIOrbitBodyPtr() != nullptr;
                // Seven actions are drawn. Two of them change the owner and two, 5 and 6, fall to
                // the default and release the entity, so ownership and removal are the most
                // frequent events. An action that does not fit the entity's kind does nothing.
                switch (action)
                {
                case 0:
                case 1:
                    entity.SetPlayerIndex(player, 0);
                    break;
                case 2:
                    if (isBody)
                    {
                        lists.AppendDetectedOrbitBody(entity);
                    }
                    else if (entity.GetIHyperspacePtr() != nullptr)
                    {
                        lists.AppendDetectedShip(entity);
                    }
                    break;
                case 3:
                    if (entity.GetIPlanetConnectionPtr() != nullptr)
                    {
                        lists.AddTravelledWormHole(entity);
                    }
                    else if (isBody)
                    {
                        lists.AddPhaseGateEndPoint(entity);
                    }
                    break;
                case 4:
                    // Stars are orbit bodies too but not planets, so they are left out here.
                    if (entity.GetIPlanetPtr() != nullptr)
                    {
                        lists.SetHomePlanet(&entity);
                    }
                    break;
                default:
                    if (w == 1)
                    {
                        for (int p = 0; p < PLAYERS; ++p)
                        {
                            // The owner's loss is expected and not counted. What the test needs to
                            // see is a player who does not own the entity but still has it in a
                            // list, through detection, a wormhole, a phase gate or a home planet.
                            const bool owns = entity.GetPlayerIndex() == p;
                            const std::string before = SavedLists(world.Player(p));
                            world.Player(p).OnEntityRemoved(entity);
                            heldByOthers += !owns && SavedLists(world.Player(p)) != before ? 1 : 0;
                        }
                    }
                    // In the walked world the entity is off every list
                    // already; the rest of the release is the same in both.
                    world.playerSystem.OnEntityReleased(entity, 1);
                    released[index] = true;
                    break;
                }
            }
            // The step began with a living entity, so a set flag here means it went in this very
            // step. Counting outside the inner loop adds one per release, not one per world.
            if (released[index])
            {
                ++releases;
            }
            // Compares after each step that was played, not just after releases, and stops at the
            // first difference, so the message names the step that caused it.
            for (int p = 0; p < PLAYERS; ++p)
            {
                ASSERT_EQ(SavedLists(fast.Player(p)), SavedLists(walked.Player(p)))
                    << "player " << p << " after step " << step;
            }
        }
        // Guards against an empty success: if the script released few entities, or only ones that
        // nobody but the owner held, the two worlds would agree without proving anything.
        EXPECT_GT(releases, 20);
        EXPECT_GT(heldByOthers, 5) << "the script lets other players hold what goes";
        capture.ExpectNone();
    }
}
