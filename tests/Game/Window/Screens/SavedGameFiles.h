#pragma once
// Saved and recorded games for the front end's file windows, in the user
// folder of the test (the folder KVAR_USER_DATA_ROOT names), with the real
// save system over it: the header ("gameSaveInfo") and the player setup the windows
// read, written through the archive system in the save system's form, with
// the last-write time a test gives. The real save system reads them back.

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/Directories.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Core/GameSaveInfo.h"
#include "Game/Core/GameStats.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Program/GameSaveSystem.h"
#include "Support/TempFolder.h"
#include "Support/UserFolderFile.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    class SavedGameFiles
    {
    public:
        explicit SavedGameFiles(const TempFolder& userFolder) : user(userFolder) {}

        struct Header
        {
            int playerCount = 2;
            float gameTime = 60.0f;
            int version = GameSaveInfo::VERSION_NUMBER;
            // 2024-03-05 07:08:09 UTC.
            long long writeTime = 1709622489;
        };

        // The file's path relative to the user folder.
        std::string Relative(GameSaveType::Enum type, const std::string& name) const
        {
            const char* extension = GameSaveFiles::IsRecordType(type) ? ".record" : ".save";
            return UserFolderFileRelative(user, Directories::Index::SaveSinglePlayer + int(type), name + extension);
        }

        void Write(GameSaveType::Enum type, const std::string& name, const Header& header,
                   PlayerSetup* players = nullptr) const
        {
            const std::string relative = Relative(type, name);
            // The folders first.
            user.WriteBytes(relative, "");
            GameSaveInfo info;
            info.browsePictureName.Clear();
            info.playerCount = header.playerCount;
            info.gameTime = header.gameTime;
            FileArchiveSystem& archives = *g_Core.GetFileArchiveSystem();
            FileArchive* archive =
                archives.OpenForWrite(user.Path(relative).c_str(), ArchiveForm::Text, GameSaveSystem::EXACT_FLOATS);
            ASSERT_NE(nullptr, archive);
            if (header.version == GameSaveInfo::VERSION_NUMBER)
            {
                archive->WriteObject(u"gameSaveInfo", info);
            }
            else
            {
                // A header of another version holds its number alone.
                OldHeader old{header.version};
                archive->WriteObject(u"gameSaveInfo", old);
            }
            PlayerSetup none;
            archive->WriteObject(u"playerSetup", players != nullptr ? *players : none);
            archives.CloseArchive(archive);
            user.SetWriteTime(relative, header.writeTime);
        }

        bool Exists(GameSaveType::Enum type, const std::string& name) const { return user.Exists(Relative(type, name)); }

        const TempFolder& user;
        GameStats stats;
        GameNetwork* network = nullptr;
        GameSaveSystem saves{stats, network};

    private:
        class OldHeader final : public Archivable
        {
        public:
            explicit OldHeader(int version) : m_Version(version) {}
            void Read(Archive&) override {}
            void Write(Archive& archive) override { archive.WriteInt(u"versionNumber", m_Version); }

        private:
            int m_Version;
        };
    };
}
