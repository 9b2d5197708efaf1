/*
 * Exercises the link between a buff's holder and the effect it keeps, which point at each other.
 * The link is ended in four ways: an explicit stop, removal of the ship the effect sits on, a
 * second effect taking the first one's place, and destruction of the holder. Effects come from the
 * shared g_AttachedBuffEffectSystem, and reports caught on the way must be consumed before a test
 * ends.
 */
#include "Game/Entity/Support/BuffReferenceToEffect.h"

#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/EffectTestFixture.h"

#include <memory>

namespace Kvar::Test
{
    namespace
    {
        class BuffReferenceToEffectTest : public EffectTest
        {
        protected:
            // A kept-alive effect on the ship, as a persistent action effect makes one.
            AttachedEffect* Persistent(TestEntity& ship)
            {
                AttachedEffectSpawnInfo info = Record(&ship, 1);
                info.alwaysCreate = true;
                return g_AttachedBuffEffectSystem.CreateEffect(0.0f, info);
            }
        };
    }

    TEST_F(BuffReferenceToEffectTest, StopWindsTheEffectDownAndLetsGoOfIt)
    {
        TestEntity& ship = world.Create(0u);
        BuffReferenceToEffect reference;
        AttachedEffect* effect = Persistent(ship);
        ASSERT_NE(effect, nullptr);
        reference.HoldAttachedEffect(effect);
        EXPECT_EQ(effect->GetReference(), &reference);
        EffectSystems::RenderAll();
        EXPECT_FALSE(effect->IsFinished());

        reference.Stop();
        // The effect is still read after Stop has dropped it, so it has to outlive that call. The
        // system's count is expected to reach zero only after one more render pass.
        EXPECT_EQ(reference.attachedEffect, nullptr);
        EXPECT_TRUE(effect->IsFinished());
        EXPECT_EQ(effect->GetReference(), nullptr);
        EffectSystems::RenderAll();
        EXPECT_EQ(g_AttachedBuffEffectSystem.GetNumEffects(), 0);
        capture.ExpectNone();
    }

    TEST_F(BuffReferenceToEffectTest, AnEffectThatGoesByItselfClearsTheHolder)
    {
        TestEntity& ship = world.Create(0u);
        BuffReferenceToEffect reference;
        reference.HoldAttachedEffect(Persistent(ship));
        // Stop is not called here: removing the ship and rendering once must be enough to null the
        // holder's pointer, which would otherwise dangle.
        EffectSystems::OnEntityRemoved(ship, EffectSystems::REMOVAL_KIND_RELEASE);
        EffectSystems::RenderAll();
        EXPECT_EQ(reference.attachedEffect, nullptr);
        capture.ExpectNone();
    }

    TEST_F(BuffReferenceToEffectTest, ASecondEffectIsReportedAndReplacesTheFirst)
    {
        TestEntity& ship = world.Create(0u);
        auto reference = std::make_unique<BuffReferenceToEffect>();
        AttachedEffect* first = Persistent(ship);
        AttachedEffect* second = Persistent(ship);
        reference->HoldAttachedEffect(first);
        reference->HoldAttachedEffect(second);
        // Holding a second effect reports the broken precondition but carries on, so the swap
        // still takes place.
        capture.Expect({u"buffEffectReference.attachedEffect == NULL"});
        EXPECT_EQ(reference->attachedEffect, second);
        EXPECT_EQ(first->GetReference(), nullptr);
        // The holder goes first: what it still holds winds down.
        reference.reset();
        EXPECT_TRUE(second->IsFinished());
        EXPECT_EQ(second->GetReference(), nullptr);
        capture.ExpectNone();
    }
}
