/*
 * Performs buff actions in a small test world and checks which attached effects come out of them.
 * Each test fills in a BuffInstantAction, names the owner in the params, calls
 * PerformBuffInstantAction and then looks at two places: the caller's BuffReferenceToEffect and
 * the global list of buff effects. The fixture puts a particle definition on disk before it sets
 * up the global registry, and takes the globals down again in its destructor, so no effect is left
 * for the next test.
 */
#include "Game/Entity/Support/BuffActionEffects.h"

#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/EffectTestFixture.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Support/TestParticleServices.h"
#include "Support/TextureFolder.h"

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The effect tests' world with one particle file, "Glow", that the
        // definition registry finds.
        class BuffActionEffectsTest : public EffectTest
        {
        protected:
            BuffActionEffectsTest()
            {
                // The particle file is written before SetUp, so that it is in place when the
                // registry looks for definitions.
                m_Textures.Folder().MakeFolder("Particle");
                ParticleSimulationDefinition glow;
                glow.m_TotalLifeTime = 2.0f;
                // ASSERT_TRUE cannot be used in a constructor, so a failed save marks the test as
                // failed and the set-up goes on.
                EXPECT_TRUE(ParticleSimulationDefinition::SaveToFile(
                    m_Textures.Folder().Path("Particle/Glow.particle").c_str(), ArchiveForm::Text, glow));
                g_ParticleSimulationDefinitionSystem.SetUp();
            }

            // A destructor body runs before the members and the base class go, so the texture
            // folder and the particle services still exist during this teardown.
            ~BuffActionEffectsTest() override
            {
                // The effects go before the definitions they play.
                EffectSystems::ReleaseAll();
                simulations.DestroyAll();
                g_ParticleSimulationDefinitionSystem.Shutdown();
            }

            static BuffInstantAction Action(BuffInstantActionType::Enum type)
            {
                BuffInstantAction action;
                action.buffInstantActionType = type;
                action.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
                return action;
            }

            // Copies the pointers in list order, so back() is the last entry of the list; a null
            // list gives an empty vector. The effects stay with the system, and the pointers are
            // good only while it keeps them.
            std::vector<AttachedEffect*> BuffEffects() const
            {
                std::vector<AttachedEffect*> effects;
                if (const auto* list = g_AttachedBuffEffectSystem.GetEffects())
                {
                    effects.assign(list->begin(), list->end());
                }
                return effects;
            }

        private:
            TextureFolder m_Textures;
            TestParticleServices m_Services;
        };
    }

    TEST_F(BuffActionEffectsTest, APersistentEffectGoesIntoTheCallersReferenceAndLargeOwnersShowTheLargeOne)
    {
        TestEntity& frigate = world.Create(TestKind::Frigate | TestKind::Buffs);
        TestEntity& capital = world.Create(TestKind::CapitalShip | TestKind::Buffs);
        BuffInstantAction action = Action(BuffInstantActionType::PlayPersistantAttachedEffect);
        // Only the large name is set. The frigate therefore has nothing to show and leaves the
        // reference null, while the capital ship shows "Glow".
        action.effectInfo.largeEffectName.SetName(u"Glow");
        // An ability's action: no buff, the reference is the caller's.
        BuffInstantActionParams params;
        BuffReferenceToEffect reference;
        params.owner = &frigate;
        PerformBuffInstantAction(params, action, reference);
        EXPECT_EQ(reference.attachedEffect, nullptr);
        EXPECT_TRUE(BuffEffects().empty());

        params.owner = &capital;
        PerformBuffInstantAction(params, action, reference);
        ASSERT_NE(reference.attachedEffect, nullptr);
        EXPECT_TRUE(reference.attachedEffect->NeedsToBeKeptAlive());
        EXPECT_EQ(reference.attachedEffect->GetSpawnInfo().entity, &capital);
        EXPECT_EQ(BuffEffects().size(), 1u);

        // A one-shot effect is not held.
        action.buffInstantActionType = BuffInstantActionType::PlayAttachedEffect;
        // The one-shot effect is asked for after its owner is marked as examined in the camera's
        // frame; the persistent effect above was made without that mark.
        MarkExamined(capital, camera.frame);
        PerformBuffInstantAction(params, action, reference);
        // The persistent effect is still listed, so the new one makes two and stands at the back.
        EXPECT_EQ(BuffEffects().size(), 2u);
        EXPECT_FALSE(BuffEffects().back()->NeedsToBeKeptAlive());
        // Stopping comes before the last check, so a report raised by stopping would fail the test
        // too.
        reference.Stop();
        capture.ExpectNone();
    }

    TEST_F(BuffActionEffectsTest, DetachedEffectsStartOneDelayApartWithinTheRange)
    {
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& owner = world.Create(TestKind::Frigate | TestKind::Buffs);
        // The owner stands 1000 units out along x, so an offset measured from anywhere but its
        // position would fail the distance check below.
        owner.basis.m_Position.m_SectorPosition = Vector3(1000.0f, 0.0f, 0.0f);
        owner.SetParent(&star);
        // The star is marked rather than the owner, because the effects are attached to the
        // owner's parent.
        MarkExamined(star, camera.frame);
        BuffInstantAction action = Action(BuffInstantActionType::PlayDetachedEffectsInRadius);
        action.effectInfo.smallEffectName.SetName(u"Glow");
        action.numEffects = 3;
        action.effectDelay = 0.5f;
        action.range.SetAllLevels(50.0f);
        BuffInstantActionParams params;
        params.owner = &owner;
        BuffReferenceToEffect reference;
        PerformBuffInstantAction(params, action, reference);
        const std::vector<AttachedEffect*> effects = BuffEffects();
        ASSERT_EQ(effects.size(), 3u);
        for (size_t i = 0; i < effects.size(); ++i)
        {
            SCOPED_TRACE(i);
            const AttachedEffectSpawnInfo& info = effects[i]->GetSpawnInfo();
            EXPECT_EQ(info.entity, &star);
            EXPECT_EQ(info.offset.m_Space, GalaxyPositionOffset::GALAXY_SPACE);
            // The 0.001 leaves room for rounding: floats near 1000 are about 0.0001 apart.
            EXPECT_LE((info.offset.m_Offset - Vector3(1000.0f, 0.0f, 0.0f)).GetLength(), 50.0f + 1e-3f);
            // With a delay of 0.5 the three effects start at 0, 0.5 and 1.0, in list order.
            EXPECT_FLOAT_EQ(effects[i]->m_StartDelay, 0.5f * float(i));
        }
        EXPECT_EQ(reference.attachedEffect, nullptr);
        capture.ExpectNone();
    }
}
