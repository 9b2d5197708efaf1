// The upgrade actions of the sub-selected planet, star base or resource
// asteroid of the local player, captured from the command system's local
// loop: each planet action's own path, star-base upgrades by their digit,
// and extractors built on their asteroid and cancelled by scuttling.

#include "Game/Interaction/UserActionScene.h"

#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Interaction/UpgradeUserActions.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/ToggleScuttleCapitalShipCommand.h"
#include "Support/TestBuffFile.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"
#include "Support/UISimulationContexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using ID = UserInputID;

        // Member order carries the setup: the world makes the planet and the scene takes the
        // world, so both come after it, and destruction runs the other way. The scene thus empties
        // the global selection while the planet in it still exists. Googletest builds a new
        // fixture for each test, so the scene's count of commands already taken starts at 0, in
        // step with the command system its destructor reset.
        class UpgradeActions : public ::testing::Test
        {
        protected:
            UpgradeActions()
            {
                planet.hasUserInterface = true;
                // Player 0 is the scene's local player. Ownership decides what is offered: the
                // first test hands the planet to player 1 at its end and expects a refusal.
                planet.SetPlayerIndex(0, 0);
            }

            ReportCapture capture;
            TestWorld world{2};
            TestEntity& planet = world.Create(TestKind::Planet);
            UserActionScene scene{world};
        };
    }

    TEST_F(UpgradeActions, EachPlanetActionChangesItsOwnPath)
    {
        struct Row
        {
            ID::Enum id;
            int pathType;
            bool increase;
        };
        // Six paths, each once with its upgrade and once with its cancel action. Both share the
        // path type and differ only in doIncrease.
        const Row rows[] = {
            {ID::ActionPlanetUpgradePopulation, PlanetUpgradePathType::Population, true},
            {ID::ActionPlanetUpgradeInfrastructure, PlanetUpgradePathType::Infrastructure, true},
            {ID::ActionPlanetUpgradeCivilianModules, PlanetUpgradePathType::CivilianModules, true},
            {ID::ActionPlanetUpgradeTacticalModules, PlanetUpgradePathType::TacticalModules, true},
            {ID::ActionPlanetUpgradeHome, PlanetUpgradePathType::Home, true},
            {ID::ActionPlanetUpgradeArtifactLevel, PlanetUpgradePathType::ArtifactLevel, true},
            {ID::ActionPlanetCancelUpgradePopulation, PlanetUpgradePathType::Population, false},
            {ID::ActionPlanetCancelUpgradeInfrastructure, PlanetUpgradePathType::Infrastructure, false},
            {ID::ActionPlanetCancelUpgradeCivilianModules, PlanetUpgradePathType::CivilianModules, false},
            {ID::ActionPlanetCancelUpgradeTacticalModules, PlanetUpgradePathType::TacticalModules, false},
            {ID::ActionPlanetCancelUpgradeHome, PlanetUpgradePathType::Home, false},
            {ID::ActionPlanetCancelUpgradeArtifactLevel, PlanetUpgradePathType::ArtifactLevel, false},
        };
        // The rows compare against the same enum names the handlers use, so a renumbering would go
        // unnoticed there; this line pins one value as a plain number.
        ASSERT_EQ(PlanetUpgradePathType::Infrastructure, 5);
        scene.Select({&planet});
        for (const Row& row : rows)
        {
            SCOPED_TRACE(int(row.id));
            EXPECT_TRUE(UpgradeUserActions::IsAvailable(row.id, false));
            // With true as second argument the answer also depends on the grid page. The scene is
            // still on the Main page, so it refuses here, and the same question is answered with
            // yes below once PlanetUpgradeManagement shows.
            EXPECT_FALSE(UpgradeUserActions::IsAvailable(row.id, true));
            UpgradeUserActions::Execute(row.id);
            // SentOne looks only at what was queued since its last call, so each turn of the loop
            // must add exactly one command; a press that sent two would fail here.
            const auto* change =
                scene.SentOne<ChangePlanetUpgradeQueuedLevelCommand>(CommandID::ChangePlanetUpgradeQueuedLevel);
            ASSERT_NE(change, nullptr);
            EXPECT_EQ(change->planetID, planet.GetEntityID());
            EXPECT_EQ(change->pathType, row.pathType);
            EXPECT_EQ(change->doIncrease, row.increase);
        }
        g_UserActionSystem.SetActionGridState(ActionGridState::PlanetUpgradeManagement);
        EXPECT_TRUE(UpgradeUserActions::IsAvailable(ID::ActionPlanetUpgradeHome, true));

        // Another player's planet offers nothing.
        planet.SetPlayerIndex(1, 0);
        scene.Select({&planet});
        EXPECT_FALSE(UpgradeUserActions::IsAvailable(ID::ActionPlanetUpgradeHome, false));
        capture.TakeAll();
    }

    TEST_F(UpgradeActions, AStarBaseActionAddressesTheUpgradeOfItsDigit)
    {
        TestDefinitions definitions;
        definitions.Register<TestEntity, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
        IStarBaseUpgradeDef upgradeDef;
        for (int stage = 0; stage < 3; ++stage)
        {
            StarBaseUpgradeStageDef& added = upgradeDef.stages.AddEmpty();
            // Assigning a default-built stage first gives every other field its declared default,
            // so the record depends on upgradeTime alone.
            added = StarBaseUpgradeStageDef();
            added.upgradeTime = 1.0f;
        }
        for (const char* name : {"Upgrade_Armour", "Upgrade_Guns", "Upgrade_Docks"})
        {
            // One record body goes in under three names. The upgrades then differ in name only,
            // and a mixed-up digit shows in the entity ID.
            definitions.Add(name, RecordFileBody(upgradeDef, "StarBaseUpgrade"));
        }
        definitions.Load();
        // The star base gets no owner or parent of its own below. It is created from this frigate,
        // whose owner and planet are therefore set first.
        TestEntity& constructor = world.Create(TestKind::Frigate);
        constructor.SetPlayerIndex(0, 0);
        constructor.SetParent(&planet);
        TestEntity& starBase = world.Create(TestKind::StarBase | TestKind::Damage | TestKind::Buffs);
        starBase.hasUserInterface = true;
        starBase.starBaseDefinition.maxUpgradeLevelCount = 3;
        for (const char16_t* name : {u"Upgrade_Armour", u"Upgrade_Guns", u"Upgrade_Docks"})
        {
            // The order of adding sets the digit, counted from 0: Upgrade_Guns is upgrade 1. The
            // list has to be complete before OnCreated runs.
            starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(name));
        }
        starBase.baseMaxHullPoints = 1000.0f;
        starBase.OnCreated(&constructor);
        starBase.FinishConstruction(nullptr);
        scene.Select({&starBase});

        UpgradeUserActions::Execute(ID::ActionStarBaseBuildUpgrade1);
        const auto* build = scene.SentOne<ChangeStarBaseUpgradeQueueCommand>(CommandID::ChangeStarBaseUpgradeQueue);
        ASSERT_NE(build, nullptr);
        EXPECT_EQ(build->upgradeEntityID, starBase.GetStarBaseUpgrade(1)->GetEntityID());
        EXPECT_TRUE(build->isIncrease);
        // Nothing runs the pending command here, yet the count asked for with UI is already 1, and
        // that is what enables the cancel of digit 1 below.
        EXPECT_EQ(starBase.GetStarBaseUpgrade(1)->GetIStarBaseUpgradePtr()->GetQueuedStageCount(UI), 1);
        ASSERT_TRUE(UpgradeUserActions::IsEnabled(ID::ActionStarBaseCancelBuildUpgrade1, false));
        EXPECT_FALSE(UpgradeUserActions::IsEnabled(ID::ActionStarBaseCancelBuildUpgrade2, false)) << "nothing queued";
        // Execute does not ask IsEnabled: the cancel of digit 2 goes out although it was just
        // reported as not enabled.
        UpgradeUserActions::Execute(ID::ActionStarBaseCancelBuildUpgrade2);
        const auto* cancel = scene.SentOne<ChangeStarBaseUpgradeQueueCommand>(CommandID::ChangeStarBaseUpgradeQueue);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->upgradeEntityID, starBase.GetStarBaseUpgrade(2)->GetEntityID());
        EXPECT_FALSE(cancel->isIncrease);

        // Three upgrade types: the fourth digit is not offered.
        g_UserActionSystem.SetActionGridState(ActionGridState::StarBaseUpgradeManagement);
        EXPECT_TRUE(UpgradeUserActions::IsAvailable(ID::ActionStarBaseBuildUpgrade2, true));
        EXPECT_FALSE(UpgradeUserActions::IsAvailable(ID::ActionStarBaseBuildUpgrade3, true));
        // Refused even without the page check, so it is the number of upgrade types that decides
        // and not the page.
        EXPECT_FALSE(UpgradeUserActions::IsAvailable(ID::ActionStarBaseCancelBuildUpgrade3, false));
        capture.TakeAll();
    }

    TEST_F(UpgradeActions, AnExtractorIsBuiltOnItsAsteroidAndCancelledByScuttlingIt)
    {
        IPlayerDef race;
        const EntityDefName drill(u"Module_Drill");
        // The type to build comes from the player's race. The asteroid below holds metal, so the
        // command must name the type listed under METALEXTRACTOR.
        race.entities.planetModuleInfo.roleGroups[PlanetModuleRoleType::METALEXTRACTOR].Add(drill);
        world.Player(0).playerDef = &race;
        TestEntity& asteroid = world.Create(TestKind::ResourceAsteroid);
        asteroid.hasUserInterface = true;
        asteroid.resourceAsteroidDefinition.resource = Resource::Metal;
        asteroid.SetParent(&planet);
        asteroid.SetPlayerIndex(0, 0);
        scene.Select({&asteroid});
        ASSERT_TRUE(UpgradeUserActions::IsAvailable(ID::ActionBuildResourceAsteroidExtractor, true));
        EXPECT_FALSE(UpgradeUserActions::IsEnabled(ID::ActionCancelBuildResourceAsteroidExtractor, false));

        UpgradeUserActions::Execute(ID::ActionBuildResourceAsteroidExtractor);
        const auto* build = scene.SentOne<AddRemovePlanetModuleCommand>(CommandID::AddRemovePlanetModule);
        ASSERT_NE(build, nullptr);
        // The command names the asteroid's parent as its planet, which is why the asteroid is
        // given one before it is selected.
        EXPECT_EQ(build->planetID, planet.GetEntityID());
        EXPECT_EQ(build->moduleType, drill);
        EXPECT_EQ(build->resourceAsteroidID, asteroid.GetEntityID());
        EXPECT_EQ(build->count, 1u);
        EXPECT_FALSE(build->assignPositions);

        // The build command stays pending, so the test makes the extractor itself and attaches it.
        // Only then is there something to cancel.
        TestEntity& extractor = world.Create(TestKind::PlanetModule | TestKind::Damage);
        extractor.SetPlayerIndex(0, 0);
        asteroid.SetExtractor(&extractor);
        ASSERT_TRUE(UpgradeUserActions::IsEnabled(ID::ActionCancelBuildResourceAsteroidExtractor, false));
        // Cancelling sends no AddRemovePlanetModuleCommand with a changed count but a scuttle
        // toggle, addressed to the extractor and not to the asteroid or the planet.
        UpgradeUserActions::Execute(ID::ActionCancelBuildResourceAsteroidExtractor);
        const auto* scuttle =
            scene.SentOne<ToggleScuttleCapitalShipCommand>(CommandID::ToggleScuttleCapitalShip);
        ASSERT_NE(scuttle, nullptr);
        EXPECT_EQ(scuttle->entityID, extractor.GetEntityID());
        asteroid.SetExtractor(nullptr);
        capture.TakeAll();
    }
}
