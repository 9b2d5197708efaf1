// What unit code asks of a unit's mission: the order queue's debug line,
// the routes that may cross enemy planets, the squads a computer player's
// carrier asks for, the mine layers' automatic casting, and the
// construction ability of a module constructor.

#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Player/IPlayer.h"

#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Support/MissionGame.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        std::string OrderDebugLine(const Entity& ship, int line)
        {
            FixedString<256> text;
            if (!ship.GetIOrderPtr()->GetDebugText(line, text))
            {
                return "(none)";
            }
            const std::u16string wide = text.Get();
            return std::string(wide.begin(), wide.end());
        }

        FrigateDef& AddBranchFrigate(RecordDefinitions& records, const char16_t* name, const char16_t* ability)
        {
            FrigateDef& def = records.Add<FrigateDef>(EntityType::Frigate, name);
            def.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
            def.shipPhysicsDef.maxAccelerationLinear = 10.0f;
            def.maxAntiMatter = 0.0f;
            def.antiMatterRestoreRate = 0.0f;
            if (ability != nullptr)
            {
                def.abilityContainerDef.abilities[0] = EntityDefName(ability);
            }
            return def;
        }

        IAbilityDef& AddBranchAbility(RecordDefinitions& records, const char16_t* name,
                                      BuffInstantActionType::Enum action)
        {
            IAbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, name).abilityDef;
            ability.m_buffApplyAction.buffInstantActionType = action;
            ability.m_maxNumLevels = 1;
            ability.m_levelSourceType = LevelSourceType::FixedLevel0;
            return ability;
        }

        // A mine layer whose mines may be cast automatically, and a carrier
        // of a plain squad type (slot 0) and a settling one (slot 1): the
        // settlers carry a colonizing ability, which a ship's carrying puts
        // on the entity system's list.
        void AddMinesAndSquads(RecordDefinitions& records)
        {
            records.Register<Ability, AbilityDef>(EntityType::Ability);
            records.Register<Squad, SquadDef>(EntityType::Squad);
            AddBranchAbility(records, u"AbilityLayMines", BuffInstantActionType::CreateSpaceMine).m_isAutoCastAvailable =
                true;
            AddBranchAbility(records, u"AbilityColonize", BuffInstantActionType::ColonizePlanet);
            AddBranchFrigate(records, u"FrigateMineLayer", u"AbilityLayMines").frigateDef.roles.Add(FrigateRoleType::MineLayer);
            AddBranchFrigate(records, u"FrigateSettler", u"AbilityColonize");
            FrigateDef& carrier = AddBranchFrigate(records, u"FrigateCarrier", nullptr);
            carrier.maxNumCommandPoints = 3;
            carrier.squadOwnerDef.squadTypes[0].squadTypeEntityDef = EntityDefName(u"SquadPlain");
            carrier.squadOwnerDef.squadTypes[1].squadTypeEntityDef = EntityDefName(u"SquadSettlers");
            for (const char16_t* name : {u"SquadPlain", u"SquadSettlers"})
            {
                SquadDef& squad = records.Add<SquadDef>(EntityType::Squad, name);
                squad.squadDef.baseMaxNumFighters = 2;
                // No fighter is finished within these tests.
                squad.squadDef.fighterConstructionTime = 1000.0f;
                if (name[5] == u'S')
                {
                    squad.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityColonize");
                }
            }
        }
    }

    // After the orders, a roster member's line names its mission, the
    // mission's kind and its target.
    TEST(MissionUnitBranches, TheOrderQueueDebugTextNamesTheMission)
    {
        MissionGame m;
        Entity& planet = m.Planet(1);
        planet.GetINamePtr()->SetName(u"Target");
        Entity& ship = m.Ship(u"FrigateMiner", 0);
        EXPECT_EQ("ID: -1 Mission Type: None Mission Target:None", OrderDebugLine(ship, 0));
        // An attacker's text ends with its range.
        EXPECT_EQ("AutoAttackRange: None", OrderDebugLine(ship, 1));
        EXPECT_EQ("(none)", OrderDebugLine(ship, 2));
        Entity* mines = m.Missions(0).StartBuildMinesMission(&planet);
        mines->GetIMissionPtr()->AddToRoster(ship);
        EXPECT_EQ("ID: " + std::to_string(mines->GetEntityID()) + " Mission Type: BuildMines Mission Target:Target",
                  OrderDebugLine(ship, 0));
        m.capture.ExpectNone();
    }

    // Without a mission, or on a mines mission, a unit's route may cross
    // enemy planets; on an attack mission never.
    TEST(MissionUnitBranches, AnAttackMissionsRouteAvoidsEnemyPlanets)
    {
        MissionGame m;
        Entity& planet = m.Planet(1);
        Entity& ship = m.Ship(u"FrigateMiner", 0);
        const IMove& move = *ship.GetIMovePtr();
        EXPECT_TRUE(move.AllowsEnemyPlanetsOnRoute());
        Entity* mines = m.Missions(0).StartBuildMinesMission(&planet);
        mines->GetIMissionPtr()->AddToRoster(ship);
        EXPECT_TRUE(move.AllowsEnemyPlanetsOnRoute());
        m.Attack(0, &planet, AIAttackType::AttackPlanet, 10.0f).AssignToRoster(ship);
        EXPECT_FALSE(move.AllowsEnemyPlanetsOnRoute());
        m.capture.ExpectNone();
    }

    // Under its player's own control a carrier asks for nothing by itself.
    // The computer asks for one squad of a random slot a step, never of a
    // colonizing type, unless the carrier serves a mines mission: then
    // every other slot loses its requests and the colonizing slots fill up.
    TEST(MissionUnitBranches, ACarrierOnAMinesMissionAsksOnlyForColonizingSquads)
    {
        MissionGame m(MissionGame::AttackClass::Real, AddMinesAndSquads);
        Entity& planet = m.Planet(1);
        Entity& carrier = m.Ship(u"FrigateCarrier", 0);
        ISquadOwner& squads = *carrier.GetISquadOwnerPtr();
        squads.Update(0.0f);
        EXPECT_EQ(0u, squads.GetNumRequested(0));

        m.game.Player(0).SetUnitAIControlActive(true);
        Entity* colonize = m.Missions(0).CreateMission(EntityDefName(u"MissionColonize"), &planet, 0, 12.0f);
        colonize->GetIMissionPtr()->Start();
        colonize->GetIMissionPtr()->AddToRoster(carrier);
        // Each step draws one of four slots; the plain slot fills within a few hundred.
        for (int step = 0; step < 400 && squads.GetNumRequested(0) < 3; ++step)
        {
            squads.Update(0.0f);
            ASSERT_EQ(0u, squads.GetNumRequested(1)) << step;
        }
        EXPECT_EQ(3u, squads.GetNumRequested(0));

        m.Missions(0).StartBuildMinesMission(&planet)->GetIMissionPtr()->AssignToRoster(carrier);
        squads.Update(0.0f);
        EXPECT_EQ(0u, squads.GetNumRequested(0));
        EXPECT_EQ(3u, squads.GetNumRequested(1));
        m.capture.ExpectNone();
    }

    // A computer player's mine layer casts its mines by itself only while it
    // serves a mines mission; under its player's control its own switch
    // (off) holds.
    TEST(MissionUnitBranches, AComputerMineLayerCastsItsMinesByItselfOnlyOnAMinesMission)
    {
        MissionGame m(MissionGame::AttackClass::Real, AddMinesAndSquads);
        Entity& planet = m.Planet(1);
        Entity& layer = m.Ship(u"FrigateMineLayer", 0);
        const Entity* abilityEntity = layer.GetIAbilityContainerPtr()->GetAbility(0);
        ASSERT_NE(nullptr, abilityEntity);
        const IAbility& lay = *abilityEntity->GetIAbilityPtr();
        constexpr UISimulationContext::Enum SIMULATION = UISimulationContext::Simulation;
        IPlayer& player = m.game.Player(0);
        player.SetUnitAIControlActive(true);
        EXPECT_FALSE(lay.IsAutoCastEnabled(SIMULATION));
        Entity* colonize = m.Missions(0).CreateMission(EntityDefName(u"MissionColonize"), &planet, 0, 12.0f);
        colonize->GetIMissionPtr()->Start();
        colonize->GetIMissionPtr()->AddToRoster(layer);
        EXPECT_FALSE(lay.IsAutoCastEnabled(SIMULATION));
        m.Missions(0).StartBuildMinesMission(&planet)->GetIMissionPtr()->AssignToRoster(layer);
        EXPECT_TRUE(lay.IsAutoCastEnabled(SIMULATION));
        player.SetUnitAIControlActive(false);
        EXPECT_FALSE(lay.IsAutoCastEnabled(SIMULATION));
        m.capture.ExpectNone();
    }

    // The construction ability is the last slot whose ability applies, to
    // a target not actively being built, a buff that builds modules; a unit
    // without the constructor role has none.
    TEST(MissionUnitBranches, TheConstructionAbilityIsTheLastSlotThatBuildsModules)
    {
        ReportCapture capture;
        TestPlayerGame game;
        RecordDefinitions& records = game.Records();
        records.Register<Frigate, FrigateDef>(EntityType::Frigate);
        records.Register<Ability, AbilityDef>(EntityType::Ability);
        records.Register<Buff, BuffDef>(EntityType::Buff);
        IBuffDef build = PlainBuff();
        BuffOverTimeAction progress;
        progress.buffOverTimeActionType = BuffOverTimeActionType::DoModuleConstruction;
        build.overTimeActions.Add(progress);
        records.Add<BuffDef>(EntityType::Buff, u"BuffBuild").buffDef = build;
        records.Add<BuffDef>(EntityType::Buff, u"BuffOther").buffDef = PlainBuff();
        const auto addAbility = [&records](const char16_t* name, const char16_t* buff, bool notBeingBuilt) {
            IAbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, name).abilityDef;
            ability.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyTargettedBuffToSelfNoRange;
            ability.m_buffApplyAction.buffType = EntityDefName(buff);
            if (notBeingBuilt)
            {
                ability.m_buffApplyAction.targetFilter.constraints.Add(TargetConstraint::NotActivelyBeingConstructed);
            }
            ability.m_maxNumLevels = 1;
            ability.m_levelSourceType = LevelSourceType::FixedLevel0;
        };
        addAbility(u"AbilityBuildA", u"BuffBuild", true);
        addAbility(u"AbilityBuildB", u"BuffBuild", true);
        addAbility(u"AbilityAnyTarget", u"BuffBuild", false);
        addAbility(u"AbilityOther", u"BuffOther", true);
        for (const auto& [name, role] : {std::pair{u"FrigateBuilder", FrigateRoleType::ModuleConstructor},
                                         std::pair{u"FrigateScout", FrigateRoleType::Scout}})
        {
            FrigateDef& def = records.Add<FrigateDef>(EntityType::Frigate, name);
            def.frigateDef.roles.Add(role);
            def.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
            def.maxAntiMatter = 0.0f;
            def.antiMatterRestoreRate = 0.0f;
            const char16_t* slots[] = {u"AbilityBuildA", u"AbilityBuildB", u"AbilityAnyTarget", u"AbilityOther"};
            for (int slot = 0; slot < 4; ++slot)
            {
                def.abilityContainerDef.abilities[slot] = EntityDefName(slots[slot]);
            }
        }
        game.Start(1);
        capture.TakeAll();
        TestWorld& world = game.World();
        Entity* builder = IShipBuilder::CreateShipEntity(world, EntityDefName(u"FrigateBuilder"), 0);
        Entity* scout = IShipBuilder::CreateShipEntity(world, EntityDefName(u"FrigateScout"), 0);
        ASSERT_NE(nullptr, builder);
        ASSERT_NE(nullptr, scout);
        Entity* ability = IModuleConstructor::GetConstructionAbility(builder);
        ASSERT_NE(nullptr, ability);
        EXPECT_EQ(builder->GetIAbilityContainerPtr()->GetAbility(1), ability);
        EXPECT_EQ(nullptr, IModuleConstructor::GetConstructionAbility(scout));
        EXPECT_EQ(nullptr, IModuleConstructor::GetConstructionAbility(nullptr));
        capture.ExpectNone();
        world.ReleaseAll();
        capture.TakeAll();
    }
}
