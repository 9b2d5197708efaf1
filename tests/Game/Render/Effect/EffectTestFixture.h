#pragma once
// The world of the effect tests: camera 0 active at frame 1, the stand-in
// simulation system, a test world, and helpers that give an entity the
// marks of the camera's latest pass. Every pool is emptied at the end, so
// the global pools start each test empty.

#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Render/Effect/EffectParent.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/ReferenceToEffect.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"
#include "Support/ReportCapture.h"
#include "Support/TestEffectSimulations.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Kvar::Test
{
    // Records what its effects told it.
    class RecordingHolder final : public ReferenceToEffect
    {
    public:
        void OnEffectReleased(EffectWithReference* effect) override
        {
            released.push_back(effect);
            if (onReleased)
            {
                onReleased(effect);
            }
        }

        std::vector<EffectWithReference*> released;
        std::function<void(EffectWithReference*)> onReleased;
    };

    class EffectTest : public ::testing::Test
    {
    protected:
        ~EffectTest() override
        {
            EffectSystems::ReleaseAll();
            simulations.DestroyAll();
        }

        static void MarkExamined(TestEntity& entity, int frame)
        {
            entity.GetVisibility(CameraID::Main).m_FrustumTestFrame = frame;
        }
        static void MarkVisible(TestEntity& entity, int frame)
        {
            entity.GetVisibility(CameraID::Main).m_FrustumHitFrame = frame;
        }
        // The distance camera 0 took of the entity in its current frame.
        void SetCameraDistance(TestEntity& entity, float distance)
        {
            RenderVisibility& visibility = entity.GetVisibility(CameraID::Main);
            visibility.m_DistanceFrame = camera.frame;
            visibility.m_DistanceToCamera = distance;
        }

        // A record for an entity, no definition, no sound.
        static AttachedEffectSpawnInfo Record(Entity* entity, int keptAlive = 0,
                                              const ParticleSimulationDefinitionRef* definition = nullptr,
                                              const char16_t* soundName = u"")
        {
            AttachedEffectSpawnInfo info;
            info.Init(GalaxyPositionOffset(), keptAlive, definition, entity,
                      GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Matrix33()), soundName);
            return info;
        }
        static AttachedEffectSpawnInfo AlwaysCreated(Entity* entity)
        {
            AttachedEffectSpawnInfo info = Record(entity);
            info.alwaysCreate = true;
            return info;
        }

        ReportCapture capture;
        TestCamera camera;
        TestEffectSimulations simulations;
        TestWorld world;
    };
}
