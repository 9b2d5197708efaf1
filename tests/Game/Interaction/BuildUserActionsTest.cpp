// The build actions of a sub-selected planet of the local player: ship
// requests and module builds and cancels, captured from the command system's
// local loop with the modifier key up and down, the build lists' pages
// behind the numbered actions, and module placement.

#include "Game/Interaction/UserActionScene.h"

#include "Engine/Core/Settings.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Interaction/BuildUserActions.h"
#include "Game/Network/ChangeSquadRequestCommand.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/LaunchOrDockSquadCommand.h"
#include "Game/Network/ShipRequestCommand.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using ID = UserInputID;

        // The fixture registers the same three names as narrow strings and then looks the
        // definitions up by these constants, so both spellings must stay equal.
        const EntityDefName LAB(u"Module_Lab");
        const EntityDefName GUN(u"Module_Gun");
        const EntityDefName DRILL(u"Module_Drill");

        // Offsets from the default galaxy position lie in the plane y = 0: At(500.0f) is 500 along
        // x, and At(0.0f, 500.0f) is 500 along z.
        GalaxyPosition At(float x, float z = 0.0f) { return GalaxyPosition() + Vector3(x, 0.0f, z); }

        // Player 0's planet, sub-selected, whose race lists two capital
        // ships, four frigates on each frigate page, a lab and a gun on the
        // first module page and a metal extractor on the second. Modules
        // take one civilian slot of the planet's two and are built over time.
        class BuildActions : public ::testing::Test
        {
        protected:
            // The set-up runs in dependency order: module definitions are loaded before they are
            // adjusted, the race is filled before the tests read its pages, and the planet is
            // selected last, once it has an owner and its module record.
            BuildActions()
            {
                // The static_casts to TestEntityDef below rely on module definitions being built
                // as the test's own class, so this type has to be registered before Load().
                definitions.UseTestEntity(EntityType::PlanetModuleStandard);
                for (const char* name : {"Module_Lab", "Module_Gun", "Module_Drill"})
                {
                    definitions.Add(name, "entityType \"PlanetModuleStandard\"\r\nmass 1\r\nradius 5\r\n");
                }
                definitions.Load();
                for (const EntityDefName* name : {&LAB, &GUN, &DRILL})
                {
                    // The text definitions carry just mass and radius. What placement and slot
                    // counting need is written straight into the loaded object, so this has to
                    // follow Load().
                    IPlanetModuleDefinition& def =
                        static_cast<TestEntityDef&>(*g_EntitySystem->GetDef(*name)).planetModuleDefinition;
                    def.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
                    def.planetUpgradeSlotCount = 0.0f;
                    def.placementRadius = 10.0f;
                    def.spawnCount = 1;
                    def.planetModuleRoleType = PlanetModuleRoleType::CULTURE;
                }
                // The drill alone extracts a resource. That sets it apart from the lab and the gun
                // in the placement tests, and Metal matches the asteroid on which one test places
                // it.
                static_cast<TestEntityDef&>(*g_EntitySystem->GetDef(DRILL)).planetModuleDefinition.resourceExtractionType =
                    Resource::Metal;
                // The tests get their modules from TryBuildModule, so they cannot prepare them by
                // hand before they are used; this hook does it on creation. Entities without a
                // module interface pass through unchanged. The planet is a member created before
                // the hook is set, so the hook does not run for it.
                world.onCreated = [](Entity& entity) {
                    if (entity.GetIPlanetModulePtr() != nullptr)
                    {
                        TestEntity& module = static_cast<TestEntity&>(entity);
                        module.AddKinds(TestKind::Damage | TestKind::Buffs);
                        module.baseMaxHullPoints = 100.0f;
                    }
                };
                // An action's number is an index into its page: CAPITALSHIP_0 is Capital_A,
                // CAPITALSHIP_1 is Capital_B, and CAPITALSHIP_2 has no entry behind it.
                race.entities.capitalShipInfo.page[0].Add(EntityDefName(u"Capital_A"));
                race.entities.capitalShipInfo.page[0].Add(EntityDefName(u"Capital_B"));
                // The two frigate pages have equal lengths but different names, so the type in a
                // request shows which page the action read.
                for (const char16_t* name : {u"Frigate_A0", u"Frigate_A1", u"Frigate_A2", u"Frigate_A3"})
                {
                    race.entities.frigateInfo.pages[0].Add(EntityDefName(name));
                }
                for (const char16_t* name : {u"Frigate_B0", u"Frigate_B1", u"Frigate_B2", u"Frigate_B3"})
                {
                    race.entities.frigateInfo.pages[1].Add(EntityDefName(name));
                }
                // Module actions are numbered through the pages in tens: 0 and 1 are the lab and
                // the gun on page 0, while 10 is the first entry of page 1, the drill.
                race.entities.planetModuleInfo.pages[0].Add(LAB);
                race.entities.planetModuleInfo.pages[0].Add(GUN);
                race.entities.planetModuleInfo.pages[1].Add(DRILL);
                // The player holds a pointer to the fixture's race. The race is declared before
                // the world, so it is destroyed after it.
                world.Player(0).playerDef = &race;
                world.Player(0).stocks = {1000.0f, 1000.0f, 1000.0f};
                // This is the batch size while the modifier key is held; without the key a press
                // counts as one.
                world.constants.buildCountLargePerButtonPress = 3;
                planet.hasUserInterface = true;
                planet.radius = 100.0f;
                planet.orbitBodyDefinition.hyperspaceExitRadius = 1000.0f;
                // Index 0 is the civilian slot type. The current and the last queued count start
                // out equal.
                planet.moduleSlotCounts[0] = planet.lastQueuedModuleSlotCounts[0] = 2.0f;
                // Modules() dereferences the planet's module record, so the record has to be set
                // up before a test builds anything.
                planet.UsePlanetModules();
                planet.SetPlayerIndex(0, 0);
                // The build actions take no builder argument. They work on the sub-selected
                // entity, which is why the requests below carry this planet's ID.
                scene.Select({&planet});
                // Reports raised by the set-up are dropped here, so a test starts with an empty
                // capture.
                capture.TakeAll();
            }

            PlanetModules& Modules() { return *planet.modulesRecord; }

            // Declaration order is construction order. The capture comes first to catch what the
            // other members report, and the planet and the scene follow the world because they are
            // made from it. Destruction runs the other way round.
            ReportCapture capture;
            TestDefinitions definitions;
            IPlayerDef race;
            TestWorld world{2};
            TestEntity& planet = world.Create(TestKind::Planet);
            UserActionScene scene{world};
        };
    }

    TEST_F(BuildActions, AShipRequestGoesToTheSubSelectedBuilderOncePerBatch)
    {
        // One row is one key press: the grid page and modifier state to set first, then the
        // command expected. The count is the number of separate commands, and 0 also means that
        // the action must be unavailable.
        struct Row
        {
            ID::Enum id;
            ActionGridState::Enum page;
            bool modifier;
            int commandID;
            const char16_t* type;
            int count;
        };
        // Example: FRIGATE_0 on FrigateManagement1 with the modifier held reads entry 0 of the
        // second frigate page and must send three requests for Frigate_B0. Cancel rows use the
        // same numbering with the matching remove command.
        const Row rows[] = {
            {ID::ACTION_PLANET_BUILD_CAPITALSHIP_1, ActionGridState::CapitalShipManagement, false,
             CommandID::AddCapitalShipRequest, u"Capital_B", 1},
            {ID::ACTION_PLANET_BUILD_CAPITALSHIP_0, ActionGridState::CapitalShipManagement, true,
             CommandID::AddCapitalShipRequest, u"Capital_A", 3},
            {ID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_0, ActionGridState::CapitalShipManagement, true,
             CommandID::RemoveCapitalShipRequest, u"Capital_A", 3},
            // A frigate's number reads the frigate page the grid shows.
            {ID::ACTION_PLANET_BUILD_FRIGATE_3, ActionGridState::FrigateManagement0, false, CommandID::AddFrigateRequest,
             u"Frigate_A3", 1},
            {ID::ACTION_PLANET_BUILD_FRIGATE_0, ActionGridState::FrigateManagement1, true, CommandID::AddFrigateRequest,
             u"Frigate_B0", 3},
            {ID::ACTION_PLANET_CANCELBUILD_FRIGATE_2, ActionGridState::FrigateManagement1, false,
             CommandID::RemoveFrigateRequest, u"Frigate_B2", 1},
            // On any other page it names no frigate, from a key as from the grid.
            {ID::ACTION_PLANET_BUILD_FRIGATE_3, ActionGridState::Main, false, CommandID::AddFrigateRequest, u"", 0},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(int(row.id));
            // The page has to be set before the availability check, because passing true there
            // asks whether the action belongs to the page now showing.
            g_UserActionSystem.SetActionGridState(row.page);
            scene.input.modifierKeyHeld = row.modifier;
            EXPECT_EQ(BuildUserActions::IsAvailable(row.id, true), row.count > 0);
            BuildUserActions::Execute(row.id);
            const std::vector<const Command*> sent = scene.Sent();
            // A batch of ships is several equal commands, not one command with a count: three with
            // the modifier, one without. Module builds work the other way and put the number into
            // one command.
            ASSERT_EQ(int(sent.size()), row.count);
            for (const Command* command : sent)
            {
                // The ID is asserted before the cast because static_cast does not check the type;
                // reading another command through it would be undefined.
                ASSERT_EQ(command->GetCommandID(), row.commandID);
                const auto& request = static_cast<const ShipRequestCommand&>(*command);
                EXPECT_EQ(request.shipBuilderID, planet.GetEntityID());
                EXPECT_EQ(request.requestingPlayerIndex, 0);
                EXPECT_EQ(request.shipType, EntityDefName(row.type));
            }
        }

        // Only the listed capital ships are offered, on their page when asked.
        g_UserActionSystem.SetActionGridState(ActionGridState::Main);
        // With false the page is ignored and the list alone decides; with true the same action is
        // refused because the grid shows Main.
        EXPECT_TRUE(BuildUserActions::IsAvailable(ID::ACTION_PLANET_BUILD_CAPITALSHIP_1, false));
        EXPECT_FALSE(BuildUserActions::IsAvailable(ID::ACTION_PLANET_BUILD_CAPITALSHIP_1, true));
        EXPECT_FALSE(BuildUserActions::IsAvailable(ID::ACTION_PLANET_BUILD_CAPITALSHIP_2, false));
        capture.TakeAll();
    }

    TEST_F(BuildActions, AModuleNumberNamesItsPagesTypeAndNothingBeyondTheList)
    {
        struct Row
        {
            ID::Enum id;
            bool available;
            ActionGridState::Enum page;
        };
        // Number 11 is entry 1 of the second page, which holds just the drill, so it names
        // nothing. Numbers 2 and 9 likewise lie past the two entries of the first page. Build and
        // cancel share the numbering.
        const Row rows[] = {
            {ID::ActionPlanetBuildPlanetModule0, true, ActionGridState::PlanetModuleManagement0},
            {ID::ActionPlanetBuildPlanetModule1, true, ActionGridState::PlanetModuleManagement0},
            {ID::ActionPlanetBuildPlanetModule2, false, ActionGridState::PlanetModuleManagement0},
            {ID::ActionPlanetCancelBuildPlanetModule9, false, ActionGridState::PlanetModuleManagement0},
            {ID::ActionPlanetBuildPlanetModule10, true, ActionGridState::PlanetModuleManagement1},
            {ID::ActionPlanetCancelBuildPlanetModule10, true, ActionGridState::PlanetModuleManagement1},
            {ID::ActionPlanetBuildPlanetModule11, false, ActionGridState::PlanetModuleManagement1},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(int(row.id));
            // Main shows no build list, so it separates the two questions: whether the number
            // names a type at all, and whether its page is the one showing.
            g_UserActionSystem.SetActionGridState(ActionGridState::Main);
            EXPECT_EQ(BuildUserActions::IsAvailable(row.id, false), row.available);
            EXPECT_FALSE(BuildUserActions::IsAvailable(row.id, true));
            g_UserActionSystem.SetActionGridState(row.page);
            EXPECT_EQ(BuildUserActions::IsAvailable(row.id, true), row.available);
            // A number without a type does nothing.
            if (!row.available)
            {
                // Both outcomes of a build action have to be absent: no command is sent, and the
                // cursor does not start placing a module.
                BuildUserActions::Execute(row.id);
                EXPECT_TRUE(scene.Sent().empty());
                EXPECT_EQ(g_UserActionSystem.GetCursorActionMode(), CursorActionMode::None);
            }
        }
        capture.TakeAll();
    }

    TEST_F(BuildActions, AModuleIsPlacedByHandUnlessAutoPlacedAndAnExtractorGoesAtOnce)
    {
        // The settings are global and outlive the test, so the values found are kept here and put
        // back at the end.
        const bool autoPlace = g_Settings.GetBool(Settings::Index::IsAutoPlaceModuleActive);
        const bool autoExtractors = g_Settings.GetBool(Settings::Index::AlwaysAutoPlaceExtractors);
        // The two settings are set apart on purpose: the lab has to wait for a click while the
        // extractor is sent at once, which shows that the second setting works without the first.
        g_Settings.SetBool(Settings::Index::IsAutoPlaceModuleActive, false);
        g_Settings.SetBool(Settings::Index::AlwaysAutoPlaceExtractors, true);

        BuildUserActions::Execute(ID::ActionPlanetBuildPlanetModule0);
        EXPECT_TRUE(scene.Sent().empty());
        // For a module placed by hand, the action just records what the cursor is placing and for
        // which planet. The command follows when a place is chosen.
        const CursorActionRecord& record = g_UserActionSystem.GetCursorActionRecord();
        EXPECT_EQ(record.GetMode(), CursorActionMode::PlaceModule);
        EXPECT_EQ(record.GetPlanet(), &planet);
        EXPECT_EQ(record.GetModuleType(), LAB);

        BuildUserActions::Execute(ID::ActionPlanetBuildPlanetModule10);
        const auto* drill = scene.SentOne<AddRemovePlanetModuleCommand>(CommandID::AddRemovePlanetModule);
        ASSERT_NE(drill, nullptr);
        EXPECT_EQ(drill->planetID, planet.GetEntityID());
        EXPECT_EQ(drill->moduleType, DRILL);
        // No asteroid is named in the automatic case, which -1 stands for; an extractor placed by
        // hand carries the clicked asteroid's ID instead.
        EXPECT_EQ(drill->resourceAsteroidID, -1);
        EXPECT_EQ(drill->count, 1u);
        EXPECT_FALSE(drill->assignPositions);
        // One command type serves both directions. An addition has a count and an empty removal
        // list; a cancel has count 0 and lists the modules to remove.
        EXPECT_EQ(drill->removeEntityIDs.Size(), 0);

        // Now an ordinary module is placed automatically as well. The held modifier raises the
        // count to 3, inside a single command.
        g_Settings.SetBool(Settings::Index::IsAutoPlaceModuleActive, true);
        scene.input.modifierKeyHeld = true;
        BuildUserActions::Execute(ID::ActionPlanetBuildPlanetModule1);
        const auto* guns = scene.SentOne<AddRemovePlanetModuleCommand>(CommandID::AddRemovePlanetModule);
        ASSERT_NE(guns, nullptr);
        EXPECT_EQ(guns->moduleType, GUN);
        EXPECT_EQ(guns->count, 3u);
        EXPECT_TRUE(guns->assignPositions);

        g_Settings.SetBool(Settings::Index::IsAutoPlaceModuleActive, autoPlace);
        g_Settings.SetBool(Settings::Index::AlwaysAutoPlaceExtractors, autoExtractors);
        capture.TakeAll();
    }

    TEST_F(BuildActions, AnExtractorPlacedByHandStandsOnTheClickedAsteroid)
    {
        TestEntity& asteroid = world.Create(TestKind::ResourceAsteroid);
        asteroid.resourceAsteroidDefinition.resource = Resource::Metal;
        // The asteroid is made a child of the planet whose modules are being placed, and its
        // resource equals the one the drill extracts.
        asteroid.SetParent(&planet);
        // The placing mode is entered directly, because the build action may send an extractor at
        // once instead of handing it to the cursor.
        g_UserActionSystem.SetCursorActionModePlaceModule(&planet, DRILL);
        bool valid = false;
        // With a result pointer the call just answers whether the module could stand there and
        // sends nothing. The same call with nullptr, below, carries the placement out.
        BuildUserActions::PlaceModuleAtEntity(&asteroid, &valid);
        EXPECT_TRUE(valid);
        EXPECT_TRUE(scene.Sent().empty());
        BuildUserActions::PlaceModuleAtEntity(&asteroid, nullptr);
        const auto* place = scene.SentOne<AddRemovePlanetModuleCommand>(CommandID::AddRemovePlanetModule);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->planetID, planet.GetEntityID());
        EXPECT_EQ(place->moduleType, DRILL);
        EXPECT_EQ(place->resourceAsteroidID, asteroid.GetEntityID());
        EXPECT_EQ(place->count, 1u);
        EXPECT_TRUE(place->assignPositions);
        capture.TakeAll();
    }

    TEST_F(BuildActions, CancellingTwoModulesTakesBackTheTwoNewestUnfinishedOfTheType)
    {
        // The fourth argument is what differs for the finished lab. All five places lie between
        // the planet's radius of 100 and its exit radius of 1000; the last is about 424 from the
        // centre. They are far enough apart for a placement radius of 10.
        Entity* finished = Modules().TryBuildModule(At(500.0f), nullptr, LAB, true, false, true, false);
        Entity* oldest = Modules().TryBuildModule(At(-500.0f), nullptr, LAB, false, false, true, false);
        Entity* older = Modules().TryBuildModule(At(0.0f, 500.0f), nullptr, LAB, false, false, true, false);
        Entity* gun = Modules().TryBuildModule(At(0.0f, -500.0f), nullptr, GUN, false, false, true, false);
        Entity* newest = Modules().TryBuildModule(At(300.0f, 300.0f), nullptr, LAB, false, false, true, false);
        ASSERT_TRUE(finished != nullptr && oldest != nullptr && older != nullptr && gun != nullptr && newest != nullptr);
        g_UserActionSystem.SetActionGridState(ActionGridState::PlanetModuleManagement0);
        ASSERT_TRUE(BuildUserActions::IsEnabled(ID::ActionPlanetCancelBuildPlanetModule0, false));

        scene.input.modifierKeyHeld = true;
        // Three labs are unfinished, so a batch of two has to leave one out and thereby shows
        // which end of the queue is taken first.
        world.constants.buildCountLargePerButtonPress = 2;
        BuildUserActions::Execute(ID::ActionPlanetCancelBuildPlanetModule0);
        const auto* cancel = scene.SentOne<AddRemovePlanetModuleCommand>(CommandID::AddRemovePlanetModule);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->planetID, planet.GetEntityID());
        EXPECT_EQ(cancel->count, 0u);
        // The list is compared in order. Going back from the latest module, the newest lab is
        // taken, the gun is passed over as another type, and the older lab completes the two. The
        // oldest lab and the finished one stay.
        EXPECT_EQ(std::vector<int>(cancel->removeEntityIDs.begin(), cancel->removeEntityIDs.end()),
                  (std::vector<int>{newest->GetEntityID(), older->GetEntityID()}));

        // Scuttling modules are no longer taken back; without any unfinished
        // one the cancel is not enabled and sends nothing.
        for (Entity* module : {oldest, older, newest})
        {
            // The cancel was captured as a command and the modules are still there, so all three
            // unfinished labs have to be scuttled. The call is a toggle: one call each starts it,
            // a second would stop it.
            module->GetIScuttlePtr()->ToggleScuttle(0);
        }
        EXPECT_FALSE(BuildUserActions::IsEnabled(ID::ActionPlanetCancelBuildPlanetModule0, false));
        BuildUserActions::Execute(ID::ActionPlanetCancelBuildPlanetModule0);
        EXPECT_TRUE(scene.Sent().empty());
        // The check is made per type: the gun is still unfinished and not scuttling, so its own
        // cancel stays enabled.
        EXPECT_TRUE(BuildUserActions::IsEnabled(ID::ActionPlanetCancelBuildPlanetModule1, false)) << "the gun";
        capture.TakeAll();
    }
}

