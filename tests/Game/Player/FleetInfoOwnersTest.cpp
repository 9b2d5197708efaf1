// A list's strength summary looks each run of one owner's units up once:
// every unit must still count with its own owner's research and its own
// buffs and weapons as they are when the sum runs, whoever came before it
// in the list and whatever changed since the last sum.

#include "Game/Entity/Support/FleetInfo.h"

#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/BuffEntityModifier.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Research = ResearchFloatModifierType;

        IBuffDef FloatBuff(BuffEntityModifierType::Enum type, float value)
        {
            IBuffDef def;
            BuffEntityModifier& modifier = def.entityModifiers.AddNew();
            modifier.buffEntityModifierType = type;
            modifier.value.SetAllLevels(value);
            return def;
        }

        // Capital ships of players 0 and 1 in the list order A A B A A (an
        // owner change within the list and runs on both sides of it), each
        // with a gun, shields and armour; the players' research differs in
        // every figure a sum reads.
        class FleetInfoOwnersTest : public ::testing::Test
        {
        protected:
            FleetInfoOwnersTest()
            {
                definitions.Load();
                world.constants.armorFactor = 0.05f;
                for (int player = 0; player < 2; ++player)
                {
                    TestPlayer& owner = world.Player(player);
                    owner.research[size_t(Research::ArmorBaseAdjustment)] = 2.0f + float(player);
                    owner.research[size_t(Research::ShieldMaxMitigationAdjustment)] = 0.1f + 0.2f * float(player);
                    owner.research[size_t(Research::WeaponDamageAdjustment)] = 0.25f * float(player + 1);
                    owner.research[size_t(Research::WeaponRateOfFireAdjustment)] = -0.5f * float(player);
                }
                for (const int player : {0, 0, 1, 0, 0})
                {
                    TestEntity& unit = world.Create(TestKind::CapitalShip | ARMED);
                    unit.SetPlayerIndex(player, 0);
                    unit.damageDefinition.armorType = ArmorType::Heavy;
                    unit.baseMaxHullPoints = 1000.0f;
                    unit.baseMaxShieldPoints = 300.0f;
                    unit.baseArmorPoints = 3.0f;
                    unit.SetCurrentHullPoints(700.0f + 10.0f * float(units.size()));
                    unit.SetCurrentShieldPoints(100.0f + float(units.size()));
                    unit.weaponOwnerDefinition.m_weaponDefs.Add(Gun(40.0f + float(units.size()), 5000.0f, 2.0f));
                    unit.weaponOwnerDefinition.m_weaponDefs.Add(Gun(15.0f, 5000.0f, 0.5f));
                    unit.weaponOwnerDefinition.m_PrimaryAttackType = AttackType::ANTIHEAVY;
                    unit.CreateWeapons();
                    units.push_back(&unit);
                    list.PushBack(&unit);
                }
            }

            // The sums as each unit answers alone, each looking its owner up
            // afresh, in the list's order; the units of leftOut left out.
            void ExpectSumOfUnitsAlone(const FleetInfo& info, int leftOut) const
            {
                float hitPoints = 0.0f;
                float damagePerSecond = 0.0f;
                for (const TestEntity* unit : units)
                {
                    if (unit->GetPlayerIndex() != leftOut)
                    {
                        hitPoints += unit->GetEffectiveHitPoints();
                        damagePerSecond += unit->GetTotalDamagePerSecond();
                    }
                }
                EXPECT_EQ(info.GetCombatHitPoints(ArmorType::Heavy), hitPoints);
                EXPECT_EQ(info.GetDamagePerSecond(AttackType::ANTIHEAVY), damagePerSecond);
            }

            void Sum(FleetInfo& info, int leftOut)
            {
                info.Reset();
                info.AddEntities(list, &world.Player(0), true, leftOut);
            }

            ReportCapture capture;
            CombatDefinitions definitions;
            TestWorld world{2};
            std::vector<TestEntity*> units;
            EntityList list;
        };
    }

    TEST_F(FleetInfoOwnersTest, EachUnitCountsWithItsOwnersResearchAcrossOwnerChangesInTheList)
    {
        // (The last test's owner change shows that a unit counted with the
        // other owner's research changes both sums.)
        for (const int leftOut : {FleetInfo::NO_OWNER_LEFT_OUT, 0, 1})
        {
            SCOPED_TRACE(leftOut);
            FleetInfo info;
            Sum(info, leftOut);
            ExpectSumOfUnitsAlone(info, leftOut);
        }
        // A single entity's sum and a list's agree.
        FleetInfo one;
        one.AddEntity(units[2], &world, false, &world.Player(0), true);
        EXPECT_EQ(one.GetCombatHitPoints(ArmorType::Heavy), units[2]->GetEffectiveHitPoints());
        EXPECT_EQ(one.GetDamagePerSecond(AttackType::ANTIHEAVY), units[2]->GetTotalDamagePerSecond());
        capture.ExpectNone();
    }

    // A sum after each change sees it: nothing of the owner, its research or
    // a unit's figures is kept from one sum to the next.
    TEST_F(FleetInfoOwnersTest, ASumSeesEveryChangeSinceTheLast)
    {
        const struct
        {
            const char* name;
            std::function<void()> change;
        } rows[] = {
            {"armour research gained",
             [this] { world.Player(0).research[size_t(Research::ArmorBaseAdjustment)] += 4.0f; }},
            {"weapon damage research gained",
             [this] { world.Player(1).research[size_t(Research::WeaponDamageAdjustment)] += 1.0f; }},
            {"a shield buff on a unit",
             [this] {
                 units[3]->AddBuffModifiers(FloatBuff(BuffEntityModifierType::ShieldMitigation, 0.2f), 0);
             }},
            {"a weapon lost",
             [this] {
                 units[1]->ReleaseWeapons();
                 units[1]->weaponOwnerDefinition.m_weaponDefs.Clear();
                 units[1]->weaponOwnerDefinition.m_weaponDefs.Add(Gun(40.0f, 5000.0f, 2.0f));
                 units[1]->CreateWeapons();
             }},
            {"an owner change", [this] { units[3]->SetPlayerIndex(1, 0); }},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            FleetInfo info;
            Sum(info, FleetInfo::NO_OWNER_LEFT_OUT);
            const float hitPointsBefore = info.GetCombatHitPoints(ArmorType::Heavy);
            const float damageBefore = info.GetDamagePerSecond(AttackType::ANTIHEAVY);
            row.change();
            Sum(info, FleetInfo::NO_OWNER_LEFT_OUT);
            EXPECT_TRUE(info.GetCombatHitPoints(ArmorType::Heavy) != hitPointsBefore ||
                        info.GetDamagePerSecond(AttackType::ANTIHEAVY) != damageBefore);
            ExpectSumOfUnitsAlone(info, FleetInfo::NO_OWNER_LEFT_OUT);
        }
        capture.ExpectNone();
    }
}
