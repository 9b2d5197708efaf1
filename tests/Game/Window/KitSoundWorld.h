#pragma once
// The interface sounds the window kit plays, heard on the test audio
// backend: the settings set up in a temporary user folder with every volume
// at 1, "BUTTONPRESS", "BUTTONHOVER", "WINDOWOPEN" and "WINDOWCLOSE" loaded
// into g_SoundSystem (the music and dialogue fixtures of the sound tests
// beside them), the backend started and every group brought to its volume.
// Everything is put back at the end.

#include "Engine/Core/Settings.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Support/FakeClock.h"
#include "Support/ScopedEnvironment.h"
#include "Support/SoundDataFolder.h"
#include "Support/TempFolder.h"
#include "Support/TestAudioBackend.h"
#include "Support/TestSoundWorld.h"
#include "WindowDataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    class KitSoundWorld
    {
    public:
        KitSoundWorld()
        {
            g_Settings.SetUp();
            for (int index : {Settings::Index::SoundMusicVolume, Settings::Index::SoundEffectVolume,
                              Settings::Index::SoundDialogueVolume, Settings::Index::SoundUIVolume})
            {
                g_Settings.SetFloat(index, 1.0f);
            }
            clock.SetRealTime(100000);
            data.AddFixture("SoundMusic.sounddata");
            data.AddFixture("SoundDialogue.sounddata");
            data.AddGameInfo("SoundEffects.sounddata", WindowDataFolder::ReadFixture("KitSoundEffects.sounddata"));
            for (const char* file : {"ButtonPress.wav", "ButtonHover.wav", "WindowOpen.wav", "WindowClose.wav"})
            {
                data.AddAudioFile(file);
            }
            EXPECT_TRUE(g_AudioSystem.StartUp(false));
            g_SoundSystem.LoadSoundData();
            g_SoundSystem.SetWindowFocused(true);
            // Every group volume from 0 to its setting.
            for (int i = 0; i < 151; ++i)
            {
                g_SoundSystem.Update();
            }
        }
        ~KitSoundWorld()
        {
            g_SoundSystem.ShutDown();
            g_Settings.SetDefaults(Settings::Group::Sound);
            g_Settings.ShutDown();
        }
        KitSoundWorld(const KitSoundWorld&) = delete;
        KitSoundWorld& operator=(const KitSoundWorld&) = delete;

        // How many of the sounds playing now are the named one.
        static int Playing(const char16_t* name)
        {
            int count = 0;
            for (int i = 0; i < g_SoundSystem.GetPlayingCount(); ++i)
            {
                const SoundData* played = g_SoundSystem.GetPlayingSound(i)->GetSoundData();
                count += played != nullptr && std::u16string(played->name.Get()) == name ? 1 : 0;
            }
            return count;
        }

    private:
        TempFolder userFolder;
        ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
        FakeClock clock;
        SoundDataFolder data;
        TestAudioBackend audio;
        TestSoundWorld world;
    };
}
