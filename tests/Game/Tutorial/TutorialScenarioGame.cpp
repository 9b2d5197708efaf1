/*
 * Builds a complete small game around one tutorial scenario, so that a test can play its script
 * through. The constructor adds the definitions, prepares and starts the galaxy, adjusts the
 * world's constants, and starts the tutorial last, once the recording view is in place. From then
 * on the test calls Tick(), which runs the tutorial before the world and moves both clocks on by
 * fixed amounts. The lookups find planets and units by name for the test to act on. The destructor
 * releases the global selection and the view while the galaxy still exists.
 */
#include "TutorialScenarioGame.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Game/Entity/Types/ResourceAsteroid.h"
#include "Game/Entity/Types/ResourceAsteroidDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Tutorial/GalaxyTutorial.h"
#include "Support/ReportCapture.h"
#include "Support/UnitRecords.h"

#include <string>

namespace Kvar::Test
{
    namespace
    {
        // The built-in scenario files, found by the data file search as the
        // game's own data folder is.
        void AddTutorialScenarioFolder()
        {
            // Every game built in this process comes through here, but the search path is added
            // once.
            static bool isAdded = false;
            if (!isAdded)
            {
                const std::string folder = std::string(KVAR_TEST_SOURCE_DIR) + "/Game/Tutorial/Fixtures";
                g_Core.GetDataFileSystem()->AddSearchPath(ToSystemPath(folder).c_str());
                isAdded = true;
            }
        }

        // Read twice in AddRecords(): once for the unit definitions and once for the item types. A
        // frigate added here gets both.
        const UnitRecordFrigate TUTORIAL_FRIGATES[] = {
            {u"FrigateTechLight", FrigateRoleType::Light},
            {u"FrigateTechHeavy", FrigateRoleType::Heavy},
            {u"FrigateTechScout", FrigateRoleType::Scout},
            {u"FrigateTechSiege", FrigateRoleType::Siege},
            {u"FrigateTechModuleConstructor", FrigateRoleType::ModuleConstructor},
        };

        // ModuleOfRole() returns the first match, so each role should appear once. The gauss
        // defense takes a tactical slot and the others civilian ones.
        const UnitRecordModule TUTORIAL_MODULES[] = {
            {u"PLANETMODULE_TECHORBITALFRIGATEFACTORY", PlanetModuleRoleType::FRIGATEFACTORY,
             PlanetUpgradeModuleSlotType::Civilian},
            {u"PLANETMODULE_TECHORBITALMETALEXTRACTOR", PlanetModuleRoleType::METALEXTRACTOR,
             PlanetUpgradeModuleSlotType::Civilian},
            {u"PLANETMODULE_TECHORBITALGAUSSDEFENSE", PlanetModuleRoleType::WEAPONDEFENSE,
             PlanetUpgradeModuleSlotType::Tactical},
            {u"PLANETMODULE_TECHORBITALLABORATORYCOMBAT", PlanetModuleRoleType::RESEARCHCOMBAT,
             PlanetUpgradeModuleSlotType::Civilian},
            {u"PLANETMODULE_TECHORBITALTRADEPORT", PlanetModuleRoleType::TRADEPORT,
             PlanetUpgradeModuleSlotType::Civilian},
            {u"PLANETMODULE_TECHORBITALREFINERY", PlanetModuleRoleType::REFINERY,
             PlanetUpgradeModuleSlotType::Civilian},
            {u"PLANETMODULE_TECHORBITALCULTURECENTER", PlanetModuleRoleType::CULTURE,
             PlanetUpgradeModuleSlotType::Civilian},
        };

        // These names are used both to add a record and to refer to it from another, so each is
        // spelled in one place.
        constexpr const char16_t* TUTORIAL_CAPITAL_SHIP = u"CAPITALSHIP_TECHCOLONY";
        constexpr const char16_t* TUTORIAL_COLONIZE = u"AbilityTechCapitalShipColonize";
        constexpr const char16_t* TUTORIAL_SHIELD = u"AbilityShieldA";
        constexpr const char16_t* TUTORIAL_SQUAD = u"SquadTechBomber";
        constexpr const char16_t* TUTORIAL_SIEGE_RESEARCH = u"RESEARCHSUBJECT_FRIGATEACCESS_SIEGETECH";
    }

