#pragma once
// The base of the versioned user files (settings, achievements, camera
// constants, input mappings): files the program both reads and rewrites,
// whose first value is the unsigned int "Version", and which are written anew
// from the program's current values when they are missing, unreadable or of
// an old version. The subclass supplies what follows the version:
//
//     class InputMappingsFile : public VersionedFileArchive
//     {
//     public:
//         InputMappingsFile(FileArchiveSystem& archives, const char16_t* path, InputMappings& mappings)
//             : VersionedFileArchive(archives, path, 1130), m_Mappings(mappings) {}
//     private:
//         void ReadVersioned(Archive& archive, int version) override { m_Mappings.Read(archive); }
//         void WriteVersioned(Archive& archive) override { m_Mappings.Write(archive); }
//         InputMappings& m_Mappings;
//     };
//
//     InputMappingsFile(archives, path, g_InputMappings).Load();
//
// Load: a missing file is first written from the current values ("%s not
// found..."), so is one that cannot be recognised ("%s failed to open...").
// The version is read as a signed number: a file without one (or whose
// version cannot be read) has version -1, which counts as old. An old file is
// rewritten from the current values ("Detected old version of %s...") and then
// read; ReadVersioned still receives the version the file had. After Load the
// file on disk always has the current version. Loading a current file writes
// nothing; saving the same values twice gives the same bytes.
//
// Each call opens, uses and closes one archive through the file archive
// system; nothing stays open between calls. Save writes through an
// ArchiveFileWriter: the file is replaced whole or left as it was.

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;
    class FileArchiveSystem;

    class VersionedFileArchive
    {
    public:
        VersionedFileArchive(FileArchiveSystem& archives, const char16_t* fileName, int currentVersion,
                             ArchiveForm form = ArchiveForm::Text);
        virtual ~VersionedFileArchive();
        VersionedFileArchive(const VersionedFileArchive&) = delete;
        VersionedFileArchive& operator=(const VersionedFileArchive&) = delete;

        // Reads the file into the subclass, writing it first when needed.
        // False when no file could be read (the subclass keeps its values) or
        // a read failed.
        bool Load();
        // Writes the file from the subclass's values; false when it could not
        // be opened or a write failed.
        bool Save();

        const FixedString<260>& GetFileName() const { return m_FileName; }
        int GetCurrentVersion() const { return m_CurrentVersion; }

    protected:
        // Whether a file of this version must be written anew; the base: any
        // version but the current one.
        virtual bool IsOldVersion(int versionFromFile) const;
        // The values after the version, read and written in the same order.
        virtual void ReadVersioned(Archive& archive, int versionFromFile) = 0;
        virtual void WriteVersioned(Archive& archive) = 0;

    private:
        FileArchiveSystem& m_Archives;
        FixedString<260> m_FileName;
        ArchiveForm m_Form;
        int m_CurrentVersion;
    };
}
