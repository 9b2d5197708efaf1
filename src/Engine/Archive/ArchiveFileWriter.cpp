#include "Engine/Archive/ArchiveFileWriter.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/FileOperations.h"
#include "Engine/String/String.h"

namespace Kvar
{
    ArchiveFileWriter::ArchiveFileWriter(FileArchiveSystem& archives, const char16_t* destination, ArchiveForm form,
                                         bool useExactFloats)
        : m_Archives(archives), m_Destination(destination)
    {
        if (!Verify(destination != NULL))
        {
            m_Destination = u"";
            return;
        }
        // In the destination's folder, named after the process and a running
        // number, so that no two writers (of this run or another) share one.
        // Built without the cutting copy: a name that does not fit is refused
        // whole rather than cut into the name of some other file.
        static int s_WriterCount = 0;
        const char16_t* name = destination;
        for (const char16_t* p = destination; *p != 0; ++p)
        {
            if (*p == u'\\' || *p == u'/')
            {
                name = p + 1;
            }
        }
        const int folderLength = int(name - destination);
        FixedString<512> temporaryPath;
        bool fits = folderLength < m_TemporaryPath.CAPACITY;
        if (fits)
        {
            FixedString<decltype(m_TemporaryPath)::CAPACITY> folder;
            String::CopySubString(0, folder, folderLength, destination);
            fits = FormatInto(temporaryPath, u"%s~vx%d-%d.tmp", folder, int(Platform::GetProcessIdentifier()),
                              s_WriterCount++) &&
                   temporaryPath.GetLength() < m_TemporaryPath.CAPACITY;
        }
        if (!fits)
        {
            ReportError(u"Failed to Open File: '%s'\nThe path is too long to write.\n", destination);
            return;
        }
        m_TemporaryPath = temporaryPath.Get();
        // Renaming would replace a destination that may not be written (a
        // read-only file): refused as opening it for writing would be.
        if (g_FileSystem.DoesFileExist(destination, false) && !g_FileSystem.CanWriteFile(destination))
        {
            ReportError(u"Failed to Open File: '%s'\n", destination);
            return;
        }
        m_pArchive = m_Archives.OpenForWrite(m_TemporaryPath.Get(), form, useExactFloats);
        // A file that could not be opened may still have been created.
        m_IsTemporaryFileMade = true;
    }

    ArchiveFileWriter::~ArchiveFileWriter()
    {
        Abandon();
    }

    bool ArchiveFileWriter::Commit()
    {
        if (m_pArchive == nullptr)
        {
            Abandon();
            return false;
        }
        if (!m_Archives.CloseArchive(m_pArchive))
        {
            // Reported where it failed (the archive, the file layer).
            Abandon();
            return false;
        }
        unsigned errorCode = 0;
        if (!Platform::RenameFile(m_TemporaryPath.Get(), m_Destination, errorCode))
        {
            ReportError(u"Failed to replace '%s' with the file just written: %s\n", m_Destination,
                        GetSystemErrorString(errorCode));
            Abandon();
            return false;
        }
        m_IsTemporaryFileMade = false;
        return true;
    }

    void ArchiveFileWriter::Abandon()
    {
        m_Archives.CloseArchive(m_pArchive);
        if (m_IsTemporaryFileMade)
        {
            Platform::DeleteFile(m_TemporaryPath.Get());
            m_IsTemporaryFileMade = false;
        }
    }

    bool ArchiveFileWriter::WriteObject(FileArchiveSystem& archives, const char16_t* destination, ArchiveForm form,
                                        const char16_t* label, Archivable& object, bool useExactFloats)
    {
        ArchiveFileWriter writer(archives, destination, form, useExactFloats);
        if (FileArchive* archive = writer.GetArchive())
        {
            archive->WriteObject(label, object);
        }
        return writer.Commit();
    }
}
