/*
 * Answers saved-game requests from in-memory name lists keyed by save type, and logs the list and
 * load-setup calls for tests to check. Deleting changes the same lists, so a later listing no
 * longer shows the name.
 */
#include "Support/TestSavedGames.h"

namespace Kvar::Test
{
    void TestSavedGames::GetSavedGameList(int saveType, FileSystem::FileInfoList& list)
    {
        // Logged before the look-up, so a request for a type without files counts too.
        listedSaveTypes.push_back(saveType);
        const auto found = files.find(saveType);
        if (found == files.end())
        {
            return;
        }
        for (const std::u16string& name : found->second)
        {
            FileSystem::FileInfo info{};
            info.m_Name.SetTruncated(name.c_str());
            // Appends without clearing, so entries already in the caller's list stay.
            list.push_back(info);
        }
    }

    void TestSavedGames::MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup)
    {
        setupsMade.emplace_back(saveType, fileName);
        // Drops whatever the caller's setup held. The name is not checked against the files.
        setup = GalaxySetup();
        setup.savedGameFileName.SetTruncated(fileName);
        setup.savedGameType = static_cast<GameSaveType::Enum>(saveType);
    }

    bool TestSavedGames::DeleteSavedGame(GameSaveType::Enum type, const char16_t* name)
    {
        // An unknown type gains an empty list here, which lists the same as no entry.
        std::vector<std::u16string>& names = files[int(type)];
        for (auto it = names.begin(); it != names.end(); ++it)
        {
            if (*it == name)
            {
                names.erase(it);
                // Returns at once because erase invalidates the iterator; a duplicate name further
                // on stays.
                return true;
            }
        }
        return false;
    }
}
