#pragma once
// Writes an archive file whole or not at all. The archive goes to a
// temporary file beside the destination; Commit renames that file over the
// destination only when every write succeeded and the file closed cleanly.
// Otherwise, and when the writer goes without Commit, the temporary file is
// removed and the destination stays as it was. So a failed write never
// leaves a half-written or emptied file, and writing onto the file that was
// just read works, as long as the reader closed it first.
//
//     ArchiveFileWriter writer(archives, path, ArchiveForm::Text, false);
//     if (FileArchive* archive = writer.GetArchive())
//     {
//         archive->WriteObject(u"MeshData", data);
//     }
//     return writer.Commit();
//
// Every file the conversion tool writes goes through here. The destination
// is replaced, never written through:
// - only a regular file (or a link to one) is replaced; anything else of that
//   name (a folder, a pipe, a device) is refused, as is a file that may not
//   be written (read-only);
// - the new file takes the old one's permissions and, where the system
//   allows, its owner and group; a link is replaced by the file, its target
//   kept as it was; another hard link to the old file keeps the old content;
// - the destination's own name is used as written, never matched ignoring
//   case ("SAMPLE.bin" beside "sample.bin" is a file of its own); its folders
//   are found as every path's are.
// The temporary file lives in the destination's folder, so the rename never
// crosses file systems. It is made under a name no other user can guess
// ("~vx" and 16 random hexadecimal digits, ".tmp"), only where no entry of
// that name exists and never through a link, with permissions no wider than
// the destination's; a name that is taken is given up for another.
//
// Reports name the destination, never the temporary file: the archive's and
// the file's own reports too, and a write the system refused comes with its
// reason ("No space left on device").

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/String/FixedString.h"

#include <string>

namespace Kvar
{
    class Archivable;
    class FileArchive;
    class FileArchiveSystem;

    class ArchiveFileWriter
    {
    public:
        // The name (without folder) of the attempt'th temporary file one
        // writer tries, counted from 0.
        using NameSource = void (*)(int attempt, FixedString<32>& name);

        // The destination text must outlive the writer.
        ArchiveFileWriter(FileArchiveSystem& archives, const char16_t* destination, ArchiveForm form,
                          bool useExactFloats);
        ~ArchiveFileWriter();
        ArchiveFileWriter(const ArchiveFileWriter&) = delete;
        ArchiveFileWriter& operator=(const ArchiveFileWriter&) = delete;

        // Positioned after the header; NULL (reported) when the destination
        // is refused or the temporary file could not be made.
        FileArchive* GetArchive() const { return m_pArchive; }

        // True when the destination now holds what was written; at most once.
        bool Commit();

        // The usual case: one object under one label.
        static bool WriteObject(FileArchiveSystem& archives, const char16_t* destination, ArchiveForm form,
                                const char16_t* label, Archivable& object, bool useExactFloats);

        // The temporary file of the last attempt; empty when none was tried.
        const char16_t* GetTemporaryPath() const { return m_TemporaryPath.c_str(); }

        // Tests put things in a writer's way under names they choose; NULL
        // brings the random names back.
        static void SetNameSource(NameSource source) { s_NameSource = source; }

        // Names tried before a writer gives up, when each one is taken.
        static constexpr int MAX_NAME_ATTEMPTS = 100;

    private:
        void Abandon();

        static void MakeRandomName(int attempt, FixedString<32>& name);

        static inline NameSource s_NameSource = nullptr;

        FileArchiveSystem& m_Archives;
        const char16_t* m_Destination;
        std::u16string m_TemporaryPath;
        FileArchive* m_pArchive = nullptr;
        bool m_IsTemporaryFileMade = false;
    };
}
