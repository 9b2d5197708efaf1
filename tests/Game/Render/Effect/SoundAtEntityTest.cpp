/*
 * Checks how sounds are tied to entities: one-shot sounds started at an entity, the position of a
 * sound relative to the listener, and the loop carried by an attached effect. A shared fixture
 * supplies the camera, the world and an audio device that logs its calls. The tests write a camera
 * distance into the ship's visibility and then drive the effect and sound systems by hand, since
 * that distance decides whether a one-shot starts and what volume a loop aims for. Those systems
 * are global, so the effects are released after each test.
 */
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Sound/SoundTestFixture.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/SoundAtEntity.h"
#include "Game/Sound/ListenerRelativePosition.h"
#include "Support/TestEffectSimulations.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

namespace Kvar::Test
{
    namespace
    {
        class SoundAtEntityTest : public SoundTest
        {
        protected:
            void SetUp() override
            {
                // The base set-up runs first because the next two calls use what it prepares.
                // Clearing the calls last means that a later count, such as that of StopChannel,
                // covers only what the test itself caused.
                SoundTest::SetUp();
                UpdateUntilAudible();
                audio.ClearCalls();
            }

            void TearDown() override
            {
                // Effects go before the base fixture is torn down and while their entities still
                // exist: the members, galaxy among them, are destroyed only after TearDown has
                // returned.
                EffectSystems::ReleaseAll();
                SoundTest::TearDown();
            }

            void SetCameraDistance(TestEntity& entity, float distance)
            {
                RenderVisibility& visibility = entity.GetVisibility(CameraID::Main);
                // A distance counts only together with the frame it was taken in, so both are
                // written.
                visibility.m_DistanceFrame = camera.frame;
                visibility.m_DistanceToCamera = distance;
            }

            AttachedEffect* CreateKeptAlive(TestEntity& entity, const char16_t* soundName)
            {
                AttachedEffectSpawnInfo info;
                // A zero offset and an unrotated local orientation put the effect exactly on the
                // entity, so a test can compare the channel's z with the ship's z directly.
                info.Init(GalaxyPositionOffset(), 1, nullptr, &entity,
                          GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Matrix33()), soundName);
                return g_AttachedWeaponsFireEffectSystem.CreateEffect(0.0f, info);
            }

