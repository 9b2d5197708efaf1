// A short game played by script on the game's own classes only: players,
// planets, a ship factory, frigates and a capital ship, with the test world
// as the galaxy. Each step asserts what it must do. The test gives the
// orders; the units' order AI carries them out as the world steps (it casts,
// turns to a target and fires, bombs).

#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlanetModuleOrbitDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactoryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"

#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Support/PointMeshFolder.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestRoutes.h"
#include "Support/TestWorld.h"
#include "Support/UnitRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Two players of one race. Player 0 owns the home planet with a
        // finished frigate factory; the next planet is a well of its own,
        // 20000 away.
        class RealUnitsScenario : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                RecordDefinitions& records = game.Records();
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Ability, AbilityDef>(EntityType::Ability);
                records.Register<Buff, BuffDef>(EntityType::Buff);
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                records.Register<PlanetModuleOrbit_ShipFactory, PlanetModuleOrbit_ShipFactoryDef>(
                    EntityType::PlanetModuleShipFactory);
                records.Register<PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef>(
                    EntityType::PlanetModuleStandard);
                records.Register<SpaceMine, SpaceMineDef>(EntityType::SpaceMine);
                records.Register<Formation, FormationDef>(EntityType::Formation);
                records.Add<FormationDef>(EntityType::Formation, u"Formation");
                records.Register<Weapon, WeaponDef>(EntityType::Weapon);
                records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
                meshes.Add("HullA", {}, 40.0f);
                meshes.Add("HullArmed", {u"Weapon-0", u"Bomb"}, 40.0f);
                AddPlanets(records);
                AddModules(records);
                AddFrigate(u"FrigateScout", FrigateRoleType::Scout);
                AddFrigate(u"FrigateBuilder", FrigateRoleType::ModuleConstructor).abilityContainerDef.abilities[0] =
                    EntityDefName(u"AbilityBuild");
                AddConstructionAbility(records);
                AddCapitalShip(records);
                game.Race().playerDef.entities.frigateInfo.pages[0].Add(EntityDefName(u"FrigateBuilder"));
                GiveQuickDrive(game.Race().playerDef.hyperspaceData, 5000.0f);
                game.Start(2);
                capture.TakeAll();

                TestWorld& world = game.World();
                world.localPlayerIndex = 0;
                // A ship leaves a well within 30 degrees of the line to its destination.
                world.constants.jumpAngle = 0.5235988f;
                home = &world.Create<Planet>(u"PlanetHome");
                next = &world.Create<Planet>(u"PlanetNext");
                next->GetModifiableBasis().m_Position = GalaxyPosition() + Vector3(20000.0f, 0.0f, 0.0f);
                EntityList players;
                players.PushBack(world.GetPlayer(0));
                players.PushBack(world.GetPlayer(1));
                for (Planet* planet : {home, next})
                {
                    planet->GetAllPlayerOrbitBodyInfo()->Init(players);
                }
                home->SetPlayerIndex(0, 0);
                world.planetConnections.PushBack(home);
                capture.ExpectNone();
            }

            void TearDown() override { capture.TakeAll(); }

            static void AddPlanets(RecordDefinitions& records)
            {
                for (const char16_t* name : {u"PlanetHome", u"PlanetNext"})
                {
                    PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, name);
                    planet.planetDef.meshInfos[0].typeNameStringID = u"IDS_PLANET_A";
                    // Meshless: a load binds it as a null mesh of this radius.
                    planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                    planet.orbitBodyDef.hyperspaceExitRadius = 3000.0f;
                    planet.orbitBodyDef.moveAreaRadius = 6000.0f;
                    planet.orbitBodyDef.maxSpaceMineCountPerPlayer = 4;
                    PlanetUpgradePathDef& civilian =
                        planet.planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::CivilianModules);
                    civilian.stages.AddEmpty() = PlanetUpgradePathStageDef(PlanetUpgradePathType::CivilianModules);
                    civilian.stages[0].maxModuleConstructorCount = 1;
                    civilian.stages[0].maxModuleSlotCount[PlanetUpgradeModuleSlotType::Civilian] = 4.0f;
                    civilian.stages[0].maxHealth = 1000.0f;
                    // The planet's health is its infrastructure's.
                    PlanetUpgradePathDef& infrastructure =
                        planet.planetDef.planetUpgradeDef.GetPath(PlanetUpgradePathType::Infrastructure);
                    infrastructure.stages.AddEmpty() = PlanetUpgradePathStageDef(PlanetUpgradePathType::Infrastructure);
                    infrastructure.stages[0].maxHealth = 1000.0f;
                }
            }

            static void AddModules(RecordDefinitions& records)
            {
                PlanetModuleOrbit_ShipFactoryDef& factory =
                    records.Add<PlanetModuleOrbit_ShipFactoryDef>(EntityType::PlanetModuleShipFactory, u"FactoryA");
                factory.planetModuleDef.planetModuleRoleType = PlanetModuleRoleType::FRIGATEFACTORY;
                SetUpModule(factory);
                SetUpModule(records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"ModuleA"));
            }

            static void SetUpModule(PlanetModuleOrbitDef& def)
            {
                def.planetModuleDef.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
                def.planetModuleDef.maxHullPoints = 100.0f;
                def.buildOverTimeDef.baseBuildTime = 10.0f;
                def.maxAntiMatter = 0.0f;
            }

            // The mesh (of radius 40) that the ship binds when first drawn.
            template <class Def>
            static void GiveMesh(Def& def, const char16_t* name)
            {
                MeshNameInfo<10>& mesh = def.changeMeshDef.meshNameInfos.AddEmpty();
                mesh.meshName = name;
                mesh.criteriaType = MeshLevelSourceType::None;
            }

            FrigateDef& AddFrigate(const char16_t* name, FrigateRoleType::Enum role)
            {
                FrigateDef& def = game.Records().Add<FrigateDef>(EntityType::Frigate, name);
                def.frigateDef.roles.Add(role);
                def.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                def.frigateDef.BuildTime = 1.0f;
                GiveUnitEngines(def.shipPhysicsDef, 500.0f);
                GiveMesh(def, u"HullA");
                def.maxAntiMatter = 0.0f;
                def.antiMatterRestoreRate = 0.0f;
                return def;
            }

            // The constructor's first ability puts on it a buff aimed at the
            // module, which builds the module until it stands.
            static void AddConstructionAbility(RecordDefinitions& records)
            {
                IAbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, u"AbilityBuild").abilityDef;
                BuffInstantAction& apply = ability.m_buffApplyAction;
                apply.buffInstantActionType = BuffInstantActionType::ApplyTargettedBuffToSelfNoRange;
                apply.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
                apply.buffType = EntityDefName(u"BuffBuild");
                apply.targetFilter.objects.Clear();
                apply.targetFilter.objects.Add(TargetObject::PlanetModule);
                apply.targetFilter.objects.Add(TargetObject::PlaceHolderPlanetModule);
                apply.targetFilter.ownerships.Add(TargetOwnership::Player);
                apply.targetFilter.spaces.Add(TargetSpace::Normal);
                ability.m_maxNumLevels = 1;
                ability.m_levelSourceType = LevelSourceType::FixedLevel0;
                ability.m_useCostType = UseCostType::None;
                ability.m_orderAcknowledgementType = UnitSoundType::Invalid;
                IBuffDef build = PlainBuff();
                BuffOverTimeAction progress;
                progress.buffOverTimeActionType = BuffOverTimeActionType::DoModuleConstruction;
                progress.buildRate.SetAllLevels(1.0f);
                build.overTimeActions.Add(progress);
                build.finishConditions.Add(Finish(BuffFinishConditionType::TargetIsConstructed));
                records.Add<BuffDef>(EntityType::Buff, u"BuffBuild").buffDef = build;
            }

            // A capital ship with a gun on its mesh's weapon point, bombs, an
            // ability of three levels (the second and third want experience
            // level 1) and one that lays a mine where the ship stands.
            static void AddCapitalShip(RecordDefinitions& records)
            {
                CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
                capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                capital.capitalShipDef.NameStringID = u"IDS_CAPITAL_A";
                capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
                GiveUnitEngines(capital.shipPhysicsDef, 500.0f);
                GiveMesh(capital, u"HullArmed");
                capital.weaponOwnerDef.m_weaponDefs.Add(Gun(40.0f));
                // A bank without a target count takes no target.
                capital.weaponOwnerDef.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
                IBombPlanetDefinition& bombs = capital.bombPlanetDef;
                bombs.canBomb = true;
                bombs.baseDamage.SetAllLevels(25.0f);
                bombs.basePopulationKilled.SetAllLevels(1.0f);
                bombs.bombingFreqTime = 1.0f;
                bombs.baseRange = 5000.0f;
                capital.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityBoost");
                capital.abilityContainerDef.abilities[1] = EntityDefName(u"AbilityMines");
                IAbilityDef& boost = records.Add<AbilityDef>(EntityType::Ability, u"AbilityBoost").abilityDef;
                boost.m_levelSourceType = LevelSourceType::Intrinsic;
                boost.m_maxNumLevels = 3;
                boost.m_nameStringID = u"IDS_ABILITY_BOOST";
                boost.m_minExperienceLevelRequired.SetValue(1, 1.0f);
                boost.m_minExperienceLevelRequired.SetValue(2, 1.0f);
                IAbilityDef& mines = records.Add<AbilityDef>(EntityType::Ability, u"AbilityMines").abilityDef;
                BuffInstantAction& lay = mines.m_buffApplyAction;
                lay.buffInstantActionType = BuffInstantActionType::CreateSpaceMine;
                lay.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
                lay.entityTypeToCreate = EntityDefName(u"MineA");
                lay.spawnCount.SetAllLevels(1.0f);
                lay.expiryTime.SetAllLevels(100.0f);
                mines.m_maxNumLevels = 1;
                mines.m_levelSourceType = LevelSourceType::FixedLevel0;
                mines.m_useCostType = UseCostType::None;
                mines.m_orderAcknowledgementType = UnitSoundType::Invalid;
                records.Add<SpaceMineDef>(EntityType::SpaceMine, u"MineA").maxHullPoints = 30.0f;
            }

            // The galaxy's ticks while the units act: their orders (the order
            // AI's step), then the motion passes, until done says so (false
            // when it never did).
            bool StepUntil(const std::function<bool()>& done)
            {
                TestWorld& world = game.World();
                for (int step = 0; step < 3000; ++step)
                {
                    if (done())
                    {
                        return true;
                    }
                    world.OrderStep(0.01f);
                    world.MotionStep(0.01f, false);
                    world.Tick();
                }
                return done();
            }

            PointMeshFolder meshes;
            TestStringTable strings{std::vector<std::pair<std::string, std::string>>{
                {"IDS_NOTIFY_PLANET_ACQUIRED", "Acquired %s"},
                {"IDS_GAMEMESSAGE_PLAYERFRIGATECREATED", "Built %s"},
                {"IDS_GAMEMESSAGE_NEWPLANETDISCOVERED", "Found %s"},
                {"IDS_GAMEMESSAGE_NEWPLANETDISCOVEREDDETAILS", "Details %s"},
                {"IDS_GAMEMESSAGE_CAPITALSHIPLEVELEDUP", "Level up %s"},
                {"IDS_CAPITAL_A", "Capital"},
                {"IDS_ABILITY_BOOST", "Boost"},
                {"IDS_GAMEMESSAGE_PLAYERFLEETARRIVED", "Fleet at %s"},
                {"IDS_GAMEMESSAGE_MODULECOMPLETE", "Done %s at %s"},
                {"IDS_PLANET_A", "Planet"}}};
            ReportCapture capture;
            TestPlayerGame game;
            Planet* home = nullptr;
            Planet* next = nullptr;
        };
    }

    TEST_F(RealUnitsScenario, AShortGameOfRealUnits)
    {
        TestWorld& world = game.World();
        PlanetModules& modules = *home->GetModules();

        // The factory stands at the home planet.
        Entity* factory = modules.TryBuildModule(home->GetPosition() + Vector3(500.0f, 0.0f, 0.0f), nullptr,
                                                 EntityDefName(u"FactoryA"), true, false, false, true);
        ASSERT_NE(nullptr, factory);
        if (!factory->GetIBuildOverTimePtr()->IsConstructionFinished())
        {
            factory->GetIBuildOverTimePtr()->FinishConstruction(nullptr);
        }
        capture.ExpectNone();

        // It builds a scout and a constructor frigate.
        IShipBuilder& builder = *home;
        ASSERT_EQ(0, builder.GetCanRequestShipStatus(0, EntityDefName(), EntityDefName(u"FrigateScout")));
        ASSERT_TRUE(builder.RequestFrigate(EntityDefName(u"FrigateScout"), 0, 0));
        ASSERT_TRUE(builder.RequestFrigate(EntityDefName(u"FrigateBuilder"), 0, 0));
        const size_t before = world.Entities().size();
        for (int tick = 0; tick < 300 && !builder.GetRequests().IsEmpty(); ++tick)
        {
            builder.Update(0.01f, false, GameEventType::PlayerFrigateCreated, u"IDS_GAMEMESSAGE_PLAYERFRIGATECREATED");
            world.Tick();
        }
        ASSERT_TRUE(builder.GetRequests().IsEmpty());
        // Each frigate comes with the entities of its abilities.
        std::vector<Frigate*> built;
        for (size_t i = before; i < world.Entities().size(); ++i)
        {
            if (auto* frigate = dynamic_cast<Frigate*>(world.Entities()[i]))
            {
                built.push_back(frigate);
            }
        }
        ASSERT_EQ(2u, built.size());
        Frigate* scout = built[0];
        Frigate* constructor = built[1];
        EXPECT_EQ(EntityDefName(u"FrigateScout"), scout->GetDef()->name);
        EXPECT_EQ(EntityDefName(u"FrigateBuilder"), constructor->GetDef()->name);
        // Each took its size from its mesh as it was built.
        EXPECT_EQ(40.0f, scout->GetRadius());
        EXPECT_EQ(0, scout->GetPlayerIndex());
        EXPECT_EQ(home, GetEntityOrbitBody(scout));
        capture.ExpectNone();

        // The constructor joined the planet's constructors as it was built.
        ASSERT_EQ(1, modules.GetModuleConstructors().Size());
        EXPECT_EQ(constructor, *modules.GetModuleConstructors().begin());
        EXPECT_EQ(home, constructor->GetConstructorPlanet());
        EXPECT_EQ(nullptr, scout->GetConstructorPlanet());

        // The scout jumps to the next planet's well and back along the lane
        // between them.
        AddExploredRoute(world, 0, {home, next});
        for (Planet* destination : {next, home})
        {
            SCOPED_TRACE(destination == next ? "there" : "back");
            // A stop on the near side of the planet, clear of it.
            const Vector3 scoutStop(destination == next ? -1500.0f : 1500.0f, 0.0f, 0.0f);
            scout->PushMoveArbitraryOrder(scoutStop, destination, 0);
            bool jumped = false;
            ASSERT_TRUE(StepUntil([&] {
                jumped = jumped || scout->GetHyperspaceState() == HyperspaceState::Hyperspace;
                return jumped && scout->GetHyperspaceState() == HyperspaceState::None;
            }));
            EXPECT_EQ(destination, scout->GetParent());
            // Then on to the stop.
            ASSERT_TRUE(StepUntil([&] {
                return (destination->GetPosition().GetVectorTo(scout->GetPosition()) - scoutStop).GetLength() < 100.0f;
            }));
            capture.ExpectNone();
        }
        EXPECT_TRUE(world.Knowledge(*next).Get(0).IsExplored());

        // A module is ordered at the home planet; the planet sends its
        // constructor, whose ability builds it.
        Entity* module = modules.TryBuildModule(home->GetPosition() + Vector3(-600.0f, 0.0f, 0.0f), nullptr,
                                                EntityDefName(u"ModuleA"), false, false, false, true);
        ASSERT_NE(nullptr, module);
        IBuildOverTime& construction = *module->GetIBuildOverTimePtr();
        ASSERT_TRUE(construction.IsBeingConstructed());
        modules.UpdateConstruction(0.01f);
        ASSERT_EQ(Order::USETARGETABILITY, constructor->GetCurrentOrderType());
        IAbility& build = *constructor->GetAbility(0)->GetIAbilityPtr();
        EXPECT_EQ(module, build.GetTarget());
        // The constructor's order AI casts it.
        EXPECT_TRUE(StepUntil([&] { return construction.IsConstructionFinished(); }));
        capture.ExpectNone();

        // A capital ship gains a level's experience and spends the point it
        // brings on its ability.
        world.constants.capitalShipLevels[0].experienceNeededForNextLevel = 100.0f;
        world.constants.capitalShipLevels[1].experienceNeededForNextLevel = 300.0f;
        Entity* made = IShipBuilder::CreateShip(EntityDefName(u"CapitalA"), 0, *home, nullptr, true);
        CapitalShip* capital = dynamic_cast<CapitalShip*>(made);
        ASSERT_NE(nullptr, capital);
        IAbility& boost = *capital->GetAbility(0)->GetIAbilityPtr();
        const int points = capital->GetUnspentAbilityPoints(UISimulationContext::Simulation);
        const int level = boost.GetLevel(UISimulationContext::Simulation);
        capital->AddExperience(150.0f);
        EXPECT_EQ(1, capital->GetExperienceLevel());
        ASSERT_EQ(points + 1, capital->GetUnspentAbilityPoints(UISimulationContext::Simulation));
        ASSERT_TRUE(capital->IncreaseAbilityLevel(0, 0));
        EXPECT_EQ(level + 1, boost.GetLevel(UISimulationContext::Simulation));
        capture.ExpectNone();

        // An ability aimed at a place: the ship goes to the very spot, with
        // no tolerance, and lays its mine there.
        const Vector3 spot(0.0f, 0.0f, 1500.0f);
        capital->PushUseAbilityOrder(u"AbilityMines", spot, home, false, 0);
        ASSERT_EQ(Order::USETARGETABILITY, capital->GetCurrentOrderType());
        IMove::MoveSegment way;
        capital->MakeMoveSegmentForOrder(home, *capital->GetFirstOrderSegment(), way);
        EXPECT_TRUE(way.m_goToPosition);
        EXPECT_FALSE(way.m_useTolerance);
        // The order AI takes the ship along that way and casts on arrival,
        // which ends the order.
        const size_t withoutMine = world.Entities().size();
        ASSERT_TRUE(StepUntil([&] { return capital->GetCurrentOrderType() == Order::NONE; }));
        EXPECT_LT((home->GetPosition().GetVectorTo(capital->GetPosition()) - spot).GetLength(), 20.0f);
        ASSERT_EQ(withoutMine + 1, world.Entities().size());
        Entity& mine = *world.Entities().back();
        EXPECT_NE(nullptr, mine.GetISpaceMinePtr());
        EXPECT_EQ(home, GetEntityOrbitBody(&mine));
        capture.ExpectNone();

        // The capital ship jumps to the next planet, which player 1 holds
        // with a frigate; an attack order makes the frigate its target.
        next->SetPlayerIndex(1, 0);
        Entity* enemy = IShipBuilder::CreateShip(EntityDefName(u"FrigateScout"), 1, *next, nullptr, true);
        ASSERT_NE(nullptr, enemy);
        capital->PushMoveArbitraryOrder(Vector3(-1500.0f, 0.0f, 0.0f), next, 0);
        bool jumped = false;
        ASSERT_TRUE(StepUntil([&] {
            jumped = jumped || capital->GetHyperspaceState() == HyperspaceState::Hyperspace;
            return jumped && capital->GetHyperspaceState() == HyperspaceState::None;
        }));
        ASSERT_EQ(next, capital->GetParent());
        // The galaxy's sensor pass would show player 0 the well its ship
        // stands in; this scene steps orders and motion only.
        game.Player(0).AddDetectedOrbitBody(*next);
        capital->PushAttackOrder(enemy, 0);
        ASSERT_EQ(enemy, capital->GetUserTarget()) << capital->GetCanAttackTargetStatus(enemy);
        // The order AI turns the ship until the gun's one weapon point looks
        // at the enemy; its targeting pass puts the enemy in the front bank,
        // and the gun's shot is on its way.
        ASSERT_TRUE(StepUntil([&] { return enemy->GetIDamagePtr()->GetTotalPendingDamage() > 0.0f; }));
        EXPECT_EQ(enemy, capital->GetMainTarget());
        EXPECT_TRUE(capital->GetBankTargets()[WeaponBank::FRONT].Contains(enemy));
        capture.ExpectNone();

        // A bomb order on the planet: the order AI's bombing routine turns
        // the ship to the planet, in range where it stands, and bombs it.
        next->AdjustHealth(next->GetMaxHealth());
        ASSERT_EQ(1000.0f, next->GetHealth());
        capital->PushBombOrder(next, 0);
        ASSERT_EQ(next, capital->IBombPlanet::GetTarget());
        ASSERT_TRUE(StepUntil([&] { return next->HasBeenBombed(); }));
        EXPECT_EQ(1000.0f - 25.0f, next->GetHealth());
        EXPECT_EQ(0, next->GetLastBomberPlayerIndex());
        capture.ExpectNone();

        // A saved game goes on as the running one: the loaded ships have
        // their mesh's size at once, as the built ones had.
        ExpectSaveLoadSave(world);
        capture.ExpectNone();

        // The ships leave the game as the galaxy lets them go.
        for (Entity* ship : {static_cast<Entity*>(scout), static_cast<Entity*>(constructor),
                             static_cast<Entity*>(capital), enemy})
        {
            ship->GetIOrderPtr()->ClearOrdersAndLeaveFormation();
            world.ReleaseEntity(*ship);
        }
        world.ProcessReleases();
        capture.ExpectNone();
    }
}
