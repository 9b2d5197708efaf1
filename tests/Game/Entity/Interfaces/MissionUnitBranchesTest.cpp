// What unit code asks of a unit's mission: the order queue's debug line,
// the routes that may cross enemy planets, and the construction ability
// of a module constructor.

#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"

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
        EXPECT_EQ("(none)", OrderDebugLine(ship, 1));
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
