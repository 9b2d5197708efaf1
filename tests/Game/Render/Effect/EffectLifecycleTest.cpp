/*
 * Follows single attached effects from creation in a pool to release, together with the parents
 * and reference holders tied to them. An effect is created with a start delay and sometimes a
 * parent, UpdateAll counts the delay down, and RenderAll starts an effect whose delay has run out.
 * The tests therefore step the systems by hand in that order and look at the effect after each
 * step. The pools own the effects, while a parent or a holder has only a link that is cut when
 * either end goes.
 */
#include "EffectTestFixture.h"

#include "Game/Render/Effect/EffectParent.h"

namespace Kvar::Test
{
    namespace
    {
        // A parent as the projectile kinds are, without their drawing.
        class TestParent final : public EffectParent
        {
        };

        using LifecycleTest = EffectTest;
    }

    TEST_F(LifecycleTest, ADelayOfZeroStartsInTheFirstRenderPassNotAtCreation)
    {
        TestEntity& ship = world.Create(0u);
        // The ship has no examined mark. The 1 in the record lets the effect be created all the
        // same, where a record without it is refused for an unmarked ship.
        AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1));
        ASSERT_NE(nullptr, effect);
        EXPECT_FALSE(effect->m_IsStarted);
        // An update alone does not start the effect, even though its delay is already used up at
        // zero.
        EffectSystems::UpdateAll(0.0f);
        EXPECT_FALSE(effect->m_IsStarted);
        EffectSystems::RenderAll();
        EXPECT_TRUE(effect->m_IsStarted);
        // The count goes on after the start: minus the delay is the age.
        EffectSystems::UpdateAll(0.25f);
        EXPECT_FLOAT_EQ(-0.25f, effect->m_StartDelay);
    }

    TEST_F(LifecycleTest, AChildWaitsWhileItsParentLivesThenCountsItsWholeDelay)
    {
        TestEntity& ship = world.Create(0u);
        auto parent = std::make_unique<TestParent>();
        AttachedEffect* child = g_AttachedBuffEffectSystem.CreateEffect(0.5f, Record(&ship, 1), parent.get());
        ASSERT_NE(nullptr, child);
        EXPECT_EQ(parent.get(), child->GetParent());
        // Three seconds pass here, six times the delay of 0.5 s, yet the delay stays untouched
        // because a living parent holds the countdown.
        for (int frame = 0; frame < 3; ++frame)
        {
            EffectSystems::UpdateAll(1.0f);
            EffectSystems::RenderAll();
        }
        EXPECT_FLOAT_EQ(0.5f, child->m_StartDelay);
        EXPECT_FALSE(child->m_IsStarted);

        parent.reset();
        EXPECT_EQ(nullptr, child->GetParent());
        // The countdown begins only now: 0.5 - 0.3 leaves 0.2 s, so this render pass must not
        // start the child. The next 0.3 s takes it below zero.
        EffectSystems::UpdateAll(0.3f);
        EffectSystems::RenderAll();
        EXPECT_FALSE(child->m_IsStarted);
        EffectSystems::UpdateAll(0.3f);
        EffectSystems::RenderAll();
        EXPECT_TRUE(child->m_IsStarted);
    }

    TEST_F(LifecycleTest, AParentOfThreeLeavesThreeTopLevelChildrenAliveInTheirPool)
    {
        TestEntity& ship = world.Create(0u);
        auto parent = std::make_unique<TestParent>();
        std::vector<AttachedEffect*> children;
        for (int i = 0; i < 3; ++i)
        {
            children.push_back(g_AttachedWeaponsHitEffectSystem.CreateEffect(0.0f, Record(&ship, 1), parent.get()));
        }
        EXPECT_EQ(3, parent->GetChildCount());
        parent.reset();
        for (AttachedEffect* child : children)
        {
            EXPECT_EQ(nullptr, child->GetParent());
        }
        // The pool owns the children, so the end of the parent only clears their links. That is
        // also why the plain pointers in the vector can still be read after the reset.
        EXPECT_EQ(3, g_AttachedWeaponsHitEffectSystem.GetNumEffects());
    }

    TEST_F(LifecycleTest, AChildDestroyedFirstLeavesItsParentAndTheOthersKeepTheirOrder)
    {
        TestEntity& ship = world.Create(0u);
        TestParent parent;
        AttachedEffect* first = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1), &parent);
        AttachedEffect* second = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1), &parent);
        AttachedEffect* third = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1), &parent);
        second->Stop();
        EffectSystems::RenderAll();
        // The count is read after a render pass that follows Stop, when the stopped child has left
        // the list. The third child moves from index 2 to index 1.
        ASSERT_EQ(2, parent.GetChildCount());
        EXPECT_EQ(static_cast<EffectChild*>(first), parent.GetChild(0));
        EXPECT_EQ(static_cast<EffectChild*>(third), parent.GetChild(1));
        // The parent is still alive here, so this covers the other order of destruction: each
        // child must take itself out of a living parent's list.
        EffectSystems::ReleaseAll();
        EXPECT_EQ(0, parent.GetChildCount());
    }

    TEST_F(LifecycleTest, AFifthChildIsRefusedAndStaysTopLevel)
    {
        TestEntity& ship = world.Create(0u);
        TestParent parent;
        for (int i = 0; i < EffectParent::MAX_SIZE; ++i)
        {
            g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1), &parent);
        }
        AttachedEffect* fifth = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1), &parent);
        // Only the link to the parent is refused, with a report. The effect is still created, so a
        // caller can't take a non-null result as proof that the parent accepted it.
        capture.Expect({u"m_CurrentSize < MAX_SIZE"});
        ASSERT_NE(nullptr, fifth);
        EXPECT_EQ(nullptr, fifth->GetParent());
        EXPECT_EQ(EffectParent::MAX_SIZE, parent.GetChildCount());
        // Not dormant for good: it starts like any top-level effect.
        EffectSystems::RenderAll();
        EXPECT_TRUE(fifth->m_IsStarted);
    }

    TEST_F(LifecycleTest, AChildOfAnotherParentOrOneAddedTwiceIsRefused)
    {
        TestEntity& ship = world.Create(0u);
        TestParent first;
        TestParent second;
        AttachedEffect* child = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1), &first);
        // The child is already in this parent's list, so the duplicate search reports. With the
        // second parent below, that search finds nothing and the check for an existing parent
        // reports instead.
        EXPECT_FALSE(first.AddChild(child));
        capture.Expect({u"Algorithm::Find( m_Children.ConstBegin(), m_Children.ConstEnd(), pChild ) == "
                        u"m_Children.ConstEnd()"});
        EXPECT_FALSE(second.AddChild(child));
        capture.Expect({u"pParent == NULL || m_pParent == NULL"});
        EXPECT_EQ(&first, child->GetParent());
        EXPECT_EQ(0, second.GetChildCount());
    }

    TEST_F(LifecycleTest, TheHolderIsToldOnceBeforeTheEffectLeavesItsParent)
    {
        TestEntity& ship = world.Create(0u);
        TestParent parent;
        RecordingHolder holder;
        AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1), &parent);
        effect->SetReference(&holder);
        // No child count can be -1, so a callback that never ran would fail the check for 1 below.
        int childrenWhenTold = -1;
        holder.onReleased = [&](EffectWithReference*) { childrenWhenTold = parent.GetChildCount(); };
        g_AttachedBuffEffectSystem.ReleaseAllEffects();
        ASSERT_EQ(1u, holder.released.size());
        EXPECT_EQ(static_cast<EffectWithReference*>(effect), holder.released[0]);
        // A count of 1 shows that the effect was still in the parent's list during the callback,
        // so a holder may still look at the parent from there.
        EXPECT_EQ(1, childrenWhenTold);
        EXPECT_EQ(0, parent.GetChildCount());
    }

    TEST_F(LifecycleTest, SetReferenceWithNullKeepsTheHolderAndASecondHolderReleasesTheFirst)
    {
        TestEntity& ship = world.Create(0u);
        RecordingHolder first;
        RecordingHolder second;
        AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1));
        effect->SetReference(&first);
        // Null doesn't clear the reference. It is ignored without a report.
        effect->SetReference(nullptr);
        capture.ExpectNone();
        EXPECT_EQ(&first, effect->GetReference());

        effect->SetReference(&second);
        capture.Expect({u"this->reference == NULL"});
        // The replacement is reported but still carried out: the first holder is told at once and
        // the second takes its place.
        EXPECT_EQ(1u, first.released.size());
        EXPECT_EQ(&second, effect->GetReference());
        EffectSystems::ReleaseAll();
        // Still 1 after the effect itself is gone, so a replaced holder is not told a second time.
        EXPECT_EQ(1u, first.released.size());
        EXPECT_EQ(1u, second.released.size());
    }

    TEST_F(LifecycleTest, ANegativeDelayIsReportedAndStartsAtOnce)
    {
        TestEntity& ship = world.Create(0u);
        AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(-1.0f, Record(&ship, 1));
        capture.Expect({u"startDelay >= 0.f"});
        // The delay of -1 is reported and then set to 0, so the next render pass starts the effect
        // without an update in between.
        EXPECT_EQ(0.0f, effect->m_StartDelay);
        EffectSystems::RenderAll();
        EXPECT_TRUE(effect->m_IsStarted);
    }
}
