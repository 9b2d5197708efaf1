#pragma once
// One temporary file and a file archive system, for tests that read and write
// archives value by value.

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Support/TempFolder.h"

#include <string>

namespace Kvar::Test
{
    class ArchiveTestFiles
    {
    public:
        std::u16string Path() const { return m_Folder.Path("archive"); }

        // An archive reading these bytes (a whole file, header included).
        FileArchive* Read(const std::string& bytes, bool exactFloats = false)
        {
            m_Folder.WriteBytes("archive", bytes);
            return m_Archives.OpenForRead(Path().c_str(), exactFloats);
        }

        FileArchive* Write(ArchiveForm form, bool exactFloats = false)
        {
            return m_Archives.OpenForWrite(Path().c_str(), form, exactFloats);
        }

        void Close(FileArchive*& archive) { m_Archives.CloseArchive(archive); }

        // Closes the archive and returns what the file holds.
        std::string Finish(FileArchive*& archive)
        {
            Close(archive);
            return m_Folder.ReadBytes("archive");
        }

        FileArchiveSystem& Archives() { return m_Archives; }
        TempFolder& Folder() { return m_Folder; }

    private:
        TempFolder m_Folder;
        FileArchiveSystem m_Archives;
    };
}
