/*
 * Checks how a unit turns towards or away from the body it orbits, and how its rotation and moving
 * sounds start, switch and stop. The fixture brings up the sound system first and then a world
 * with a planet at the origin. Units stand on the x axis, so the x of a unit's forward axis tells
 * which way it ended up facing. Sounds are judged by whether they hold a channel and by the
 * playing count of the global sound system.
 */
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Entity/Interfaces/IAutoRotate.h"
#include "Game/Entity/Interfaces/IMovingSound.h"
#include "Support/AudibleSoundWorld.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kvar::Test
{
    namespace
    {
        // The sound effects of the sound tests loaded and heard on the test
        // backend, every volume at 1.
        class SoundSetup
        {
        public:
            SoundSetup()
            {
                sounds.data.AddFixtures();
                EXPECT_TRUE(sounds.Start());
                AudibleSoundWorld::UpdateUntilAudible();
            }

        private:
            AudibleSoundWorld sounds;
        };

        class AutoRotateTest : public ::testing::Test
        {
        protected:
            // The settings file written when the sounds were set up.
            AutoRotateTest() { capture.TakeAll(); }
            ~AutoRotateTest() override { capture.ExpectNone(); }

            // A unit at (10, 0, 0) beside a planet at the origin, facing +z.
            TestEntity& Unit(unsigned kinds, RotateFacingType::Enum facing, float speed)
            {
                TestEntity& unit = world.Create(kinds);
                unit.autoRotateDefinition.rotateFacingType = facing;
                unit.autoRotateDefinition.angularSpeed = speed;
                unit.autoRotateDefinition.rotateSoundName = u"ENGINE";
                unit.basis.m_Position = GalaxyPosition() + Vector3(10.0f, 0.0f, 0.0f);
                return unit;
            }

            static void Load(Sound3D& sound, const char16_t* name)
            {
                sound.SetSoundData(g_SoundSystem.GetSoundDataPool().Find(name, false));
            }

            // Declared first, so it already listens while the sounds and the world are built. The
            // constructor body then drops what the setup reported, and a test starts with an empty
            // capture.
            ReportCapture capture;
            SoundSetup sounds;
            TestWorld world;
            TestEntity& planet = world.Create(TestKind::Planet);
        };
    }

    TEST_F(AutoRotateTest, FacingNoneNeverTurnsOrPlays)
    {
        // The sound is looked up when the unit is made: set the name first.
        TestEntity& unit = world.Create(TestKind::StarBase);
        unit.autoRotateDefinition.angularSpeed = 10.0f;
        unit.basis.m_Position = GalaxyPosition() + Vector3(10.0f, 0.0f, 0.0f);
        // The qualified name picks one of the Update methods a unit inherits, since IMovingSound
        // has one too.
        unit.IAutoRotate::Update(&unit, &planet, 1.0f);
        EXPECT_EQ(unit.basis.m_Orientation, Matrix33());
        EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
    }

    TEST_F(AutoRotateTest, AUnitTurnsTowardsOrAwayAndAShieldGeneratorTheOtherWay)
    {
        struct Case
        {
            const char* name;
            unsigned kinds;
            RotateFacingType::Enum facing;
            PlanetModuleRoleType::Enum role;
            // The x of the forward axis after the turn. From (10, 0, 0) the planet lies along -x,
            // so facing it gives -1 and facing away gives 1.
            float expectedX;
        };
        const Case cases[] = {
            {"towards", TestKind::StarBase, RotateFacingType::TowardsOrbitBody, PlanetModuleRoleType::Invalid, -1.0f},
            {"away", TestKind::StarBase, RotateFacingType::AwayFromOrbitBody, PlanetModuleRoleType::Invalid, 1.0f},
            {"shield generator", TestKind::PlanetModule, RotateFacingType::TowardsOrbitBody,
             PlanetModuleRoleType::SHIELDGENERATOR, 1.0f},
        };
        for (const Case& c : cases)
        {
            // A speed of 100 for one second far exceeds the quarter turn of about 1.57 from +z to
            // the x axis, so one update completes it.
            TestEntity& unit = Unit(c.kinds, c.facing, 100.0f);
            unit.planetModuleDefinition.planetModuleRoleType = c.role;
            unit.IAutoRotate::Update(&unit, &planet, 1.0f);
            EXPECT_NEAR(unit.basis.m_Orientation.GetForward().x, c.expectedX, 1e-4f) << c.name;
        }
        // Every turn finished at once: no rotation sound goes on.
        EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 0);
    }

    TEST_F(AutoRotateTest, TheRotationSoundPlaysWhileTheTurnGoesOn)
    {
        TestEntity& unit = world.Create(TestKind::StarBase);
        unit.autoRotateDefinition.rotateFacingType = RotateFacingType::TowardsOrbitBody;
        unit.autoRotateDefinition.angularSpeed = 0.1f;
        // The name is read when the part is made: a unit made from it hears it.
        unit.autoRotateDefinition.rotateSoundName = u"ENGINE";
        IAutoRotate rotate(&unit, &unit.autoRotateDefinition);
        unit.basis.m_Position = GalaxyPosition() + Vector3(10.0f, 0.0f, 0.0f);

        // The quarter turn needs about 1.57 and a second at 0.1 covers 0.1, so this call and the
        // next return false. The 100 seconds of the last call allow 10, which finishes the turn
        // and gives up the channel.
        EXPECT_FALSE(rotate.RotateTowardsDirection(1.0f, Vector3(-1.0f, 0.0f, 0.0f), 0.1f, Vector3(0.0f, 1.0f, 0.0f)));
        ASSERT_TRUE(rotate.GetRotateSound().HasChannel());
        const int channel = rotate.GetRotateSound().GetChannel();
        // A turn that goes on keeps the one sound rather than starting it again.
        EXPECT_FALSE(rotate.RotateTowardsDirection(1.0f, Vector3(-1.0f, 0.0f, 0.0f), 0.1f, Vector3(0.0f, 1.0f, 0.0f)));
        EXPECT_EQ(rotate.GetRotateSound().GetChannel(), channel);
        EXPECT_TRUE(rotate.RotateTowardsDirection(100.0f, Vector3(-1.0f, 0.0f, 0.0f), 0.1f, Vector3(0.0f, 1.0f, 0.0f)));
        EXPECT_FALSE(rotate.GetRotateSound().HasChannel());
    }

    TEST_F(AutoRotateTest, SpinningAboutAnAxisTurnsByTheAngle)
    {
        TestEntity& unit = Unit(TestKind::StarBase, RotateFacingType::None, 0.0f);
        // Half a second at pi per second is about 1.57, a quarter turn.
        unit.RotateAboutAxis(0.5f, Vector3(0.0f, 1.0f, 0.0f), 3.14159265f);
        // A quarter turn about up takes forward to the side.
        EXPECT_NEAR(std::abs(unit.basis.m_Orientation.GetForward().x), 1.0f, 1e-5f);
    }

    TEST_F(AutoRotateTest, SwitchingTheMovingSoundTwiceLeavesOnlyTheNewest)
    {
        Sound3D engine;
        Sound3D blast;
        // It has the same sound data as the first one, so the switch has to go by the Sound3D
        // object and not by its name.
        Sound3D second;
        Load(engine, u"ENGINE");
        Load(blast, u"BLAST");
        Load(second, u"ENGINE");
        TestEntity& ship = world.Create(TestKind::Frigate);
        for (Sound3D* sound : {&engine, &blast, &second})
        {
            // Setting the pointer changes nothing audible by itself; the Update that follows stops
            // the previous sound and starts this one.
            ship.movingSound = sound;
            ship.IMovingSound::Update();
        }
        EXPECT_FALSE(engine.HasChannel());
        EXPECT_FALSE(blast.HasChannel());
        EXPECT_TRUE(second.HasChannel());
        EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);
        // Silence stops it.
        ship.movingSound = nullptr;
        // The ship belongs to the fixture's world and outlives the three local sounds, so the test
        // must end with the ship holding no pointer to them.
        ship.IMovingSound::Update();
        EXPECT_FALSE(second.HasChannel());
        EXPECT_EQ(ship.GetCurrentMovingSound(), nullptr);
    }
}
