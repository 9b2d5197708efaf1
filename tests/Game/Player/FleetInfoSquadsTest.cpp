// A carrier's strength summary counts the fighters of its squads: the ones
// flying now, or for a planned fleet every squad its command points allow.
// A caller that needs no sum makes only the draws the sum would make.

#include "Game/Entity/Support/FleetInfo.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        TestEntityDef& DefinitionOf(const char16_t* name)
        {
            return *static_cast<TestEntityDef*>(g_EntitySystem->GetDef(EntityDefName(name)));
        }

        // A carrier of player 0 (heavy armour) with "Squad_Wasp" of six
        // light fighters in slot 0, "Squad_Moth" of three in slot 1 and
        // slots 2 and 3 empty; two frigates a race may list by role.
        class FleetInfoSquadsTest : public ::testing::Test
        {
        protected:
            FleetInfoSquadsTest()
            {
                definitions.UseTestEntity(EntityType::Squad);
                definitions.UseTestEntity(EntityType::Fighter);
                definitions.Add("Squad_Wasp", "entityType \"Squad\"\r\nmass 1\r\nradius 1\r\n");
                definitions.Add("Squad_Moth", "entityType \"Squad\"\r\nmass 1\r\nradius 1\r\n");
                definitions.Add("Fighter_Wasp", "entityType \"Fighter\"\r\nmass 1\r\nradius 1\r\n");
                // Frigates a valuing player may pick by role.
                definitions.UseTestEntity(EntityType::Frigate);
                definitions.Add("Frigate_Tern", "entityType \"Frigate\"\r\nmass 1\r\nradius 1\r\n");
                definitions.Add("Frigate_Gull", "entityType \"Frigate\"\r\nmass 1\r\nradius 1\r\n");
                definitions.Load();
                DefinitionOf(u"Squad_Wasp").squadDefinition.fighterEntityDef = u"Fighter_Wasp";
                DefinitionOf(u"Squad_Wasp").squadDefinition.baseMaxNumFighters = 6;
                DefinitionOf(u"Squad_Moth").squadDefinition.fighterEntityDef = u"Fighter_Wasp";
                DefinitionOf(u"Squad_Moth").squadDefinition.baseMaxNumFighters = 3;
                reference = static_cast<TestEntity*>(g_EntitySystem->GetEntityRefForPlayer(u"Fighter_Wasp", -1));
                reference->damageDefinition.armorType = ArmorType::Light;
                reference->baseMaxHullPoints = 100.0f;

                carrier.isSquadOwner = true;
                carrier.SetPlayerIndex(0, 0);
                carrier.damageDefinition.armorType = ArmorType::Heavy;
                carrier.baseMaxHullPoints = 1000.0f;
                carrier.SetCurrentHullPoints(1000.0f);
                carrier.squadOwnerDefinition.squadTypes[0].squadTypeEntityDef = u"Squad_Wasp";
                carrier.squadOwnerDefinition.squadTypes[1].squadTypeEntityDef = u"Squad_Moth";
            }

            TestEntity& Fighter(ISquad& squad, float hullPoints)
            {
                TestEntity& fighter = static_cast<TestEntity&>(*world.CreateEntity(EntityDefName(u"Fighter_Wasp")));
                fighter.damageDefinition.armorType = ArmorType::Light;
                fighter.baseMaxHullPoints = 100.0f;
                fighter.SetCurrentHullPoints(hullPoints);
                squad.AddFighter(&fighter);
                return fighter;
            }

            ReportCapture capture;
            TestDefinitions definitions;
            TestWorld world{2};
            TestEntity& carrier = world.Create(TestKind::CapitalShip | TestKind::Damage | TestKind::Armed);
            TestEntity* reference = nullptr;
        };
    }

    TEST_F(FleetInfoSquadsTest, NowCountsTheFightersOfEverySquadUnderTheirOwnArmour)
    {
        Entity& squadEntity = *world.CreateEntity(EntityDefName(u"Squad_Wasp"));
        squadEntity.GetIPlayerOwnedPtr()->SetPlayerIndex(0, 0);
        carrier.AddSquad(&squadEntity);
        ISquad& squad = *squadEntity.GetISquadPtr();
        const TestEntity& worn = Fighter(squad, 40.0f);
        const TestEntity& whole = Fighter(squad, 100.0f);
        ASSERT_GT(worn.GetEffectiveHitPoints(), 0.0f);

        FleetInfo info;
        info.AddEntity(&carrier, &world, false, &world.Player(0), true);
        EXPECT_FLOAT_EQ(info.GetCombatHitPoints(ArmorType::Light),
                        worn.GetEffectiveHitPoints() + whole.GetEffectiveHitPoints());
        EXPECT_FLOAT_EQ(info.GetCombatHitPoints(ArmorType::Heavy), carrier.GetEffectiveHitPoints());
        capture.ExpectNone();
    }

    // Three command points over two squad types: the third point names an
    // empty slot, which is reported and counts nothing.
    TEST_F(FleetInfoSquadsTest, AtMostCountsEveryCommandPointAsAFullSquadOfItsSlot)
    {
        Entity& squadEntity = *world.CreateEntity(EntityDefName(u"Squad_Wasp"));
        carrier.AddSquad(&squadEntity);
        Fighter(*squadEntity.GetISquadPtr(), 10.0f);
        carrier.maxNumSquads = 3;

        ASSERT_GT(reference->GetMaxEffectiveHitPoints(&world), 0.0f);
        FleetInfo info;
        info.AddEntity(&carrier, &world, true, &world.Player(0), true);
        // Six of the first slot and three of the second, at full strength;
        // the fighter flying now is not counted on top.
        EXPECT_FLOAT_EQ(info.GetCombatHitPoints(ArmorType::Light), 9.0f * reference->GetMaxEffectiveHitPoints(&world));
        EXPECT_FLOAT_EQ(info.GetCombatHitPoints(ArmorType::Heavy), carrier.GetMaxEffectiveHitPoints(&world));
        capture.Expect({u"squad != 0"});
    }

    // Valuing a squad or a mine picks a frigate of a role with one draw. For
    // each entity, MakeAddEntityDraws leaves the deterministic stream where
    // AddEntity leaves it, with or without a draw (a carrier with a flying
    // squad draws nothing: its fighters are valued as fighters).
    TEST_F(FleetInfoSquadsTest, TheDrawsAloneLeaveTheStreamWhereTheSumLeavesIt)
    {
        IPlayerDef race;
        race.entities.frigateInfo.roleGroups[FrigateRoleType::Carrier].Add(EntityDefName(u"Frigate_Tern"));
        race.entities.frigateInfo.roleGroups[FrigateRoleType::Carrier].Add(EntityDefName(u"Frigate_Gull"));
        race.entities.frigateInfo.roleGroups[FrigateRoleType::AntiMine].Add(EntityDefName(u"Frigate_Tern"));
        race.entities.frigateInfo.roleGroups[FrigateRoleType::AntiMine].Add(EntityDefName(u"Frigate_Gull"));
        world.Player(0).playerDef = &race;

        Entity& squadEntity = *world.CreateEntity(EntityDefName(u"Squad_Wasp"));
        carrier.AddSquad(&squadEntity);
        Fighter(*squadEntity.GetISquadPtr(), 50.0f);
        TestEntity& armedSquad = world.Create(TestKind::Squad | TestKind::Damage | TestKind::Armed);
        armedSquad.baseMaxHullPoints = 10.0f;
        armedSquad.SetCurrentHullPoints(10.0f);
        TestEntity& mine = world.Create(TestKind::SpaceMine | TestKind::Damage);
        mine.baseMaxHullPoints = 10.0f;
        mine.SetCurrentHullPoints(10.0f);
        TestEntity& unarmedSquad = world.Create(TestKind::Squad | TestKind::Damage);
        unarmedSquad.baseMaxHullPoints = 10.0f;
        unarmedSquad.SetCurrentHullPoints(10.0f);

        const struct
        {
            const char* name;
            const Entity& entity;
            bool draws;
        } rows[] = {
            {"armed squad", armedSquad, true},
            {"mine", mine, true},
            {"unarmed squad (not fighting, no module)", unarmedSquad, false},
            {"carrier with a flying squad", carrier, false},
        };
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        const RandomStream before = stream;
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            stream = before;
            stream.Seed(12345);
            const RandomStream start = stream;
            FleetInfo info;
            info.AddEntity(&row.entity, &world, false, &world.Player(0), true);
            RandomStream afterSum = stream;
            EXPECT_EQ(row.draws, afterSum.GetSeed() != start.GetSeed());

            stream = start;
            FleetInfo::MakeAddEntityDraws(row.entity, &world.Player(0), true);
            EXPECT_EQ(afterSum.GetSeed(), stream.GetSeed());
            EXPECT_EQ(afterSum.NextUnit(), stream.NextUnit());
        }
        stream = before;
        world.Player(0).playerDef = nullptr;
        capture.ExpectNone();
    }

    // MayMakeDraws may answer false only where MakeAddEntityDraws neither
    // draws nor reports, for either skipUnfinished; it keeps every entity
    // that does: a squad, a mine, a module or star base valued without a
    // player, and a carrier whose flying fighters draw (a fighter that is
    // also a mine) or report (an armed fighter without a valuing player).
    TEST_F(FleetInfoSquadsTest, OnlyEntitiesThatNeitherDrawNorReportMaySkipTheDraws)
    {
        IPlayerDef race;
        race.entities.frigateInfo.roleGroups[FrigateRoleType::Carrier].Add(EntityDefName(u"Frigate_Tern"));
        race.entities.frigateInfo.roleGroups[FrigateRoleType::AntiMine].Add(EntityDefName(u"Frigate_Tern"));
        race.entities.frigateInfo.roleGroups[FrigateRoleType::AntiMine].Add(EntityDefName(u"Frigate_Gull"));
        world.Player(0).playerDef = &race;

        const auto unit = [this](unsigned kinds) -> TestEntity& {
            TestEntity& entity = world.Create(kinds | TestKind::Damage);
            entity.baseMaxHullPoints = 10.0f;
            entity.SetCurrentHullPoints(10.0f);
            return entity;
        };
        const auto carrierWith = [&](unsigned fighterKinds) -> TestEntity& {
            TestEntity& owner = unit(TestKind::Frigate | TestKind::Armed);
            owner.isSquadOwner = true;
            owner.squadOwnerDefinition.squadTypes[0].squadTypeEntityDef = u"Squad_Wasp";
            Entity& squad = *world.CreateEntity(EntityDefName(u"Squad_Wasp"));
            owner.AddSquad(&squad);
            squad.GetISquadPtr()->AddFighter(&unit(TestKind::Fighter | fighterKinds));
            return owner;
        };
        TestEntity& mineFighterCarrier = carrierWith(TestKind::SpaceMine);
        TestEntity& armedFighterCarrier = carrierWith(TestKind::Armed);
        TestEntity& idleCarrier = unit(TestKind::Frigate | TestKind::Armed);
        idleCarrier.isSquadOwner = true;

        const struct
        {
            const char* name;
            const Entity& entity;
            // With a valuing player, then without one.
            bool may[2];
            bool makes[2];
        } rows[] = {
            {"armed squad", unit(TestKind::Squad | TestKind::Armed), {true, true}, {true, true}},
            {"mine", unit(TestKind::SpaceMine), {true, true}, {true, true}},
            {"armed module", unit(TestKind::PlanetModule | TestKind::Armed), {false, true}, {false, true}},
            {"star base", unit(TestKind::StarBase | TestKind::Armed), {false, true}, {false, true}},
            {"carrier whose fighter is a mine", mineFighterCarrier, {true, true}, {true, true}},
            {"carrier whose fighter is armed", armedFighterCarrier, {true, true}, {false, true}},
            {"carrier with no squad flying", idleCarrier, {true, true}, {false, false}},
            {"armed frigate", unit(TestKind::Frigate | TestKind::Armed), {false, false}, {false, false}},
            {"capital ship", unit(TestKind::CapitalShip | TestKind::Armed), {false, false}, {false, false}},
        };
        capture.TakeAll();
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        const RandomStream before = stream;
        for (const auto& row : rows)
        {
            for (const int withPlayer : {0, 1})
            {
                const Entity* valuingPlayer = withPlayer == 0 ? &world.Player(0) : nullptr;
                SCOPED_TRACE(std::string(row.name) + (valuingPlayer != nullptr ? ", valued" : ", no valuing player"));
                const bool may = FleetInfo::MayMakeDraws(row.entity, valuingPlayer);
                EXPECT_EQ(row.may[withPlayer], may);
                for (const bool skipUnfinished : {false, true})
                {
                    stream.Seed(777);
                    const RandomStream start = stream;
                    FleetInfo::MakeAddEntityDraws(row.entity, valuingPlayer, skipUnfinished);
                    const bool makes = stream.GetSeed() != start.GetSeed() || !capture.TakeAll().empty();
                    EXPECT_TRUE(may || !makes) << "skipUnfinished " << skipUnfinished;
                    if (!skipUnfinished)
                    {
                        EXPECT_EQ(row.makes[withPlayer], makes);
                    }
                }
            }
        }
        stream = before;
        world.Player(0).playerDef = nullptr;
        capture.ExpectNone();
    }

    // Only counted fighting hit points make a summary take time to destroy.
    TEST_F(FleetInfoSquadsTest, CombatHitPointsAreTheFightingOnes)
    {
        FleetInfo info;
        EXPECT_FALSE(info.HasCombatHitPoints());
        info.SetNonCombatHitPoints(ArmorType::Heavy, 100.0f);
        EXPECT_FALSE(info.HasCombatHitPoints());
        FleetInfo attacker;
        attacker.SetDamagePerSecond(AttackType::Enum(0), 1.0f);
        EXPECT_EQ(0.0f, info.GetTimeToDestroy(attacker));
        info.SetCombatHitPoints(ArmorType::Light, 1.0f);
        EXPECT_TRUE(info.HasCombatHitPoints());
    }
}
