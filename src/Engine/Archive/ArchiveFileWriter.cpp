#include "Engine/Archive/ArchiveFileWriter.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Debug/Report.h"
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
        // Built without the cutting copy: a name that does not fit is refused
        // whole rather than cut into the name of some other file.
        FixedString<512> temporaryPath;
        const bool fits = FormatInto(temporaryPath, u"%s.%d.tmp", destination, int(Platform::GetProcessIdentifier())) &&
                          temporaryPath.GetLength() < m_TemporaryPath.CAPACITY;
        if (!fits)
        {
            ReportError(u"Failed to Open File: '%s'\nThe path is too long to write.\n", destination);
            return;
        }
        m_TemporaryPath = temporaryPath.Get();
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
