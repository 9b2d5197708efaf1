// Units of the game's own classes meeting each other: what a frigate, a
// capital ship, a squad and a planet answer one another, with no stand-in
// between them (the test world stays the galaxy).

#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetUpgradeDef.h"
#include "Game/Entity/Support/TargetConstraintTests.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Types/RealUnitRecords.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"
#include "Support/UISimulationContexts.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        // Two players of one race: a scout, a constructor and a cargo frigate
        // (all mobile), a capital ship whose first slot holds a three-level
        // ability whose levels 1 and 2 want experience level 3, a squad and
        // a planet that keeps one constructor, which the race builds as
        // "FrigateBuilder"; a volcanic planet that wants research before
        // colonists; a star; a proxy sensor buff.
        struct RealUnits
        {
            RealUnits()
            {
                RecordDefinitions& records = game.Records();
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Ability, AbilityDef>(EntityType::Ability);
                records.Register<Squad, SquadDef>(EntityType::Squad);
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                records.Register<Star, StarDef>(EntityType::Star);
                records.Register<Buff, BuffDef>(EntityType::Buff);
                records.Add<StarDef>(EntityType::Star, u"StarA");
                IBuffDef sensor = PlainBuff();
                sensor.entityBoolModifiers.Add(BuffEntityBoolModifierType::ProxySensor);
                records.Add<BuffDef>(EntityType::Buff, u"BuffSensor").buffDef = sensor;
                AddPlainFrigate(records, u"FrigateScout", FrigateRoleType::Scout);
                AddPlainFrigate(records, u"FrigateBuilder", FrigateRoleType::ModuleConstructor);
                AddPlainFrigate(records, u"FrigateCargo", FrigateRoleType::Cargo).cargoShipDef.cargoType =
                    CargoType::TradeCredits;
                CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
                capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                capital.shipPhysicsDef.maxAccelerationLinear = 10.0f;
                capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
                capital.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityBoost");
                AbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, u"AbilityBoost");
                ability.abilityDef.m_levelSourceType = LevelSourceType::Intrinsic;
                ability.abilityDef.m_maxNumLevels = 3;
                ability.abilityDef.m_nameStringID = u"IDS_ABILITY_BOOST";
                ability.abilityDef.m_minExperienceLevelRequired.SetValue(1, 3.0f);
                ability.abilityDef.m_minExperienceLevelRequired.SetValue(2, 3.0f);
                records.Add<SquadDef>(EntityType::Squad, u"SquadA");
                // Meshless planets: a load binds each as a null mesh of this radius.
                PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
                planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                PlanetUpgradePathDef& civilian =
                    planet.planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::CivilianModules);
                civilian.stages.AddEmpty() = PlanetUpgradePathStageDef(PlanetUpgradePathType::CivilianModules);
                civilian.stages[0].maxModuleConstructorCount = 1;
                // The race's frigate pages sort its frigates into role groups at load.
                game.Race().playerDef.entities.frigateInfo.pages[0].Add(EntityDefName(u"FrigateBuilder"));
                PlanetDef& volcanic = records.Add<PlanetDef>(EntityType::Planet, u"PlanetVolcanic");
                volcanic.planetDef.planetTypeForResearch = LinkedPlanetType::Volcanic;
                volcanic.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                ResearchSubjectDef& subject = game.AddSubject(u"ResearchVolcanic", ResearchField::Combat, 1);
                subject.researchSubjectDef.nameStringID = u"IDS_RESEARCH_VOLCANIC";
                ResearchBoolModifierTable& unlock = subject.researchSubjectDef.boolModifierTables.AddNew();
                unlock.modifierType = ResearchBoolModifierType::PlanetIsColonizable;
                unlock.linkedPlanetType = LinkedPlanetType::Volcanic;
                game.Start(2);
                capture.TakeAll();
            }

            TestWorld& World() { return game.World(); }

            ReportCapture capture;
            TestPlayerGame game;
        };
    }

    // Every frigate carries a module constructor part; only the constructor
    // role makes one, and only a constructor is kept from jumping.
    TEST(RealUnits, TheConstructorPredicatesAskTheRoleNotThePart)
    {
        RealUnits units;
        TestWorld& world = units.World();
        struct Case
        {
            const char* name;
            Entity& unit;
            bool isConstructor;
            bool canJump;
            bool isCargoOrConstructor;
        };
        const Case cases[] = {
            {"scout", world.Create<Frigate>(u"FrigateScout"), false, true, false},
            {"constructor", world.Create<Frigate>(u"FrigateBuilder"), true, false, true},
            {"cargo ship", world.Create<Frigate>(u"FrigateCargo"), false, true, true},
            {"squad", world.Create<Squad>(u"SquadA"), false, false, false},
            {"capital ship", world.Create<CapitalShip>(u"CapitalA"), false, true, false},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.isConstructor, IsModuleConstructor(&c.unit)) << c.name;
            EXPECT_EQ(c.canJump, IHyperspace::CanEntityHyperspace(c.unit)) << c.name;
            EXPECT_EQ(c.isCargoOrConstructor, IsCargoOrConstructorShip(&c.unit)) << c.name;
        }
        EXPECT_NE(nullptr, cases[0].unit.GetIModuleConstructorPtr());
        EXPECT_FALSE(IsModuleConstructor(nullptr));
        units.capture.ExpectNone();
    }

    // The ship's own ability in its slot: raised by its points, refused at
    // the level the ability asks for, and pending requests seen in the
    // interface's context only.
    TEST(RealUnits, ACapitalShipRaisesItsOwnAbility)
    {
        TestStringTable strings(std::vector<std::pair<std::string, std::string>>{
            {"IDS_ABILITY_BOOST", "Boost"},
            {"IDS_GAMEMESSAGE_ABILITYUPGRADEREQUIRESHIGHERLEVEL", "%s needs level %d for %s"},
            {"IDS_GAMEMESSAGE_ABILITYUPGRADEALREADYMAXLEVEL", "%s is at its last level"}});
        RealUnits units;
        CapitalShip& ship = units.World().Create<CapitalShip>(u"CapitalA");
        ship.InitializeNewShip(0);
        Entity* abilityEntity = ship.GetAbility(0);
        ASSERT_NE(nullptr, abilityEntity);
        IAbility& ability = *abilityEntity->GetIAbilityPtr();
        units.capture.ExpectNone();
        const int level = ability.GetLevel(SIM);
        ASSERT_EQ(1, ship.GetUnspentAbilityPoints(SIM));

        UISimulationValue<int>* pending = ship.GetPendingAbilityLevels(0);
        ASSERT_EQ(&ability.GetPendingLevelIncreases(), pending);
        ASSERT_TRUE(ability.RequestIncreaseLevel(0));
        EXPECT_EQ(level + 1, ability.GetLevel(UI));
        EXPECT_EQ(level, ability.GetLevel(SIM));
        pending->Clear();

        EXPECT_EQ(CanIncreaseAbilityLevelStatus::CAN_INCREASE, ship.GetCanIncreaseAbilityLevelStatus(0, false, SIM));
        EXPECT_TRUE(ship.IncreaseAbilityLevel(0, 0));
        EXPECT_EQ(level + 1, ability.GetLevel(SIM));
        EXPECT_EQ(0, ship.GetUnspentAbilityPoints(SIM));
        EXPECT_EQ(CanIncreaseAbilityLevelStatus::REQUIRES_HIGHER_LEVEL,
                  ship.GetCanIncreaseAbilityLevelStatus(0, false, SIM));
        EXPECT_FALSE(ship.IncreaseAbilityLevel(0, 0));
        // Only a refusal shown to the player names the ability.
        ASSERT_TRUE(units.World().GameEvents().lines.empty());
        EXPECT_EQ(CanIncreaseAbilityLevelStatus::REQUIRES_HIGHER_LEVEL,
                  ship.GetCanIncreaseAbilityLevelStatus(0, true, SIM));
        ASSERT_EQ(1u, units.World().GameEvents().lines.size());
        EXPECT_TRUE(units.World().GameEvents().lines[0].ends_with(" needs level 4 for Boost"))
            << units.World().GameEvents().lines[0];
        // Three levels gained, three points; another player cannot spend them.
        ship.SetExperienceLevel(3, false);
        EXPECT_FALSE(ship.IncreaseAbilityLevel(0, 1));
        EXPECT_TRUE(ship.IncreaseAbilityLevel(0, 0));
        EXPECT_TRUE(ship.IncreaseAbilityLevel(0, 0));
        EXPECT_EQ(level + 3, ability.GetLevel(SIM));
        EXPECT_EQ(CanIncreaseAbilityLevelStatus::ALREADY_MAX_LEVEL,
                  ship.GetCanIncreaseAbilityLevelStatus(0, false, SIM));
        EXPECT_EQ(CanIncreaseAbilityLevelStatus::ALREADY_MAX_LEVEL,
                  ship.GetCanIncreaseAbilityLevelStatus(0, true, SIM));
        ASSERT_EQ(2u, units.World().GameEvents().lines.size());
        EXPECT_TRUE(units.World().GameEvents().lines[1].ends_with(" Boost is at its last level"))
            << units.World().GameEvents().lines[1];
        // An empty slot has no pending list.
        EXPECT_EQ(nullptr, ship.GetPendingAbilityLevels(1));
        units.capture.Expect({u"ability != NULL"});
        ExpectSaveLoadSave(units.World());
        units.capture.ExpectNone();
    }

    // A constructor the planet builds joins its constructors at once, so the
    // planet does not make another in its place; other ships do not.
    TEST(RealUnits, APlanetRegistersTheConstructorsItBuilds)
    {
        RealUnits units;
        TestWorld& world = units.World();
        Planet& planet = world.Create<Planet>(u"PlanetA");
        EntityList players;
        players.PushBack(world.GetPlayer(0));
        players.PushBack(world.GetPlayer(1));
        planet.GetAllPlayerOrbitBodyInfo()->Init(players);
        planet.SetPlayerIndex(0, 0);
        world.constants.moduleConstructorRespawnTime = 10.0f;
        units.capture.ExpectNone();
        const auto frigates = [&world] {
            int count = 0;
            for (const auto& entity : world.Entities())
            {
                count += dynamic_cast<const Frigate*>(entity) != nullptr ? 1 : 0;
            }
            return count;
        };

        // The planet's own respawn makes one constructor and, once it is
        // registered, no second one.
        PlanetModules& modules = *planet.GetModules();
        ASSERT_EQ(1, planet.GetMaxModuleConstructorCount());
        world.TickUntil(10.5);
        modules.UpdateModuleConstructors();
        ASSERT_EQ(1, frigates());
        ASSERT_EQ(1, modules.GetModuleConstructors().Size());
        world.TickUntil(21.0);
        modules.UpdateModuleConstructors();
        EXPECT_EQ(1, frigates());
        modules.RemoveModuleConstructor(**modules.GetModuleConstructors().begin());
        units.capture.ExpectNone();

        Entity* scout = IShipBuilder::CreateShip(EntityDefName(u"FrigateScout"), 0, planet, nullptr, true);
        Entity* builder = IShipBuilder::CreateShip(EntityDefName(u"FrigateBuilder"), 0, planet, nullptr, true);
        ASSERT_NE(nullptr, scout);
        ASSERT_NE(nullptr, builder);
        const EntityList& constructors = modules.GetModuleConstructors();
        ASSERT_EQ(1, constructors.Size());
        EXPECT_EQ(builder, *constructors.begin());
        EXPECT_EQ(&planet, builder->GetIModuleConstructorPtr()->GetConstructorPlanet());
        EXPECT_EQ(nullptr, scout->GetIModuleConstructorPtr()->GetConstructorPlanet());
        units.capture.ExpectNone();
        ExpectSaveLoadSave(world);

        // A rally point sends the scout on but leaves the constructor to its work.
        planet.SetRallyPoint(0, &planet, Vector3(100.0f, 0.0f, 0.0f), 0);
        using Rally = IShipBuilder::RallyResult;
        EXPECT_EQ(Rally::MovedToOffset, IShipBuilder::SendToRallyPoint(planet, *scout, nullptr, true));
        EXPECT_NE(Rally::MovedToOffset, IShipBuilder::SendToRallyPoint(planet, *builder, nullptr, true));
        EXPECT_TRUE(builder->GetIOrderPtr()->GetFirstOrderSegment() == nullptr);
        scout->GetIOrderPtr()->ClearOrdersAndLeaveFormation();
        units.capture.ExpectNone();
    }

    // A proxy sensor on a planet or a star shows it to the sensor's player,
    // and only to that player.
    TEST(RealUnits, AProxySensorShowsItsPlanetOrStarToItsPlayer)
    {
        RealUnits units;
        TestWorld& world = units.World();
        Entity* bodies[] = {&world.Create<Planet>(u"PlanetA"), &world.Create<Star>(u"StarA")};
        // The star has no mesh file; it goes on without one.
        units.capture.Expect({u"m_pMesh != NULL"});
        EntityList players;
        players.PushBack(world.GetPlayer(0));
        players.PushBack(world.GetPlayer(1));
        for (Entity* body : bodies)
        {
            AllPlayerOrbitBodyInfo& knowledge = *body->GetIOrbitBodyPtr()->GetAllPlayerOrbitBodyInfo();
            knowledge.Init(players);
            EXPECT_FALSE(knowledge.Get(1).IsDetected());
            body->GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"BuffSensor"), nullptr, world.GetPlayer(1), nullptr,
                                                    nullptr, 0, 0.0f, 0.0f);
            world.Tick();
            world.Tick();
            EXPECT_TRUE(knowledge.Get(1).IsDetected()) << body->GetEntityID();
            EXPECT_FALSE(knowledge.Get(0).IsDetected()) << body->GetEntityID();
        }
        units.capture.ExpectNone();
    }

    // The constraint's refusal for missing research names the research the
    // player lacks.
    TEST(RealUnits, AColonyTargetThatWantsResearchNamesIt)
    {
        TestStringTable strings({{"IDS_GAMEMESSAGE_COLONIZENEEDPREREQUISITERESEARCH", "learn %s first"},
                                 {"IDS_RESEARCH_VOLCANIC", "Volcanic Studies"}});
        RealUnits units;
        TestWorld& world = units.World();
        Planet& planet = world.Create<Planet>(u"PlanetVolcanic");
        ASSERT_EQ(CanColonizeStatus::NeedPrerequisiteResearch, planet.CanColonize(0, false));
        const TargetConstraintQuery query{planet, nullptr, world.GetPlayer(0), SIM, true};
        EXPECT_FALSE(IsTargetConstraintMet(TargetConstraint::IsColonizable, query));
        ASSERT_EQ(1u, world.GameEvents().events.size());
        EXPECT_NE(std::string::npos, world.GameEvents().lines[0].find("learn Volcanic Studies first"))
            << world.GameEvents().lines[0];
        units.capture.ExpectNone();
    }
}