    TutorialScenarioGame::TutorialScenarioGame(GalaxyTutorialType::Enum type)
    {
        AddTutorialScenarioFolder();
        AddRecords();
        // Slots count from 0, so this is the third player. It is filled in before Prepare() and
        // Start(), which build the galaxy.
        PlayerSetupSlot& third = mini.players.GetSlot(2);
        third.status = PlayerSetupSlotStatus::AI;
        third.name = u"Computer2";
        third.actualRace = EntityDefName(u"RaceA");

        // The same setup goes to Prepare() and to Start(), so both work from the scenario file and
        // options chosen for this type.
        GalaxySetup setup;
        GalaxyTutorial::GetTutorialSetup(setup, type);
        {
            // The records leave out what these scenes never use (the
            // abilities' actions and costs, the research screen's layout):
            // the load's notes on that are not the playthroughs' business.
            // What the generator and the start report is.
            ReportCapture quiet;
            mini.Prepare(setup);
            // Takes the load's reports before quiet goes out of scope. Start() runs outside the
            // block, so its reports are not swallowed here.
            quiet.TakeAll();
        }
        // On failure the constants and the view are still set, but the tutorial is not started. A
        // test has to check this result before it expects any step.
        m_IsBuilt = mini.Start(setup);
        TestWorld& world = mini.World();
        world.localPlayerIndex = LOCAL_PLAYER;
        // Capital ships reach level 1 at 100 experience, level 2 at 300.
        world.constants.capitalShipLevels[0].experienceNeededForNextLevel = 100.0f;
        world.constants.capitalShipLevels[1].experienceNeededForNextLevel = 300.0f;
        world.constants.jumpAngle = 0.5235988f;
        // A planet colonised stands until it is bombed bare.
        world.constants.planetRules.healthOnColonize = 100.0f;
        // Must come before Start(), which closes the old window and shows the first step at once;
        // set later, the view would miss both.
        world.GetTutorial().SetView(&view);
        if (m_IsBuilt)
        {
            world.GetTutorial().Start(type);
        }
    }

    // The body runs before any member is destroyed, so the galaxy's entities and the view are
    // still there to be let go of. The selection is global and would otherwise carry pointers into
    // the next game.
    TutorialScenarioGame::~TutorialScenarioGame()
    {
        // The selection is the game's: it lets go of this galaxy's entities.
        g_Selection.SelectOnly(nullptr);
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        World().GetTutorial().SetView(nullptr);
    }

    GalaxyTutorial& TutorialScenarioGame::Tutorial() { return World().GetTutorial(); }

    // The order matters. The tutorial goes first and so judges the events raised since its last
    // step; entities created or released are settled before the world updates; visibility follows,
    // so it reflects the new positions.
    void TutorialScenarioGame::Tick()
    {
        TestWorld& world = World();
        world.GetTutorial().RunStep(world);
        world.FlushCreatedEntities();
        world.ProcessReleases();
        world.Update();
        // The frame between two ticks: what the players' sensors see.
        world.UpdateVisibility();
        g_TimeSystem.AdvanceGameTime();
        ++m_TickCount;
        // Real time moves 10 ms a tick, whatever the machine's speed. A step that waits one second
        // of real time therefore takes about 100 ticks.
        clock.SetRealTime(uint32_t(m_TickCount * 10));
    }

    // Returns the first planet whose design name matches exactly, case included, or nullptr when
    // there is none.
    Entity* TutorialScenarioGame::Planet(const char16_t* designName)
    {
        for (Entity* planet : *World().GetPlanetEntities())
        {
            // Comparing through std::u16string compares the characters and not the addresses of
            // the two texts.
            if (std::u16string(planet->GetIPlanetPtr()->GetDesignName().Get()) == designName)
            {
                return planet;
            }
        }
        return nullptr;
    }

