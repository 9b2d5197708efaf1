#pragma once
// Turns files into archives and counts the archives that are open, so that a
// leak shows at exit (the destructor asserts the count is 0).
//
// Reading: OpenForRead recognises the form from the file's first bytes
// ("BIN" and a line feed for binary, the line "TXT" for text), skips the
// header and returns the archive, or NULL (reported). After the last read the
// caller checks HasReadFailed(), takes GetCheckSum() if it keeps one, and
// closes with CloseArchive:
//
//     FileArchive* archive = archives.OpenForRead(path, false);
//     if (archive == NULL) { return false; }
//     archive->ReadObject(u"MeshData", data);
//     const bool ok = !archive->HasReadFailed();
//     archives.CloseArchive(archive);
//
// Writing: OpenForWrite opens the file in the form's translation, writes the
// header and makes the archive (or: g_FileSystem.Open, WriteHeader,
// CreateArchive); the caller writes in the same order and with the same
// labels as the reads, then closes with CloseArchive, which hands the
// archive's buffered bytes to the file before it closes the file.
//
// The exact-float flag is false for data files and true for saved and
// recorded games (see TextFileArchive.h).

#include "Engine/Archive/ArchiveForm.h"

namespace Kvar
{
    class File;
    class FileArchive;

    class FileArchiveSystem
    {
    public:
        FileArchiveSystem() = default;
        virtual ~FileArchiveSystem();
        FileArchiveSystem(const FileArchiveSystem&) = delete;
        FileArchiveSystem& operator=(const FileArchiveSystem&) = delete;

        // A new archive positioned after the header, or NULL.
        FileArchive* OpenForRead(const char16_t* fileName, bool useExactFloats);
        // The file created (or emptied) in the form, its header written, and
        // the archive over it; NULL when the file cannot be opened.
        FileArchive* OpenForWrite(const char16_t* fileName, ArchiveForm form, bool useExactFloats);

        // The most units of a text header line read, line break included.
        static constexpr int HEADER_LINE_CAPACITY = 256;

        // The first bytes of a file, as far as the form's detection read them.
        struct FirstBytes
        {
            static constexpr int CAPACITY = 8;
            unsigned char bytes[CAPACITY];
            int count = 0;
        };

        // Binary for the bytes "BIN" and a line feed; text for the first
        // line "TXT", after a byte-order mark or not. Anything else before
        // or after either is no header: the file is of no known form.
        static ArchiveForm DetectForm(const char16_t* fileName);
        // isOpened: false when the file would not open at all (reported).
        static ArchiveForm DetectForm(const char16_t* fileName, bool& isOpened, FirstBytes* first = nullptr);
        // The same on a file just opened for reading in binary: a binary
        // file is left before its header, a text file after it (its line's
        // reports given, as ReadHeader gives them) and read as text from
        // there; the first bytes are the file's whatever its form.
        static ArchiveForm DetectForm(File* file, FirstBytes& first);
        // Passes over the header of a file opened for reading.
        static void ReadHeader(File* file);
        static void WriteHeader(File* file, ArchiveForm form);

        // A new archive over the file, or NULL for an unknown form.
        FileArchive* CreateArchive(bool useExactFloats, File* file, ArchiveForm form);
        // Flushes and closes the archive's file, deletes the archive and sets
        // the pointer to NULL; a NULL pointer is left alone, so closing twice
        // through the same variable does nothing the second time. True when
        // nothing failed: no write into the archive, no byte on its way to
        // the file, and the file closed cleanly.
        bool CloseArchive(FileArchive*& archive);
        bool DeleteArchive(FileArchive* archive);

        int GetArchiveCount() const { return fileArchiveCount; }

    private:
        int fileArchiveCount = 0;
    };
}
