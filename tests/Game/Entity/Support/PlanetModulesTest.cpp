/*
 * Checks how a planet judges, places, charges for and lists its modules, and how it looks after
 * the ships that construct them. Each test starts from a Colony, which loads a few definitions,
 * sets their numbers in code and gives the planet slots, an owner and a module record; the test
 * then changes a condition or two and reads the result. Definitions, clock and random stream are
 * reached through globals, so one Colony lives at a time. Constructor respawn, construction and
 * resource focus are stepped by explicit update calls after the state or the clock was changed.
 * Each test also requires that no unexpected report is left in the capture.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/HasPlanetModuleWithRole.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Support/CanBuildPlanetModuleStatus.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Support/InfoCardTexts.h"
#include "Support/ReportCapture.h"
#include "Support/StreamDraws.h"
#include "Support/TestBuff.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"
#include "Support/TestStringTable.h"
#include "Game/HUD/InfoCard.h"
#include "Support/TestWorld.h"

#include "Game/Entity/Interfaces/BuffTestSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Status = CanBuildPlanetModuleStatus::Enum;

        // These texts have to equal the names under which Colony adds its definitions, since Def
        // finds a definition by name alone.
        const EntityDefName LAB(u"Module_Lab");
        const EntityDefName GUN(u"Module_Gun");
        const EntityDefName MINE(u"Module_Mine");
        const EntityDefName DRILL(u"Module_Drill");
        const EntityDefName FREE(u"Module_Free");
        const EntityDefName BUILDER(u"Frigate_Builder");

        // The cast is unchecked and the looked-up pointer is dereferenced at once. Both hold only
        // while a Colony is alive, which has registered the test entity for these types and loaded
        // the names.
        TestEntityDef& Def(const EntityDefName& name)
        {
            return static_cast<TestEntityDef&>(*g_EntitySystem->GetDef(name));
        }

        // Returns the loaded definition itself, so a change reaches the whole type, including
        // modules that already stand. The scuttle price test uses this to alter the copy count
        // after the build.
        IPlanetModuleDefinition& ModuleDef(const EntityDefName& name) { return Def(name).planetModuleDefinition; }

        // Offsets from the default position, where the planet stands, so for a point on one axis
        // the number is the distance from the planet's centre: At(500) lies between the limits of
        // 100 and 1000, At(50) inside the planet.
        GalaxyPosition At(float x, float y = 0.0f, float z = 0.0f) { return GalaxyPosition() + Vector3(x, y, z); }

        // Player 0 owns a planet of radius 100 at the origin whose modules
        // may stand between 100 and 1000 from its centre. The module types:
        // a civilian lab and a tactical gun (one slot each), a space mine, a
        // metal extractor and a type that takes no slot.
        struct Colony
        {
            // The steps depend on each other. Entity types are registered before definitions are
            // added, everything is loaded before Def can find it, and the numbers are set before a
            // module is built from them. Passing false leaves out the creation hook, so modules
            // then get no hull points or buffs of their own.
            explicit Colony(bool withConstruction = true)
            {
                definitions.UseTestEntity(EntityType::PlanetModuleStandard);
                definitions.UseTestEntity(EntityType::PlanetModuleSpaceMine);
                definitions.UseTestEntity(EntityType::Frigate);
                definitions.Register<TestBuff, BuffDef>(EntityType::Buff);
                for (const char* name : {"Module_Lab", "Module_Gun", "Module_Drill", "Module_Free"})
                {
                    definitions.Add(name, "entityType \"PlanetModuleStandard\"\r\nmass 1\r\nradius 5\r\n");
                }
                definitions.Add("Module_Mine", "entityType \"PlanetModuleSpaceMine\"\r\nmass 1\r\nradius 5\r\n");
                definitions.Add("Frigate_Builder", "entityType \"Frigate\"\r\nmass 1\r\nradius 2\r\n");
                // Its only content is the flag for resource focus. Tests apply it by the name
                // Buff_Focus to mark a module as focused.
                IBuffDef focus = PlainBuff();
                focus.entityBoolModifiers.Add(BuffEntityBoolModifierType::IsResourceFocusActive);
                definitions.Add("Buff_Focus", BuffFileBody(focus));
                definitions.Load();
                // All five types first get the same values, so that the lines after the loop show
                // just what sets each type apart. The price of 100, 20 and 10 is the one behind
                // the purchase, shortage and scuttle numbers in the tests.
                for (const EntityDefName* name : {&LAB, &GUN, &MINE, &DRILL, &FREE})
                {
                    IPlanetModuleDefinition& def = ModuleDef(*name);
                    def.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
                    def.planetUpgradeSlotCount = 1.0f;
                    def.basePrice = Price(100.0f, 20.0f, 10.0f);
                    def.placementRadius = 10.0f;
                    def.nearPlacementDistOffset = 0.0f;
                    def.farPlacementDistOffset = 0.0f;
                    def.spawnCount = 1;
                    def.planetModuleRoleType = PlanetModuleRoleType::CULTURE;
                }
                ModuleDef(GUN).planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Tactical;
                ModuleDef(MINE).planetModuleRoleType = PlanetModuleRoleType::SPACEMINE;
                ModuleDef(MINE).planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Tactical;
                // A mine has a slot type but uses up none of its slots. What limits mines is the
                // count per player, set to 2 on the planet below.
                ModuleDef(MINE).planetUpgradeSlotCount = 0.0f;
                ModuleDef(DRILL).resourceExtractionType = Resource::Metal;
                ModuleDef(DRILL).planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
                ModuleDef(FREE).planetUpgradeSlotCount = 0.0f;
                // The role marks this frigate as a module constructor; a race offers it for
                // respawn only after a test adds it to the matching role group.
                Def(BUILDER).frigateDefinition.roles.Add(FrigateRoleType::ModuleConstructor);

                if (withConstruction)
                {
                    // Modules are built over time, can be scuttled and carry buffs.
                    world.onCreated = [](Entity& entity)
                    {
                        // The hook sees every entity the world creates, planets and frigates too,
                        // so it picks out the modules before it changes anything.
                        if (entity.GetIPlanetModulePtr() != nullptr)
                        {
                            TestEntity& module = static_cast<TestEntity&>(entity);
                            module.AddKinds(TestKind::Damage | TestKind::Buffs);
                            module.baseMaxHullPoints = 100.0f;
                        }
                    };
                }
                planet.radius = 100.0f;
                planet.orbitBodyDefinition.hyperspaceExitRadius = 1000.0f;
                planet.orbitBodyDefinition.maxSpaceMineCountPerPlayer = 2;
                // Index 0 holds the civilian slots and index 1 the tactical ones. The first array
                // is what the planet has now, the second what it will have once its queue is done;
                // both start at 2, and tests that need more or fewer change the second.
                planet.moduleSlotCounts[0] = planet.lastQueuedModuleSlotCounts[0] = 2.0f;
                planet.moduleSlotCounts[1] = planet.lastQueuedModuleSlotCounts[1] = 2.0f;
                // Modules() dereferences the record without a check, so this has to happen before
                // any test asks for it.
                planet.UsePlanetModules();
                planet.SetPlayerIndex(0, 0);
                for (int p = 0; p < 2; ++p)
                {
                    world.Player(p).stocks = {1000.0f, 1000.0f, 1000.0f};
                    // Both players point at the same race, so a page or role group that a test
                    // fills in applies to either owner. The stocks of 1000 pay for ten labs at 100
                    // credits each.
                    world.Player(p).playerDef = &race;
                }
            }

            PlanetModules& Modules() { return *planet.modulesRecord; }
            // Note the order: the asteroid is the second argument here but the last one of the
            // query. With no asteroid named, an extractor is judged by the planet's own list of
            // free asteroids.
            Status StatusOf(const EntityDefName& type, Entity* asteroid = nullptr, bool ignoreOwner = false,
                            bool ignoreResearchAndCost = false)
            {
                return Modules().GetCanBuildModuleStatus(type, ignoreOwner, ignoreResearchAndCost, false, true,
                                                         asteroid);
            }
            // Passes no asteroid, so it serves for modules that stand freely. A build onto an
            // asteroid calls TryBuildModule directly, as the extractor test does.
            Entity* Build(const EntityDefName& type, const GalaxyPosition& at, bool force = false)
            {
                return Modules().TryBuildModule(at, nullptr, type, force, false, true, false);
            }
            // The parent is what ties the asteroid to a planet. It is not entered in the planet's
            // list of free asteroids; a test that relies on that list adds it there itself.
            TestEntity& Asteroid(TestEntity& owner, Resource::Enum resource)
            {
                TestEntity& asteroid = world.Create(TestKind::ResourceAsteroid);
                asteroid.resourceAsteroidDefinition.resource = resource;
                asteroid.SetParent(&owner);
                return asteroid;
            }
            // The economy log can hold other kinds of entries, so only lines that begin with the
            // word are kept. Searching backwards from position 0 can match nowhere but at the
            // start of the line.
            std::vector<std::string> Purchases(int player)
            {
                std::vector<std::string> lines;
                for (const std::string& line : world.Player(player).economy)
                {
                    if (line.rfind("purchase", 0) == 0)
                    {
                        lines.push_back(line);
                    }
                }
                return lines;
            }

            // The capture is built first and destroyed last, so it hears reports from the setup
            // and teardown of the rest. The race is declared before the world because the players
            // point at it and must not outlive it.
            ReportCapture capture;
            TestStringTable strings{{{"IDS_GAMEMESSAGE_MOREMODULESLOTSNEEDED", "Need %s slots"},
                                     {"IDS_PLANETUPGRADEMODULESLOTTYPE_CIVILIAN", "civilian"},
                                     {"IDS_PLANETUPGRADEMODULESLOTTYPE_TACTICAL", "tactical"},
                                     {"IDS_GAMEMESSAGE_SPACEMINELIMITREACHED", "Too many mines"},
                                     {"IDS_GAMEMESSAGE_INVALIDMODULEPLACEMENTPOSITION", "No room"},
                                     {"IDS_GAMEMESSAGE_CANNONUNDERCONSTRUCTION", "Cannon at %s"},
                                     {"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID_FROMEXTRACTOR", "Rate"},
                                     {"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID_REFINERYUSAGE", "Refineries"},
                                     {"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID_RESOURCEFOCUSRATE", "Focus"}}};
            TestDefinitions definitions;
            IPlayerDef race;
            TestWorld world{2};
            TestEntity& planet = world.Create(TestKind::Planet);
        };
    }

    // The checks stop at the first failure, and some rows break several conditions at once to show
    // the order. An unowned planet with research missing answers NotOwnedByPlayer; 99 credits with
    // no metal or crystal answers NotEnoughCredits; 100 credits with 19 metal and no crystal
    // answers NotEnoughMetal.
    TEST(PlanetModules, BuildStatusNamesTheFirstFailingCheck)
    {
        // One situation: what to change on a fresh Colony, what to ask, and the status expected.
        // The events are lines the query itself posts, which is why a mere question about slots or
        // mines can leave a message, while the other refusals leave none.
        struct Row
        {
            const char* name;
            std::function<void(Colony&)> setUp;
            EntityDefName type;
            bool ignoreOwner;
            Status expected;
            std::vector<std::string> events;
        };
        // A lab needs one whole slot, so 0.5 left is as good as none. The type without a slot is
        // allowed even at -3, as its need of 0 skips the comparison. For mines the limit is 2:
        // with 1 standing another may come, with 2 it is refused.
        const Row rows[] = {
            {"buildable", [](Colony&) {}, LAB, false, CanBuildPlanetModuleStatus::CanBuild, {}},
            {"unowned, before research",
             [](Colony& c)
             {
                 c.planet.SetPlayerIndex(-1, 0);
                 ModuleDef(LAB).prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Lab"), 1));
             },
             LAB, false, CanBuildPlanetModuleStatus::NotOwnedByPlayer, {}},
            // Nobody's research can meet anything: the check goes on to it.
            {"unowned, the owner ignored", [](Colony& c) { c.planet.SetPlayerIndex(-1, 0); }, LAB, true,
             CanBuildPlanetModuleStatus::NotResearched, {}},
            {"research missing",
             [](Colony&)
             { ModuleDef(LAB).prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Lab"), 1)); },
             LAB, false, CanBuildPlanetModuleStatus::NotResearched, {}},
            {"civilian slots full", [](Colony& c) { c.planet.lastQueuedModuleSlotCounts[0] = 0.5f; }, LAB, false,
             CanBuildPlanetModuleStatus::NoCivilianSlotAvailable,
             {"MoreModuleSlotsNeeded -1 Need civilian slots"}},
            {"tactical slots full", [](Colony& c) { c.planet.lastQueuedModuleSlotCounts[1] = 0.0f; }, GUN, false,
             CanBuildPlanetModuleStatus::NoTacticalSlotAvailable,
             {"MoreModuleSlotsNeeded -1 Need tactical slots"}},
            // Only the slots the planet will have once its queue is done count.
            {"slots granted by a queued stage", [](Colony& c) { c.planet.moduleSlotCounts[0] = 0.0f; }, LAB, false,
             CanBuildPlanetModuleStatus::CanBuild, {}},
            {"a type that takes no slot", [](Colony& c) { c.planet.lastQueuedModuleSlotCounts[0] = -3.0f; }, FREE,
             false, CanBuildPlanetModuleStatus::CanBuild, {}},
            {"no slot restrictions",
             [](Colony& c)
             {
                 // No slots at all would refuse the lab as in the row for full civilian slots; the
                 // world's switch lifts that check.
                 c.planet.lastQueuedModuleSlotCounts[0] = 0.0f;
                 c.world.areSlotRestrictionsOff = true;
             },
             LAB, false, CanBuildPlanetModuleStatus::CanBuild, {}},
            {"space mine limit reached",
             [](Colony& c) { c.world.Knowledge(c.planet).Get(0).SetSpaceMineCount(2); }, MINE, false,
             CanBuildPlanetModuleStatus::NoSpaceMineSlotAvailable,
             {"SpaceMineLimitReached -1 Too many mines"}},
            {"space mine under the limit",
             [](Colony& c) { c.world.Knowledge(c.planet).Get(0).SetSpaceMineCount(1); }, MINE, false,
             CanBuildPlanetModuleStatus::CanBuild, {}},
            {"credits short", [](Colony& c) { c.world.Player(0).stocks = {99.0f, 0.0f, 0.0f}; }, LAB, false,
             CanBuildPlanetModuleStatus::NotEnoughCredits, {}},
            {"metal short", [](Colony& c) { c.world.Player(0).stocks = {100.0f, 19.0f, 0.0f}; }, LAB, false,
             CanBuildPlanetModuleStatus::NotEnoughMetal, {}},
            {"crystal short", [](Colony& c) { c.world.Player(0).stocks = {100.0f, 20.0f, 9.0f}; }, LAB, false,
             CanBuildPlanetModuleStatus::NotEnoughCrystal, {}},
            {"extractor without a free asteroid", [](Colony&) {}, DRILL, false,
             CanBuildPlanetModuleStatus::NoAvailableResourceAsteroids, {}},
            {"extractor with a free asteroid",
             [](Colony& c) { c.planet.freeMetalAsteroids.push_back(&c.Asteroid(c.planet, Resource::Metal)); }, DRILL,
             false, CanBuildPlanetModuleStatus::CanBuild, {}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            // Each row gets its own Colony, because the setups change loaded definitions, stocks
            // and slots that would otherwise carry over into the next row.
            Colony colony;
            row.setUp(colony);
            EXPECT_EQ(colony.StatusOf(row.type, nullptr, row.ignoreOwner), row.expected);
            // Compares the whole log, so a row with no events also proves that its answer was
            // given silently.
            EXPECT_EQ(colony.world.GameEvents().lines, row.events);
            colony.capture.ExpectNone();
        }
    }

    // Apart from the first, each candidate fails one requirement: the wrong resource, another
    // planet as parent, an extractor already attached, or not being an asteroid at all. The
    // planet's free list stays empty throughout, so a named asteroid is judged by its own state
    // and not by that list.
    TEST(PlanetModules, AnExtractorNeedsAFreeAsteroidOfItsResourceAtThisPlanet)
    {
        Colony colony;
        TestEntity& other = colony.world.Create(TestKind::Planet);
        TestEntity& mine = colony.Asteroid(colony.planet, Resource::Metal);
        TestEntity& crystal = colony.Asteroid(colony.planet, Resource::Crystal);
        TestEntity& elsewhere = colony.Asteroid(other, Resource::Metal);
        TestEntity& taken = colony.Asteroid(colony.planet, Resource::Metal);
        // Any entity attached as the extractor makes the asteroid count as taken; the other planet
        // serves here. It is detached again before the Colony goes.
        taken.AttachExtractor(&other);
        EXPECT_EQ(colony.StatusOf(DRILL, &mine), CanBuildPlanetModuleStatus::CanBuild);
        EXPECT_EQ(colony.StatusOf(DRILL, &crystal), CanBuildPlanetModuleStatus::NoAvailableResourceAsteroids);
        EXPECT_EQ(colony.StatusOf(DRILL, &elsewhere), CanBuildPlanetModuleStatus::NoAvailableResourceAsteroids);
        EXPECT_EQ(colony.StatusOf(DRILL, &taken), CanBuildPlanetModuleStatus::NoAvailableResourceAsteroids);
        EXPECT_EQ(colony.StatusOf(DRILL, &other), CanBuildPlanetModuleStatus::NoAvailableResourceAsteroids);
        taken.AttachExtractor(nullptr);
        colony.capture.ExpectNone();
    }

    TEST(PlanetModules, AnOwnerIndexWithoutAPlayerIsNoOwner)
    {
        Colony colony;
        // The world has players 0 and 1 only. An index of 5 is not the -1 of an unowned planet, so
        // the owner check lets it pass, and the refusal comes from research, which has no player
        // to look at.
        colony.planet.SetPlayerIndex(5, 0);
        EXPECT_EQ(colony.StatusOf(LAB), CanBuildPlanetModuleStatus::NotResearched);
        // Research and cost waived, it can be built: nobody pays.
        EXPECT_EQ(colony.StatusOf(LAB, nullptr, false, true), CanBuildPlanetModuleStatus::CanBuild);
        // With no player whose research could change it, the cost is the plain base price.
        EXPECT_EQ(colony.Modules().GetModuleBuildCost(LAB).m_Credits, 100.0f);
        colony.capture.ExpectNone();
    }

    // Places are tried by lifting the anchor along the planet's up axis, one random draw for each
    // try. The number of draws is part of the contract, since the stream is the deterministic one:
    // one when the first candidate is free, twelve when all fail and the anchor itself is used.
    TEST(PlanetModules, AFreeFirstCandidateTakesOneDrawAndNoneFreeTwelveAndTheAnchor)
    {
        {
            SCOPED_TRACE("room above and below");
            Colony colony;
            // The wider limit leaves room for any lift the draw can give at 500 from the centre,
            // so the first candidate cannot fall outside.
            colony.planet.orbitBodyDefinition.hyperspaceExitRadius = 5000.0f;
            const RandomStream before = g_Core.GetDeterministicRandomStream();
            Entity* module = colony.Build(LAB, At(500.0f, 300.0f, 0.0f));
            ASSERT_NE(module, nullptr);
            EXPECT_EQ(DrawsSince(before), 1);
            // Brought into the planet's plane, then lifted along its up axis
            // by the draw; facing away from the planet, upright.
            const GalaxyBasis& basis = module->GetISpatialPtr()->GetBasis();
            const Vector3 offset = GalaxyPosition().GetVectorTo(basis.m_Position);
            EXPECT_FLOAT_EQ(offset.x, 500.0f);
            EXPECT_FLOAT_EQ(offset.z, 0.0f);
            // The height of 300 that was asked for is gone; what remains is the draw alone. Its
            // span is about 2000, one third of it below the plane and two thirds above.
            EXPECT_GE(offset.y, -666.67f);
            EXPECT_LT(offset.y, 1333.34f);
            EXPECT_NEAR(basis.m_Orientation.GetForward().x, 1.0f, 1e-6f);
            EXPECT_NEAR(basis.m_Orientation.GetUp().y, 1.0f, 1e-6f);
            colony.capture.ExpectNone();
        }
        {
            SCOPED_TRACE("at the outer limit");
            Colony colony;
            const RandomStream before = g_Core.GetDeterministicRandomStream();
            // Here the anchor is already at the limit of 1000, so any lift h puts the candidate at
            // the root of 1000² + h², which is outside. All twelve tries fail, and the module ends
            // exactly on the anchor with no height.
            Entity* module = colony.Build(LAB, At(1000.0f));
            ASSERT_NE(module, nullptr);
            EXPECT_EQ(DrawsSince(before), 12);
            const Vector3 offset = GalaxyPosition().GetVectorTo(module->GetISpatialPtr()->GetPosition());
            EXPECT_EQ(offset.x, 1000.0f);
            EXPECT_EQ(offset.y, 0.0f);
            EXPECT_EQ(offset.z, 0.0f);
            colony.capture.ExpectNone();
        }
    }

    // A scuttled module's price is its share of what the planet's list
    // charges for its type: one purchase's copies split it, and a copy count
    // of 0 counts as one instead of dividing by it.
    TEST(PlanetModules, AModulesScuttlePriceIsItsShareOfTheListPrice)
    {
        Colony colony;
        Entity* module = colony.Build(LAB, At(500.0f));
        ASSERT_NE(module, nullptr);
        struct Case
        {
            unsigned spawnCount;
            Price expected;
        };
        // Two copies halve each part of the price: 100 / 2 = 50, 20 / 2 = 10 and 10 / 2 = 5. A
        // count of 0 gives the same as 1.
        const Case cases[] = {
            {1, Price(100.0f, 20.0f, 10.0f)},
            {2, Price(50.0f, 10.0f, 5.0f)},
            {0, Price(100.0f, 20.0f, 10.0f)},
        };
        for (const Case& c : cases)
        {
            // The module already stands; only its definition changes. The refund therefore has to
            // be worked out when it is asked for, not remembered from the purchase.
            ModuleDef(LAB).spawnCount = c.spawnCount;
            const Price price = IScuttle::GetScuttleRefundPrice(module);
            EXPECT_EQ(price.m_Credits, c.expected.m_Credits) << c.spawnCount;
            EXPECT_EQ(price.m_Metal, c.expected.m_Metal) << c.spawnCount;
            EXPECT_EQ(price.m_Crystal, c.expected.m_Crystal) << c.spawnCount;
        }
        // Off its planet a module has no list to be priced by.
        module->GetIPlanetModulePtr()->SetPlanet(nullptr);
        EXPECT_EQ(IScuttle::GetScuttleRefundPrice(module).m_Credits, 0.0f);
        colony.capture.ExpectNone();
    }

    TEST(PlanetModules, ABuildPaysBooksAndListsTheModule)
    {
        Colony colony;
        // Page 1 and not page 0, so that the test can tell a module filed on its own page from one
        // filed on the first page by default.
        colony.race.entities.planetModuleInfo.pages[1].Add(LAB);
        Entity* module = colony.Build(LAB, At(500.0f));
        ASSERT_NE(module, nullptr);
        TestPlayer& player = colony.world.Player(0);
        // One build touches many records: the player's purchase, the damage count, the tutorial
        // event, the module's owner, planet and parent, and the lists. The checks below go through
        // them one after another for the same module.
        EXPECT_EQ(colony.Purchases(0), std::vector<std::string>{"purchase 100 20 10 LostToModulePurchase"});
        EXPECT_EQ(player.damageEvents, std::vector<std::string>{"count " + std::to_string(module->GetEntityID())});
        EXPECT_EQ(colony.world.tutorialEvents, std::vector<std::string>{"17 Module_Lab 0"});
        EXPECT_EQ(module->GetIPlayerOwnedPtr()->GetPlayerIndex(), 0);
        EXPECT_EQ(module->GetIPlanetModulePtr()->GetPlanet(), &colony.planet);
        EXPECT_EQ(module->GetIChildPtr()->GetParent(), &colony.planet);
        const std::vector<int> ids{module->GetEntityID()};
        EXPECT_EQ(IDs(colony.Modules().GetAllModules()), ids);
        EXPECT_EQ(IDs(colony.Modules().GetModulesOwnedByPlanet()), ids);
        EXPECT_TRUE(colony.Modules().GetModulesOwnedByPlanetOnPage(0)->IsEmpty());
        EXPECT_EQ(IDs(*colony.Modules().GetModulesOwnedByPlanetOnPage(1)), ids);
        EXPECT_EQ(colony.Modules().GetPlayerModuleCount(0), 1);
        // Asks for at least one update and leaves the exact number open, so more than one during a
        // build is allowed.
        EXPECT_GE(player.fieldTierUpdates, 1);
        // A placeholder takes its slot only while it is being built.
        EXPECT_EQ(colony.Modules().GetUsedSlotCount(PlanetUpgradeModuleSlotType::Civilian, true), 1.0f);
        EXPECT_EQ(colony.Modules().GetUsedSlotCount(PlanetUpgradeModuleSlotType::Civilian, false), 0.0f);
        // The lab has the culture role from the common setup and is not finished, so it is the one
        // counted here.
        EXPECT_EQ(colony.Modules().CountCultureModulesUnderConstruction(), 1);
        colony.capture.ExpectNone();
    }

    // The role test reads the planet's own module list: a module under
    // construction counts unless only finished ones are asked for.
    TEST(PlanetModules, TheRoleTestCollectsThePlanetsLiveModules)
    {
        Colony colony;
        colony.planet.lastQueuedModuleSlotCounts[0] = 5.0f;
        // Makes a new role test for each question and applies it to the planet, so no answer
        // depends on an earlier one.
        const auto has = [&](PlanetModuleRoleType::Enum role, bool onlyFinished)
        { return HasPlanetModuleWithRole(role, onlyFinished)(&colony.planet); };
        EXPECT_FALSE(has(PlanetModuleRoleType::CULTURE, false));
        Entity* lab = colony.Build(LAB, At(500.0f));
        ASSERT_NE(lab, nullptr);
        EXPECT_TRUE(has(PlanetModuleRoleType::CULTURE, false));
        EXPECT_FALSE(has(PlanetModuleRoleType::CULTURE, true));
        EXPECT_FALSE(has(PlanetModuleRoleType::SPACEMINE, false));
        // A forced build is finished at once. This second lab is what turns the answer for
        // finished culture modules from false to true, while the first is still under
        // construction.
        ASSERT_NE(colony.Build(LAB, At(-500.0f), true), nullptr);
        EXPECT_TRUE(has(PlanetModuleRoleType::CULTURE, true));
        EXPECT_FALSE(has(PlanetModuleRoleType::METALEXTRACTOR, true));
        // Without a planet the role test answers false and reports nothing.
        EXPECT_FALSE(HasPlanetModuleWithRole(PlanetModuleRoleType::CULTURE, false)(nullptr));
        colony.capture.ExpectNone();
    }

    TEST(PlanetModules, AForcedBuildWithoutSlotsCompletesAndChargesNothing)
    {
        Colony colony;
        // No slot and no money: either would refuse an ordinary build. The forced one gets past
        // both.
        colony.planet.lastQueuedModuleSlotCounts[0] = 0.0f;
        colony.world.Player(0).stocks = {0.0f, 0.0f, 0.0f};
        // Unforced, a refused build is the caller's fault.
        EXPECT_EQ(colony.Build(LAB, At(500.0f)), nullptr);
        // The refused build returns null and leaves one report with the text false. It is taken
        // out here, so that the check at the end sees only what the forced builds report.
        colony.capture.Expect({u"false"});
        Entity* module = colony.Build(LAB, At(500.0f), true);
        ASSERT_NE(module, nullptr);
        // Forcing skips the construction time as well as the price: the module is finished when
        // the call returns, and the purchase log stays empty.
        EXPECT_TRUE(module->GetIBuildOverTimePtr()->IsConstructionFinished());
        EXPECT_TRUE(colony.Purchases(0).empty());
        // A place outside the planet's reach is not waived, though the
        // slot check comes first.
        EXPECT_EQ(colony.Build(LAB, At(50.0f), true), nullptr);
        colony.capture.ExpectNone();
    }

    // One order places the module asked for and then two copies of it. The slots are raised to 5
    // so that three labs fit, and the outer limit to 5000 so that each copy can find a place of
    // its own.
    TEST(PlanetModules, ATypeOfThreeCopiesBuildsTwoMoreForFreeInTheirOwnPlaces)
    {
        Colony colony;
        ModuleDef(LAB).spawnCount = 3;
        colony.planet.lastQueuedModuleSlotCounts[0] = 5.0f;
        colony.planet.orbitBodyDefinition.hyperspaceExitRadius = 5000.0f;
        ASSERT_NE(colony.Build(LAB, At(500.0f)), nullptr);
        const EntityList& modules = colony.Modules().GetAllModules();
        ASSERT_EQ(modules.Size(), 3);
        // The purchase is booked once for all three, which is why the scuttle price of a copy is
        // only its share.
        EXPECT_EQ(colony.Purchases(0).size(), 1u);
        std::vector<const Entity*> placed(modules.ConstBegin(), modules.ConstEnd());
        const auto at = [&](size_t i) { return placed[i]->GetISpatialPtr()->GetPosition(); };
        for (size_t i = 0; i < placed.size(); ++i)
        {
            for (size_t j = i + 1; j < placed.size(); ++j)
            {
                // Compares each pair once, (0,1), (0,2) and (1,2). The distance asked for is the
                // placement radius of 10, so copies stacked on one spot would fail.
                EXPECT_GE(at(i).GetVectorTo(at(j)).GetLength(), 10.0f) << i << " " << j;
            }
        }
        EXPECT_EQ(colony.Modules().GetPlayerModuleCount(0), 3);
        colony.capture.ExpectNone();
    }

    // The three modules cover the cases that matter: a finished one of the new owner from an
    // earlier spell, and a finished and an unfinished one of the old owner. Only the last is
    // scuttled. The planet's new index is set first, and OnPlanetOwnerChanged is then told the
    // previous one.
    TEST(PlanetModules, AnOwnerChangeScuttlesTheOldOwnersUnfinishedModulesAndKillsTheConstructors)
    {
        Colony colony;
        colony.race.entities.planetModuleInfo.pages[0].Add(LAB);
        colony.planet.SetPlayerIndex(1, 0);
        colony.Modules().OnPlanetOwnerChanged(0);
        Entity* theirs = colony.Build(LAB, At(500.0f), true);
        colony.planet.SetPlayerIndex(0, 0);
        colony.Modules().OnPlanetOwnerChanged(1);
        Entity* finished = colony.Build(FREE, At(0.0f, 0.0f, 500.0f), true);
        Entity* unfinished = colony.Build(FREE, At(0.0f, 0.0f, -500.0f));
        ASSERT_TRUE(theirs != nullptr && finished != nullptr && unfinished != nullptr);
        TestEntity& constructor = colony.world.Create<TestEntity>(BUILDER.GetText());
        colony.Modules().AddModuleConstructor(constructor);
        EXPECT_EQ(constructor.GetConstructorPlanet(), &colony.planet);
        // The lab of player 1 is still at the planet but missing here, because this list holds
        // only modules whose owner is the planet's present owner.
        EXPECT_EQ(IDs(colony.Modules().GetModulesOwnedByPlanet()),
                  (std::vector<int>{finished->GetEntityID(), unfinished->GetEntityID()}));

        colony.planet.SetPlayerIndex(1, 0);
        colony.Modules().OnPlanetOwnerChanged(0);
        EXPECT_TRUE(unfinished->GetIScuttlePtr()->IsScuttled());
        EXPECT_FALSE(finished->GetIScuttlePtr()->IsScuttled());
        EXPECT_FALSE(theirs->GetIScuttlePtr()->IsScuttled());
        EXPECT_TRUE(constructor.IsDead());
        // The constructor is dead but still listed: the owner change kills it without taking it
        // out, so code that walks this list has to expect dead entries.
        EXPECT_EQ(colony.Modules().GetModuleConstructors().Size(), 1);
        EXPECT_EQ(IDs(colony.Modules().GetModulesOwnedByPlanet()), std::vector<int>{theirs->GetEntityID()});
        // The page lists are rebuilt along with the owned list. The two free modules are on no
        // page of the race, and the lab is on page 0.
        EXPECT_EQ(IDs(*colony.Modules().GetModulesOwnedByPlanetOnPage(0)), std::vector<int>{theirs->GetEntityID()});
        colony.capture.ExpectNone();
    }

    // The wait is measured from the last spawn time, which starts at 0, so the two moments in each
    // row lie just before and just after 10 or 30 seconds. Enemies at the planet switch to the
    // longer wait.
    TEST(PlanetModules, AMissingConstructorIsReplacedAfterTheRespawnTime)
    {
        struct Row
        {
            const char* name;
            bool enemies;
            bool raceHasConstructor;
            double notYet;
            double due;
        };
        const Row rows[] = {
            {"no enemies", false, true, 9.99, 10.02},
            {"enemies in the well", true, true, 29.99, 30.02},
            {"a race without constructors", false, false, 9.99, 10.02},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Colony colony;
            colony.world.constants.moduleConstructorRespawnTime = 10.0f;
            colony.world.constants.moduleConstructorRespawnTimeWithEnemies = 30.0f;
            // One constructor is allowed and none is listed, so exactly one is missing from the
            // start.
            colony.planet.maxModuleConstructorCount = 1;
            if (row.raceHasConstructor)
            {
                colony.race.entities.frigateInfo.roleGroups[FrigateRoleType::ModuleConstructor].Add(BUILDER);
            }
            TestEntity& enemy = colony.world.Create(TestKind::Frigate);
            enemy.SetPlayerIndex(1, 0);
            // The hostile frigate exists in every row; only its parent differs. The rows without
            // enemies thus also show that a hostile ship elsewhere does not lengthen the wait.
            colony.world.Player(0).enemies.insert(1);
            if (row.enemies)
            {
                enemy.SetParent(&colony.planet);
            }
            colony.world.TickUntil(row.notYet);
            colony.Modules().UpdateModuleConstructors();
            EXPECT_TRUE(colony.planet.shipsCreated.empty());
            // While the wait runs the time stays as it was. If it moved with the clock here, the
            // respawn would never come due.
            EXPECT_EQ(colony.Modules().GetModuleConstructorLastSpawnTime(), 0.0f);
            colony.world.TickUntil(row.due);
            colony.Modules().UpdateModuleConstructors();
            // The time is set when the wait is over even if the race has no constructor to offer;
            // then no ship is made and the wait simply starts again.
            EXPECT_EQ(colony.Modules().GetModuleConstructorLastSpawnTime(), float(g_TimeSystem.GetGameSeconds()));
            EXPECT_EQ(colony.Modules().GetModuleConstructors().Size(), row.raceHasConstructor ? 1 : 0);
            EXPECT_EQ(colony.planet.shipsCreated.size(), row.raceHasConstructor ? 1u : 0u);
            // Nothing missing: the time only follows the clock.
            colony.world.Tick();
            colony.Modules().UpdateModuleConstructors();
            EXPECT_EQ(colony.planet.shipsCreated.size(), row.raceHasConstructor ? 1u : 0u);
            if (row.raceHasConstructor)
            {
                EXPECT_EQ(colony.Modules().GetModuleConstructorLastSpawnTime(), float(g_TimeSystem.GetGameSeconds()));
            }
            // Takes the enemy away from the planet before the Colony is torn down.
            enemy.SetParent(nullptr);
            colony.capture.ExpectNone();
        }
    }

    // Measured in the plane, the dead ship is 10 from the module, the near one 100 and the far one
    // 1000. They are added as dead, far, near, so taking the first in the list, or the closest
    // without looking at its state, would choose wrongly.
    TEST(PlanetModules, TheNearestIdleConstructorIsSentUnlessOneIsOnItsWay)
    {
        Colony colony;
        Entity* module = colony.Build(LAB, At(500.0f));
        ASSERT_NE(module, nullptr);
        TestEntity& far = colony.world.Create<TestEntity>(BUILDER.GetText());
        TestEntity& near = colony.world.Create<TestEntity>(BUILDER.GetText());
        TestEntity& dead = colony.world.Create<TestEntity>(BUILDER.GetText());
        far.basis.m_Position = At(-500.0f);
        near.basis.m_Position = At(400.0f);
        dead.basis.m_Position = At(500.0f, 0.0f, 10.0f);
        dead.isDead = true;
        for (TestEntity* constructor : {&dead, &far, &near})
        {
            constructor->SetPlayerIndex(0, 0);
            constructor->AddKinds(TestKind::Abilities);
            // The order given to a constructor is to use an ability on the module, so each
            // candidate needs an ability entry to be considered for the work.
            constructor->abilityContainerDefinition.abilities[0] = EntityDefName(u"Ability_Build");
            colony.Modules().AddModuleConstructor(*constructor);
        }
        colony.Modules().UpdateConstruction(0.01f);
        EXPECT_EQ(near.GetCurrentOrder(), Order::USETARGETABILITY);
        EXPECT_EQ(near.GetLastOrderTarget(), module);
        EXPECT_EQ(far.GetCurrentOrder(), Order::NONE);
        EXPECT_EQ(dead.GetCurrentOrder(), Order::NONE);
        // The stand-ins name an ability they never made: starting the use
        // order reports it.
        colony.capture.Expect({u"ability != NULL"});
        // The next step finds one on its way and sends nobody else.
        near.basis.m_Position = At(-900.0f);
        // The ship on its way is now 1400 from the module and the idle one 1000, so distance alone
        // would favour the idle one. The order already given decides, and its count stays at one.
        colony.Modules().UpdateConstruction(0.01f);
        EXPECT_EQ(far.GetCurrentOrder(), Order::NONE);
        EXPECT_EQ(near.GetOrderCount(), 1);
        EXPECT_FALSE(module->GetIBuildOverTimePtr()->IsConstructionFinished());
        // Instant build times finish what waits.
        colony.world.areBuildTimesInstant = true;
        // With instant build times this step completes the waiting module without any constructor
        // having reached it.
        colony.Modules().UpdateConstruction(0.01f);
        EXPECT_TRUE(module->GetIBuildOverTimePtr()->IsConstructionFinished());
        colony.capture.ExpectNone();
    }

    // The focus value is a count kept for each module's own owner, not for the planet's. Two labs
    // are built under player 0 and one after the planet has passed to player 1, so the update
    // gives 2 and 1.
    TEST(PlanetModules, ResourceFocusCountsTheFocusedModulesOfEachPlayer)
    {
        Colony colony;
        colony.planet.lastQueuedModuleSlotCounts[0] = 5.0f;
        Entity* a = colony.Build(LAB, At(500.0f));
        Entity* b = colony.Build(LAB, At(-500.0f));
        colony.planet.SetPlayerIndex(1, 0);
        colony.Modules().OnPlanetOwnerChanged(0);
        Entity* c = colony.Build(LAB, At(0.0f, 0.0f, 500.0f));
        ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
        for (Entity* focused : {a, b, c})
        {
            focused->GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Focus"), nullptr, nullptr, nullptr,
                                                       nullptr, 0, 0.0f, 0.0f);
        }
        colony.world.Tick();
        colony.Modules().UpdateResourceFocus();
        EXPECT_EQ(colony.Modules().GetResourceFocusScalar(0), 2.0f);
        EXPECT_EQ(colony.Modules().GetResourceFocusScalar(1), 1.0f);
        // An index that belongs to no player, too high or negative, gives 0 and no report.
        EXPECT_EQ(colony.Modules().GetResourceFocusScalar(10), 0.0f);
        EXPECT_EQ(colony.Modules().GetResourceFocusScalar(-1), 0.0f);
        colony.capture.ExpectNone();
    }

    // The flag decides how far the removal goes. With false the module leaves only the list of the
    // owner's modules and still counts among all of them, so that list has 2; with true it also
    // leaves that one and loses its link to the planet. The second call works on a module the
    // first has already handled.
    TEST(PlanetModules, ARemovedModuleLeavesTheListsAndItsPlanet)
    {
        Colony colony;
        Entity* kept = colony.Build(LAB, At(500.0f));
        Entity* removed = colony.Build(LAB, At(-500.0f));
        ASSERT_TRUE(kept != nullptr && removed != nullptr);
        colony.Modules().RemoveModule(*removed, false);
        EXPECT_EQ(colony.Modules().GetAllModules().Size(), 2);
        EXPECT_EQ(IDs(colony.Modules().GetModulesOwnedByPlanet()), std::vector<int>{kept->GetEntityID()});
        colony.Modules().RemoveModule(*removed, true);
        EXPECT_EQ(IDs(colony.Modules().GetAllModules()), std::vector<int>{kept->GetEntityID()});
        EXPECT_EQ(removed->GetIPlanetModulePtr()->GetPlanet(), nullptr);
        EXPECT_EQ(colony.Modules().GetPlayerModuleCount(0), 1);
        colony.capture.ExpectNone();
    }

    TEST(PlanetModules, SaveLoadSaveKeepsEveryListAndTheChecksum)
    {
        // Built without the creation hook, so the modules carry no hull or buff state of their own
        // into the archive.
        Colony colony(false);
        colony.race.entities.planetModuleInfo.pages[1].Add(LAB);
        colony.planet.lastQueuedModuleSlotCounts[0] = 5.0f;
        ASSERT_NE(colony.Build(LAB, At(500.0f)), nullptr);
        // The lab is on page 1 and this type on none, so the saved page lists differ from the list
        // of all modules and a mix-up between them would show.
        ASSERT_NE(colony.Build(FREE, At(-500.0f)), nullptr);
        TestEntity& constructor = colony.world.Create<TestEntity>(BUILDER.GetText());
        colony.Modules().AddModuleConstructor(constructor);
        colony.world.TickUntil(1.0);
        // Run after a second of game time, so that the constructor timer has a chance to leave its
        // starting value of 0 before the state is saved.
        colony.Modules().UpdateModuleConstructors();
        ExpectSaveLoadSave(colony.world);
        colony.capture.ExpectNone();
    }

    TEST(PlanetModules, AFocusedExtractorShowsItsResourceFocusRate)
    {
        Colony colony;
        colony.world.localPlayerIndex = 0;
        // The rate is the whole one at full allegiance.
        colony.planet.allegiance = 1.0f;
        TestEntity& asteroid = colony.Asteroid(colony.planet, Resource::Metal);
        asteroid.SetExtractionRate(2.0f);
        // The position is the planet's centre, where Build would fail even when forced, as At(50)
        // does. This call names an asteroid and passes false where Build passes true in the last
        // argument but one, and it goes through.
        Entity* drill = colony.Modules().TryBuildModule(At(0.0f), &asteroid, DRILL, true, false, false, false);
        ASSERT_NE(drill, nullptr);
        // The link has to hold both ways: the asteroid knows its extractor, and the module knows
        // its asteroid.
        EXPECT_EQ(asteroid.GetExtractor(), drill);
        EXPECT_EQ(drill->GetIPlanetModulePtr()->GetResourceAsteroid(), &asteroid);
        drill->GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Focus"), nullptr, nullptr, nullptr, nullptr, 0,
                                                 0.0f, 0.0f);
        colony.world.Tick();
        colony.Modules().UpdateResourceFocus();
        // With one focused extractor and full allegiance the 25 reaches the card unchanged, as
        // 25%. The value is already a percentage, so it is not multiplied by 100.
        colony.world.Player(0).research[ResearchFloatModifierType::ExtractionRateFromResourceFocus] = 25.0f;
        const std::vector<DrawnCardText> drawn =
            DrawnCardTexts([drill](InfoCard& card) { drill->GetIPlanetModulePtr()->AddInfoCardLines(card); });
        std::vector<std::string> lines;
        // The card draws a label and then its value, so texts are joined in pairs. Testing i + 1
        // keeps an odd last text from reading past the end; it would be dropped.
        for (size_t i = 0; i + 1 < drawn.size(); i += 2)
        {
            lines.push_back(Narrow(drawn[i].text) + " " + Narrow(drawn[i + 1].text));
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"Rate 2.00", "Refineries 0 / 0", "Focus 25%"}));
        // Frees the asteroid from the drill before the world destroys them both.
        asteroid.AttachExtractor(nullptr);
        colony.capture.ExpectNone();
    }

    // Player 0 owns the planet and builds in both rounds; only the local player changes. As player
    // 0 one sees no message about one's own cannon, as player 1 exactly one.
    TEST(PlanetModules, ACannonUnderConstructionIsAnnouncedToTheOtherPlayers)
    {
        for (int local : {0, 1})
        {
            SCOPED_TRACE(local);
            Colony colony;
            colony.world.localPlayerIndex = local;
            // No type is a cannon in the common setup, so the gun gets the role here, before it is
            // built.
            ModuleDef(GUN).planetModuleRoleType = PlanetModuleRoleType::CANNON;
            Entity* cannon = colony.Build(GUN, At(500.0f));
            ASSERT_NE(cannon, nullptr);
            const std::vector<std::string>& lines = colony.world.GameEvents().lines;
            if (local == 0)
            {
                EXPECT_TRUE(lines.empty());
            }
            else
            {
                ASSERT_EQ(lines.size(), 1u);
                // Compares only the start of the line: the event name, the cannon's ID and the
                // fixed part of the text. What follows, the place name, is left open.
                EXPECT_EQ(lines[0].rfind("CannonUnderConstruction " + std::to_string(cannon->GetEntityID()) + " Cannon at ",
                                         0),
                          0u);
            }
            colony.capture.ExpectNone();
        }
    }
}