    // Returns the first match in the world's own order, so with several units of one definition a
    // caller cannot choose among them. nullptr means the player has none at the moment.
    Entity* TutorialScenarioGame::Owned(const char16_t* definition, int playerIndex)
    {
        for (Entity* entity : World().Entities())
        {
            // The definition is tested for null before its name is read, so entities without one
            // are passed over.
            if (entity->GetDef() != nullptr && entity->GetDef()->name == EntityDefName(definition) &&
                IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == playerIndex)
            {
                return entity;
            }
        }
        return nullptr;
    }

    // The name points into the static table, so it stays valid for the whole run. A role that is
    // not in the table gives nullptr.
    const char16_t* TutorialScenarioGame::ModuleOfRole(int role)
    {
        for (const UnitRecordModule& record : TUTORIAL_MODULES)
        {
            if (record.role == role)
            {
                return record.name;
            }
        }
        return nullptr;
    }

    // Runs before the galaxy is prepared. Records refer to one another by name, so one may mention
    // another that is added further down, but both must be there by the time this returns.
    void TutorialScenarioGame::AddRecords()
    {
        RecordDefinitions& records = mini.Records();
        // A type registered in this method is registered before its first Add(): these four at the
        // top, the resource asteroids further down.
        records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
        records.Register<Ability, AbilityDef>(EntityType::Ability);
        records.Register<Squad, SquadDef>(EntityType::Squad);
        records.Register<Formation, FormationDef>(EntityType::Formation);
        records.Add<FormationDef>(EntityType::Formation, u"Formation");

        // The scripts' planet types beside the mini galaxy's own; wells as
        // large as a game's, room for every module the scripts ask for.
        std::vector<PlanetDef*> planetTypes(std::begin(mini.planetTypes), std::end(mini.planetTypes));
        for (const char16_t* name : {u"PlanetTerranHome", u"PlanetAsteroid", u"PlanetVolcanic", u"PlanetDesert"})
        {
            planetTypes.push_back(&mini.AddPlanetType(name, true));
        }
        // A home planet of the tutorials comes with a metal and a crystal
        // asteroid of its owner's.
        PlanetResourceSetupInfo& asteroids = planetTypes[3]->planetDef.planetResourceSetupInfo;
        // Equal minimum and maximum leave the generator no choice: one metal and one crystal,
        // which together make the limit of 2.
        asteroids.totalMaxResourceAsteroids = 2;
        asteroids.metal.minCount = asteroids.metal.maxCount = 1;
        asteroids.crystal.minCount = asteroids.crystal.maxCount = 1;
        records.Register<ResourceAsteroid, ResourceAsteroidDef>(EntityType::ResourceAsteroid);
        records.Add<ResourceAsteroidDef>(EntityType::ResourceAsteroid, u"ResourceAsteroidMetal")
            .resourceAsteroidDef.resource = Resource::Metal;
        records.Add<ResourceAsteroidDef>(EntityType::ResourceAsteroid, u"ResourceAsteroidCrystal")
            .resourceAsteroidDef.resource = Resource::Crystal;
        // Covers the mini galaxy's own types as well as the four added above.
        for (PlanetDef* planetType : planetTypes)
        {
            planetType->orbitBodyDef.moveAreaRadius = 6000.0f;
            planetType->orbitBodyDef.hyperspaceExitRadius = 3000.0f;
            for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
            {
                for (PlanetUpgradePathStageDef& stage :
                     planetType->planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::Enum(path)).stages)
                {
                    // Every stage of every upgrade path gets the same limits, so a script can
                    // build without upgrading the planet first, and an upgrade does not alter how
                    // much fits.
                    stage.maxModuleConstructorCount = 2;
                    stage.maxModuleSlotCount[PlanetUpgradeModuleSlotType::Civilian] = 10.0f;
                    stage.maxModuleSlotCount[PlanetUpgradeModuleSlotType::Tactical] = 10.0f;
                }
            }
        }

