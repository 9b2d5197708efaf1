/*
 * Writes an archive to a temporary file beside its destination and renames it over the destination
 * once everything has been written. The constructor checks the destination, creates the temporary
 * file, writes the header and opens the archive; the caller then writes through that archive and
 * calls Commit. Until the rename succeeds the destination keeps its old content. Abandon closes
 * the archive and deletes the temporary file, and the destructor runs it, so a writer that is
 * never committed leaves the destination as it was.
 */
#include "Engine/Archive/ArchiveFileWriter.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/FileOperations.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Platform/SystemRandom.h"
#include "Engine/String/String.h"

#include <cstdint>

namespace Kvar
{
    namespace
    {
        ReportText WriterShownPath(const char16_t* path)
        {
            ReportText shown;
            Platform::ShowPath(path, shown);
            return shown;
        }
    }

    ArchiveFileWriter::ArchiveFileWriter(FileArchiveSystem& archives, const char16_t* destination, ArchiveForm form,
                                         bool useExactFloats)
        : m_Archives(archives), m_Destination(destination)
    {
        if (!Verify(destination != NULL))
        {
            // An empty string keeps the member a valid pointer after the null argument has been
            // reported.
            m_Destination = u"";
            return;
        }
        if (!VerifyText(form == ArchiveForm::Text || form == ArchiveForm::Binary, u"false"))
        {
            return;
        }
        // Ends one past the last separator of either kind. For u"saves/a.dat" it points at the "a"
        // and the folder length is 6, separator included; with no separator the length is 0 and
        // the temporary path is the bare temporary name.
        const char16_t* name = destination;
        for (const char16_t* p = destination; *p != 0; ++p)
        {
            if (*p == u'\\' || *p == u'/')
            {
                name = p + 1;
            }
        }
        // The folder as long as the destination's: the system alone says
        // how long a path may be.
        const size_t folderLength = size_t(name - destination);

        // Asked before anything is created, so a refused destination leaves no temporary file
        // behind.
        const Platform::DestinationStatus status = Platform::GetDestinationStatus(destination);
        switch (status.m_Kind)
        {
        case Platform::DestinationStatus::Kind::Missing:
            break;
        case Platform::DestinationStatus::Kind::File:
            // Renaming would replace a file that may not be written (a
            // read-only file): refused as opening it for writing would be.
            if (!status.m_IsWritable)
            {
                ReportError(u"Failed to Open File: '%s'\n", WriterShownPath(destination));
                return;
            }
            break;
        case Platform::DestinationStatus::Kind::NotAFile:
            // The rename would put a file where a folder, a pipe or a device
            // was: refused, whatever else the name could stand for.
            ReportError(u"Failed to Open File: '%s'\nIt is not a regular file, so it is not replaced.\n",
                        WriterShownPath(destination));
            return;
        case Platform::DestinationStatus::Kind::Unreachable:
            ReportError(u"Failed to Open File: '%s'\n%s\n", WriterShownPath(destination),
                        GetSystemErrorString(status.m_ErrorCode));
            return;
        }
        // Points into status, which lives until the constructor returns. A replaced file hands its
        // attributes to the new one; a missing destination has none to pass on.
        const Platform::FileAttributes* copied =
            status.m_Kind == Platform::DestinationStatus::Kind::File ? &status.m_Attributes : nullptr;
        const FileTranslation translation = form == ArchiveForm::Text ? FileTranslation::Text : FileTranslation::Binary;

        File* file = nullptr;
        unsigned errorCode = 0;
        // Only a name already in use earns another attempt. Any other error ends the loop at once,
        // since a different name would not cure it, and errorCode keeps the last failure for the
        // report below.
        for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt)
        {
            // A name source that has been set takes the place of the random one; both receive the
            // attempt number so that they can vary the name.
            FixedString<32> temporaryName;
            (s_NameSource != nullptr ? s_NameSource : MakeRandomName)(attempt, temporaryName);
            // Rebuilt from the folder on each attempt, so a rejected name does not stay in the
            // path. Sharing the destination's folder makes the final rename a change of name
            // within one folder.
            m_TemporaryPath.assign(destination, folderLength);
            m_TemporaryPath += temporaryName.Get();
            file = g_FileSystem.CreateNewFile(m_TemporaryPath.c_str(), destination, translation, copied, errorCode);
            if (file != nullptr || !Platform::IsNameTakenError(errorCode))
            {
                break;
            }
        }
        if (file == nullptr)
        {
            ReportError(u"Failed to Open File: '%s'\n%s\n", WriterShownPath(destination),
                        GetSystemErrorString(errorCode));
            return;
        }
        // Set as soon as the file exists, because from here on Abandon has to delete it.
        m_IsTemporaryFileMade = true;
        FileArchiveSystem::WriteHeader(file, form);
        m_pArchive = m_Archives.CreateArchive(useExactFloats, file, form);
    }

    ArchiveFileWriter::~ArchiveFileWriter()
    {
        Abandon();
    }

    void ArchiveFileWriter::MakeRandomName(int attempt, FixedString<32>& name)
    {
        uint32_t bits[2];
        // Without system randomness the name is built from the process identifier, a counter that
        // grows with each call, and the attempt number. With the counter at 3 and attempt 2 the
        // second word is 0x300 ^ 2 = 0x302.
        if (!Platform::GetSystemRandomBytes(bits, sizeof(bits)))
        {
            // Still a name of this run alone; one taken by someone else is
            // skipped like any other.
            static uint32_t s_Count = 0;
            bits[0] = Platform::GetProcessIdentifier();
            bits[1] = (s_Count++ << 8) ^ uint32_t(attempt);
        }
        // Two words of eight hex digits make a name of 3 + 16 + 4 = 23 characters, which fits the
        // 32-unit buffer.
        FormatInto(name, u"~vx%08x%08x.tmp", bits[0], bits[1]);
    }

    bool ArchiveFileWriter::Commit()
    {
        // The constructor opened no archive, having already reported why, so there is nothing to
        // put in place.
        if (m_pArchive == nullptr)
        {
            Abandon();
            return false;
        }
        // Every byte goes to the system before the file closes, so that a
        // refused write still has the system's reason to tell.
        File* file = m_pArchive->GetFile();
        // The archive is flushed before the file, so that what it still holds reaches the file's
        // own flush. The error code has to be fetched before CloseArchive, as the file is not used
        // after that.
        m_pArchive->Flush();
        unsigned writeError = 0;
        if (file != nullptr)
        {
            file->Flush();
            writeError = file->GetWriteErrorCode();
        }
        // Closing comes before the rename, and a failure here returns without reaching it, so an
        // incomplete file does not replace the destination.
        if (!m_Archives.CloseArchive(m_pArchive))
        {
            // Other failures were reported where they happened (the archive,
            // the file layer).
            if (writeError != 0)
            {
                ReportError(u"Failed to write '%s': %s\n", WriterShownPath(m_Destination),
                            GetSystemErrorString(writeError));
            }
            Abandon();
            return false;
        }
        unsigned errorCode = 0;
        if (!Platform::RenameFile(m_TemporaryPath.c_str(), m_Destination, errorCode))
        {
            ReportError(u"Failed to replace '%s' with the file just written: %s\n", WriterShownPath(m_Destination),
                        GetSystemErrorString(errorCode));
            Abandon();
            return false;
        }
        // The temporary name no longer belongs to this writer. Were the flag left set, the
        // destructor's Abandon would delete whatever stood under that name.
        m_IsTemporaryFileMade = false;
        return true;
    }

    // Closes first, since Windows normally refuses to delete a file that is still open. Clearing
    // the flag keeps a second call, such as the destructor's after a failed Commit, from deleting
    // again.
    void ArchiveFileWriter::Abandon()
    {
        m_Archives.CloseArchive(m_pArchive);
        if (m_IsTemporaryFileMade)
        {
            Platform::DeleteFile(m_TemporaryPath.c_str());
            m_IsTemporaryFileMade = false;
        }
    }

    // Runs the whole sequence for a single object. If no archive could be opened the object is not
    // written, and Commit supplies the false result.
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
