// What a player's culture at a gravity well gives its units there: more
// antimatter each update and harder-hitting weapons, each only with the
// research that turns culture into it and only where the culture is the
// player's own.

#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IWeaponDefinition.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Support/ReportCapture.h"
#include "Support/TestCultureStep.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    TEST(CultureBonuses, OwnCultureAtTheWellRaisesAntimatterRegenerationAndWeaponDamage)
    {
        using Research = ResearchFloatModifierType;
        struct Case
        {
            const char* name;
            int leader;
            float regenPerCulture;
            float damagePerCulture;
            float antimatterAfter;
            float damage;
        };
        // The owner (player 0) leads one side of the only lane with 50 of
        // 100 points: culture 0.5 at the well.
        const Case cases[] = {
            {"culture on", 0, 4.0f, 0.4f, 12.0f, 12.0f},
            {"no research", 0, 0.0f, 0.0f, 10.0f, 10.0f},
            {"the other player's culture", 1, 4.0f, 0.4f, 10.0f, 10.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            TestWorld world(2);
            TestEntity& home = world.Create(TestKind::Planet);
            TestEntity& neighbour = world.Create(TestKind::Planet);
            neighbour.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, 0.0f));
            TestEntity& lane = AddPlanetConnection(world, home, neighbour);
            IPlanetConnection::PlayerCultureInfoWithLeader& side =
                lane.GetPlayerCultureInfo(IPlanetConnection::Side::A);
            side.leaderIndex = c.leader;
            side.At(c.leader).culturePoints = 50.0f;
            world.Player(0).research[Research::CultureAntimatterRegenAmount] = c.regenPerCulture;
            world.Player(0).research[Research::CultureWeaponDamageAdjustment] = c.damagePerCulture;

            TestEntity& unit =
                world.Create(TestKind::Frigate | TestKind::AntiMatter | TestKind::Damage | TestKind::Buffs);
            unit.baseMaxAntiMatter = 100.0f;
            unit.SetAntiMatter(10.0f);
            unit.SetPlayerIndex(0, 0);
            unit.SetParent(&home);
            EXPECT_FLOAT_EQ(c.leader == 0 ? 0.5f : -0.5f,
                            home.GetIOrbitBodyPtr()->GetAllPlayerOrbitBodyInfo()->Get(0).GetCultureValue());
            EXPECT_FLOAT_EQ(c.leader == 0 ? 0.5f : -0.5f, world.Player(0).GetCultureValueAt(home));

            // The culture's share comes once per update, whatever its length.
            unit.IAntiMatterPool::Update(0.25f);
            EXPECT_FLOAT_EQ(c.antimatterAfter, unit.GetAntiMatter());
            IWeaponDefinition weapon;
            weapon.m_DamagePerBank[0] = 10.0f;
            EXPECT_FLOAT_EQ(c.damage, weapon.GetDamagePerBank(0, unit));
            // The total takes the owner's factors once for all banks, to the
            // same bits as the banks one by one.
            weapon.m_DamagePerBank[1] = 7.0f;
            weapon.m_DamagePerBank[WeaponBank::EnumSize - 1] = 3.3f;
            float banks = 0.0f;
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                banks += weapon.GetDamagePerBank(bank, unit);
            }
            EXPECT_EQ(banks, weapon.GetTotalDamage(unit));

            // Outside any gravity well there is no culture to draw on.
            unit.SetParent(nullptr);
            EXPECT_FLOAT_EQ(10.0f, weapon.GetDamagePerBank(0, unit));
            capture.ExpectNone();
        }
    }
}
