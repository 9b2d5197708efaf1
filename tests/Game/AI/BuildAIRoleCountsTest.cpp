// A build AI update counts the owned frigates' roles once and hands the same
// counts to every later drawing of its lists; a frigate that joins or leaves
// the list in the meantime is counted, another list gets counts of its own,
// and outside an update every call counts afresh.

#include "Game/AI/BuildAIRoleCounts.h"

#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        using namespace Kvar::Test;

        // Each role's count equals a fresh count of the list.
        void ExpectFreshCounts(const FrigateRoleCounts& counts, const EntityList& list)
        {
            const FrigateRoleCounts fresh(list);
            for (int role = 0; role < FrigateRoleType::EnumSize; ++role)
            {
                SCOPED_TRACE(role);
                EXPECT_EQ(counts.Get(FrigateRoleType::Enum(role)), fresh.Get(FrigateRoleType::Enum(role)));
            }
        }

        TEST(BuildAIRoleCountsTest, AnUpdateCountsItsListOnceAndFollowsFrigatesThatJoinOrLeave)
        {
            ReportCapture reports;
            IFrigateDefinition scout;
            scout.roles.Add(FrigateRoleType::Scout);
            IFrigateDefinition colony;
            colony.roles.Add(FrigateRoleType::Colony);
            // The entities go before the definitions they read.
            TestWorld world;
            const auto frigate = [&](const IFrigateDefinition& definition) -> Entity* {
                TestEntity& entity = world.Create(TestKind::Frigate);
                entity.SetFrigateDef(&definition);
                return &entity;
            };
            Entity* first = frigate(scout);
            Entity* middle = frigate(colony);
            Entity* last = frigate(scout);
            Entity* joining = frigate(scout);
            Entity* elsewhere = frigate(colony);
            EntityList owned;
            for (Entity* entity : {first, middle, last})
            {
                owned.PushBack(entity);
            }
            EntityList other;
            other.PushBack(elsewhere);

            const BuildAIRoleCounts update;
            ExpectFreshCounts(BuildAIRoleCounts::Of(owned), owned);
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Scout), 2);
            // Another list in the same update is counted for itself, and the
            // first list is counted again once it is asked after it.
            EXPECT_EQ(BuildAIRoleCounts::Of(other).Get(FrigateRoleType::Colony), 1);
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Colony), 1);

            // A frigate leaves from the middle and another joins at the end:
            // same size, same first frigate, the counts still follow.
            owned.Erase(owned.Find(middle));
            owned.PushBack(joining);
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Scout), 3);
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Colony), 0);
            // The last frigate leaves: one fewer.
            owned.Erase(owned.Find(joining));
            ExpectFreshCounts(BuildAIRoleCounts::Of(owned), owned);
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Scout), 2);
            owned.Clear();
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Scout), 0);
            {
                // A nested update keeps its own counts and hands the outer one back.
                const BuildAIRoleCounts inner;
                EXPECT_EQ(BuildAIRoleCounts::Of(other).Get(FrigateRoleType::Colony), 1);
            }
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Scout), 0);
            reports.ExpectNone();
        }

        TEST(BuildAIRoleCountsTest, OutsideAnUpdateEveryCallCounts)
        {
            ReportCapture reports;
            IFrigateDefinition scout;
            scout.roles.Add(FrigateRoleType::Scout);
            TestWorld world;
            TestEntity& entity = world.Create(TestKind::Frigate);
            entity.SetFrigateDef(&scout);
            EntityList owned;
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Scout), 0);
            owned.PushBack(&entity);
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Scout), 1);
            {
                const BuildAIRoleCounts update;
                EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Scout), 1);
            }
            // The closed update's counts are not used: the definition gained a role since.
            scout.roles.Add(FrigateRoleType::Envoy);
            EXPECT_EQ(BuildAIRoleCounts::Of(owned).Get(FrigateRoleType::Envoy), 1);
            reports.ExpectNone();
        }
    }
}
