// The one-pass role counts equal CountFrigatesWithRole asked role by role,
// over frigates with several roles, a role listed twice, no roles, no
// definition, and entities that are not frigates.

#include "Game/Entity/Interfaces/FrigateRoleCounts.h"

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

        // A slip in the one-pass count could hide behind matching totals, so the list mixes every
        // odd case and the answers are checked twice: against the slow count, and against fixed
        // numbers.
        TEST(FrigateRoleCountsTest, EqualTheCountsOfEachRoleAskedAlone)
        {
            ReportCapture reports;
            IFrigateDefinition scoutAndColony;
            scoutAndColony.roles.Add(FrigateRoleType::Scout);
            scoutAndColony.roles.Add(FrigateRoleType::Colony);
            // The same role twice must still count this frigate once.
            IFrigateDefinition envoyTwice;
            envoyTwice.roles.Add(FrigateRoleType::Envoy);
            envoyTwice.roles.Add(FrigateRoleType::Envoy);
            IFrigateDefinition lastRole;
            lastRole.roles.Add(FrigateRoleType::Envoy);
            lastRole.roles.Add(FrigateRoleType::Scout);
            IFrigateDefinition none;
            // The entities go before the definitions they read.
            TestWorld world;
            EntityList list;
            // The capital ship shares a definition with two of the frigates, so counting it by
            // mistake would change the numbers for Scout and Colony.
            const struct
            {
                unsigned kinds;
                const IFrigateDefinition* definition;
            } entities[] = {{TestKind::Frigate, &scoutAndColony}, {TestKind::Frigate, &envoyTwice},
                            {TestKind::Frigate, &lastRole},       {TestKind::Frigate, &none},
                            {TestKind::Frigate, nullptr},         {TestKind::CapitalShip, &scoutAndColony},
                            {TestKind::Frigate, &scoutAndColony}};
            for (const auto& e : entities)
            {
                TestEntity& entity = world.Create(e.kinds);
                entity.SetFrigateDef(e.definition);
                list.PushBack(&entity);
            }
            const FrigateRoleCounts counts(list);
            // Goes through every value below EnumSize, so roles that no frigate has are compared
            // too.
            for (int role = 0; role < FrigateRoleType::EnumSize; ++role)
            {
                SCOPED_TRACE(role);
                EXPECT_EQ(counts.Get(FrigateRoleType::Enum(role)),
                          CountFrigatesWithRole(list, FrigateRoleType::Enum(role)));
            }
            // The scouts are the two frigates with scoutAndColony and the one with lastRole. Envoy
            // is 2, from envoyTwice and lastRole, and would be 3 if the repeated role counted
            // twice.
            EXPECT_EQ(counts.Get(FrigateRoleType::Scout), 3);
            EXPECT_EQ(counts.Get(FrigateRoleType::Envoy), 2);
            EXPECT_EQ(counts.Get(FrigateRoleType::Colony), 2);
            // Counts built without a list start at zero and can be read at once.
            EXPECT_EQ(FrigateRoleCounts().Get(FrigateRoleType::Scout), 0);
            reports.ExpectNone();
        }
    }
}
