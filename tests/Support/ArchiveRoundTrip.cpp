/*
 * Writes an object to an archive file in a temporary folder, returns the raw bytes, and loads such
 * bytes into another object. The round trip chains these steps: original to bytes, bytes to a
 * second object, that object to bytes again, then into a third. The trace comparison checks write
 * against read without a file. Failed checks are non-fatal, so a failed open yields an empty
 * string or a zero checksum and the caller carries on.
 */
#include "Support/ArchiveRoundTrip.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Support/TempFolder.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    std::string WriteArchiveFile(Archivable& object, const char16_t* label, ArchiveForm form, bool exactFloats)
    {
        // Declared before the archive system, so it is destroyed after it.
        TempFolder folder;
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForWrite(folder.Path("record").c_str(), form, exactFloats);
        EXPECT_NE(nullptr, archive);
        // EXPECT_NE does not leave the function, so null must be handled before the pointer is
        // used.
        if (archive == nullptr)
        {
            return {};
        }
        archive->WriteObject(label, object);
        EXPECT_FALSE(archive->HasWriteFailed());
        // Closed before ReadBytes, so the bytes come from a finished file.
        archives.CloseArchive(archive);
        return folder.ReadBytes("record");
    }

    uint32_t ReadArchiveFile(const std::string& bytes, Archivable& object, const char16_t* label, bool exactFloats)
    {
        TempFolder folder;
        folder.WriteBytes("record", bytes);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), exactFloats);
        EXPECT_NE(nullptr, archive);
        if (archive == nullptr)
        {
            return 0;
        }
        archive->ReadObject(label, object);
        EXPECT_FALSE(archive->HasReadFailed());
        EXPECT_FALSE(archive->HasUnreadInput()) << "the record did not read everything that was written";
        // Taken before CloseArchive, while the archive is still open.
        const uint32_t checkSum = archive->GetCheckSum();
        archives.CloseArchive(archive);
        return checkSum;
    }

    void ExpectArchiveRoundTripPass(Archivable& original, Archivable& fresh, Archivable& again, const char16_t* label,
                                    ArchiveForm form, bool exactFloats)
    {
        const char* formName = form == ArchiveForm::Text ? "text" : "binary";
        const std::string first = WriteArchiveFile(original, label, form, exactFloats);
        const uint32_t firstCheckSum = ReadArchiveFile(first, fresh, label, exactFloats);
        // Writes from the object just read, not the original, so a value changed by reading shows
        // up as differing bytes.
        const std::string second = WriteArchiveFile(fresh, label, form, exactFloats);
        EXPECT_EQ(first, second) << formName << ": the record read back writes different bytes";
        const uint32_t secondCheckSum = ReadArchiveFile(second, again, label, exactFloats);
        EXPECT_EQ(firstCheckSum, secondCheckSum) << formName << ": the read checksums differ";
    }

    void ExpectSameTrace(Archivable& written, Archivable& read)
    {
        TraceArchive writeTrace;
        written.Write(writeTrace);
        // Seeded with the write trace, which the read replays; an early stop leaves part of it
        // unconsumed.
        TraceArchive readTrace(writeTrace.GetTrace());
        read.Read(readTrace);
        EXPECT_EQ("", FirstDifference(writeTrace.GetTrace(), readTrace.GetTrace()));
        EXPECT_TRUE(readTrace.ReplayConsumed());
    }
}
