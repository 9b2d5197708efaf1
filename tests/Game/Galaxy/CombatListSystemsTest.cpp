// The galaxy's attack and buff systems over armed units with the game's
// attacker and buff container parts.

#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Galaxy/AttackSystem.h"
#include "Game/Galaxy/BuffSystem.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Players 0 and 1 at war in a star's well, one armed unit each.
        struct Skirmish
        {
            Skirmish()
            {
                definitions.AddBuff("Buff_A", PlainBuff());
                definitions.AddBuff("Buff_B", PlainBuff());
                definitions.Load();
                world.Player(0).enemies.insert(1);
                world.Player(1).enemies.insert(0);
                // The weapons are made from the loaded definitions.
                ours = &Armed(world, star, &points.mesh, {Gun(100.0f)}, At(0, 0, 0), 0);
                theirs = &Armed(world, star, &points.mesh, {Gun(100.0f)}, At(0, 0, 100), 1);
            }

            void Apply(TestEntity& unit, const char16_t* buff)
            {
                unit.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(buff), nullptr, nullptr, nullptr, nullptr, 0,
                                                       0.0f, 0.0f);
            }

            ReportCapture capture;
            CombatDefinitions definitions;
            PointsMesh points = PointsMesh::Front(2);
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity* ours = nullptr;
            TestEntity* theirs = nullptr;
        };
    }

    // An attacker that is removed while it is its own target lets go of
    // every target it holds before it leaves; the others forget it.
    TEST(AttackSystem, AnAttackerThatIsItsOwnTargetClearsAllItsTargetsWhenRemoved)
    {
        Skirmish scene;
        // The world's own system, which the units tell of the targets they take.
        AttackSystem& system = scene.world.GetSystems()->attack;
        ASSERT_EQ(IDs(system.GetAttackerList()),
                  (std::vector<int>{scene.ours->GetEntityID(), scene.theirs->GetEntityID()}));
        ASSERT_TRUE(scene.ours->SetAutoAttackEnabled(0, true));
        scene.ours->SetTauntTarget(scene.theirs);
        scene.ours->SetAITarget(scene.ours);
        scene.capture.Expect({u"target != m_owner",
                              u"m_owner->GetIPlayerOwnedPtr()->GetPlayer()->GetIPlayerPtr()->IsEnemy(target)"});
        scene.theirs->SetUserTarget(scene.ours);
        ASSERT_EQ(scene.ours->GetAITarget(), scene.ours);
        ASSERT_EQ(scene.ours->GetTauntTarget(), scene.theirs);

        system.RemoveEntity(*scene.ours);
        EXPECT_EQ(scene.ours->GetUserTarget(), nullptr);
        EXPECT_EQ(scene.ours->GetAITarget(), nullptr);
        EXPECT_EQ(scene.ours->GetTauntTarget(), nullptr);
        EXPECT_EQ(scene.ours->GetMainTarget(), nullptr);
        EXPECT_EQ(scene.theirs->GetUserTarget(), nullptr);
        EXPECT_EQ(IDs(system.GetAttackerList()), std::vector<int>{scene.theirs->GetEntityID()});

        // A unit that changes sides is dropped the same way, and stays listed.
        scene.theirs->SetAITarget(nullptr);
        ASSERT_TRUE(scene.theirs->SetAutoAttackEnabled(1, true));
        TestEntity& other = Target(scene.world, scene.star, At(0, 0, 200), 0);
        scene.theirs->SetAITarget(&other);
        system.OnTargetInvalidated(other);
        EXPECT_EQ(scene.theirs->GetAITarget(), nullptr);
        system.RemoveEntity(*scene.theirs);
        EXPECT_EQ(system.GetAttackerList().Size(), 0);
        scene.capture.ExpectNone();
    }

    // Units released in one flush: the first to go looks for a new target
    // as it leaves and must not take one whose release is under way.
    TEST(AttackSystem, UnitsReleasedTogetherTakeNoTargetOnTheirWayOut)
    {
        Skirmish scene;
        ASSERT_TRUE(scene.ours->SetAutoAttackEnabled(0, true));
        const int ours = scene.ours->GetEntityID();
        const int theirs = scene.theirs->GetEntityID();
        scene.world.ReleaseEntity(*scene.ours);
        scene.world.ReleaseEntity(*scene.theirs);
        scene.world.ProcessReleases();
        EXPECT_EQ(scene.world.Find(ours), nullptr);
        EXPECT_EQ(scene.world.Find(theirs), nullptr);
        scene.capture.ExpectNone();
    }

    // Two buffs received in one tick are merged by the container's first
    // entry, in the order they came; its second entry finds nothing left.
    TEST(BuffSystem, AContainerWithTwoBuffsIsFlushedOnceWithBoth)
    {
        Skirmish scene;
        BuffSystem system;
        system.AddEntity(*scene.ours);
        for (const char16_t* buff : {u"Buff_A", u"Buff_B"})
        {
            scene.Apply(*scene.ours, buff);
            system.OnBuffAdded(*scene.ours);
        }
        const IBuffContainer& container = *scene.ours->GetIBuffContainerPtr();
        ASSERT_EQ(container.GetAddedBuffs().Size(), 2);
        const std::vector<int> applied = IDs(container.GetAddedBuffs());
        EXPECT_EQ(system.GetContainersWithAddedBuffs().Size(), 2);
        system.FlushAddedBuffs();
        EXPECT_EQ(IDs(container.GetBuffs()), applied);
        EXPECT_EQ(container.GetAddedBuffs().Size(), 0);
        EXPECT_EQ(system.GetContainersWithAddedBuffs().Size(), 0);

        // Only a container can receive buffs.
        system.OnBuffAdded(scene.star);
        scene.capture.Expect({u"buffContainer->GetIBuffContainerPtr() != NULL"});
        EXPECT_EQ(system.GetContainersWithAddedBuffs().Size(), 0);

        // A released buff leaves its owner.
        Entity* first = *container.GetBuffs().begin();
        system.RemoveEntity(*first, true);
        EXPECT_EQ(IDs(container.GetBuffs()), std::vector<int>{applied[1]});
        EXPECT_EQ(first->GetIBuffPtr()->GetOwner(), nullptr);

        // A container released with a buff still to merge (applied during the
        // release flush) leaves no entry behind.
        scene.Apply(*scene.ours, u"Buff_A");
        system.OnBuffAdded(*scene.ours);
        system.RemoveEntity(*scene.ours, true);
        scene.capture.Expect({u"buffContainersWithAddedBuffs.Size() == 0"});
        EXPECT_EQ(system.GetContainersWithAddedBuffs().Size(), 0);
        EXPECT_EQ(system.GetBuffContainers().Size(), 0);
        scene.capture.ExpectNone();
    }
}
