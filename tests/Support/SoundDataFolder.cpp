/*
 * Builds a temporary data folder with GameInfo and Sound in it and adds it to the core's search
 * paths, so that sound code finds a test's files there. Fixtures are copied byte for byte from the
 * source tree, and the audio files they name are created empty. Tests may also add single files of
 * either kind.
 */
#include "Support/SoundDataFolder.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Kvar::Test
{
    namespace
    {
        const char* const FIXTURES[] = {
            "SoundMusic.sounddata",
            "SoundEffects.sounddata",
            "SoundDialogue.sounddata",
            "Game.musicdata",
        };
    }

    SoundDataFolder::SoundDataFolder()
    {
        m_Folder.MakeFolder("GameInfo");
        m_Folder.MakeFolder("Sound");
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        // Without a data file system the test is marked failed, but the object is still built and
        // files can be written to it.
        if (dataFiles == nullptr)
        {
            ADD_FAILURE() << "the core has no data file system";
            return;
        }
        // The folder leaves the search paths when it goes.
        dataFiles->AddSearchPath(m_Folder.Path().c_str());
    }

    std::string SoundDataFolder::ReadFixture(const std::string& fileName)
    {
        std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Engine/Sound/Fixtures/" + fileName, std::ios::binary);
        // EXPECT does not stop the test: a fixture that cannot be opened yields an empty string,
        // and AddFixture then writes an empty file and no audio.
        EXPECT_TRUE(in.good()) << "fixture " << fileName;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    void SoundDataFolder::AddFixture(const std::string& fileName) const
    {
        const std::string bytes = ReadFixture(fileName);
        AddGameInfo(fileName, bytes);
        // Every quoted name after "fileName" is an audio file.
        const std::string key = "fileName \"";
        // A line fileName "a.ogg" creates Sound/a.ogg: start is just past the opening quote and
        // the name runs to the next one. A name that occurs twice is simply written again.
        for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1))
        {
            const size_t start = at + key.size();
            AddAudioFile(bytes.substr(start, bytes.find('"', start) - start));
        }
    }

    void SoundDataFolder::AddFixtures() const
    {
        for (const char* fileName : FIXTURES)
        {
            AddFixture(fileName);
        }
    }

    void SoundDataFolder::AddGameInfo(const std::string& fileName, const std::string& bytes) const
    {
        m_Folder.WriteBytes("GameInfo/" + fileName, bytes);
    }

    void SoundDataFolder::AddAudioFile(const std::string& fileName) const
    {
        m_Folder.WriteBytes("Sound/" + fileName, "");
    }
}
