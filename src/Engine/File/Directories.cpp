/*
 * Fills a fixed table that maps folder indices to a kind and a name, and turns an index into a
 * path on request. The constructor writes the table once, and the lookups afterwards only read it.
 * GetPath goes through GetInfo, so both share one range check, and the kind found there decides
 * whether the file system is asked for a user folder.
 */
#include "Engine/File/Directories.h"

#include "Engine/File/FileSystem.h"

namespace Kvar
{
    Directories::Directories()
    {
        struct Definition
        {
            int index;
            int kind;
            const char16_t* name;
        };
        using I = Index;
        // Each row carries its own slot number, so the order of rows is free; a later row with the
        // same index would overwrite the earlier one. Slot 0 has no row and keeps the defaults:
        // DATA_FOLDER and an empty name.
        static constexpr Definition DEFINITIONS[] = {
            {I::MiniDump, USER_FOLDER, u"MiniDump"},
            {I::Setting, USER_FOLDER, u"Setting"},
            {I::Font, DATA_FOLDER, u"Font"},
            {I::Mesh, DATA_FOLDER, u"Mesh"},
            {I::Textures, DATA_FOLDER, u"Textures"},
            {I::Particle, DATA_FOLDER, u"Particle"},
            {I::PipelineEffect, DATA_FOLDER, u"PipelineEffect"},
            {I::String, DATA_FOLDER, u"String"},
            {I::Sound, DATA_FOLDER, u"Sound"},
            {I::Movie, DATA_FOLDER, u"Movie"},
            {I::Window, DATA_FOLDER, u"Window"},
            {I::GameInfo, DATA_FOLDER, u"GameInfo"},
            {I::ScreenShot, USER_FOLDER, u"ScreenShot"},
            {I::Checksum, USER_FOLDER, u"Checksum"},
            {I::SaveSinglePlayer, USER_FOLDER, u"Save-SinglePlayer"},
            {I::SaveMultiPlayer, USER_FOLDER, u"Save-MultiPlayer"},
            {I::AutoSaveSinglePlayer, USER_FOLDER, u"AutoSave-SinglePlayer"},
            {I::AutoSaveMultiPlayer, USER_FOLDER, u"AutoSave-MultiPlayer"},
            {I::RecordSinglePlayer, USER_FOLDER, u"Record-SinglePlayer"},
            {I::RecordMultiPlayer, USER_FOLDER, u"Record-MultiPlayer"},
            {I::AutoRecordSinglePlayer, USER_FOLDER, u"AutoRecord-SinglePlayer"},
            {I::AutoRecordMultiPlayer, USER_FOLDER, u"AutoRecord-MultiPlayer"},
            {I::Tutorial, USER_FOLDER, u"Tutorial"},
            {I::Stats, USER_FOLDER, u"Stats"},
            {I::Galaxy, DATA_FOLDER, u"Galaxy"},
            {I::MapDesigner, USER_FOLDER, u"MapDesigner"},
            {I::Skelder, USER_FOLDER, u"Skelder"},
            {I::TextureAnimations, DATA_FOLDER, u"TextureAnimations"},
            {I::Debug, USER_FOLDER, u"Debug"},
            {I::Cache, USER_FOLDER, u"Cache"},
        };
        for (const Definition& definition : DEFINITIONS)
        {
            // The index is used unchecked here, so a new row needs a value below MAX_SIZE.
            m_Entries[size_t(definition.index)].m_Kind = definition.kind;
            m_Entries[size_t(definition.index)].m_Name = definition.name;
        }
        // Mods is set apart from the table because its name is put together at run time: label
        // "1.0" gives "Mods-1.0". Changing the label therefore points to a different folder.
        m_Entries[Index::Mods].m_Kind = USER_FOLDER;
        String::Format(m_Entries[Index::Mods].m_Name, u"Mods-%s", VERSION_LABEL);
    }

    const Directories::DirectoryInfo& Directories::GetInfo(int index) const
    {
        // Both checks are evaluated before the return, so neither hides the other: -1 fails only
        // this one, 32 only the next.
        const bool isAboveFirst = VerifyText(index >= 0, u"i >= 0");
        const bool isBelowEnd = VerifyText(index < MAX_SIZE, u"i < MAX_SIZE");
        // Static because a reference to it is returned and must outlive the call. Its default kind
        // is DATA_FOLDER, so GetPath with a bad index never reaches the user folder call.
        static const DirectoryInfo noEntry;
        return isAboveFirst && isBelowEnd ? m_Entries[size_t(index)] : noEntry;
    }

    FixedString<260> Directories::GetPath(int index) const
    {
        const DirectoryInfo& info = GetInfo(index);
        FixedString<260> path;
        if (info.m_Kind == DATA_FOLDER)
        {
            String::Format(path, u"%s%s", u"", info.m_Name);
            return path;
        }
        FixedString<260> subPath;
        // For SaveSinglePlayer this gives "Quorvath\Save-SinglePlayer", relative to the user's
        // folder.
        String::Format(subPath, u"%s%s", u"Quorvath\\", info.m_Name);
        path = g_FileSystem.GetUserFolderPath(subPath.Get());
        return path;
    }
}
