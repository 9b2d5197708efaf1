#pragma once
// A data folder for sound tests: a fresh temporary folder, added to the
// core's data file search, holding "GameInfo" (the sound data files) and
// "Sound" (the audio files, which are empty: nothing decodes them).
//
//     Kvar::Test::SoundDataFolder data;
//     data.AddFixtures();                   // the hand-written files of tests/Engine/Sound/Fixtures
//     data.AddGameInfo("SoundMusic.sounddata", Kvar::Test::TEXT_FILE_HEADER + "numMusic 0\r\n");
//     g_SoundSystem.LoadSoundData();

#include "Support/TempFolder.h"

#include <string>

namespace Kvar::Test
{
    class SoundDataFolder
    {
    public:
        SoundDataFolder();
        SoundDataFolder(const SoundDataFolder&) = delete;
        SoundDataFolder& operator=(const SoundDataFolder&) = delete;

        // The four fixture files in GameInfo and an audio file for every
        // file name they use.
        void AddFixtures() const;
        // One fixture file by name, into GameInfo.
        void AddFixture(const std::string& fileName) const;
        void AddGameInfo(const std::string& fileName, const std::string& bytes) const;
        void AddAudioFile(const std::string& fileName) const;
        const TempFolder& Folder() const { return m_Folder; }

        static std::string ReadFixture(const std::string& fileName);

    private:
        TempFolder m_Folder;
    };
}
