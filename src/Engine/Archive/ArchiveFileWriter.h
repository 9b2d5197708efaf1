#pragma once
// Writes an archive file whole or not at all. The archive goes to a
// temporary file beside the destination; Commit renames that file over the
// destination only when every write succeeded and the file closed cleanly.
// Otherwise, and when the writer goes without Commit, the temporary file is
// removed and the destination stays as it was. So a failed write never
// leaves a half-written or emptied file, and writing onto the file that was
// just read works, as long as the reader closed it first. A destination
// that exists but may not be written (read-only) is refused, as opening it
// for writing would be, rather than replaced.
//
//     ArchiveFileWriter writer(archives, path, ArchiveForm::Text, false);
//     if (FileArchive* archive = writer.GetArchive())
//     {
//         archive->WriteObject(u"MeshData", data);
//     }
//     return writer.Commit();
//
// Every file the conversion tool writes goes through here. The temporary
// file lives in the destination's folder, so the rename never crosses file
// systems, and is named after the process and a running number
// ("~vx1234-0.tmp"), so no two writers share one.

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archivable;
    class FileArchive;
    class FileArchiveSystem;

    class ArchiveFileWriter
    {
    public:
        // The destination text must outlive the writer.
        ArchiveFileWriter(FileArchiveSystem& archives, const char16_t* destination, ArchiveForm form,
                          bool useExactFloats);
        ~ArchiveFileWriter();
        ArchiveFileWriter(const ArchiveFileWriter&) = delete;
        ArchiveFileWriter& operator=(const ArchiveFileWriter&) = delete;

        // Positioned after the header; NULL (reported) when the temporary
        // file could not be made.
        FileArchive* GetArchive() const { return m_pArchive; }

        // True when the destination now holds what was written; at most once.
        bool Commit();

        // The usual case: one object under one label.
        static bool WriteObject(FileArchiveSystem& archives, const char16_t* destination, ArchiveForm form,
                                const char16_t* label, Archivable& object, bool useExactFloats);

        const char16_t* GetTemporaryPath() const { return m_TemporaryPath.Get(); }

    private:
        void Abandon();

        FileArchiveSystem& m_Archives;
        const char16_t* m_Destination;
        FixedString<256> m_TemporaryPath;
        FileArchive* m_pArchive = nullptr;
        bool m_IsTemporaryFileMade = false;
    };
}