namespace Kvar::Test
{
    // Two carriers of player 0 with one squad type in slot 0.
    TEST(SquadActions, SquadRequestsGoOncePerBatchAndADockOncePerInputUpdate)
    {
        // The objects are declared in the fixture's order for the same reasons: the capture first,
        // and the definitions loaded before the world creates entities.
        ReportCapture capture;
        TestDefinitions definitions;
        definitions.UseTestEntity(EntityType::Squad);
        definitions.Add("Squad_Strike", "entityType \"Squad\"\r\nmass 1\r\nradius 1\r\n");
        definitions.Load();
        TestWorld world{2};
        world.constants.buildCountLargePerButtonPress = 3;
        TestEntity& star = world.Create(TestKind::Star);
        std::vector<TestEntity*> carriers;
        for (int i = 0; i < 2; ++i)
        {
            TestEntity& carrier =
                world.Create(TestKind::CapitalShip | TestKind::Damage | TestKind::AntiMatter | TestKind::Mesh);
            carrier.isSquadOwner = true;
            carrier.maxNumSquads = 2;
            carrier.hasUserInterface = true;
            carrier.SetPlayerIndex(0, 0);
            carrier.SetParent(&star);
            // Two squads are allowed, but just slot 0 is given a type. Slot 1 stays without one,
            // which is what makes its build action unavailable below.
            carrier.squadOwnerDefinition.squadTypes[0].squadTypeEntityDef = u"Squad_Strike";
            carriers.push_back(&carrier);
        }
        UserActionScene scene{world};
        scene.Select({carriers[0], carriers[1]});
        // These IDs stay in creation order while the lists from the commands are sorted, so the
        // comparison counts on the first carrier having the lower ID.
        std::vector<int> owners{carriers[0]->GetEntityID(), carriers[1]->GetEntityID()};
        const auto ids = [](const EntityIDList& list) {
            std::vector<int> sorted(list.begin(), list.end());
            std::sort(sorted.begin(), sorted.end());
            return sorted;
        };
        g_UserActionSystem.SetActionGridState(ActionGridState::ManageSquadrons);
        EXPECT_TRUE(BuildUserActions::HasSquadSlot());
        EXPECT_TRUE(BuildUserActions::IsAvailable(UserInputID::ActionSquadOwnerBuild0, true));
        EXPECT_FALSE(BuildUserActions::IsAvailable(UserInputID::ActionSquadOwnerBuild1, true)) << "no squad type";

        // The modifier multiplies the commands, not the delta: one command with delta 1, then
        // three with delta 1 each. Every one of them names both carriers.
        for (const bool modifier : {false, true})
        {
            scene.input.modifierKeyHeld = modifier;
            BuildUserActions::Execute(UserInputID::ActionSquadOwnerBuild0);
            const std::vector<const Command*> sent = scene.Sent();
            ASSERT_EQ(sent.size(), modifier ? 3u : 1u);
            for (const Command* command : sent)
            {
                ASSERT_EQ(command->GetCommandID(), CommandID::ChangeSquadRequest);
                const auto& request = static_cast<const ChangeSquadRequestCommand&>(*command);
                EXPECT_EQ(ids(request.squadOwnerIDs), owners);
                EXPECT_EQ(request.squadTypeIndex, 0);
                EXPECT_EQ(request.delta, 1);
            }
        }
        scene.input.modifierKeyHeld = false;
        // Removing uses the same command as building, with the sign of the delta turned round.
        BuildUserActions::Execute(UserInputID::ActionSquadOwnerRemove0);
        const auto* remove = scene.SentOne<ChangeSquadRequestCommand>(CommandID::ChangeSquadRequest);
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->delta, -1);

