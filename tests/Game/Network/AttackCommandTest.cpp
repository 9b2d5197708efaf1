// The attack order on armed units: an armed ship of the sender gets its
// ATTACK order on the target it chooses, and a carrier without guns stays
// out of the fight itself while its docked squads launch.

#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWeapon.h"
#include "Support/TestWorld.h"

#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Network/SetCapitalShipsAttackTargetCommand.h"
#include "Game/Network/OrderCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        constexpr unsigned ORDERED = TestKind::Orders | TestKind::Move;

        // Player 0's units against a frigate of player 1 in a star's well;
        // squads of the type "Squad_Strike".
        class AttackCommand : public ::testing::Test
        {
        protected:
            AttackCommand()
            {
                definitions.Register<TestWeapon, WeaponDef>(EntityType::Weapon);
                definitions.Add("Weapon", "entityType \"Weapon\"\r\n");
                definitions.UseTestEntity(EntityType::Squad);
                definitions.Add("Squad_Strike", "entityType \"Squad\"\r\nmass 1\r\nradius 1\r\n");
                definitions.UseTestEntity(EntityType::Fighter);
                definitions.Add("Fighter_Strike", "entityType \"Fighter\"\r\nmass 1\r\nradius 1\r\n");
                definitions.Load();
                // A squad fights with its fighters' guns: the reference fighter's.
                static_cast<TestEntityDef*>(g_EntitySystem->GetDef(EntityDefName(u"Squad_Strike")))
                    ->squadDefinition.fighterEntityDef = u"Fighter_Strike";
                auto& fighter = *static_cast<TestEntity*>(g_EntitySystem->GetEntityRefForPlayer(u"Fighter_Strike", 0));
                fighter.AddKinds(ARMED);
                fighter.weaponOwnerDefinition.m_weaponDefs.Add(Gun(100.0f, 10000.0f));
                fighter.weaponOwnerDefinition.m_PrimaryAttackType = AttackType::ANTIHEAVY;
                InstallOrderCommands();
                world.Player(0).enemies.insert(1);
                world.Player(1).enemies.insert(0);
            }

            // Armed (one gun reaching the whole well), ordered and of player 0.
            TestEntity& Gunship(unsigned kinds = TestKind::Frigate)
            {
                return Arm(world.Create(ARMED | ORDERED | kinds), star, &points.mesh, {Gun(100.0f, 10000.0f)},
                           At(0, 0, 0));
            }

            // A squad of the carrier's first type, in the well, targeting as
            // its fighters' guns allow.
            TestEntity& Squad(TestEntity& carrier)
            {
                TestEntity& squad = world.Create<TestEntity>(u"Squad_Strike");
                squad.AddKinds(TestKind::Armed);
                squad.SetPlayerIndex(0, 0);
                squad.SetParent(&star);
                carrier.squadOwnerDefinition.squadTypes[0].squadTypeEntityDef = u"Squad_Strike";
                carrier.AddSquad(&squad);
                return squad;
            }

            std::vector<int> OrdersOf(const Entity& unit) const
            {
                std::vector<int> orders;
                for (const IOrder::OrderSegment& segment : unit.GetIOrderPtr()->GetOrderSegments())
                {
                    orders.push_back(segment.m_order);
                }
                return orders;
            }

            SetCapitalShipsAttackTargetCommand Attack(std::initializer_list<const Entity*> attackers, bool stopAll)
            {
                SetCapitalShipsAttackTargetCommand command;
                command.SetSenderPlayerIndex(0);
                for (const Entity* attacker : attackers)
                {
                    command.attackerIDs.Add(attacker->GetEntityID());
                }
                command.targetIDs.Add(enemy.GetEntityID());
                command.stopAllOrders = stopAll;
                return command;
            }

            ReportCapture capture;
            TestDefinitions definitions;
            PointsMesh points = PointsMesh::Front(2);
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity& enemy = Target(world, star, At(0, 0, 3000));
        };
    }

    TEST_F(AttackCommand, AnArmedShipAttacksTheTargetItChooses)
    {
        TestEntity& ship = Gunship();
        ASSERT_GE(ship.GetWeaponCount(), 1);
        ship.PushMoveToleranceOrder(&star, 100.0f, 0);

        // Appended behind the current orders, or in their place with stop-all.
        SetCapitalShipsAttackTargetCommand queued = Attack({&ship}, false);
        queued.Execute(&world);
        EXPECT_EQ((std::vector<int>{Order::MOVETOLERANCE, Order::ATTACK}), OrdersOf(ship));
        EXPECT_EQ(&enemy, ship.GetLastOrderTarget());
        SetCapitalShipsAttackTargetCommand now = Attack({&ship}, true);
        now.Execute(&world);
        EXPECT_EQ((std::vector<int>{Order::ATTACK}), OrdersOf(ship));
        EXPECT_EQ(&enemy, ship.GetLastOrderTarget());
        capture.ExpectNone();
    }

    TEST_F(AttackCommand, ACarrierWithoutGunsLaunchesItsDockedSquadsToAttack)
    {
        TestEntity& carrier = world.Create(TestKind::CapitalShip | ORDERED | TestKind::Damage);
        carrier.SetPlayerIndex(0, 0);
        carrier.SetParent(&star);
        carrier.isSquadOwner = true;
        carrier.maxNumSquads = 2;
        carrier.PushMoveToleranceOrder(&star, 100.0f, 0);
        TestEntity& docked = Squad(carrier);
        TestEntity& out = Squad(carrier);
        docked.PushDockOrder(0);
        out.PushMoveToleranceOrder(&star, 100.0f, 0);

        SetCapitalShipsAttackTargetCommand attack = Attack({&carrier}, false);
        attack.Execute(&world);
        EXPECT_EQ(0, carrier.GetOrderCount()) << "the carrier does not attack itself";
        // The launched squad joins the attackers; an empty one (no fighters
        // made yet) finds no target of its own, so only its launch shows.
        EXPECT_EQ((std::vector<int>{Order::DOCK, Order::LAUNCH}), OrdersOf(docked));
        EXPECT_EQ((std::vector<int>{Order::MOVETOLERANCE}), OrdersOf(out)) << "a squad already out is left alone";

        // An armed carrier attacks itself and leaves its squads alone.
        TestEntity& armedCarrier = Gunship(TestKind::CapitalShip);
        armedCarrier.isSquadOwner = true;
        armedCarrier.maxNumSquads = 1;
        TestEntity& ownSquad = Squad(armedCarrier);
        ownSquad.PushDockOrder(0);
        SetCapitalShipsAttackTargetCommand armed = Attack({&armedCarrier}, true);
        armed.Execute(&world);
        EXPECT_EQ((std::vector<int>{Order::ATTACK}), OrdersOf(armedCarrier));
        EXPECT_EQ((std::vector<int>{Order::DOCK}), OrdersOf(ownSquad));
        capture.ExpectNone();
    }
}
