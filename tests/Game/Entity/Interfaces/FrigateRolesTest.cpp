// The role queries asked of any entity: a frigate's roles come from its
// definition; anything else has none.

#include "Game/Entity/Interfaces/FrigateRoles.h"

#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        using namespace Kvar::Test;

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
                EXPECT_FALSE(CanEntityBombPlanets(&entity));
            }
            EXPECT_FALSE(DoesFrigateHaveRole(nullptr, FrigateRoleType::Envoy));
            reports.ExpectNone();
        }

        TEST(FrigateRolesTest, CargoShipsCountOnlyWithACargoType)
        {
            ReportCapture reports;
            TestWorld world;
            TestEntity& trader = world.Create(TestKind::Frigate | TestKind::CargoShip);
            trader.cargoType = CargoType::TradeCredits;
            TestEntity& empty = world.Create(TestKind::Frigate | TestKind::CargoShip);
            TestEntity& warship = world.Create(TestKind::Frigate);
            EXPECT_TRUE(IsCargoOrConstructorShip(&trader));
            EXPECT_FALSE(IsCargoOrConstructorShip(&empty));
            EXPECT_FALSE(IsCargoOrConstructorShip(&warship));
            EXPECT_FALSE(IsCargoOrConstructorShip(nullptr));
            reports.ExpectNone();
        }
    }
}
