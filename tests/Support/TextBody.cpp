/*
 * Passes records through real archive files on disk, so that tests can state or inspect a text
 * body as a plain string. Both readers write their bytes into a temporary folder, open them
 * through a local archive system and ask the archive for its failure state. Their results have
 * opposite senses: ReadTextBody gives true for success, ReadObjectDroppingItems gives true for
 * failure.
 */
#include "Support/TextBody.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    bool ReadTextBody(Archivable& record, const std::string& body)
    {
        TempFolder folder;
        folder.WriteBytes("body", TEXT_FILE_HEADER + body);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("body").c_str(), false);
        if (archive == nullptr)
        {
            ADD_FAILURE() << "the text body did not open";
            return false;
        }
        record.Read(*archive);
        const bool isWhole = !archive->HasReadFailed();
        archives.CloseArchive(archive);
        return isWhole;
    }

    bool ReadObjectDroppingItems(const std::string& bytes, Archivable& object, const char16_t* label, bool exactFloats)
    {
        TempFolder folder;
        folder.WriteBytes("record", bytes);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), exactFloats);
        EXPECT_NE(nullptr, archive);
        // EXPECT_NE lets the test run on, so this check guards the calls below. A file that did
        // not open counts as a failed read.
        if (archive == nullptr)
        {
            return true;
        }
        archive->ReadObject(label, object);
        EXPECT_FALSE(archive->HasUnreadInput()) << "the surplus was not read past";
        const bool hasFailed = archive->HasReadFailed();
        archives.CloseArchive(archive);
        return hasFailed;
    }

    std::string WriteTextBody(Archivable& record, const char16_t* label)
    {
        std::string file = WriteArchiveFile(record, label, ArchiveForm::Text, false);
        // A file shorter than the header compares unequal too, so substr below never starts past
        // the end.
        if (file.compare(0, TEXT_FILE_HEADER.size(), TEXT_FILE_HEADER) != 0)
        {
            ADD_FAILURE() << "no text header";
            return file;
        }
        return file.substr(TEXT_FILE_HEADER.size());
    }
}