            TestCamera camera;
            TestEffectSimulations simulations;
            TestWorld galaxy;
        };
    }

    TEST_F(SoundAtEntityTest, ASoundPlaysOnlyBelowTheThresholdOfADistanceTakenInTheLatestPass)
    {
        TestEntity& ship = galaxy.Create(0u);
        ship.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 40.0f));
        struct Case
        {
            const char* name;
            int distanceFrame;
            float distance;
            int playing;
        };
        // BLAST has the threshold 100.
        const Case cases[] = {
            {"distance of an earlier pass", 0, 1.0f, 0},
            {"exactly at the threshold", 1, 100.0f, 0},
            {"below the threshold", 1, 99.0f, 1},
        };
        for (const Case& c : cases)
        {
            // The sound system is not reset between cases, so the playing count is a running
            // total. The case that plays has to stay last; placed earlier, it would raise the
            // count for the rows after it.
            ship.GetVisibility(CameraID::Main).m_DistanceFrame = c.distanceFrame;
            ship.GetVisibility(CameraID::Main).m_DistanceToCamera = c.distance;
            PlaySoundAtEntity(u"BLAST", &ship, GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(0, 0, 2)));
            EXPECT_EQ(c.playing, g_SoundSystem.GetPlayingCount()) << c.name;
        }
        const Sound3D* blast = dynamic_cast<const Sound3D*>(LastPlaying());
        ASSERT_NE(nullptr, blast);
        // The ship stands at z 40 and the local offset adds 2 along its unrotated axis, giving 42.
        EXPECT_FLOAT_EQ(42.0f, blast->m_Position.z);
        // Unknown and empty names are silence, unreported.
        PlaySoundAtEntity(u"NO_SUCH_SOUND", &ship, GalaxyPositionOffset());
        PlaySoundAtEntity(u"", &ship, GalaxyPositionOffset());
        EXPECT_EQ(1, g_SoundSystem.GetPlayingCount());
        capture.ExpectNone();
    }

    TEST_F(SoundAtEntityTest, TheListenerRelativePositionIsFromCameraZeroInItsFrame)
    {
        camera.position = GalaxyPosition(0, 0, 0, Vector3(10.0f, 0.0f, 0.0f));
        const Vector3 relative = GetListenerRelativePosition(GalaxyPosition(0, 0, 0, Vector3(10.0f, 0.0f, 5.0f)));
        EXPECT_FLOAT_EQ(0.0f, relative.x);
        EXPECT_FLOAT_EQ(5.0f, relative.z);
    }

    TEST_F(SoundAtEntityTest, ALoopingSoundFollowsItsEffectFadesOutOfRangeAndIsHandedOverAtTheEnd)
    {
        TestEntity& ship = galaxy.Create(0u);
        SetCameraDistance(ship, 10.0f);
        AttachedEffect* effect = CreateKeptAlive(ship, u"ENGINE");
        ASSERT_NE(nullptr, effect);
        EXPECT_EQ(u"ENGINE", std::u16string(effect->GetLoopingSound().GetSoundData()->name.Get()));
        EffectSystems::RenderAll();
        ASSERT_TRUE(effect->GetLoopingSound().HasChannel());
        // Kept now because the effect will be gone by the time the channel is compared.
        const int channel = effect->GetLoopingSound().GetChannel();

        SetCameraDistance(ship, 5000.0f);
        // Out of range, only the target volume drops to 0. The sound goes on playing, which the
        // handover below relies on.
        EffectSystems::UpdateAll(0.1f);
        EXPECT_EQ(0.0f, effect->GetLoopingSound().GetTargetVolume());

        effect->Stop();
        // The effect leaves its system in this render, so its pointer is not used afterwards. Its
        // sound survives on the same channel, now managed by the sound system.
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedWeaponsFireEffectSystem.GetNumEffects());
        ASSERT_EQ(1, g_SoundSystem.GetPlayingCount());
        EXPECT_TRUE(LastPlaying()->IsManagedBySoundSystem());
        EXPECT_EQ(channel, LastPlaying()->GetChannel());
        g_SoundSystem.StopAll();
        capture.ExpectNone();
    }
    // A loop already playing for its entity goes on: it follows the entity
    // without being cut, so a respawn or fade-in time does not silence it;
    // back in range while it fades out, it comes back up.
    TEST_F(SoundAtEntityTest, APlayingLoopKeepsItsChannelAndFollowsItsEntity)
    {
        SoundData* engine = g_SoundSystem.GetSoundDataPool().Find(u"ENGINE", false);
        ASSERT_NE(nullptr, engine);
        // Both times are set before the effect exists, so the loop starts under them. The five
        // updates below add up to 0.5 s, well short of either time.
        engine->minRespawnTime = 30.0f;
        engine->fadeInTime = 1.0f;
        TestEntity& ship = galaxy.Create(0u);
        SetCameraDistance(ship, 10.0f);
        AttachedEffect* effect = CreateKeptAlive(ship, u"ENGINE");
        ASSERT_NE(nullptr, effect);
        const Sound3D& loop = effect->GetLoopingSound();
        EffectSystems::RenderAll();
        ASSERT_TRUE(loop.HasChannel());
        const int channel = loop.GetChannel();

        for (float z : {5.0f, 9.0f, 13.0f})
        {
            ship.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, z));
            EffectSystems::UpdateAll(0.1f);
            EffectSystems::RenderAll();
            EXPECT_EQ(channel, loop.GetChannel()) << z;
            ASSERT_NE(nullptr, audio.FindChannel(channel));
            EXPECT_FLOAT_EQ(z, audio.FindChannel(channel)->position.z) << z;
        }
        // An unchanged channel number alone could also come from a stop and a restart on the same
        // channel; the absence of stop calls rules that out.
        EXPECT_EQ(0, audio.CountCalls("StopChannel"));
        EXPECT_EQ(255.0f, loop.GetTargetVolume());

        SetCameraDistance(ship, 5000.0f);
        EffectSystems::UpdateAll(0.1f);
        EXPECT_EQ(0.0f, loop.GetTargetVolume());
        SetCameraDistance(ship, 10.0f);
        EffectSystems::UpdateAll(0.1f);
        EXPECT_EQ(channel, loop.GetChannel());
        EXPECT_EQ(255.0f, loop.GetTargetVolume()) << "back in range, it fades in again";

        g_SoundSystem.StopAll();
        capture.ExpectNone();
    }
}
