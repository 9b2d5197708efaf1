#include "Game/Entity/Support/SyncCheckSum.h"

#include "Game/Space/GalaxyBasis.h"
#include "Support/TestEntity.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    // Every machine of a game must reduce a position, a basis and an entity
    // list to the same bits, so the reductions are pinned by known answers.
    TEST(SyncCheckSum, ReductionsGiveTheKnownAnswers)
    {
        GalaxyBasis identityAtZero;
        GalaxyBasis turned;
        turned.m_Orientation.SetRow(0, Vector3(0.0f, 1.0f, 0.0f));
        turned.m_Orientation.SetRow(1, Vector3(-1.0f, 0.0f, 0.0f));
        struct Row
        {
            const char* name;
            uint32_t actual;
            uint32_t expected;
        };
        const Row rows[] = {
            {"zero position", CalculatePositionCheckSum(GalaxyPosition()), 0xFFFFFFFDu},
            {"sector (1, 2, 3) at (1, 2, 3)", CalculatePositionCheckSum(GalaxyPosition(1, 2, 3, Vector3(1, 2, 3))),
             0xBFC0BFC6u},
            // The in-sector floats one by one, never as one block of three.
            {"-0.0 differs from 0.0", CalculatePositionCheckSum(GalaxyPosition(0, 0, 0, Vector3(-0.0f, 0.0f, 0.0f))),
             0x80008000u + 0xFFFFFFFFu + 0xFFFFFFFFu},
            {"negative sector indices wrap", CalculatePositionCheckSum(GalaxyPosition(-1, -2, 0, Vector3())),
             0xFFFFFFFDu - 3u},
            {"identity basis at zero", CalculateTransformCheckSum(identityAtZero), 0x3B81BE7Du},
            // Rows are blocks of three floats: exchanging two rows changes the sum.
            {"rows are ordered blocks", CalculateTransformCheckSum(turned) == CalculateTransformCheckSum(identityAtZero),
             0u},
        };
        for (const Row& row : rows)
        {
            EXPECT_EQ(row.expected, row.actual) << row.name;
        }
    }

    TEST(SyncCheckSum, EntityListSumsTheIdsIncludingMinusOne)
    {
        EntityList list;
        EXPECT_EQ(0u, CalculateEntityListCheckSum(list));

        TestEntity a(0);
        TestEntity b(0);
        TestEntity none(0);
        a.SetEntityID(7);
        b.SetEntityID(0x7FFFFFFF);
        none.SetEntityID(-1);
        list.PushBack(&a);
        list.PushBack(&b);
        list.PushBack(&none);
        EXPECT_EQ(uint32_t(7) + 0x7FFFFFFFu + 0xFFFFFFFFu, CalculateEntityListCheckSum(list));
        list.Clear();
    }
}
