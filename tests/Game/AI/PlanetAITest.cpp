// The planet AI: the units of a player beyond the ten normal ones share out
// the enemy colony ships at an unowned planet by entity ID.

#include "Game/AI/PlanetAI.h"
#include "Game/Entity/Interfaces/IOrder.h"

#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    TEST(PlanetAITest, AnExtraPlayersUnitsShareOutTheColonyShipsByEntityID)
    {
        ReportCapture capture;
        CombatDefinitions definitions;
        definitions.Load();
        PointsMesh points = PointsMesh::Front(1);
        constexpr int EXTRA = 10;
        TestWorld world(EXTRA + 1);
        world.Player(EXTRA).enemies = {0};
        world.Player(0).enemies = {EXTRA};
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.radius = 500.0f;

        std::vector<TestEntity*> colonyShips;
        for (int i = 0; i < 3; ++i)
        {
            TestEntity& ship = world.Create(TARGET);
            ship.frigateDefinition.roles.Add(FrigateRoleType::Colony);
            ship.SetPlayerIndex(0, 0);
            ship.baseMaxHullPoints = 1000.0f;
            ship.SetCurrentHullPoints(1000.0f);
            ship.basis.m_Position = At(1000.0f + 100.0f * float(i), 0.0f, 0.0f);
            ship.SetParent(&planet);
            colonyShips.push_back(&ship);
        }
        std::vector<TestEntity*> raiders;
        for (int i = 0; i < 4; ++i)
        {
            TestEntity& raider = world.Create(ARMED | TestKind::Orders);
            raider.SetPlayerIndex(EXTRA, 0);
            raider.basis.m_Position = At(-1000.0f, 0.0f, 100.0f * float(i));
            raider.baseMaxHullPoints = 1000.0f;
            raider.SetCurrentHullPoints(1000.0f);
            raider.weaponOwnerDefinition.m_weaponDefs.Add(Gun(40.0f, 10000.0f));
            raider.weaponOwnerDefinition.m_PrimaryAttackType = AttackType::ANTIHEAVY;
            raider.weaponOwnerDefinition.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
            raider.hasMesh = true;
            raider.currentMesh = &points.mesh;
            raider.CreateWeapons();
            raider.SetParent(&planet);
            raiders.push_back(&raider);
        }
        const PlayerOrbitBodyInfo& known = world.Knowledge(planet).Get(EXTRA);
        ASSERT_EQ(3, known.GetAttackableEnemyColonyShips().Size());
        ASSERT_EQ(4, known.GetOwnedChildren().Size());

        planet.GetPlanetAI().Update();
        for (TestEntity* raider : raiders)
        {
            const IOrder::OrderSegment* order = raider->GetFirstOrderSegment();
            ASSERT_NE(nullptr, order) << raider->GetEntityID();
            EXPECT_EQ(Order::ATTACK, order->m_order);
            const Entity* expected = *known.GetAttackableEnemyColonyShips().ConstGetIterator(raider->GetEntityID() % 3);
            EXPECT_EQ(expected, order->m_target) << raider->GetEntityID();
        }
        capture.TakeAll();
    }
}
