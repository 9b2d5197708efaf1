#pragma once
// The sound system as the tests hear it: settings set up in a temporary user
// folder with every volume at 1, the real time at 100 s (a start stamps a
// time above 0, as in any real run), the test audio backend and the later
// subsystems' stand-in installed. The test adds its sound data files to
// `data` and calls Start; everything is put back when the world goes, so the
// global systems start each test the same.

#include "Support/FakeClock.h"
#include "Support/ScopedEnvironment.h"
#include "Support/SoundDataFolder.h"
#include "Support/TempFolder.h"
#include "Support/TestAudioBackend.h"
#include "Support/TestSoundWorld.h"

#include <cstdint>

namespace Kvar::Test
{
    class AudibleSoundWorld
    {
    public:
        static constexpr uint32_t START_TIME_MS = 100000;

        AudibleSoundWorld();
        ~AudibleSoundWorld();
        AudibleSoundWorld(const AudibleSoundWorld&) = delete;
        AudibleSoundWorld& operator=(const AudibleSoundWorld&) = delete;

        // Starts the backend and loads the sound data added so far, with the
        // window focused; false when the backend did not start.
        bool Start();

        // Brings every group volume to its setting: 150 steps from 0, and
        // one more for what the rounding of the step left.
        static void UpdateUntilAudible();

        // How many of the sounds playing now are the named one.
        static int Playing(const char16_t* name);

    private:
        TempFolder userFolder;
        ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};

    public:
        FakeClock clock;
        SoundDataFolder data;
        TestAudioBackend audio;
        TestSoundWorld world;
    };
}
