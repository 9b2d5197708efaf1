#pragma once
// The world of the sound tests: the audible sound world with the fixture
// sound data loaded into g_SoundSystem and the music themes into
// g_MusicSystem. Everything is put back at the end, so the global systems
// start each test the same.

#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Support/AudibleSoundWorld.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    class SoundTest : public ::testing::Test
    {
    protected:
        static constexpr uint32_t START_TIME_MS = AudibleSoundWorld::START_TIME_MS;

        ReportCapture capture;
        AudibleSoundWorld sounds;
        FakeClock& clock = sounds.clock;
        SoundDataFolder& data = sounds.data;
        TestAudioBackend& audio = sounds.audio;
        TestSoundWorld& world = sounds.world;

        void SetUp() override
        {
            capture.TakeAll(); // the settings file's lines
            data.AddFixtures();
            ASSERT_TRUE(sounds.Start());
            g_MusicSystem.Load();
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
        }

        static SoundData& Data(const char16_t* name)
        {
            SoundData* found = g_SoundSystem.GetSoundDataPool().Find(name, false);
            EXPECT_NE(nullptr, found) << Narrow(name);
            static SoundData s_None;
            return found != nullptr ? *found : s_None;
        }

        static void UpdateUntilAudible() { AudibleSoundWorld::UpdateUntilAudible(); }

        static Sound* LastPlaying()
        {
            const int count = g_SoundSystem.GetPlayingCount();
            return count > 0 ? g_SoundSystem.GetPlayingSound(count - 1) : nullptr;
        }
    };
}
