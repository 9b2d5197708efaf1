#include "Engine/File/DataFileSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"

#include <cstdint>
#include <utility>

namespace Kvar
{
    namespace
    {
        FixedString<260> GetEntry(const std::vector<FixedString<260>>& list, int index)
        {
            const bool isAboveFirst = VerifyText(index >= 0, u"i >= 0");
            const bool isBelowEnd = VerifyText(index < int(list.size()), u"i < m_CurrentSize");
            return isAboveFirst && isBelowEnd ? list[size_t(index)] : FixedString<260>();
        }
    }

    bool DataFileSystem::FindDataFile(const char16_t* subPath, StringBuffer resultPath, const char16_t* fileName,
                                      bool reportFailure) const
    {
        subPath = subPath != nullptr ? subPath : u"";
        fileName = fileName != nullptr ? fileName : u"";
        for (int i = 0; i < int(m_EnabledMods.size()); ++i)
        {
            FileSystem::MakePath(resultPath, GetModFolder(i, subPath).Get(), fileName);
            if (g_FileSystem.DoesFileExist(resultPath.m_Buffer, false))
            {
                return true;
            }
        }
        for (const FixedString<260>& searchPath : m_SearchPaths)
        {
            FixedString<260> folder;
            String::Format(folder, u"%s\\%s", searchPath, subPath);
            FileSystem::MakePath(resultPath, folder.Get(), fileName);
            if (g_FileSystem.DoesFileExist(resultPath.m_Buffer, false))
            {
                return true;
            }
        }
        FixedString<260> sourceFolder;
        String::Format(sourceFolder, u"%s\\%s", u"..\\..\\DataSource\\", subPath);
        if (g_FileSystem.FindFileInFolderTree(resultPath, sourceFolder.Get(), fileName))
        {
            return true;
        }
        if (reportFailure)
        {
            ReportError(u"Failed to find data file '%s'. (SubPath = %s)\n", fileName, subPath);
        }
        return false;
    }

    FixedString<260> DataFileSystem::GetModsFolder() const
    {
        return g_Directories.GetPath(Directories::Index::Mods);
    }

    FixedString<260> DataFileSystem::GetModFolder(int index, const char16_t* subPath) const
    {
        FixedString<260> folder;
        String::Format(folder, u"%s\\%s\\%s", GetModsFolder(), GetEntry(m_EnabledMods, index), subPath);
        return folder;
    }

    void DataFileSystem::EnableMod(const char16_t* name)
    {
        m_EnabledMods.emplace_back(name);
        m_EnabledModsChanged = true;
    }

    void DataFileSystem::DisableMod(const char16_t* name)
    {
        for (auto entry = m_EnabledMods.begin(); entry != m_EnabledMods.end(); ++entry)
        {
            if (*entry == name)
            {
                m_EnabledMods.erase(entry);
                break;
            }
        }
        m_EnabledModsChanged = true;
    }

    void DataFileSystem::MoveModUp(int index)
    {
        if (index >= 1 && VerifyText(index < int(m_EnabledMods.size()), u"i < m_CurrentSize"))
        {
            std::swap(m_EnabledMods[size_t(index)], m_EnabledMods[size_t(index - 1)]);
        }
        m_EnabledModsChanged = true;
    }

    void DataFileSystem::MoveModDown(int index)
    {
        if (index < int(m_EnabledMods.size()) - 1 && VerifyText(index >= 0, u"i >= 0"))
        {
            std::swap(m_EnabledMods[size_t(index)], m_EnabledMods[size_t(index + 1)]);
        }
        m_EnabledModsChanged = true;
    }

    bool DataFileSystem::IsModEnabled(const char16_t* name) const
    {
        for (const FixedString<260>& mod : m_EnabledMods)
        {
            if (mod == name)
            {
                return true;
            }
        }
        return false;
    }

    FixedString<260> DataFileSystem::GetAvailableMod(int index) const
    {
        return GetEntry(m_AvailableMods, index);
    }

    FixedString<260> DataFileSystem::GetEnabledMod(int index) const
    {
        return GetEntry(m_EnabledMods, index);
    }

    void DataFileSystem::AddSearchPath(const char16_t* path)
    {
        m_SearchPaths.emplace_back(path);
    }

    void DataFileSystem::AddAvailableMod(const char16_t* name)
    {
        m_AvailableMods.emplace_back(name);
    }

    int DataFileSystem::GetModsCheckSum() const
    {
        const Directories::DirectoryInfo& gameInfo = g_Directories.GetInfo(Directories::Index::GameInfo);
        const Directories::DirectoryInfo& mesh = g_Directories.GetInfo(Directories::Index::Mesh);
        // Unsigned, so that large folders wrap the same way on every machine.
        uint32_t checkSum = 0;
        for (int i = 0; i < int(m_EnabledMods.size()); ++i)
        {
            const FixedString<260> modFolder = GetModFolder(i, u"");
            FixedString<260> folder;
            String::Format(folder, u"%s\\%s", modFolder, gameInfo.m_Name);
            uint32_t modCheckSum = g_FileSystem.GetFolderSize(folder.Get());
            String::Format(folder, u"%s\\%s", modFolder, mesh.m_Name);
            modCheckSum += g_FileSystem.GetFolderSize(folder.Get());
            checkSum += modCheckSum * uint32_t(i + 1);
        }
        return int(checkSum);
    }

    int DataFileSystem::GetSearchPathFolderSize(const char16_t* folderName) const
    {
        uint32_t size = 0;
        for (const FixedString<260>& searchPath : m_SearchPaths)
        {
            FixedString<260> folder;
            String::Format(folder, u"%s\\%s", searchPath, folderName);
            size += g_FileSystem.GetFolderSize(folder.Get());
        }
        return int(size);
    }

    void DataFileSystem::ApplyModList()
    {
        m_ModListApplied = m_EnabledModsChanged;
        m_EnabledModsChanged = false;
    }
}
