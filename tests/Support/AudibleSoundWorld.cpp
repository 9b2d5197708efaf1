/*
 * Puts the global settings and the sound and audio systems into a state in which tests can count
 * playing sounds, and takes them down again at the end. The constructor prepares settings and
 * clock, Start brings up the backend and the data, and UpdateUntilAudible then runs the updates
 * that raise the volumes.
 */
#include "Support/AudibleSoundWorld.h"

#include "Engine/Core/Settings.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"

#include <string_view>

namespace Kvar::Test
{
    AudibleSoundWorld::AudibleSoundWorld()
    {
        g_Settings.SetUp();
        for (int index : {Settings::Index::SoundMusicVolume, Settings::Index::SoundEffectVolume,
                          Settings::Index::SoundDialogueVolume, Settings::Index::SoundUIVolume})
        {
            g_Settings.SetFloat(index, 1.0f);
        }
        clock.SetRealTime(START_TIME_MS);
    }

    AudibleSoundWorld::~AudibleSoundWorld()
    {
        // The sound system stops while the settings still exist. The members, the user folder
        // among them, are destroyed only after this body.
        g_SoundSystem.ShutDown();
        g_Settings.SetDefaults(Settings::Group::Sound);
        g_Settings.ShutDown();
    }

    bool AudibleSoundWorld::Start()
    {
        const bool started = g_AudioSystem.StartUp(false);
        g_SoundSystem.LoadSoundData();
        g_SoundSystem.SetWindowFocused(true);
        return started;
    }

    void AudibleSoundWorld::UpdateUntilAudible()
    {
        for (int i = 0; i < 151; ++i)
        {
            g_SoundSystem.Update();
        }
    }

    int AudibleSoundWorld::Playing(const char16_t* name)
    {
        int count = 0;
        for (int i = 0; i < g_SoundSystem.GetPlayingCount(); ++i)
        {
            const SoundData* played = g_SoundSystem.GetPlayingSound(i)->GetSoundData();
            // A sound without data counts as 0. The view compares characters, not pointers.
            count += played != nullptr && std::u16string_view(played->name.Get()) == name ? 1 : 0;
        }
        return count;
    }
}