        // The requested squads are none of them docked: they may be docked,
        // not launched, and the key and grid button of one input update dock once.
        EXPECT_TRUE(BuildUserActions::IsAvailable(UserInputID::ActionSquadOwnerDockAll0, true));
        EXPECT_FALSE(BuildUserActions::IsAvailable(UserInputID::ActionSquadOwnerLaunchAll0, true));
        // The counter tells input updates apart. Two calls under counter 7 give one command;
        // moving on to 8 lets the dock action send again.
        for (const int update : {7, 8})
        {
            scene.input.counter = update;
            scene.input.modifierKeyHeld = update == 8;
            BuildUserActions::Execute(UserInputID::ActionSquadOwnerDockAll0);
            BuildUserActions::Execute(UserInputID::ActionSquadOwnerDockAll0);
            const auto* dock = scene.SentOne<LaunchOrDockSquadCommand>(CommandID::LaunchOrDockSquad);
            ASSERT_NE(dock, nullptr);
            EXPECT_EQ(ids(dock->entityIDs), owners);
            EXPECT_EQ(dock->squadTypeIndex, 0);
            EXPECT_FALSE(dock->isLaunch);
            // Docking stops the current orders unless the modifier is held: true for update 7,
            // without the key, and false for update 8, with it.
            EXPECT_EQ(dock->stopAllOrders, update == 7);
        }
        capture.TakeAll();
    }
}
