/*
 * Runs damage through small test worlds and checks what it leaves behind: shields, hull, deaths,
 * rewards, notices, statistics, wreck pieces and shield meshes. ReceiveDamage only queues an
 * applier on the target and adds to its pending damage; a later fast update delivers it, so a test
 * deals a hit, ticks the world and then reads the unit. Unit, Hit and Deal build the usual scene,
 * and KillSetup the one where a death is the subject. Research, armour factor and hit chance are
 * set directly on the world and its players. A ReportCapture gathers reports, and those a test
 * expects are taken out of it so that ExpectNone can vouch for the rest.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Types/Debris.h"
#include "Game/Entity/Types/DebrisDef.h"
#include "Game/Player/Price.h"
#include "Engine/Platform/TextConversion.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestCultureStep.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kvar::Test::DamageTests
{
    namespace
    {
        // The Damage kind has the world run the unit's damage updates, and the Buffs kind lets a
        // test apply modifiers to it. The over-time test leaves Damage out and calls FastUpdate
        // itself.
        constexpr unsigned UNIT = TestKind::Frigate | TestKind::Damage | TestKind::Buffs;
        constexpr unsigned CAPITAL = TestKind::CapitalShip | TestKind::Damage | TestKind::Buffs;

        // Attack type, damage type and weapon class are the same for every hit built here, so
        // tests differ only in amount, in what is affected and in how it is applied. With Deal's
        // default delay and duration of 0, the default BACKLOADED hit lands whole in one update.
        DamageInfo Hit(float amount, DamageAffectType::Enum affect = DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                       DamageApplyType::Enum apply = DamageApplyType::BACKLOADED)
        {
            return DamageInfo(AttackType::ANTIHEAVY, affect, apply, DamageType::PHYSICAL, WeaponClassType::GAUSS,
                              amount);
        }

        // Maxima go in before the current points, so the unit starts full and its current values
        // are at no moment above their limits. The world owns the unit; the reference is good only
        // as long as the world keeps it.
        TestEntity& Unit(TestWorld& world, unsigned kinds, float hull, float shields, int owner = -1)
        {
            TestEntity& unit = world.Create(kinds);
            unit.baseMaxHullPoints = hull;
            unit.baseMaxShieldPoints = shields;
            unit.SetCurrentHullPoints(hull);
            unit.SetCurrentShieldPoints(shields);
            // An owner of -1 means that no player is set at all, which is how the ownerless cases
            // are made.
            if (owner != -1)
            {
                unit.SetPlayerIndex(owner, 0);
            }
            return unit;
        }

        // A hit that lands whatever the roll, on the target's next fast update.
        void Deal(TestEntity& target, Entity* dealer, const DamageInfo& info, float delay = 0.0f,
                  float duration = 0.0f)
        {
            // The two null pointers decline the hull-hit and shield-hit answers. The first true
            // makes the hit certain, so no roll is needed, and the second lets a sharing buff pass
            // part of it on.
            target.ReceiveDamage(nullptr, nullptr, dealer, info, delay, duration, true, true, true);
        }

        // Returns a copy, so a list taken here does not grow with later events; call again after
        // further ticks to see new ones.
        std::vector<std::string> Events(TestWorld& world, int player) { return world.Player(player).damageEvents; }
    }

    // One hit on a fresh unit: what shields and hull keep.
    TEST(Damage, ShieldsTakeTheHitFirstAndArmourScalesTheHull)
    {
        // One row sets up a unit, deals a single hit and names what must remain. The expected
        // values are the points left, not the damage done.
        struct Case
        {
            const char* name;
            float armor;
            // Goes into the world's armour factor, which multiplies the unit's armour before the
            // reduction is worked out.
            float k;
            float shields;
            float hull;
            DamageAffectType::Enum affect;
            float amount;
            // Set as the owner's research; as the unit has no mitigation of its own here, this is
            // the whole share of the hit that is lost.
            float mitigationResearch;
            float expectedShields;
            float expectedHull;
        };
        // With armour a and factor k, the reduction is a*k/(1+a*k) for positive armour: 1*1/2
        // leaves 5 of 10. Negative armour gives plain a*k: 100 becomes 105, so 200 hull falls to
        // 95. Mitigation comes off the whole hit before shields take their part: 40 at one half is
        // 20, of which shields take 10 and the hull 10. A shields-only hit loses whatever the
        // shields can't take; it does not spill into the hull.
        const Case cases[] = {
            {"no armour", 0.0f, 0.05f, 0.0f, 100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, 10.0f, 0.0f, 0.0f,
             90.0f},
            {"negative armour adds 5 %", -1.0f, 0.05f, 0.0f, 200.0f, DamageAffectType::AFFECTS_ONLY_HULL, 100.0f, 0.0f,
             0.0f, 95.0f},
            {"armour 1 with k 1 halves", 1.0f, 1.0f, 0.0f, 100.0f, DamageAffectType::AFFECTS_ONLY_HULL, 10.0f, 0.0f,
             0.0f, 95.0f},
            {"shields only, shields empty", 0.0f, 0.0f, 0.0f, 100.0f, DamageAffectType::AFFECTS_ONLY_SHIELDS, 30.0f,
             0.0f, 0.0f, 100.0f},
            {"shields only, shields up", 0.0f, 0.0f, 50.0f, 100.0f, DamageAffectType::AFFECTS_ONLY_SHIELDS, 30.0f, 0.0f,
             20.0f, 100.0f},
            {"hull only passes the shields", 0.0f, 0.0f, 50.0f, 100.0f, DamageAffectType::AFFECTS_ONLY_HULL, 30.0f,
             0.0f, 50.0f, 70.0f},
            {"shields then hull", 0.0f, 0.0f, 20.0f, 100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, 30.0f, 0.0f,
             0.0f, 90.0f},
            {"half mitigation", 0.0f, 0.0f, 10.0f, 100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, 40.0f, 0.5f,
             0.0f, 90.0f},
            {"full mitigation swallows", 0.0f, 0.0f, 10.0f, 100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, 500.0f,
             1.0f, 10.0f, 100.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            // A new world for each row keeps queued damage, research and constants of one row out
            // of the next.
            TestWorld world(1);
            world.constants.armorFactor = c.k;
            world.Player(0).research[ResearchFloatModifierType::ShieldMaxMitigationAdjustment] = c.mitigationResearch;
            TestEntity& unit = Unit(world, UNIT, c.hull, c.shields, 0);
            unit.baseArmorPoints = c.armor;
            Deal(unit, nullptr, Hit(c.amount, c.affect));
            // Pending damage counts the amount as dealt, before mitigation and armour: the fully
            // mitigated row still shows 500 here although nothing will be lost.
            EXPECT_FLOAT_EQ(unit.GetTotalPendingDamage(), c.amount);
            world.Tick();
            world.Tick();
            EXPECT_FLOAT_EQ(unit.GetCurrentShieldPoints(), c.expectedShields);
            EXPECT_FLOAT_EQ(unit.GetCurrentHullPoints(), c.expectedHull);
            // Compared exactly: delivery must take off just what queuing added, even when
            // mitigation swallowed the hit, or a remainder would build up over many hits.
            EXPECT_EQ(unit.GetTotalPendingDamage(), 0.0f);
            EXPECT_FALSE(unit.IsDead());
            capture.ExpectNone();
        }
    }

    // The game debug menu's "Damage Disabled", read through the galaxy,
    // drops a hit; switched off again, the same hit lands.
    TEST(Damage, TheDebugMenusDamageDisabledDropsAHit)
    {
        ReportCapture capture;
        TestWorld world(1);
        GameDebugMenu menu(world);
        // The world keeps a pointer to the menu and reads its switches from there, so the menu
        // must stay alive until the pointer is replaced.
        world.SetDebugSwitches(&menu);
        TestEntity& unit = Unit(world, UNIT, 100.0f, 0.0f, 0);
        menu.GetSwitch(GameDebugMenu::Switch::DamageDisabled).Execute(true);
        Deal(unit, nullptr, Hit(10.0f));
        world.Tick();
        world.Tick();
        EXPECT_FLOAT_EQ(100.0f, unit.GetCurrentHullPoints());
        // Execute toggles: the same call with the same argument, made a second time, switches
        // damage back on.
        menu.GetSwitch(GameDebugMenu::Switch::DamageDisabled).Execute(true);
        Deal(unit, nullptr, Hit(10.0f));
        world.Tick();
        world.Tick();
        EXPECT_FLOAT_EQ(90.0f, unit.GetCurrentHullPoints());
        // The menu was declared after the world and so is destroyed first; giving the world its
        // own switches back leaves no pointer to a dead menu while the world is torn down.
        world.SetDebugSwitches(&world);
        capture.ExpectNone();
    }

    // Checks the figures a unit reports about itself rather than the result of a delivered hit. No
    // tick runs here, so the one hit dealt stays pending to the end.
    TEST(Damage, ArmourReductionAndEffectiveHitPoints)
    {
        ReportCapture capture;
        TestWorld world(1);
        world.constants.armorFactor = 0.05f;
        TestEntity& unit = Unit(world, UNIT, 100.0f, 0.0f, 0);
        EXPECT_EQ(unit.GetArmorDamageReduction(&world), 0.0f);
        unit.baseArmorPoints = -1.0f;
        // Negative armour takes the straight line -1 * 0.05 and not the a*k/(1+a*k) curve, so the
        // reduction is below zero and the hit grows by 5 %.
        EXPECT_FLOAT_EQ(unit.GetArmorDamageReduction(&world), -0.05f);
        // A negative research adjustment divides.
        world.Player(0).research[ResearchFloatModifierType::HullPointsMaxAdjustment] = -0.5f;
        // An adjustment of -0.5 gives 100 / (1 + 0.5), about 66.7; multiplying by 1 - 0.5 would
        // have given 50.
        EXPECT_FLOAT_EQ(unit.GetMaxHullPoints(&world), 100.0f / 1.5f);
        // Asked without a galaxy, the owner's research is left out and the base maximum comes
        // back.
        EXPECT_FLOAT_EQ(unit.GetMaxHullPoints(nullptr), 100.0f);

        // Full mitigation: infinite effective hit points, never doomed.
        world.Player(0).research[ResearchFloatModifierType::ShieldMaxMitigationAdjustment] = 1.0f;
        // Far more than the hull can stand, so only the mitigation decides whether the unit counts
        // as doomed.
        Deal(unit, nullptr, Hit(1.0e6f));
        // Effective hit points divide by the share of damage that gets through; with full
        // mitigation that share is 0.
        EXPECT_TRUE(std::isinf(unit.GetEffectiveHitPoints()));
        EXPECT_FALSE(unit.WillDieFromPendingDamage());
        world.Player(0).research[ResearchFloatModifierType::ShieldMaxMitigationAdjustment] = 0.0f;
        // The hit is the same queued one as before. Mitigation is read when the question is asked
        // and not stored when the damage is queued, so changing the research changes the answer.
        EXPECT_TRUE(unit.WillDieFromPendingDamage());
        EXPECT_TRUE(IDamage::WillEntityDieFromPendingDamage(&unit));
        capture.ExpectNone();
    }

    // A type's reference entity stands in no galaxy: valued for its player
    // (the computer players weigh the ships they would build so), its armour
    // is its record's, silently. An entity in play must be given its galaxy.
    TEST(Damage, AnOwnerInNoGalaxyTakesItsRecordsArmourAndSaysNothing)
    {
        ReportCapture capture;
        TestWorld world(1);
        world.constants.armorFactor = 0.05f;
        world.Player(0).research[ResearchFloatModifierType::ArmorBaseAdjustment] = 4.0f;
        TestEntity& unit = Unit(world, UNIT, 100.0f, 0.0f, 0);
        unit.baseArmorPoints = 2.0f;
        // 2 points of the unit's own plus 4 from research.
        EXPECT_FLOAT_EQ(unit.GetArmorPoints(&world), 6.0f);
        // Only the report matters, so the returned value is dropped.
        unit.GetArmorPoints(nullptr);
        // TakeTexts also empties the capture, which the final ExpectNone relies on.
        EXPECT_EQ(capture.TakeTexts(), std::vector<std::u16string>{u"galaxy != NULL"});

        unit.SetGalaxy(nullptr);
        // Must hold before the next checks: if the player could not be found, the research would
        // be missing for that reason and the plain 2 points would prove nothing.
        ASSERT_NE(OwnerPlayerOf(&unit), nullptr) << "the player is still found, through the running galaxy";
        EXPECT_FLOAT_EQ(unit.GetArmorPoints(nullptr), 2.0f);
        // Armour 2 at factor 0.05 gives 0.1, a reduction of 0.1/1.1 or about 0.091, and so
        // 100/0.909 = 110 effective points. With the research counted, the armour would be 6 and
        // the result 130.
        EXPECT_FLOAT_EQ(unit.GetEffectiveHitPoints(), 100.0f / (1.0f - 0.1f / 1.1f));
        // A galaxy passed in explicitly brings the research back, even though the unit itself
        // stands in none.
        EXPECT_FLOAT_EQ(unit.GetArmorPoints(&world), 6.0f);
        // Put back before the world is torn down, so the unit ends in the galaxy it was created
        // in.
        unit.SetGalaxy(&world);
        capture.ExpectNone();
    }

    // A caller asking many entities of one player keeps the player's
    // research once: whatever kind each entity is, and whichever research it
    // reads first, each must come to what it works out alone.
    TEST(Damage, OneOwnersResearchServesEachOfItsEntities)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef armour = PlainBuff();
        armour.entityModifiers.Add(Modifier(BuffEntityModifierType::ArmorAsDamageTarget, 3.0f));
        armour.entityModifiers.Add(Modifier(BuffEntityModifierType::ShieldMitigation, 0.125f));
        definitions.Add("Buff_Armour", armour);
        definitions.Load();
        TestWorld world(1);
        world.constants.armorFactor = 0.05f;
        // The amounts differ from type to type, so a unit served the value of another type would
        // come to other effective hit points.
        const std::pair<ResearchFloatModifierType::Enum, float> research[] = {
            {ResearchFloatModifierType::ArmorBaseAdjustment, 1.0f},
            {ResearchFloatModifierType::StarBaseArmorAdjustment, 2.0f},
            {ResearchFloatModifierType::TacticalStructureArmorAdjustment, 4.0f},
            {ResearchFloatModifierType::CargoShipArmorBaseAdjustment, 8.0f},
            {ResearchFloatModifierType::ShieldMaxMitigationAdjustment, 0.25f},
        };
        for (const auto& [type, value] : research)
        {
            world.Player(0).research[type] = value;
        }
        TestEntity& frigate = Unit(world, UNIT, 300.0f, 40.0f, 0);
        TestEntity& starBase = Unit(world, TestKind::StarBase | TestKind::Damage | TestKind::Buffs, 300.0f, 40.0f, 0);
        TestEntity& cargoShip = Unit(world, TestKind::CargoShip | TestKind::Damage | TestKind::Buffs, 300.0f, 40.0f, 0);
        TestEntity& module = Unit(world, TestKind::PlanetModule | TestKind::Damage | TestKind::Buffs, 300.0f, 40.0f, 0);
        module.planetModuleDefinition.planetUpgradeSlotCount = 1.0f;
        TestEntity& buffed = Unit(world, UNIT, 300.0f, 40.0f, 0);
        buffed.ApplyBuff(EntityDefName(u"Buff_Armour"), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
        // The buff has to be in effect before the figures are taken; otherwise the buffed frigate
        // would equal the plain one and the set below would come out one short.
        world.Tick();
        TestEntity* const units[] = {&frigate, &starBase, &cargoShip, &module, &buffed};
        // Equal values collapse in a set, so a size equal to the number of units shows that no two
        // share a figure.
        std::set<float> alone;
        int doomed = 0;
        for (TestEntity* unit : units)
        {
            // No tick follows, so the 700 points stay pending for both rounds of questions below.
            // Sharing is switched off, which keeps the whole amount on the unit itself.
            unit->ReceiveDamage(nullptr, nullptr, nullptr, Hit(700.0f), 1.0f, 0.0f, true, false, true);
            alone.insert(unit->GetEffectiveHitPoints());
            doomed += unit->WillDieFromPendingDamage() ? 1 : 0;
        }
        // Every kind adds research of its own; the weaker die of the damage on its way.
        EXPECT_EQ(alone.size(), std::size(units));
        // Some units must be doomed and some not; otherwise the comparison of
        // WillDieFromPendingDamage below would only see one of its two answers.
        EXPECT_GT(doomed, 0);
        EXPECT_LT(doomed, int(std::size(units)));
        // Asked in both orders: what one kind read first serves the others.
        for (bool reversed : {false, true})
        {
            // Made anew for each order, so the second pass starts with nothing read yet and the
            // buffed frigate, last in the first pass, is now the one that reads first.
            const IDamage::OwnerResearch kept(OwnerPlayerOf(&frigate));
            for (size_t i = 0; i < std::size(units); ++i)
            {
                TestEntity& unit = *units[reversed ? std::size(units) - 1 - i : i];
                SCOPED_TRACE(unit.GetEntityID());
                // Compared without tolerance: the kept research must lead to the same bits, since
                // a tiny difference could tip a comparison between two units.
                EXPECT_EQ(unit.GetEffectiveHitPoints(kept), unit.GetEffectiveHitPoints());
                EXPECT_EQ(unit.WillDieFromPendingDamage(kept), unit.WillDieFromPendingDamage());
            }
        }
        capture.ExpectNone();
    }

    // The bonus is lifted to a floor, grows with the damage received and stops at the unit's own
    // maximum mitigation.
    TEST(Damage, ShieldBonusGrowsWithDamageAndDecaysToItsFloor)
    {
        ReportCapture capture;
        TestWorld world(1);
        world.Player(0).shieldData.shieldAbsorbGrowthPerDamage = 0.01f;
        // With no decay the bonus does not sink between ticks, so the figures below come from
        // floor, growth and cap alone.
        world.Player(0).shieldData.shieldAbsorbDecayRate = 0.0f;
        world.Player(0).shieldData.shieldAbsorbBaseMin = 0.1f;
        TestEntity& unit = Unit(world, UNIT, 100.0f, 50.0f, 0);
        // The cap for the bonus in the last step.
        unit.baseMaxShieldMitigation = 0.3f;
        // The floor applies at the first fast update.
        world.Tick();
        EXPECT_FLOAT_EQ(unit.GetShieldBonus(), 0.1f);
        Deal(unit, nullptr, Hit(10.0f));
        world.Tick();
        world.Tick();
        // 10 points at 0.01 each add 0.1 to the floor of 0.1.
        EXPECT_FLOAT_EQ(unit.GetShieldBonus(), 0.2f);
        // Growth alone would add 10, so the cap of 0.3 has to hold. The hit is for shields only
        // because 1000 points would otherwise destroy the hull of 100.
        Deal(unit, nullptr, Hit(1000.0f, DamageAffectType::AFFECTS_ONLY_SHIELDS));
        world.Tick();
        world.Tick();
        EXPECT_FLOAT_EQ(unit.GetShieldBonus(), 0.3f);
        capture.ExpectNone();
    }

    // A miss must leave the target untouched but still use up its roll. The random stream is
    // shared and deterministic, so one draw too many or too few would shift the results of
    // everything drawn afterwards.
    TEST(Damage, MissedHitDrawsOnceAndChangesNothing)
    {
        ReportCapture capture;
        TestWorld world(1);
        world.constants.chanceToHit = 0.0f;
        TestEntity& unit = Unit(world, UNIT, 100.0f, 0.0f, 0);
        // A copy of the stream, moved on by one draw without touching the real one; it shows where
        // the real stream must stand after the miss.
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        expected.NextUnit();
        // Both start as true, so finding them false shows that the call wrote them, not that it
        // left them alone.
        bool hullHit = true;
        bool shieldHit = true;
        // The first flag is false: the hit is not guaranteed and has to roll against a chance of
        // 0.
        unit.ReceiveDamage(&hullHit, &shieldHit, nullptr, Hit(10.0f), 0.0f, 0.0f, false, true, true);
        EXPECT_FALSE(hullHit);
        EXPECT_FALSE(shieldHit);
        EXPECT_EQ(unit.GetDamageAppliers().Size(), 0);
        EXPECT_EQ(unit.GetTotalPendingDamage(), 0.0f);
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetSeed(), expected.GetSeed());
        capture.ExpectNone();
    }

    // A hit on a unit under a sharing buff is split when it is received, not when it is delivered:
    // both units show their part as pending before any tick.
    TEST(Damage, SharingQueuesTheRestAndPassesTheShareWithoutARoll)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef share = PlainBuff();
        share.entityModifiers.Add(Modifier(BuffEntityModifierType::DamageSharing, 0.25f));
        definitions.Add("Buff_Share", share);
        definitions.Load();
        TestWorld world(1);
        TestEntity& target = Unit(world, UNIT, 1000.0f, 0.0f, 0);
        TestEntity& partner = Unit(world, UNIT, 1000.0f, 0.0f, 0);
        // The partner goes in with the buff, and it is the one that later receives the shared
        // part.
        target.ApplyBuff(EntityDefName(u"Buff_Share"), &partner, nullptr, &partner, nullptr, 0, 0.0f, 0.0f);
        world.Tick();
        world.Tick();
        // Stops the test here if the buff is not in effect, as the split below would then fail for
        // an unrelated reason.
        ASSERT_FLOAT_EQ(target.GetFloatModifierValue(BuffEntityModifierType::DamageSharing), 0.25f);

        // The shared part needs no roll: with no chance to hit, a roll for
        // the partner would miss.
        world.constants.chanceToHit = 0.0f;
        bool hullHit = false;
        // Guaranteed, so the target's own part lands despite the chance of 0; what is left to show
        // is that the partner's part is not rolled for either.
        target.ReceiveDamage(&hullHit, nullptr, nullptr, Hit(100.0f), 0.0f, 0.0f, true, true, true);
        EXPECT_TRUE(hullHit);
        // 100 * (1 - 0.25) stays with the target and 100 * 0.25 goes to the partner, so nothing is
        // lost or counted twice.
        EXPECT_FLOAT_EQ(target.GetTotalPendingDamage(), 75.0f);
        EXPECT_FLOAT_EQ(partner.GetTotalPendingDamage(), 25.0f);
        world.Tick();
        world.Tick();
        EXPECT_FLOAT_EQ(target.GetCurrentHullPoints(), 925.0f);
        EXPECT_FLOAT_EQ(partner.GetCurrentHullPoints(), 975.0f);
        // Without sharing allowed, the whole hit stays.
        target.ReceiveDamage(nullptr, nullptr, nullptr, Hit(100.0f), 0.0f, 0.0f, true, false, true);
        // Exactly the new 100: the 75 of the first hit has already left the pending sum on
        // delivery.
        EXPECT_FLOAT_EQ(target.GetTotalPendingDamage(), 100.0f);
        capture.ExpectNone();
    }

    // The appliers, run by hand at chosen times on a unit the world does not update.
    TEST(Damage, OverTimeApplierDeliversEvenlyAndEnds)
    {
        ReportCapture capture;
        TestWorld world(1);
        // Without the Damage kind, TickUntil moves only the clock, and the unit's step is as long
        // as the time between two FastUpdate calls.
        TestEntity& unit = Unit(world, TestKind::Frigate, 1000.0f, 0.0f);
        Deal(unit, nullptr, Hit(100.0f, DamageAffectType::AFFECTS_ONLY_HULL, DamageApplyType::OVERTIME), 0.0f, 10.0f);
        std::vector<float> delivered;
        float hull = unit.GetCurrentHullPoints();
        // 100 points over 10 seconds are 10 a second. Steps of 3 seconds deliver 30 three times;
        // the fourth reaches past the end at 10 and delivers just the last 10, not 30.
        for (double t : {3.0, 6.0, 9.0, 12.0})
        {
            world.TickUntil(t);
            unit.FastUpdate();
            delivered.push_back(hull - unit.GetCurrentHullPoints());
            hull = unit.GetCurrentHullPoints();
        }
        ASSERT_EQ(delivered.size(), 4u);
        EXPECT_NEAR(delivered[0], 30.0f, 1e-3f);
        EXPECT_NEAR(delivered[1], 30.0f, 1e-3f);
        EXPECT_NEAR(delivered[2], 30.0f, 1e-3f);
        EXPECT_NEAR(delivered[3], 10.0f, 1e-3f);
        // A finished applier must leave the list, and the pending sum must return to exactly 0
        // after four partial deliveries.
        EXPECT_EQ(unit.GetDamageAppliers().Size(), 0);
        EXPECT_EQ(unit.GetTotalPendingDamage(), 0.0f);

        // A duration of 0 delivers at once, and so does one shorter than the step.
        for (float duration : {0.0f, 1.0f})
        {
            Deal(unit, nullptr, Hit(50.0f, DamageAffectType::AFFECTS_ONLY_HULL, DamageApplyType::OVERTIME), 0.0f,
                 duration);
            // Read after Deal, which is fine because dealing only queues: the hull does not move
            // until FastUpdate runs.
            const float before = unit.GetCurrentHullPoints();
            // A tick is a hundredth of a second, so this turns the current tick into seconds and
            // goes 3 further, longer than either duration.
            world.TickUntil(world.GetTickCount() * 0.01 + 3.0);
            unit.FastUpdate();
            EXPECT_FLOAT_EQ(before - unit.GetCurrentHullPoints(), 50.0f);
            EXPECT_EQ(unit.GetDamageAppliers().Size(), 0);
        }
        capture.ExpectNone();
    }

    // Running out of time is a death with no killer. The test keeps ticking after the death to
    // show that the expired time does not kill the unit again.
    TEST(Damage, ExpiryKillsOnceWithoutAKiller)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& unit = Unit(world, UNIT, 100.0f, 0.0f, 0);
        // Longer than the test runs, so the dead unit is still there to be looked at.
        unit.deathDuration = 100.0f;
        unit.SetExpiryTime(1.0f);
        world.TickUntil(0.9);
        EXPECT_FALSE(unit.IsDead());
        world.TickUntil(1.2);
        EXPECT_TRUE(unit.IsDead());
        world.TickUntil(2.0);
        // One entry means one death, and -1 stands for no killer.
        EXPECT_EQ(unit.deathKillers, std::vector<int>{-1});
        EXPECT_EQ(world.DeadEntities().Size(), 1);
        // A temporary entity is not counted.
        EXPECT_TRUE(Events(world, 0).empty());
        // An expiry of 0 never expires.
        TestEntity& other = Unit(world, UNIT, 100.0f, 0.0f, 0);
        other.SetExpiryTime(0.0f);
        world.TickUntil(3.0);
        EXPECT_FALSE(other.IsDead());
        capture.ExpectNone();
    }

    // Restoring is worked out from the time that passes while it is allowed; time spent paused is
    // not made up afterwards.
    TEST(Damage, RegenerationPausesWhileTheUnitCannotRegenerate)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& unit = Unit(world, UNIT, 100.0f, 50.0f, 0);
        unit.baseHullPointRestoreRate = 10.0f;
        unit.baseShieldPointRestoreRate = 5.0f;
        unit.SetCurrentHullPoints(50.0f);
        unit.SetCurrentShieldPoints(0.0f);
        unit.canRegenerate = false;
        world.TickUntil(1.0);
        EXPECT_EQ(unit.GetCurrentHullPoints(), 50.0f);
        unit.canRegenerate = true;
        world.TickUntil(2.0);
        // One second at 10 a second on top of 50. Had the paused first second been counted too,
        // this would be 70. The tolerance leaves room for the length of an update step.
        EXPECT_NEAR(unit.GetCurrentHullPoints(), 60.0f, 0.2f);
        EXPECT_NEAR(unit.GetCurrentShieldPoints(), 5.0f, 0.1f);
        world.TickUntil(12.0);
        // Ten more seconds would add 100 hull and 50 shield points, past both maxima, so the
        // values must stop exactly there.
        EXPECT_EQ(unit.GetCurrentHullPoints(), 100.0f);
        EXPECT_EQ(unit.GetCurrentShieldPoints(), 50.0f);
        capture.ExpectNone();
    }

    // A death callback may deal damage while the unit's applier list is being worked through. Such
    // a hit must not enter the list, as adding to it in the middle of that pass could upset the
    // loop.
    TEST(Damage, DamageQueuedWhileAppliersRunIsDropped)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& unit = Unit(world, UNIT, 10.0f, 0.0f, 0);
        unit.deathDuration = 100.0f;
        // Runs from inside the delivery of the 20-point hit below, which is more than the 10 hull
        // points can take.
        unit.onDeath = [&unit] { Deal(unit, nullptr, Hit(5.0f)); };
        Deal(unit, nullptr, Hit(20.0f));
        world.Tick();
        world.Tick();
        EXPECT_TRUE(unit.IsDead());
        // Empty means both that the deadly hit was finished and that the one dealt from the
        // callback was not queued.
        EXPECT_EQ(unit.GetDamageAppliers().Size(), 0);
        capture.ExpectNone();
    }

    // A kill by player 0's frigate of player 1's frigate at a planet where
    // capital ships of several players stand.
    struct KillSetup
    {
        // Player 0 kills, player 1 loses the victim, and player 2 looks on as a friend of player
        // 0. A killer owner of -1 makes the killer ownerless. The killer gets no parent, so only
        // what a test adds stands with the victim at the planet.
        explicit KillSetup(int killerOwner = 0, bool temporary = false)
            : world(3)
            , planet(world.Create(TestKind::Planet))
            , killer(Unit(world, UNIT, 100.0f, 0.0f, killerOwner))
            , victim(Unit(world, UNIT, 10.0f, 0.0f, 1))
        {
            victim.experienceForDestroying = 90.0f;
            victim.deathDuration = 100.0f;
            if (temporary)
            {
                // Having an expiry time is what makes the victim temporary. 1000 seconds is far
                // beyond the test, so the victim still dies of the hit.
                victim.SetExpiryTime(1000.0f);
            }
            victim.SetParent(&planet);
            // Entered on player 2's side only: player 2 counts player 0 as a friend.
            world.Player(2).friends.insert(0);
        }

        // A ship placed at the victim's planet, where it can be considered for a share of the
        // experience.
        TestEntity& Capital(int owner, int level)
        {
            TestEntity& ship = Unit(world, CAPITAL, 100.0f, 0.0f, owner);
            ship.experienceLevelIndex = level;
            ship.SetParent(&planet);
            return ship;
        }

        // 100 points against 10 of hull: the victim dies in the ticks run here, so rewards and
        // events can be read right after the call.
        void KillVictim()
        {
            Deal(victim, &killer, Hit(100.0f));
            world.Tick();
            world.Tick();
        }

        // Declaration order matters, as members are built in it. The capture comes before the
        // world to catch reports from building it and, being destroyed after it, from tearing it
        // down; the references come last because the world creates what they name.
        ReportCapture capture;
        TestWorld world;
        TestEntity& planet;
        TestEntity& killer;
        TestEntity& victim;
    };

    // Follows a single kill through to its rewards, then tries to kill the same unit again to show
    // that none of them is given twice.
    TEST(Damage, DeathPaysBountyAndSharesExperienceOnce)
    {
        KillSetup setup;
        TestEntity& own = setup.Capital(0, 3);
        TestEntity& friendly = setup.Capital(2, 0);
        // A ship at level index 9 takes no experience, and as the sums below show, it does not
        // make the others' shares smaller either.
        TestEntity& topLevel = setup.Capital(0, 9);
        TestEntity& victimsOwn = setup.Capital(1, 0);
        // An adjustment of 1 adds the whole amount once more, doubling what player 2's ship
        // receives.
        setup.world.Player(2).research[ResearchFloatModifierType::ExperienceAwardedAdjustment] = 1.0f;
        setup.KillVictim();
        ASSERT_TRUE(setup.victim.IsDead());
        const std::string id = std::to_string(setup.victim.GetEntityID());
        const std::string killerID = std::to_string(setup.killer.GetEntityID());
        EXPECT_EQ(setup.victim.deathKillers, std::vector<int>{setup.killer.GetEntityID()});
        // The order is checked as well as the content: kill, bounty, then quest for the killer's
        // side; loss, then quest for the victim's side. The bystander, player 2, is not checked
        // here.
        EXPECT_EQ(Events(setup.world, 0), (std::vector<std::string>{"kill " + id, "bounty " + id, "quest " + id + " " + killerID}));
        EXPECT_EQ(Events(setup.world, 1), (std::vector<std::string>{"loss " + id, "quest " + id + " " + killerID}));
        // 90 is split between the two ships that can take it, 45 each; split among all four ships
        // it would be 22.5. The friendly ship's 45 is then doubled by its owner's research to 90.
        EXPECT_FLOAT_EQ(own.experience, 45.0f);
        EXPECT_FLOAT_EQ(friendly.experience, 90.0f);
        EXPECT_EQ(topLevel.experience, 0.0f);
        EXPECT_EQ(victimsOwn.experience, 0.0f);

        // Dead is dead: more damage, expiry or a second kill change nothing.
        setup.victim.Kill(&setup.killer, true);
        Deal(setup.victim, &setup.killer, Hit(100.0f));
        setup.world.Tick();
        setup.world.Tick();
        EXPECT_EQ(setup.victim.deathKillers.size(), 1u);
        EXPECT_EQ(Events(setup.world, 0).size(), 3u);
        EXPECT_EQ(setup.world.DeadEntities().Size(), 1);
        // Detached from the galaxy's systems of the living by the damage
        // step, once: its planet files it among its dead children.
        EXPECT_EQ(setup.victim.detachedFromGalaxy, 1);
        EXPECT_EQ(setup.victim.GetParent(), &setup.planet);
        EXPECT_TRUE(setup.planet.GetDeadChildren().Contains(&setup.victim));
        setup.capture.ExpectNone();
    }

    // Three kills, each in a scope and world of its own: of a friend's unit, by an ownerless unit,
    // and of a temporary unit.
    TEST(Damage, NoExperienceForFriendlyOrOwnerlessKillsNorStatisticsForTemporaryUnits)
    {
        {
            KillSetup friendlyKill;
            TestEntity& own = friendlyKill.Capital(0, 0);
            // The friendship is entered on the victim's side, which is enough to keep the killer's
            // ships from gaining experience.
            friendlyKill.world.Player(1).friends.insert(0);
            friendlyKill.KillVictim();
            EXPECT_EQ(own.experience, 0.0f);
            friendlyKill.capture.ExpectNone();
        }
        {
            KillSetup ownerless(-1);
            TestEntity& own = ownerless.Capital(0, 0);
            ownerless.KillVictim();
            EXPECT_EQ(own.experience, 0.0f);
            const std::string id = std::to_string(ownerless.victim.GetEntityID());
            // No bounty, but the loss counts.
            EXPECT_EQ(Events(ownerless.world, 1).front(), "loss " + id);
            for (const std::string& line : Events(ownerless.world, 0))
            {
                // Searching backwards from position 0 can only match at the very start, so npos
                // means that the line does not begin with this word.
                EXPECT_EQ(line.rfind("bounty", 0), std::string::npos);
            }
            ownerless.capture.ExpectNone();
        }
        {
            KillSetup temporary(0, true);
            temporary.KillVictim();
            // Without a death there would be no loss to leave out, and the loop below would pass
            // for the wrong reason.
            ASSERT_TRUE(temporary.victim.IsDead());
            for (const std::string& line : Events(temporary.world, 1))
            {
                EXPECT_EQ(line.rfind("loss", 0), std::string::npos);
            }
            temporary.capture.ExpectNone();
        }
    }

    // GiveSalvage is called directly, without a kill, so the sums come from the salvage alone and
    // are not mixed with a bounty.
    TEST(Damage, SalvageGoesToPlayersWithShipsAtTheWreck)
    {
        KillSetup setup;
        TestEntity& salvager = Unit(setup.world, UNIT, 100.0f, 0.0f, 2);
        salvager.SetParent(&setup.planet);
        setup.world.Player(2).research[ResearchFloatModifierType::SalvageWreckagePercent] = 0.5f;
        // Player 0 has the same research as player 2, so a difference between them can only come
        // from having no ship at the planet.
        setup.world.Player(0).research[ResearchFloatModifierType::SalvageWreckagePercent] = 0.5f;
        setup.victim.GiveSalvage(0.5f, Price(100.0f, 40.0f, 0.0f));
        // The fraction passed in and the research multiply: 100 * 0.5 * 0.5 is 25, and likewise 40
        // becomes 10.
        EXPECT_FLOAT_EQ(setup.world.Player(2).stocks[0], 25.0f);
        EXPECT_FLOAT_EQ(setup.world.Player(2).stocks[1], 10.0f);
        // Player 0's frigate stands elsewhere.
        EXPECT_EQ(setup.world.Player(0).stocks[0], 0.0f);
        // The victim's owner gets none of it, although the victim itself stands at the planet.
        EXPECT_EQ(setup.world.Player(1).stocks[0], 0.0f);
        setup.capture.ExpectNone();
    }

    // One hit is made big enough to raise three notices at once, in a fixed order; the same ship
    // then changes owner to show that the notices depend on whose unit it is.
    TEST(Damage, UnderAttackNoticesForTheLocalPlayersUnits)
    {
        ReportCapture capture;
        TestStringTable strings({{"IDS_GAMEMESSAGE_PLAYERFLEETUNDERATTACK", "%s under attack at %s"},
                                 {"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPSHIELDSDOWN", "%s shields down"},
                                 {"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPHULLSEVERELYDAMAGED", "%s badly hurt"}});
        TestWorld world(2);
        world.localPlayerIndex = 1;
        world.fleetType = 1;
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& ship = Unit(world, CAPITAL, 100.0f, 10.0f, 1);
        ship.SetParent(&planet);
        // 10 points empty the shields and the other 60 bring the hull down to 40 of 100, far
        // enough for the notice of severe damage.
        Deal(ship, nullptr, Hit(70.0f));
        world.Tick();
        world.Tick();
        std::vector<std::string> types;
        for (const GameEvent& event : world.GameEvents().events)
        {
            types.push_back(Platform::ToUtf8(GameEventTypeToString(event.type)));
        }
        EXPECT_EQ(types, (std::vector<std::string>{"PlayerUnitUnderAttack", "PlayerCapitalShipShieldsDown",
                                                   "PlayerCapitalShipHullSeverelyDamaged"}));
        ASSERT_FALSE(world.GameEvents().events.empty());
        // The planet's name comes out empty here, so the text ends right after "at ".
        EXPECT_EQ(Platform::ToUtf8(world.GameEvents().events[0].contextString.Get()), "Fleet under attack at ");
        // Another player's units raise nothing here.
        world.GameEvents().events.clear();
        ship.SetPlayerIndex(0, 0);
        // The shields are already down and the hull is low, so a single further point is enough to
        // raise notices if the owner were still the local player.
        Deal(ship, nullptr, Hit(1.0f));
        world.Tick();
        world.Tick();
        EXPECT_TRUE(world.GameEvents().events.empty());
        capture.ExpectNone();
    }

    // An ally's losses are news only when the local player's sensors see
    // them; a unit also needs a large enough fleet and the local player's
    // peace treaty with its owner.
    TEST(Damage, UnderAttackNoticesForAnAllysUnitsAndPlanets)
    {
        ReportCapture capture;
        TestStringTable strings({{"IDS_GAMEMESSAGE_ALLYUNITUNDERATTACK", "ally fleet at %s"},
                                 {"IDS_GAMEMESSAGE_ALLYPLANETUNDERATTACK", "ally planet %s"}});
        struct Case
        {
            const char* name;
            bool module;
            bool visible;
            int fleetType;
            bool treaty;
            std::vector<std::string> events;
            std::vector<std::string> ownerLog;
        };
        // The second to fourth rows each change one condition of the first, so each shows that
        // this condition alone silences the notice. The module rows use fleet 0 and no treaty on
        // purpose: for a planet's module only being seen counts.
        const Case cases[] = {
            {"seen unit, fleet 3, treaty", false, true, 3, true, {"AllyUnitUnderAttack"}, {}},
            {"unseen unit", false, false, 3, true, {}, {}},
            {"small fleet", false, true, 2, true, {}, {}},
            {"no treaty", false, true, 3, false, {}, {}},
            {"seen module", true, true, 0, false, {"AllyPlanetUnderAttack"}, {"taunt"}},
            {"unseen module", true, false, 0, false, {}, {}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            TestWorld world(2);
            world.localPlayerIndex = 1;
            world.fleetType = c.fleetType;
            TestEntity& planet = world.Create(TestKind::Planet);
            TestEntity& target =
                Unit(world, c.module ? (TestKind::PlanetModule | TestKind::Damage | TestKind::Buffs) : UNIT, 100.0f,
                     0.0f, 0);
            target.SetParent(&planet);
            if (c.visible)
            {
                world.GameEvents().visibleAllyEntities.insert(target.GetEntityID());
            }
            if (c.treaty)
            {
                // Held by the local player, 1, towards the unit's owner, 0, and not the other way
                // round.
                world.Player(1).peaceTreaty.insert(0);
            }
            Deal(target, nullptr, Hit(1.0f));
            world.Tick();
            world.Tick();
            std::vector<std::string> types;
            for (const GameEvent& event : world.GameEvents().events)
            {
                types.push_back(Platform::ToUtf8(GameEventTypeToString(event.type)));
            }
            EXPECT_EQ(types, c.events);
            // In the silent rows there is no first event to read, so the text is checked only when
            // one was raised.
            if (!world.GameEvents().events.empty())
            {
                const std::string expected = c.module ? "ally planet " : "ally fleet at ";
                EXPECT_EQ(Platform::ToUtf8(world.GameEvents().events[0].contextString.Get()), expected);
            }
            std::vector<std::string> taunts;
            for (const std::string& line : world.Player(0).damageEvents)
            {
                if (line.rfind("taunt ", 0) == 0)
                {
                    // Only the bare word is stored, so the list can be compared with the row's;
                    // the full line, with its taunt type and planet, is checked next to it.
                    taunts.push_back("taunt");
                    EXPECT_EQ(line, "taunt " + std::to_string(int(TauntType::AllyPlanetUnderAttack)) + " " +
                                        std::to_string(planet.GetEntityID()));
                }
            }
            EXPECT_EQ(taunts, c.ownerLog);
        }
        capture.ExpectNone();
    }

    // Culture of the owner at the unit's gravity well strengthens its
    // shields when the owner has researched it; an enemy's culture there
    // (negative for the owner) never weakens them.
    TEST(Damage, OwnCultureAtTheWellAddsToShieldMitigation)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& home = world.Create(TestKind::Planet);
        TestEntity& neighbour = world.Create(TestKind::Planet);
        neighbour.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, 0.0f));
        TestEntity& lane = AddPlanetConnection(world, home, neighbour);
        TestEntity& unit = Unit(world, UNIT, 100.0f, 50.0f, 0);
        unit.SetParent(&home);
        lane.GetPlayerCultureInfo(IPlanetConnection::Side::A).leaderIndex = 0;
        // 50 points for the leading player give the culture of 0.5 checked in the next line.
        lane.GetPlayerCultureInfo(IPlanetConnection::Side::A).At(0).culturePoints = 50.0f;
        ASSERT_FLOAT_EQ(home.GetCultureInfo().GetPlayerCulture(0), 0.5f);

        // Culture alone does nothing; without the research the mitigation stays at 0.
        EXPECT_FLOAT_EQ(unit.GetShieldMitigation(), 0.0f);
        world.Player(0).research[ResearchFloatModifierType::CultureShieldMitigationAdjustment] = 0.2f;
        // Culture times research: 0.5 * 0.2.
        EXPECT_FLOAT_EQ(unit.GetShieldMitigation(), 0.1f);
        // The other player's culture leads: nothing added, nothing taken.
        lane.GetPlayerCultureInfo(IPlanetConnection::Side::A).leaderIndex = 1;
        lane.GetPlayerCultureInfo(IPlanetConnection::Side::A).At(1).culturePoints = 50.0f;
        // The culture is now negative for the owner, and multiplied out it would give -0.1; the
        // result has to stop at 0.
        EXPECT_FLOAT_EQ(unit.GetShieldMitigation(), 0.0f);
        // Outside any gravity well there is no culture to draw on.
        unit.SetParent(nullptr);
        EXPECT_FLOAT_EQ(unit.GetShieldMitigation(), 0.0f);
        capture.ExpectNone();
    }

    // The first half feeds a bare IStats at chosen times to see its two buffers change over; the
    // second deals a real hit and checks both sides' counters.
    TEST(Damage, StatisticsCountDamageAndTheRecentWindow)
    {
        ReportCapture capture;
        TestWorld world(1);
        // Belongs to no entity, yet it dates what it is given by the running world's clock, which
        // is why the world must exist and be ticked between the hits.
        IStats stats;
        const std::pair<double, float> hits[] = {{0.0, 10.0f}, {10.0, 5.0f}, {16.0, 7.0f}};
        for (const auto& [time, amount] : hits)
        {
            world.TickUntil(time);
            stats.AddRecentDamageDone(amount);
        }
        // The hits at 0 and 10 seconds fall in one window; the one at 16 opens the next. The
        // finished window's 10 + 5 moves to the back buffer and the front one starts again with 7.
        EXPECT_FLOAT_EQ(stats.GetRecentDamageDoneBackBuffer(), 15.0f);
        EXPECT_FLOAT_EQ(stats.GetRecentDamageDoneFrontBuffer(), 7.0f);
        EXPECT_NEAR(stats.GetRecentDamageTime(), 16.0f, 1e-3f);

        TestEntity& dealer = Unit(world, UNIT, 100.0f, 0.0f, 0);
        TestEntity& target = Unit(world, UNIT, 1000.0f, 20.0f, 0);
        Deal(target, &dealer, Hit(50.0f));
        world.Tick();
        world.Tick();
        // 50 points against 20 of shields split into 20 and 30. The same split must appear as
        // taken on the target and as done on the dealer.
        EXPECT_FLOAT_EQ(target.GetStat(UnitStatType::ShieldDamageTaken), 20.0f);
        EXPECT_FLOAT_EQ(target.GetStat(UnitStatType::HullDamageTaken), 30.0f);
        EXPECT_FLOAT_EQ(dealer.GetStat(UnitStatType::ShieldDamageDone), 20.0f);
        EXPECT_FLOAT_EQ(dealer.GetStat(UnitStatType::HullDamageDone), 30.0f);
        EXPECT_FLOAT_EQ(world.Player(0).miscStats[15], 30.0f);
        EXPECT_FLOAT_EQ(world.Player(0).miscStats[18], 20.0f);
        // Recent damage does not tell shields from hull: 20 and 30 are added up.
        EXPECT_FLOAT_EQ(dealer.GetRecentDamageDoneFrontBuffer(), 50.0f);
        capture.ExpectNone();
    }

    // Appliers have to survive saving and loading while they are still at work, and must each
    // appear in the sync log.
    TEST(Damage, AppliersSaveLoadAndLogTheirChecksums)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& dealer = Unit(world, UNIT, 100.0f, 0.0f, 0);
        TestEntity& unit = Unit(world, UNIT, 500.0f, 50.0f, 0);
        // The two hits differ in what has to be stored: this one has a dealer and is still waiting
        // out its delay of 5 seconds when the world is saved; the next has no dealer and is
        // already part delivered.
        Deal(unit, &dealer, Hit(40.0f), 5.0f);
        Deal(unit, nullptr, Hit(60.0f, DamageAffectType::AFFECTS_ONLY_HULL, DamageApplyType::OVERTIME), 0.0f, 20.0f);
        world.TickUntil(1.0);
        // Both must still be queued, or the save below would have no applier to write and would
        // show nothing.
        ASSERT_EQ(unit.GetDamageAppliers().Size(), 2);
        ExpectSaveLoadSave(world);
        const std::string log = world.CaptureSyncLog();
        EXPECT_NE(log.find("CurrentHullPoints:"), std::string::npos);
        size_t appliers = 0;
        // Counts the entries by searching on from one place past the last find; the loop ends when
        // the search returns npos.
        for (size_t at = log.find("DamageApply:"); at != std::string::npos; at = log.find("DamageApply:", at + 1))
        {
            ++appliers;
        }
        EXPECT_EQ(appliers, 2u);
        capture.ExpectNone();
    }

    // A prepared run of hits (a weapon's shots at one target) queues, flags
    // and draws exactly what one ReceiveDamage per hit does, whatever takes
    // part: the hit roll, shields and their mitigation, the ignore-shields
    // roll, the damage kind, sharing with a partner, damage switched off.
    TEST(Damage, PreparedHitRunQueuesWhatSingleHitsQueue)
    {
        // One row is run along both paths in the same world; the flags decide which parts of the
        // hit's working are brought in.
        struct Case
        {
            const char* name;
            float chanceToHit;
            float shields;
            float ignoreShieldsResearch;
            DamageAffectType::Enum affect;
            bool guaranteedHit;
            bool shares;
            bool damageDisabled;
        };
        // Chances strictly between 0 and 1 are used where a roll is the subject, so that its
        // outcome can vary over the run. The guaranteed row keeps shields up to show that a
        // hull-only hit passes them the same way on both paths.
        const Case cases[] = {
            {"hit roll", 0.5f, 0.0f, 0.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, false, false, false},
            {"shields, some hits ignore them", 1.0f, 500.0f, 0.5f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, false,
             false, false},
            {"shields only", 0.7f, 500.0f, 0.3f, DamageAffectType::AFFECTS_ONLY_SHIELDS, false, false, false},
            {"hull only, guaranteed", 1.0f, 500.0f, 0.0f, DamageAffectType::AFFECTS_ONLY_HULL, true, false, false},
            {"shared with a partner", 0.5f, 0.0f, 0.4f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, false, true,
             false},
            {"damage switched off", 0.5f, 0.0f, 0.5f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, false, false, true},
        };
        BuffDefinitions definitions;
        IBuffDef share = PlainBuff();
        share.entityModifiers.Add(Modifier(BuffEntityModifierType::DamageSharing, 0.25f));
        definitions.Add("Buff_Share", share);
        definitions.Load();
        constexpr int HITS = 16;

        // An applier's fields: dealer, damage dealt, ignores shields, amount,
        // affect type, start, duration, propagates.
        using Queued = std::tuple<const Entity*, float, bool, float, int, float, float, bool>;
        // What one path leaves behind: the answers given to the caller, the queue, the pending
        // sums and the state of the random stream.
        struct Outcome
        {
            std::vector<std::pair<bool, bool>> flags;
            std::vector<Queued> appliers;
            float pending = 0.0f;
            float partnerPending = 0.0f;
            RandomStream stream;
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            TestWorld world(2);
            world.constants.chanceToHit = c.chanceToHit;
            // Mitigation belongs to the target's owner and ignoring shields to the dealer's, so
            // the two settings go to different players.
            world.Player(0).research[ResearchFloatModifierType::ShieldMaxMitigationAdjustment] = 0.25f;
            world.Player(1).research[ResearchFloatModifierType::WeaponIgnoresShieldsAdjustment] =
                c.ignoreShieldsResearch;
            TestEntity& dealer = Unit(world, UNIT, 100.0f, 0.0f, 1);
            // Each path gets a target and partner of its own, built alike, so that damage queued
            // by the first path can't change what the second one finds.
            auto pair = [&]
            {
                TestEntity& target = Unit(world, UNIT, 1000.0f, c.shields, 0);
                TestEntity& partner = Unit(world, UNIT, 1000.0f, 0.0f, 0);
                if (c.shares)
                {
                    target.ApplyBuff(EntityDefName(u"Buff_Share"), &partner, nullptr, &partner, nullptr, 0, 0.0f,
                                     0.0f);
                }
                return std::pair<TestEntity*, TestEntity*>(&target, &partner);
            };
            const std::pair<TestEntity*, TestEntity*> singlePair = pair();
            const std::pair<TestEntity*, TestEntity*> runPair = pair();
            TestEntity* single = singlePair.first;
            TestEntity* run = runPair.first;
            // Lets the sharing buffs take effect on both targets before the hits.
            world.Tick();
            world.Tick();
            world.isDamageDisabled = c.damageDisabled;
            const DamageInfo info = Hit(10.0f, c.affect);
            // Worked out once and given to both paths, so a difference can only come from how the
            // hits are received.
            const DamageDealerFigures figures = IDamage::GetDealerFigures(&dealer, info.m_enums);

            auto outcome = [](TestEntity& target, TestEntity& partner, auto&& receive)
            {
                Outcome result;
                // The same seed for both paths: they must then draw the same numbers in the same
                // order, and one draw more or less shows in everything after it.
                g_Core.GetDeterministicRandomStream().Seed(7);
                for (int i = 0; i < HITS; ++i)
                {
                    bool hullHit = false;
                    bool shieldHit = false;
                    // A growing delay gives each hit its own start time, so a hit put in the wrong
                    // place in the queue is noticed.
                    receive(hullHit, shieldHit, 0.1f * float(i));
                    result.flags.emplace_back(hullHit, shieldHit);
                }
                for (const IDamage::DamageApplier& applier : target.GetDamageAppliers())
                {
                    result.appliers.emplace_back(applier.m_DamageDealer, applier.m_damageDealt,
                                                 applier.m_ignoresShields, applier.m_DamageInfo.m_damageAmount,
                                                 int(applier.m_DamageInfo.m_enums.m_DamageAffectType),
                                                 applier.m_timeOfDamageStart, applier.m_DamageDuration,
                                                 applier.m_canDamagePropagate);
                }
                result.pending = target.GetTotalPendingDamage();
                result.partnerPending = partner.GetTotalPendingDamage();
                // Copied at once, because the second path seeds and uses the same shared stream
                // again.
                result.stream = g_Core.GetDeterministicRandomStream();
                return result;
            };
            // No tick runs between the two paths, so the clock stands still and the start times of
            // their appliers can be compared exactly.
            const Outcome expected =
                outcome(*single, *singlePair.second, [&](bool& hullHit, bool& shieldHit, float delay)
                        { single->ReceiveDamage(&hullHit, &shieldHit, &dealer, figures, info, delay, 0.5f,
                                                c.guaranteedHit, true, true); });
            IDamage::HitRun hits(&dealer, figures, info, c.guaranteedHit, true, true);
            // Done once, by the target that will take the hits and before the first of them;
            // ReceiveHit is then given only the answers, the run, a delay and a duration.
            run->PrepareHitRun(hits);
            const Outcome actual =
                outcome(*run, *runPair.second, [&](bool& hullHit, bool& shieldHit, float delay)
                        { run->ReceiveHit(&hullHit, &shieldHit, hits, delay, 0.5f); });

            EXPECT_EQ(actual.flags, expected.flags);
            EXPECT_EQ(actual.appliers, expected.appliers);
            // Guards against an empty comparison: unless damage is switched off, at least one of
            // the 16 hits must have been queued.
            EXPECT_EQ(expected.appliers.empty(), c.damageDisabled);
            EXPECT_EQ(actual.pending, expected.pending);
            EXPECT_EQ(actual.partnerPending, expected.partnerPending);
            // The partner has pending damage exactly in the row that shares, so the other rows are
            // known to run without it.
            EXPECT_EQ(c.shares, expected.partnerPending > 0.0f);
            // Drawing a number changes a stream, and the outcomes are const, so the last draw is
            // made on copies.
            RandomStream actualStream = actual.stream;
            RandomStream expectedStream = expected.stream;
            EXPECT_EQ(actualStream.GetSeed(), expectedStream.GetSeed());
            EXPECT_EQ(actualStream.NextUnit(), expectedStream.NextUnit());
            capture.ExpectNone();
        }
    }

    // Frigates and planet modules fall in category 0 and squads in 1; a star has no category and
    // gives -1.
    TEST(Damage, TargetCategoryAndArmorType)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& frigate = world.Create(TestKind::Frigate);
        frigate.damageDefinition.armorType = ArmorType::Heavy;
        EXPECT_EQ(GetDamageTargetCategory(&frigate), 0);
        EXPECT_EQ(GetDamageTargetCategory(&world.Create(TestKind::PlanetModule)), 0);
        EXPECT_EQ(GetDamageTargetCategory(&world.Create(TestKind::Squad)), 1);
        EXPECT_EQ(IDamage::GetEntityArmorType(&frigate), ArmorType::Heavy);
        // An entity that can't be damaged gives Invalid instead of some default armour.
        EXPECT_EQ(IDamage::GetEntityArmorType(&world.Create(TestKind::Connection)), ArmorType::Invalid);
        // Checked before the star is asked about, because that question may raise a report of its
        // own.
        capture.ExpectNone();
        EXPECT_EQ(GetDamageTargetCategory(&world.Create(TestKind::Star)), -1);
        capture.TakeAll();
    }
}

namespace Kvar::Test::DamageTests
{
    namespace
    {
        // The game's "Debris" definition over the debris class, flying as given.
        void LoadDebrisRecord(RecordDefinitions& records, const IDebrisDef& motion = IDebrisDef())
        {
            // The class and its record type are registered before a record is added, and loading
            // comes last, once the motion has been filled in.
            records.Register<Debris, DebrisDef>(EntityType::Debris);
            records.Add<DebrisDef>(EntityType::Debris, u"Debris").debrisDef = motion;
            records.Load();
        }

        // The mesh names in these tests have no files behind them, so making a piece raises
        // reports. This empties the capture, lets those about meshes or data files pass and fails
        // the test for any other, going on to the next one.
        std::vector<std::u16string> TakeMeshMisses(ReportCapture& capture)
        {
            std::vector<std::u16string> misses;
            for (const std::u16string& text : capture.TakeTexts())
            {
                if (text.find(u"Mesh") == std::u16string::npos && text.find(u"data file") == std::u16string::npos)
                {
                    ADD_FAILURE() << Narrow(text);
                }
                misses.push_back(text);
            }
            return misses;
        }
    }

    // Follows pieces from the death that makes them through a save and load to the end of their
    // lifetime.
    TEST(Debris, DeathLeavesRaceAndNamedPiecesThatFlyAndExpire)
    {
        ReportCapture capture;
        RecordDefinitions records;
        IDebrisDef motion;
        motion.averageLifetime = 2.0f;
        motion.minLinearSpeed = 10.0f;
        motion.maxLinearSpeed = 20.0f;
        motion.dragRate = 0.1f;
        LoadDebrisRecord(records, motion);
        TestWorld world(1);
        world.Player(0).debrisData.largeMeshNames.Add(FixedString<256>(u"Wreck_Large_A"));
        world.Player(0).debrisData.largeMeshNames.Add(FixedString<256>(u"Wreck_Large_B"));
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& unit = Unit(world, UNIT, 10.0f, 0.0f, 0);
        unit.SetParent(&planet);
        unit.damageDefinition.numRandomDebrisLarge = 2;
        // The race has no small pieces: none, and no draw for them.
        unit.damageDefinition.numRandomDebrisSmall = 3;
        unit.damageDefinition.specificDebrisMeshNames.Add(FixedString<256>(u"Wreck_Named"));
        // Kept from before the hit, as the dead unit is not relied on afterwards.
        const int id = unit.GetEntityID();
        Deal(unit, nullptr, Hit(100.0f));
        world.Tick();
        world.Tick();
        TakeMeshMisses(capture);
        ASSERT_EQ(world.debris.size(), 3u);
        // Which of the two large meshes is chosen is random, so only the part of the name they
        // share is compared. The named piece comes after the random ones and is compared in full.
        EXPECT_EQ(world.debris[0].rfind(std::to_string(id) + " Wreck_Large_", 0), 0u);
        EXPECT_EQ(world.debris[1].rfind(std::to_string(id) + " Wreck_Large_", 0), 0u);
        EXPECT_EQ(world.debris[2], std::to_string(id) + " Wreck_Named");
        std::vector<Debris*> pieces;
        for (Entity* entity : world.Entities())
        {
            if (entity->GetIDebrisPtr() != nullptr)
            {
                pieces.push_back(dynamic_cast<Debris*>(entity));
                ASSERT_NE(pieces.back(), nullptr);
            }
        }
        ASSERT_EQ(pieces.size(), 3u);
        for (Debris* piece : pieces)
        {
            // Pieces take over the wreck's planet and player.
            EXPECT_EQ(piece->GetParent(), &planet);
            EXPECT_EQ(piece->GetPlayerIndex(), 0);
            EXPECT_FLOAT_EQ(piece->GetLifetime(), 2.0f);
            const float speed = piece->GetDebrisVelocity().GetLength();
            // Pieces start at 10 to 20, and drag may already have slowed them, so the lower bound
            // sits a little under 10. Drag can't speed them up, so the upper bound stays at 20.
            EXPECT_GE(speed, 9.0f);
            EXPECT_LE(speed, 20.0f);
        }
        ExpectSaveLoadSave(world);
        // Loading makes the pieces again and so asks for their meshes again; these reports must be
        // taken before the closing check.
        TakeMeshMisses(capture);
        // Just past the lifetime of 2 seconds, after which no piece may be left in the world.
        world.TickUntil(2.1);
        for (Entity* entity : world.Entities())
        {
            EXPECT_EQ(entity->GetIDebrisPtr(), nullptr);
        }
        capture.ExpectNone();
    }

    // Random pieces come from the owner's list of meshes. Without an owner there is no list, so
    // the two asked for are left out and only the unit's own named piece remains.
    TEST(Debris, AnOwnerlessWreckLeavesOnlyItsNamedPieces)
    {
        ReportCapture capture;
        RecordDefinitions records;
        LoadDebrisRecord(records);
        TestWorld world(1);
        // Player 0 has a mesh to offer, which shows that an ownerless wreck does not fall back on
        // the first player's list.
        world.Player(0).debrisData.largeMeshNames.Add(FixedString<256>(u"Wreck_Large_A"));
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& unit = Unit(world, UNIT, 10.0f, 0.0f);
        unit.SetParent(&planet);
        unit.damageDefinition.numRandomDebrisLarge = 2;
        unit.damageDefinition.specificDebrisMeshNames.Add(FixedString<256>(u"Wreck_Named"));
        const int32_t seed = g_Core.GetDeterministicRandomStream().GetSeed();
        unit.SetIsDead();
        ASSERT_EQ(world.DeadEntities().Size(), 1);
        // The named piece is made without drawing a mesh: the stream moves
        // only for the piece's own motion.
        world.debris.clear();
        // Called by hand on a list just emptied, so the list holds the pieces of this one call,
        // whatever the death above did.
        world.SpawnDebris(unit);
        TakeMeshMisses(capture);
        EXPECT_EQ(world.debris, std::vector<std::string>{std::to_string(unit.GetEntityID()) + " Wreck_Named"});
        EXPECT_NE(g_Core.GetDeterministicRandomStream().GetSeed(), seed);
        capture.ExpectNone();
    }

    // A mesh name must be a plain file name. A way up out of the folder, a drive path and a rooted
    // path are each refused with one report, and the piece is left without a mesh.
    TEST(Debris, MeshNamesAreOnlyLookedUpInsideTheDataFolders)
    {
        ReportCapture capture;
        TestWorld world(0);
        TestEntity& source = world.Create(TestKind::Frigate);
        for (const char16_t* name : {u"../Outside", u"C:\\Outside", u"/Outside"})
        {
            IDebris piece(nullptr);
            piece.Start(name, source);
            EXPECT_EQ(piece.GetDebrisMesh(), nullptr);
            const std::vector<std::u16string> texts = capture.TakeTexts();
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_NE(texts[0].find(u"not a plain file name"), std::u16string::npos);
        }
        // An empty name is not an error: it means no mesh and raises no report, and the piece can
        // still be updated.
        IDebris empty(nullptr);
        empty.Start(u"", source);
        EXPECT_EQ(empty.GetDebrisMesh(), nullptr);
        EXPECT_TRUE(empty.Update());
        capture.ExpectNone();
    }
}

namespace Kvar::Test::DamageTests
{
    // Follows the same rule for shields: an empty mesh name is silent, and one that leads out of
    // the data folders is reported and loads nothing.
    TEST(Shield, EmptyNameLoadsNothingAndAnOutsideNameIsRefused)
    {
        ReportCapture capture;
        IShieldDefinition def;
        {
            IShield shield(&def, u"Frigate_Test");
            EXPECT_EQ(shield.GetShieldMesh(), nullptr);
        }
        capture.ExpectNone();
        def.ShieldMeshName = u"..\\..\\Outside";
        // The mesh name is taken up when the shield is built, so the changed definition needs a
        // new shield.
        IShield shield(&def, u"Frigate_Test");
        EXPECT_EQ(shield.GetShieldMesh(), nullptr);
        const std::vector<std::u16string> texts = capture.TakeTexts();
        ASSERT_EQ(texts.size(), 1u);
        // The report carries the name given to the constructor, which tells the reader whose
        // definition holds the bad mesh name.
        EXPECT_NE(texts[0].find(u"Frigate_Test"), std::u16string::npos);
    }
}
