#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Support/FiringArc.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test::AttackTargetingTests
{
    namespace
    {
        // Player 0 against player 1 in a star's well, with a weapon reaching
        // 10000 on every bank, one target per bank.
        class AttackTargeting : public ::testing::Test
        {
        protected:
            AttackTargeting()
            {
                IBuffDef ignored = PlainBuff();
                ignored.entityModifiers.Add(Modifier(BuffEntityModifierType::ChanceToBeNotOptimallyTargetted, 1.0f));
                IBuffDef taunt = PlainBuff();
                taunt.entityBoolModifiers.Add(BuffEntityBoolModifierType::HasTauntTarget);
                definitions.AddBuff("Buff_Ignored", ignored);
                definitions.AddBuff("Buff_Taunt", taunt);
                IBuffDef invulnerable = PlainBuff();
                invulnerable.entityBoolModifiers.Add(BuffEntityBoolModifierType::CannotBeDamaged);
                definitions.AddBuff("Buff_Invulnerable", invulnerable);
                definitions.Load();
                world.Player(0).enemies.insert(1);
                world.Player(1).enemies.insert(0);
                IWeaponDefinition gun = Gun(100.0f, 10000.0f);
                for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                {
                    gun.m_DamagePerBank[bank] = 100.0f;
                }
                attacker = &Armed(world, star, &points.mesh, {gun}, At(0, 0, 0));
            }

            void Apply(TestEntity& unit, const char16_t* buff)
            {
                unit.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(buff), nullptr, nullptr, nullptr, nullptr, 0,
                                                       0.0f, 0.0f);
                world.Tick();
            }

            EntityList List(std::initializer_list<Entity*> entities)
            {
                EntityList list;
                for (Entity* entity : entities)
                {
                    list.PushBack(entity);
                }
                return list;
            }

            ReportCapture capture;
            CombatDefinitions definitions;
            PointsMesh points{{u"Weapon-0", {0, 0, 1}, {0, 0, 1}},
                              {u"Weapon-0", {0, 0, -1}, {0, 0, -1}},
                              {u"Weapon-0", {-1, 0, 0}, {-1, 0, 0}},
                              {u"Weapon-0", {1, 0, 0}, {1, 0, 0}}};
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity* attacker = nullptr;
        };
    }

    TEST_F(AttackTargeting, TheTauntTargetComesBeforeTheUserTargetWhichComesBeforeTheAITarget)
    {
        TestEntity& taunter = Target(world, star, At(0, 0, 100));
        TestEntity& chosen = Target(world, star, At(0, 0, 200));
        TestEntity& found = Target(world, star, At(0, 0, 300));
        ASSERT_TRUE(attacker->SetAutoAttackEnabled(0, true));
        attacker->SetAITarget(&found);
        EXPECT_EQ(attacker->GetMainTarget(), &found);
        attacker->SetUserTarget(&chosen);
        EXPECT_EQ(attacker->GetMainTarget(), &chosen);
        Apply(*attacker, u"Buff_Taunt");
        attacker->SetTauntTarget(&taunter);
        EXPECT_EQ(attacker->GetMainTarget(), &taunter);
        attacker->RefreshTargets();
        EXPECT_EQ(attacker->GetMainTarget(), &taunter);
        // Without the buff's modifier the taunt is over.
        attacker->GetIBuffContainerPtr()->RemoveBuffOfType(EntityDefName(u"Buff_Taunt"));
        world.Tick();
        world.Tick();
        EXPECT_EQ(attacker->GetIBuffContainerPtr()->GetBuffs().Size(), 0);
        EXPECT_FALSE(attacker->GetIBuffContainerPtr()->IsBoolModifierOn(BuffEntityBoolModifierType::HasTauntTarget));
        attacker->RefreshTargets();
        EXPECT_EQ(attacker->GetTauntTarget(), nullptr);
        EXPECT_EQ(attacker->GetMainTarget(), &chosen);
        // Auto-attack took the main target over as its own: it goes with it.
        EXPECT_EQ(attacker->GetAITarget(), &chosen);
        attacker->RemoveTarget(&chosen);
        EXPECT_EQ(attacker->GetMainTarget(), nullptr);
        capture.ExpectNone();
    }

    TEST_F(AttackTargeting, StatusCodesComeInTheirOrder)
    {
        TestEntity& frigate = Target(world, star, At(0, 0, 100));
        TestEntity& friendly = Target(world, star, At(0, 0, 100), 0);
        TestEntity& hiddenFriend = Target(world, star, At(0, 0, 100), 0);
        TestEntity& hidden = Target(world, star, At(0, 0, 100));
        TestEntity& dead = Target(world, star, At(0, 0, 100));
        TestEntity& far = Target(world, star, At(0, 0, 50000));
        TestEntity& module = Target(world, star, At(0, 0, 100), 1, TARGET | TestKind::PlanetModule);
        TestEntity& squad = Target(world, star, At(0, 0, 100), 1, TARGET | TestKind::Squad);
        TestEntity& link = world.Create(TestKind::Connection);
        world.Player(0).undetected = {hidden.GetEntityID(), hiddenFriend.GetEntityID()};
        dead.SetIsDead();
        capture.TakeAll();

        EXPECT_EQ(attacker->GetCanAttackTargetStatus(nullptr), 2);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&link), 2);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&dead), 4);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&squad), 5);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&friendly), 6);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&hiddenFriend), 6);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&hidden), 7);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&far), 9);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&frigate), 0);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&module), 0);
        // An anti-structure unit attacks structures only.
        attacker->weaponOwnerDefinition.m_PrimaryAttackType = AttackType::ANTIMODULE;
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&frigate), 11);
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&module), 0);
        EXPECT_EQ(std::u16string(CanAttackTargetStatus::GetMessageName(11)),
                  u"AttackTargetInvalidAsCanOnlyAttackStructures");
        capture.ExpectNone();
    }

    // Band 0 (up to 5000) wins over band 1 whatever the order of the list;
    // within a band focus fire takes the first entry, else one drawn.
    TEST_F(AttackTargeting, TheNearestBandWinsAndFocusFireTakesItsFirstEntry)
    {
        TestEntity& near = Target(world, star, At(0, 0, 4000));
        TestEntity& nearToo = Target(world, star, At(100, 0, 4000));
        TestEntity& farther = Target(world, star, At(0, 0, 8000));
        attacker->attackerDefinition.prefersToFocusFire = true;
        for (bool focus : {true, false})
        {
            attacker->attackerDefinition.prefersToFocusFire = focus;
            EXPECT_EQ(attacker->FindBestTarget(List({&near, &farther}), nullptr, false), &near);
            EXPECT_EQ(attacker->FindBestTarget(List({&farther, &near}), nullptr, false), &near);
        }
        attacker->attackerDefinition.prefersToFocusFire = true;
        EXPECT_EQ(attacker->FindBestTarget(List({&farther, &nearToo, &near}), nullptr, false), &nearToo);
        attacker->attackerDefinition.prefersToFocusFire = false;
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        Entity* const picks[] = {&nearToo, &near};
        Entity* const drawn = picks[expected.RandomIndex(2)];
        EXPECT_EQ(attacker->FindBestTarget(List({&farther, &nearToo, &near}), nullptr, false), drawn);
        capture.ExpectNone();
    }

    TEST_F(AttackTargeting, ATargetCertainToBeIgnoredIsChosenOnlyWhenNothingElseQualifies)
    {
        TestEntity& ignored = Target(world, star, At(0, 0, 1000));
        TestEntity& other = Target(world, star, At(0, 0, 9000));
        Apply(ignored, u"Buff_Ignored");
        EXPECT_EQ(attacker->FindBestTarget(List({&ignored, &other}), nullptr, false), &other);
        EXPECT_EQ(attacker->FindBestTarget(List({&ignored}), nullptr, true), &ignored);
        EXPECT_FALSE(attacker->IsTargetPreferred(&ignored));
        capture.ExpectNone();
    }

    // The switch set by a buff, read through the status and through a
    // well's scan, which passes over it.
    TEST_F(AttackTargeting, AnInvulnerableTargetIsRefusedUntilItsBuffIsGone)
    {
        TestEntity& invulnerable = Target(world, star, At(0, 0, 1000));
        TestEntity& other = Target(world, star, At(0, 0, 9000));
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&invulnerable), 0);
        Apply(invulnerable, u"Buff_Invulnerable");
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&invulnerable), 3);
        EXPECT_EQ(attacker->FindBestTarget(List({&invulnerable, &other}), nullptr, false), &other);
        EXPECT_EQ(attacker->FindBestTarget(List({&invulnerable}), nullptr, false), nullptr);
        invulnerable.GetIBuffContainerPtr()->ResetModifiers();
        EXPECT_EQ(attacker->GetCanAttackTargetStatus(&invulnerable), 0);
        EXPECT_EQ(attacker->FindBestTarget(List({&invulnerable}), nullptr, false), &invulnerable);
        capture.ExpectNone();
    }

    TEST_F(AttackTargeting, BanksTakeTargetsInTheirArcsUpToTheirCounts)
    {
        TestEntity& ahead = Target(world, star, At(0, 0, 500));
        TestEntity& aheadRight = Target(world, star, At(400, 0, 500));
        TestEntity& right = Target(world, star, At(500, 0, 0));
        TestEntity& behind = Target(world, star, At(0, 0, -500));
        // The main target fills every bank whose arc holds it, but a bank allowed none.
        attacker->weaponOwnerDefinition.m_TargetCountPerBank[WeaponBank::RIGHT] = 0;
        attacker->AddMainTargetToBanks(&aheadRight);
        EXPECT_TRUE(attacker->DoesBankHaveTarget(&aheadRight, WeaponBank::FRONT));
        EXPECT_FALSE(attacker->DoesBankHaveTarget(&aheadRight, WeaponBank::RIGHT));
        EXPECT_TRUE(attacker->IsBankFull(WeaponBank::RIGHT));
        attacker->RemoveTarget(&aheadRight);
        EXPECT_FALSE(attacker->DoesBankHaveTarget(&aheadRight, WeaponBank::FRONT));

        // From a list: the bank nearest in angle, one bank per candidate.
        attacker->weaponOwnerDefinition.m_TargetCountPerBank[WeaponBank::RIGHT] = 1;
        attacker->AssignBankTargetsFromList(List({&aheadRight, &ahead, &right, &behind}));
        EXPECT_TRUE(attacker->DoesBankHaveTarget(&aheadRight, WeaponBank::FRONT));
        EXPECT_FALSE(attacker->DoesBankHaveTarget(&ahead, WeaponBank::FRONT));
        EXPECT_TRUE(attacker->DoesBankHaveTarget(&right, WeaponBank::RIGHT));
        EXPECT_TRUE(attacker->DoesBankHaveTarget(&behind, WeaponBank::BACK));
        EXPECT_TRUE(attacker->HasRoomForBankTargets());
        capture.ExpectNone();
    }

    // A refresh that re-evaluates shares its search between the choice of
    // the main target and the candidates for the banks, and its figures and
    // offsets with the bank assignment. A second unit in the same place,
    // taking the same steps one by one through the public calls (each a
    // search of its own), must come to the same targets, hits and draws.
    TEST_F(AttackTargeting, ARefreshChoosesAndDrawsAsItsStepsTakenOneByOne)
    {
        struct Case
        {
            const char* name;
            bool focusFire;
            bool oneIgnored;
            // Armed enemies of the armour the gun prefers: the second choice
            // of a re-evaluation draws among them.
            bool preferredThreats;
        };
        const Case cases[] = {{"random picks", false, false, false},
                              {"focus fire", true, false, false},
                              {"a target certain to be ignored", false, true, false},
                              {"preferred threats", false, false, true},
                              {"preferred threats, focus fire", true, false, true}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A well of its own: what the player knows there is this case's.
            TestEntity& well = world.Create(TestKind::Star);
            std::vector<TestEntity*> enemies;
            // Ahead in two bands, to the sides, behind, and one out of reach.
            for (const GalaxyPosition& at : {At(0, 0, 3000), At(300, 0, 4000), At(-200, 0, 7000), At(6000, 0, 500),
                                             At(-6000, 0, 800), At(0, 0, -2000), At(0, 0, 30000)})
            {
                if (c.preferredThreats)
                {
                    TestEntity& threat = Arm(world.Create(ARMED | TARGET), well, &points.mesh,
                                             {Gun(100.0f, 10000.0f)}, at, 1);
                    threat.damageDefinition.armorType = ArmorType::Enum(0);
                    enemies.push_back(&threat);
                }
                else
                {
                    enemies.push_back(&Target(world, well, at));
                }
            }
            if (c.oneIgnored)
            {
                Apply(*enemies[1], u"Buff_Ignored");
            }
            IWeaponDefinition gun = Gun(100.0f, 10000.0f);
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                gun.m_DamagePerBank[bank] = 100.0f;
            }
            TestEntity* units[2] = {};
            for (TestEntity*& unit : units)
            {
                unit = &Armed(world, well, &points.mesh, {gun}, At(0, 0, 0));
                for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                {
                    unit->weaponOwnerDefinition.m_TargetCountPerBank[bank] = 2;
                }
                unit->attackerDefinition.prefersToFocusFire = c.focusFire;
                ASSERT_TRUE(unit->SetAutoAttackEnabled(0, true));
            }
            // Past the evaluation interval of both.
            for (int i = 0; i < 600; ++i)
            {
                g_TimeSystem.AdvanceGameTime();
            }

            g_Core.GetDeterministicRandomStream().Seed(7);
            units[0]->RefreshTargets();
            const RandomStream afterRefresh = g_Core.GetDeterministicRandomStream();

            g_Core.GetDeterministicRandomStream().Seed(7);
            IAttacker& steps = *units[1];
            Entity* found = steps.FindTargetInGravityWell(nullptr);
            ASSERT_NE(found, nullptr);
            steps.SetAITarget(found);
            EntityList candidates;
            steps.FindTargetInGravityWell(&candidates);
            steps.AssignTargets(candidates);
            RandomStream afterSteps = g_Core.GetDeterministicRandomStream();

            EXPECT_EQ(units[0]->GetAITarget(), found);
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                EXPECT_EQ(IDs(units[0]->GetBankTargets()[bank]), IDs(steps.GetBankTargets()[bank])) << "bank " << bank;
            }
            RandomStream expected = afterRefresh;
            EXPECT_EQ(expected.GetSeed(), afterSteps.GetSeed());
            EXPECT_EQ(expected.NextUnit(), afterSteps.NextUnit());
            // Each enemy took the same hits from both, in the same order.
            int hits = 0;
            for (TestEntity* enemy : enemies)
            {
                std::vector<float> byRefresh;
                std::vector<float> bySteps;
                for (const IDamage::DamageApplier& hit : enemy->GetDamageAppliers())
                {
                    (hit.m_DamageDealer == units[0] ? byRefresh : bySteps).push_back(hit.m_damageDealt);
                }
                EXPECT_EQ(byRefresh, bySteps) << "enemy " << enemy->GetEntityID();
                hits += int(byRefresh.size());
            }
            EXPECT_GT(hits, 0);
        }
        capture.ExpectNone();
    }

    // A search asks each owner's player once and keeps the answer while the
    // owner stays the same: units of a player that is no enemy, met between
    // enemies in any order, are never taken for enemies, however near.
    TEST_F(AttackTargeting, ASearchTellsEnemiesFromOtherPlayersInAnyOrder)
    {
        TestEntity& enemy = Target(world, star, At(0, 0, 8000));
        TestEntity& otherEnemy = Target(world, star, At(0, 0, 9000));
        TestEntity& own = Target(world, star, At(0, 0, 1000), 0);
        TestEntity& neutral = Target(world, star, At(0, 0, 1500), 2);
        const std::vector<std::vector<Entity*>> orders = {{&enemy, &own, &otherEnemy, &neutral},
                                                          {&own, &enemy, &neutral, &otherEnemy},
                                                          {&neutral, &enemy, &own, &otherEnemy}};
        attacker->attackerDefinition.prefersToFocusFire = true;
        for (const std::vector<Entity*>& order : orders)
        {
            EntityList list;
            for (Entity* entity : order)
            {
                list.PushBack(entity);
            }
            Entity* found = attacker->FindBestTarget(list, nullptr, false);
            EXPECT_TRUE(found == &enemy || found == &otherEnemy) << "found " << (found ? found->GetEntityID() : -1);
        }
        capture.ExpectNone();
    }

    // A search passes over a target the damage on its way will kill, judged
    // by the target's own player: player 1's research here, that of player 1
    // of another galaxy, or none for an index without a player. Met in any
    // order, each target is left out exactly when it would die of its
    // pending damage.
    TEST_F(AttackTargeting, ASearchJudgesEachDoomedTargetByItsOwnPlayer)
    {
        world.Player(0).enemies.insert(2);
        // Half of every hit swallowed: 1000 hull takes 2000.
        world.Player(1).research[ResearchFloatModifierType::ShieldMaxMitigationAdjustment] = 0.5f;
        TestEntity& mitigated = Target(world, star, At(0, 0, 1000));
        TestEntity& unowned = Target(world, star, At(0, 0, 1500), 2);
        TestEntity& fresh = Target(world, star, At(0, 0, 2000));
        TestWorld elsewhere(2);
        TestEntity& otherStar = elsewhere.Create(TestKind::Star);
        TestEntity& foreign = Target(elsewhere, otherStar, At(0, 0, 2500));
        ASSERT_EQ(OwnerPlayerOf(&mitigated), &world.Player(1));
        ASSERT_EQ(OwnerPlayerOf(&foreign), &elsewhere.Player(1));
        const DamageInfo hit(AttackType::ANTIHEAVY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                             DamageApplyType::BACKLOADED, DamageType::PHYSICAL, WeaponClassType::GAUSS, 1500.0f);
        for (TestEntity* target : {&mitigated, &unowned, &foreign})
        {
            target->ReceiveDamage(nullptr, nullptr, nullptr, hit, 1.0f, 0.0f, true, false, true);
        }
        ASSERT_FALSE(mitigated.WillDieFromPendingDamage());
        ASSERT_TRUE(unowned.WillDieFromPendingDamage());
        ASSERT_TRUE(foreign.WillDieFromPendingDamage());
        const std::vector<std::vector<Entity*>> orders = {{&mitigated, &unowned, &fresh, &foreign},
                                                          {&foreign, &mitigated, &unowned, &fresh},
                                                          {&unowned, &foreign, &fresh, &mitigated},
                                                          {&fresh, &foreign, &unowned, &mitigated}};
        for (const std::vector<Entity*>& order : orders)
        {
            EntityList list;
            std::set<const Entity*> survivors;
            for (Entity* entity : order)
            {
                list.PushBack(entity);
                if (!IDamage::WillEntityDieFromPendingDamage(entity))
                {
                    survivors.insert(entity);
                }
            }
            EntityList candidates;
            attacker->FindBestTarget(list, &candidates, false);
            std::set<const Entity*> found;
            for (const Entity* candidate : candidates)
            {
                found.insert(candidate);
            }
            EXPECT_EQ(found, survivors);
            EXPECT_EQ(found, (std::set<const Entity*>{&mitigated, &fresh}));
        }
        capture.ExpectNone();
    }

    // Searches within one tick share what they learn of the entities the
    // player knows in the well; an entity leaving or joining the well in
    // that tick must still be seen by the next search.
    TEST_F(AttackTargeting, ASearchInTheSameTickSeesTheWellsNewEntities)
    {
        ASSERT_TRUE(attacker->SetAutoAttackEnabled(0, true));
        TestEntity& first = Target(world, star, At(0, 0, 1000));
        EXPECT_EQ(attacker->FindTargetInGravityWell(nullptr), &first);
        const int tick = g_TimeSystem.GetGameTimeTick();
        first.SetParent(nullptr);
        TestEntity& second = Target(world, star, At(0, 0, 2000));
        ASSERT_EQ(g_TimeSystem.GetGameTimeTick(), tick);
        EXPECT_EQ(attacker->FindTargetInGravityWell(nullptr), &second);
        // The well empties: no target at all, not the one that left.
        second.SetParent(nullptr);
        EXPECT_EQ(attacker->FindTargetInGravityWell(nullptr), nullptr);
        capture.ExpectNone();
    }

    // A squad among the candidates is offered to each bank as its fighter of
    // that bank's index; the bank nearest in angle to its fighter takes it.
    TEST_F(AttackTargeting, SquadsInTheListFillBanksWithTheirFighters)
    {
        constexpr unsigned SQUAD = TestKind::Squad | TestKind::Parent;
        constexpr unsigned FIGHTER = TestKind::Fighter | TestKind::Damage | TestKind::Buffs;
        TestEntity& empty = Target(world, star, At(0, 0, 300), 1, SQUAD);
        TestEntity& squad = Target(world, star, At(0, 0, 300), 1, SQUAD);
        // Fighter k is meant for bank k: 0 (front) lies right, 1 (back)
        // behind, 2 (left) left, 3 (right) ahead.
        std::vector<TestEntity*> fighters;
        for (const GalaxyPosition& position :
             {At(500, 0, 0), At(0, 0, -500), At(-500, 0, 0), At(0, 0, 500)})
        {
            fighters.push_back(&Target(world, star, position, 1, FIGHTER));
            squad.AddFighter(fighters.back());
        }

        attacker->AssignBankTargetsFromList(List({&empty, &squad}));
        EXPECT_TRUE(attacker->DoesBankHaveTarget(fighters[1], WeaponBank::BACK));
        EXPECT_FALSE(attacker->DoesBankHaveTarget(&squad, WeaponBank::BACK));
        EXPECT_FALSE(attacker->IsBankFull(WeaponBank::FRONT));
        EXPECT_FALSE(attacker->IsBankFull(WeaponBank::RIGHT));

        // Once the back bank is full the left one takes its own fighter.
        attacker->AssignBankTargetsFromList(List({&squad}));
        EXPECT_TRUE(attacker->DoesBankHaveTarget(fighters[2], WeaponBank::LEFT));
        EXPECT_FALSE(attacker->IsBankFull(WeaponBank::FRONT));
        capture.ExpectNone();
    }

    // Auto-attack finds the enemy the player knows at the well and fires at it.
    TEST_F(AttackTargeting, AutoAttackPicksAKnownEnemyInRangeAndFires)
    {
        TestEntity& enemy = Target(world, star, At(0, 0, 3000));
        TestEntity& own = Target(world, star, At(0, 0, 2000), 0);
        // The player's knowledge of the well lists the enemy, not its own unit.
        EXPECT_EQ(IDs(*world.Knowledge(star).Get(0).GetKnownEntities()), std::vector<int>{enemy.GetEntityID()});
        EXPECT_TRUE(world.Knowledge(star).Get(0).GetAttackableFriendlyChildren().Contains(&own));
        attacker->RefreshTargets();
        EXPECT_EQ(attacker->GetAITarget(), nullptr);
        ASSERT_TRUE(attacker->SetAutoAttackEnabled(0, true));
        attacker->RefreshTargets();
        EXPECT_EQ(attacker->GetAITarget(), &enemy);
        EXPECT_EQ(enemy.GetDamageAppliers().Size(), 1);
        EXPECT_TRUE(attacker->CanFireAtMainTarget());
        attacker->ClearTargetsForJump();
        EXPECT_EQ(attacker->GetMainTarget(), nullptr);
        EXPECT_FALSE(attacker->DoesBankHaveTarget(&enemy, WeaponBank::FRONT));
        capture.ExpectNone();
    }

    // Only an anti-mine frigate of a player is forced to attack, and an
    // ordered mine target forces it.
    TEST_F(AttackTargeting, AnAntiMineFrigateIsForcedByAMineItIsOrderedAt)
    {
        TestEntity& hunter = world.Create(ARMED | TestKind::Frigate | TestKind::Orders);
        hunter.SetPlayerIndex(0, 0);
        hunter.SetParent(&star);
        TestEntity& mine = world.Create(TestKind::SpaceMine | TestKind::Damage);
        mine.SetPlayerIndex(1, 0);
        mine.SetParent(&star);
        IOrder::OrderSegment order;
        order.m_order = Order::MOVEARBITRARY;
        order.m_target = &mine;
        static_cast<IOrder&>(hunter).PushNewOrder(order, true, 2);
        ASSERT_EQ(hunter.GetFirstOrderSegment()->m_target, &mine);
        EXPECT_FALSE(hunter.IsAutoAttackForced()) << "no anti-mine role";
        hunter.frigateDefinition.roles.Add(FrigateRoleType::AntiMine);
        EXPECT_TRUE(hunter.IsAutoAttackForced());
        hunter.SetPlayerIndex(-1, 0);
        EXPECT_FALSE(hunter.IsAutoAttackForced()) << "no player";
        hunter.SetPlayerIndex(0, 0);
        hunter.ClearOrdersAndLeaveFormation();
        EXPECT_FALSE(hunter.IsAutoAttackForced()) << "no mine ordered or reported";
        capture.ExpectNone();
    }

    // A unit that moves to attack measures its range from where it stood
    // before its automatic action, so that it does not chase on; one that
    // does not measures from itself. The search picks its targets alike.
    TEST_F(AttackTargeting, AUnitThatMovesToAttackMeasuresFromItsPlaceBeforeTheAutomaticAction)
    {
        TestEntity& enemy = Target(world, star, At(0, 0, 3000));
        TestEntity& mover = Armed(world, star, &points.mesh, {Gun(100.0f, 1000.0f)}, At(0, 0, 2500));
        mover.AddKinds(TestKind::Orders | TestKind::Move | TestKind::ShipPhysics);
        mover.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
        const auto before = [](float z) { return GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, Vector3(0, 0, z)); };
        struct Case
        {
            const char* name;
            bool canMoveToAttack;
            Entity* beforeTarget;
            float beforeZ;
            bool inRange;
        };
        const Case cases[] = {
            {"fixed, measured from itself", false, &star, 0.0f, true},
            {"moving, from its place before", true, &star, 0.0f, false},
            {"moving, before near the enemy", true, &star, 2800.0f, true},
            {"moving, no place before", true, nullptr, 0.0f, true},
        };
        for (const Case& c : cases)
        {
            mover.SetUpAttackMobility(c.canMoveToAttack, AutoAttackRange::None);
            mover.SetPreAutoAction(c.beforeTarget, before(c.beforeZ));
            EXPECT_EQ(c.inRange, mover.IsInRange(&enemy, 1000.0f)) << c.name;
        }
        // A fighter moves to attack but keeps no order queue: it measures
        // from itself, and that is no fault to report.
        TestEntity& fighter = Armed(world, star, &points.mesh, {Gun(100.0f, 1000.0f)}, At(0, 0, 2500));
        fighter.SetUpAttackMobility(true, AutoAttackRange::None);
        EXPECT_TRUE(fighter.IsInRange(&enemy, 1000.0f));
        capture.ExpectNone();

        // The target search: the local area reaches 7500 past the weapon's 1000.
        mover.SetUpAttackMobility(true, AutoAttackRange::LocalArea);
        ASSERT_TRUE(mover.SetAutoAttackEnabled(0, true));
        mover.SetPreAutoAction(&star, before(-30000.0f));
        mover.RefreshTargets();
        EXPECT_EQ(mover.GetAITarget(), nullptr);
        mover.SetPreAutoAction(&star, before(-5000.0f));
        mover.RefreshTargets();
        EXPECT_EQ(mover.GetAITarget(), &enemy);
        // Chased out of its reach, it still finds the enemy near its place before.
        mover.basis.m_Position = At(0, 0, -20000);
        mover.SetPreAutoAction(&star, before(2800.0f));
        mover.SetAITarget(nullptr);
        // A second enemy shares the front bank with the chosen one; before
        // the next evaluation the bank keeps the targets still in range.
        TestEntity& second = Target(world, star, At(100, 0, 3000));
        mover.weaponOwnerDefinition.m_TargetCountPerBank[WeaponBank::FRONT] = 2;
        mover.RefreshTargets();
        Entity* chosen = mover.GetAITarget();
        ASSERT_TRUE(chosen == &enemy || chosen == &second);
        Entity* other = chosen == &enemy ? &second : &enemy;
        ASSERT_TRUE(mover.DoesBankHaveTarget(other, WeaponBank::FRONT));
        mover.RefreshTargets();
        EXPECT_TRUE(mover.DoesBankHaveTarget(other, WeaponBank::FRONT));
        capture.ExpectNone();
    }

    // The switches are the owner's: another player's command changes
    // nothing, and a range outside the three is refused.
    TEST_F(AttackTargeting, AutoAttackSwitchesTakeTheActingPlayer)
    {
        EXPECT_FALSE(attacker->SetAutoAttackEnabled(1, true));
        EXPECT_FALSE(attacker->SetAutoAttackEnabled(-1, true));
        EXPECT_FALSE(attacker->IsAutoAttackEnabled(UISimulationContext::Simulation));
        EXPECT_FALSE(attacker->SetAutoAttackRange(1, AutoAttackRange::GravityWell));
        EXPECT_EQ(attacker->GetAutoAttackDistance(), 0.0f);
        EXPECT_FALSE(attacker->SetAutoAttackRange(0, 3));
        capture.Expect({u"autoAttackRange > AutoAttackRange::Invalid && autoAttackRange < AutoAttackRange::EnumSize"});
        EXPECT_TRUE(attacker->SetAutoAttackRange(0, AutoAttackRange::LocalArea));
        EXPECT_EQ(attacker->GetAutoAttackDistance(), 7500.0f);
        attacker->AddPendingAutoAttackEnabled(true);
        EXPECT_TRUE(attacker->IsAutoAttackEnabled(UISimulationContext::UserInterface));
        EXPECT_FALSE(attacker->IsAutoAttackEnabled(UISimulationContext::Simulation));
        EXPECT_TRUE(attacker->SetAutoAttackEnabled(0, true));
        EXPECT_TRUE(attacker->IsAutoAttackEnabled(UISimulationContext::Simulation));
        capture.ExpectNone();
    }

    // A fighter's hit class follows its own attack type; a squad's waits for its fighters.
    TEST_F(AttackTargeting, FightersTakeTheHitClassOfTheirAttackType)
    {
        TestEntity& fighter = world.Create(ARMED | TestKind::Fighter);
        fighter.weaponOwnerDefinition.m_PrimaryAttackType = AttackType::ANTIVERYHEAVY;
        EXPECT_EQ(GetDamageTargetCategory(&fighter), 2);
        fighter.weaponOwnerDefinition.m_PrimaryAttackType = AttackType::ANTILIGHT;
        EXPECT_EQ(GetDamageTargetCategory(&fighter), 1);
        EXPECT_EQ(GetDamageTargetCategory(&world.Create(TestKind::Fighter | TestKind::Damage)), 1);
        capture.ExpectNone();
    }

    // An attacker that cannot move to attack starts with no auto-attack range.
    TEST(AttackerDefaults, AnAttackerThatCannotMoveStartsWithoutARange)
    {
        TestWorld world(1);
        TestEntity& unit = world.Create(TestKind::Damage);
        IAttackerDefinition definition;
        definition.defaultAutoAttackRange = AutoAttackRange::GravityWell;
        definition.defaultAutoAttackOn = true;
        const IAttacker still(&unit, &definition, false);
        const IAttacker mobile(&unit, &definition, true);
        EXPECT_EQ(still.GetAutoAttackRange(), AutoAttackRange::None);
        EXPECT_EQ(still.GetAutoAttackDistance(), 0.0f);
        EXPECT_EQ(mobile.GetAutoAttackRange(), AutoAttackRange::GravityWell);
        EXPECT_TRUE(still.IsAutoAttackEnabled(UISimulationContext::Simulation));
    }

    // The bank assignment weighs a target's cosine for every bank at once and
    // a salvo asks only its own bank's: the two must agree to the bit, or a
    // target placed in a bank on the edge of its arc is never fired at.
    TEST(FiringArc, OneBanksCosineIsItsEntryAmongAllFour)
    {
        const Matrix33 orientations[] = {
            Matrix33::CreateOrientation(Vector3(0, 0, 1), Vector3(0, 1, 0)),
            Matrix33::CreateOrientation(Vector3(1, 0, 0), Vector3(0, 1, 0)),
            Matrix33::CreateOrientation(Vector3(0.6f, 0.0f, -0.8f), Vector3(0, 1, 0)),
            Matrix33::CreateOrientation(Vector3(0.3f, -0.5f, 0.2f).GetNormalized(), Vector3(0, 1, 0)),
        };
        RandomStream random;
        random.Seed(29);
        std::vector<Vector3> directions = {Vector3(0, 0, 0), Vector3(0, 0, 5), Vector3(0, 0, -5), Vector3(3, 0, 0),
                                           Vector3(-3, 0, 0), Vector3(1e-30f, 0, 0), Vector3(0, 7e6f, 0)};
        for (int i = 0; i < 200; ++i)
        {
            directions.emplace_back(random.RandomFloat(-1e4f, 1e4f), random.RandomFloat(-1e4f, 1e4f),
                                    random.RandomFloat(-1e4f, 1e4f));
        }
        int inArc[WeaponBank::EnumSize] = {};
        for (const Matrix33& orientation : orientations)
        {
            for (const Vector3& direction : directions)
            {
                // The lengths the callers pass: the direction's own, and none.
                for (const float length : {direction.GetLength(), 0.0f})
                {
                    float all[WeaponBank::EnumSize];
                    GetFiringArcCosines(orientation, direction, length, all);
                    for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                    {
                        const float one = GetFiringArcCosine(orientation, bank, direction, length);
                        ASSERT_EQ(std::bit_cast<uint32_t>(one), std::bit_cast<uint32_t>(all[bank]))
                            << "bank " << bank << " direction " << direction.x << ", " << direction.y << ", "
                            << direction.z << " length " << length;
                        inArc[bank] += one >= FIRING_ARC_HALF_ANGLE_COSINE ? 1 : 0;
                    }
                }
            }
        }
        // Every bank met directions inside its arc and outside it.
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            EXPECT_GT(inArc[bank], 0) << "bank " << bank;
            EXPECT_LT(inArc[bank], int(std::size(orientations) * directions.size())) << "bank " << bank;
        }
    }
}
