#pragma once
// The interface sounds the window kit plays, heard on the test audio
// backend: "BUTTONPRESS", "BUTTONHOVER", "WINDOWOPEN" and "WINDOWCLOSE"
// loaded into g_SoundSystem (the music and dialogue fixtures of the sound
// tests beside them) and every group brought to its volume.

#include "Support/AudibleSoundWorld.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    class KitSoundWorld
    {
    public:
        KitSoundWorld()
        {
            sounds.data.AddFixture("SoundMusic.sounddata");
            sounds.data.AddFixture("SoundDialogue.sounddata");
            sounds.data.AddGameInfo("SoundEffects.sounddata",
                                    WindowDataFolder::ReadFixture("KitSoundEffects.sounddata"));
            for (const char* file : {"ButtonPress.wav", "ButtonHover.wav", "WindowOpen.wav", "WindowClose.wav"})
            {
                sounds.data.AddAudioFile(file);
            }
            EXPECT_TRUE(sounds.Start());
            AudibleSoundWorld::UpdateUntilAudible();
        }

        static int Playing(const char16_t* name) { return AudibleSoundWorld::Playing(name); }

    private:
        AudibleSoundWorld sounds;
    };
}
