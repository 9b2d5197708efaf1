#pragma once
// A data folder on the core's search path whose "GameInfo" holds
// "Gameplay.constants", for tests of the real constants. ReadFixture gives
// the hand-written full file (tests/Game/Core/Fixtures/Gameplay.constants).
//
//     Kvar::Test::ConstantsDataFolder data(Kvar::Test::ConstantsDataFolder::ReadFixture());
//     g_GameplayConstantsSystem.StartUp();
//     ...
//     g_GameplayConstantsSystem.ShutDown();

#include "Support/TempFolder.h"

#include <string>

namespace Kvar::Test
{
    class ConstantsDataFolder
    {
    public:
        ConstantsDataFolder();
        explicit ConstantsDataFolder(const std::string& bytes);
        ConstantsDataFolder(const ConstantsDataFolder&) = delete;
        ConstantsDataFolder& operator=(const ConstantsDataFolder&) = delete;

        // Replaces the constants file.
        void Write(const std::string& bytes) const;

        static std::string ReadFixture();

    private:
        TempFolder m_Folder;
    };
}
