// The role queries asked of any entity: a frigate's roles come from its
// definition; anything else has none.

#include "Game/Entity/Interfaces/FrigateRoles.h"

#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace Kvar
{
    namespace
    {
        using namespace Kvar::Test;

        // The two kinds of entity get their answers by different paths: a frigate through its
        // definition's role list, anything else by being turned away on its kind. The rows vary
        // one of these at a time, and a wrong flag in one row does not stop the rows after it.
        TEST(FrigateRolesTest, RolesComeFromAFrigatesDefinitionOnly)
        {
            ReportCapture reports;
            IFrigateDefinition envoyAndAntiMine;
            envoyAndAntiMine.roles.Add(FrigateRoleType::Envoy);
            envoyAndAntiMine.roles.Add(FrigateRoleType::AntiMine);
            IFrigateDefinition none;
            // The entities go before the definitions they read.
            TestWorld world;
            struct Case
            {
                const char* name;
                unsigned kinds;
                const IFrigateDefinition* definition;
                bool envoy;
                bool antiMine;
                bool antiModule;
            };
            // The capital ship in the last row carries the same definition that answers true in
            // the first, so its false answers can come only from the check of its kind. The null
            // definition in the third row has to read as no roles.
            for (const Case& c : {Case{"an envoy that hunts mines", TestKind::Frigate, &envoyAndAntiMine, true, true, false},
                                  Case{"a frigate without roles", TestKind::Frigate, &none, false, false, false},
                                  Case{"a frigate without a definition", TestKind::Frigate, nullptr, false, false, false},
                                  Case{"not a frigate", TestKind::CapitalShip, &envoyAndAntiMine, false, false, false}})
            {
                SCOPED_TRACE(c.name);
                TestEntity& entity = world.Create(c.kinds);
                entity.SetFrigateDef(c.definition);
                EXPECT_EQ(IsFrigateEnvoy(&entity), c.envoy);
                EXPECT_EQ(IsFrigateAntiMine(&entity), c.antiMine);
                EXPECT_EQ(IsFrigateAntiModule(&entity), c.antiModule);
                // Neither role of the first row may pass for the ability to bomb planets.
                EXPECT_FALSE(CanEntityBombPlanets(&entity));
            }
            // A null entity is a permitted question: the answer is false, and the check below
            // shows that no report is raised.
            EXPECT_FALSE(DoesFrigateHaveRole(nullptr, FrigateRoleType::Envoy));
            reports.ExpectNone();
        }

        TEST(FrigateRolesTest, CargoShipsCountOnlyWithACargoType)
        {
            ReportCapture reports;
            TestWorld world;
            TestEntity& trader = world.Create(TestKind::Frigate | TestKind::CargoShip);
            trader.cargoType = CargoType::TradeCredits;
            // It has the same kind bits as the trader and differs only in the cargo type, left as
            // the world created it. The test relies on that initial value meaning no cargo.
            TestEntity& empty = world.Create(TestKind::Frigate | TestKind::CargoShip);
            TestEntity& warship = world.Create(TestKind::Frigate);
            EXPECT_TRUE(IsCargoOrConstructorShip(&trader));
            EXPECT_FALSE(IsCargoOrConstructorShip(&empty));
            EXPECT_FALSE(IsCargoOrConstructorShip(&warship));
            EXPECT_FALSE(IsCargoOrConstructorShip(nullptr));
            reports.ExpectNone();
        }

        // Counted up to a cap, the combat frigates are the full count while
        // it stays below the cap and the cap once the list reaches it,
        // wherever the combat frigates stand among the others.
        TEST(FrigateRolesTest, CombatFrigatesCountedUpToACapAreTheFullCountCappedThere)
        {
            ReportCapture reports;
            CombatDefinitions definitions;
            definitions.Load();
            const IWeaponDefinition gun = Gun(10.0f);
            TestWorld world;
            // 'c' an armed frigate, 'u' an unarmed one, 's' an armed capital ship.
            const char* const lists[] = {"", "u", "c", "cuc", "uucc", "cucsuc", "ssuu"};
            for (const char* kinds : lists)
            {
                SCOPED_TRACE(kinds);
                EntityList list;
                // The expected count is taken from the letters alone: "cucsuc" gives 3, since the
                // armed capital ship 's' adds nothing.
                int combat = 0;
                for (const char* kind = kinds; *kind != 0; ++kind)
                {
                    const unsigned ship = *kind == 's' ? TestKind::CapitalShip : TestKind::Frigate;
                    TestEntity& entity = world.Create(ship | (*kind == 'u' ? 0u : unsigned(TestKind::Armed)));
                    if (*kind != 'u')
                    {
                        // The weapon definition goes in first because CreateWeapons takes no
                        // argument and can only work from what the entity already holds.
                        entity.weaponOwnerDefinition.m_weaponDefs.Add(gun);
                        entity.CreateWeapons();
                    }
                    combat += *kind == 'c' ? 1 : 0;
                    list.PushBack(&entity);
                }
                // The uncapped count is the reference for the capped ones, so a mismatch here ends
                // the test.
                ASSERT_EQ(CountCombatFrigates(list), combat);
                for (const int cap : {-1, 0, 1, 2, 3, 4})
                {
                    // The inner max turns a negative cap into 0, which also keeps the bounds of
                    // std::clamp in order. For "cucsuc" with 3 combat frigates the caps -1, 0, 1,
                    // 2, 3 and 4 give 0, 0, 1, 2, 3 and 3.
                    EXPECT_EQ(CountCombatFrigates(list, cap), std::clamp(combat, 0, std::max(cap, 0))) << cap;
                }
                // The largest int has to behave as no cap at all, so the count must not do
                // arithmetic that overflows on it.
                EXPECT_EQ(CountCombatFrigates(list, std::numeric_limits<int>::max()), combat);
            }
            reports.ExpectNone();
        }
    }
}
