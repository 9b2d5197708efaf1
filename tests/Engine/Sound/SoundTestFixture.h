#pragma once
// The world of the sound tests: settings set up in a temporary user folder
// with every volume at 1, the fixture sound data loaded into g_SoundSystem,
// the music themes into g_MusicSystem, the test audio backend started, the
// later subsystems stood in for, the window focused, and the real time at
// 100 s (a start stamps a time above 0, as in any real run). Everything is
// put back at the end, so the global systems start each test the same.

#include "Engine/Core/Settings.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/SoundDataFolder.h"
#include "Support/TempFolder.h"
#include "Support/TestAudioBackend.h"
#include "Support/TestSoundWorld.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    class SoundTest : public ::testing::Test
    {
    protected:
        static constexpr uint32_t START_TIME_MS = 100000;

        ReportCapture capture;
        TempFolder userFolder;
        ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
        FakeClock clock;
        SoundDataFolder data;
        TestAudioBackend audio;
        TestSoundWorld world;

        void SetUp() override
        {
            g_Settings.SetUp();
            for (int index : {Settings::Index::SoundMusicVolume, Settings::Index::SoundEffectVolume,
                              Settings::Index::SoundDialogueVolume, Settings::Index::SoundUIVolume})
            {
                g_Settings.SetFloat(index, 1.0f);
            }
            capture.TakeAll(); // the settings file's lines
            clock.SetRealTime(START_TIME_MS);
            data.AddFixtures();
            ASSERT_TRUE(g_AudioSystem.StartUp(false));
            g_SoundSystem.LoadSoundData();
            g_MusicSystem.Load();
            g_SoundSystem.SetWindowFocused(true);
            audio.ClearCalls();
        }

        void TearDown() override
        {
            g_MusicSystem.ClearContexts();
            g_MusicSystem.GetMusic().SetSoundData(nullptr);
            g_MusicSystem.SetAllowMusic(false);
            g_MusicSystem.SetFrontEnd(true);
            g_MusicSystem.SetActionLevel(0.0f);
            g_MusicSystem.SetEmotionLevel(0.0f);
            g_SoundSystem.ShutDown();
            g_Settings.SetDefaults(Settings::Group::Sound);
            g_Settings.ShutDown();
        }

        static SoundData& Data(const char16_t* name)
        {
            SoundData* found = g_SoundSystem.GetSoundDataPool().Find(name, false);
            EXPECT_NE(nullptr, found) << Narrow(name);
            static SoundData s_None;
            return found != nullptr ? *found : s_None;
        }

        // Brings every group volume to its setting: 150 steps from 0, and
        // one more for what the rounding of the step left.
        static void UpdateUntilAudible()
        {
            for (int i = 0; i < 151; ++i)
            {
                g_SoundSystem.Update();
            }
        }

        static Sound* LastPlaying()
        {
            const int count = g_SoundSystem.GetPlayingCount();
            return count > 0 ? g_SoundSystem.GetPlayingSound(count - 1) : nullptr;
        }
    };
}
