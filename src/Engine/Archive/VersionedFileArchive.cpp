#include "Engine/Archive/VersionedFileArchive.h"

#include "Engine/Archive/ArchiveFileWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/NativePath.h"

namespace Kvar
{
    namespace
    {
        constexpr bool EXACT_FLOATS = false;

        // The version of the file, or -1 when it has none that can be read.
        // It is stored unsigned and read as a signed number, so that -1 (no
        // version) is below every real one.
        int ReadVersion(FileArchive& archive)
        {
            unsigned int version = 0xFFFFFFFFu;
            archive.ReadUnsignedInt(u"Version", version);
            // A missing version is said now, before what it leads to.
            archive.DeliverHeldReports();
            return archive.HasReadFailed() ? -1 : int(version);
        }
    }

    VersionedFileArchive::VersionedFileArchive(FileArchiveSystem& archives, const char16_t* fileName,
                                               int currentVersion, ArchiveForm form)
        : m_Archives(archives), m_FileName(fileName), m_Form(form), m_CurrentVersion(currentVersion)
    {
    }

    VersionedFileArchive::~VersionedFileArchive() = default;

    bool VersionedFileArchive::IsOldVersion(int versionFromFile) const
    {
        return versionFromFile != m_CurrentVersion;
    }

    bool VersionedFileArchive::Save()
    {
        // Written whole or not at all: a failed write keeps the player's file as it was.
        ArchiveFileWriter writer(m_Archives, m_FileName.Get(), m_Form, EXACT_FLOATS);
        FileArchive* archive = writer.GetArchive();
        if (archive == nullptr)
        {
            return false;
        }
        const unsigned int version = unsigned(m_CurrentVersion);
        archive->WriteUnsignedInt(u"Version", version);
        WriteVersioned(*archive);
        return writer.Commit();
    }

    bool VersionedFileArchive::Load()
    {
        const char16_t* name = m_FileName.Get();
        ReportText shown;
        Platform::ShowPath(name, shown);
        if (!g_FileSystem.DoesFileExist(name))
        {
            KVAR_DEBUG_PRINT(u"%s not found... New Version being created.\n", shown);
            // Nothing could be read from a file that could not be written.
            if (!Save())
            {
                return false;
            }
        }
        FileArchive* archive = m_Archives.OpenForRead(name, EXACT_FLOATS);
        if (archive == nullptr)
        {
            KVAR_DEBUG_PRINT(u"%s failed to open... New Version being created.\n", shown);
            if (!Save())
            {
                return false;
            }
            archive = m_Archives.OpenForRead(name, EXACT_FLOATS);
            if (archive == nullptr)
            {
                return false;
            }
        }
        const int versionNumberFromFile = ReadVersion(*archive);
        if (IsOldVersion(versionNumberFromFile))
        {
            KVAR_DEBUG_PRINT(u"Detected old version of %s... New Version being created.\n", shown);
            m_Archives.CloseArchive(archive);
            if (!Save())
            {
                return false;
            }
            archive = m_Archives.OpenForRead(name, EXACT_FLOATS);
            if (archive == nullptr)
            {
                return false;
            }
            const int newVersionNumberFromFile = ReadVersion(*archive);
            VerifyText(newVersionNumberFromFile == m_CurrentVersion, u"newVersionNumberFromFile == versionNumber");
        }
        ReadVersioned(*archive, versionNumberFromFile);
        const bool isRead = !archive->HasReadFailed();
        m_Archives.CloseArchive(archive);
        return isRead;
    }
}