        // The tutorials' fleets stay small: no frigate waits for supply.
        UnitRecordCosts costs;
        costs.frigatePrice = Price(50.0f, 10.0f, 0.0f);
        // Short build times keep the number of ticks in a playthrough low.
        costs.frigateBuildTime = 1.0f;
        costs.frigateSlotCount = 0.0f;
        costs.modulePrice = Price(100.0f, 20.0f, 0.0f);
        AddUnitRecords(records, TUTORIAL_FRIGATES, TUTORIAL_MODULES, costs, mini.races);
        for (const UnitRecordFrigate& record : TUTORIAL_FRIGATES)
        {
            // The one name serves as both arguments, so a unit can be looked up as an item by its
            // definition name.
            mini.AddItemType(record.name, record.name);
        }
        for (const UnitRecordModule& record : TUTORIAL_MODULES)
        {
            mini.AddItemType(record.name, record.name);
        }

        // The reference is used again after the colonize ability has been added, so it has to stay
        // valid across later Add() calls.
        CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, TUTORIAL_CAPITAL_SHIP);
        capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
        capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
        capital.commandPoints = ExperienceLevelFloatTable(2.0f, 0.0f);
        GiveUnitEngines(capital.shipPhysicsDef, 500.0f);
        // The slot order counts: colonize is ability 0 and the shield ability 1.
        capital.abilityContainerDef.abilities[0] = EntityDefName(TUTORIAL_COLONIZE);
        capital.squadOwnerDef.squadTypes[0].squadTypeEntityDef = EntityDefName(TUTORIAL_SQUAD);
        mini.AddItemType(TUTORIAL_CAPITAL_SHIP, TUTORIAL_CAPITAL_SHIP);
        AbilityDef& colonize = records.Add<AbilityDef>(EntityType::Ability, TUTORIAL_COLONIZE);
        colonize.abilityDef.m_levelSourceType = LevelSourceType::Intrinsic;
        // One level uses this ability up. With the three levels of the shield the ship can place
        // four points in all.
        colonize.abilityDef.m_maxNumLevels = 1;
        colonize.abilityDef.m_nameStringID = u"IDS_ABILITY_COLONIZE";
        colonize.abilityDef.m_isAutoCastAvailable = true;
        // A second ability for the points of later levels.
        capital.abilityContainerDef.abilities[1] = EntityDefName(TUTORIAL_SHIELD);
        AbilityDef& shield = records.Add<AbilityDef>(EntityType::Ability, TUTORIAL_SHIELD);
        shield.abilityDef.m_levelSourceType = LevelSourceType::Intrinsic;
        shield.abilityDef.m_maxNumLevels = 3;
        shield.abilityDef.m_nameStringID = u"IDS_ABILITY_SHIELDA";
        records.Add<SquadDef>(EntityType::Squad, TUTORIAL_SQUAD);

        // The record alone does not offer the subject to anyone; the loop below enters its name in
        // each race's research list.
        ResearchSubjectDef& siege =
            records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, TUTORIAL_SIEGE_RESEARCH);
        siege.researchSubjectDef.researchField = ResearchField::Combat;
        siege.researchSubjectDef.maxNumResearchLevels = 1;
        siege.researchSubjectDef.tier = 1;
        siege.researchSubjectDef.baseUpgradeTime = 20.0f;
        siege.researchSubjectDef.baseCost = Price(200.0f, 0.0f, 50.0f);
        siege.researchSubjectDef.nameStringID = TUTORIAL_SIEGE_RESEARCH;

        // Applied to every race and not just the one the third slot plays, so the tutorial works
        // whichever race a player has.
        for (PlayerDef* race : mini.races)
        {
            race->playerDef.entities.researchInfo.names.Add(EntityDefName(TUTORIAL_SIEGE_RESEARCH));
            GiveQuickDrive(race->playerDef.hyperspaceData, 10000.0f);
        }
    }
}
