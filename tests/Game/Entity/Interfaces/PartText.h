#pragma once
// Text files of definition parts for the part tests: a part's keys sit at the
// level of the file, as they do inside a record.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Kvar::Test
{
    inline const std::string& PART_TEXT_HEADER = TEXT_FILE_HEADER;

    // Reads a text body through the given reads; true when no read failed and
    // every line was consumed by them.
    inline bool ReadPartText(const std::string& body, const std::function<void(Archive&)>& read)
    {
        TempFolder folder;
        folder.WriteBytes("part", PART_TEXT_HEADER + body);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("part").c_str(), false);
        if (archive == nullptr)
        {
            ADD_FAILURE() << "the text body did not open";
            return false;
        }
        read(*archive);
        const bool isWhole = !archive->HasReadFailed();
        archives.CloseArchive(archive);
        return isWhole;
    }

    inline bool ReadPartText(const std::string& body, Archivable& part)
    {
        return ReadTextBody(part, body);
    }

    // The part written as text under "Part", its lines indented as a block.
    inline std::string PartText(Archivable& part)
    {
        return WriteArchiveFile(part, u"Part", ArchiveForm::Text, false);
    }

    // The expected text of a part from its unindented lines.
    inline std::string PartTextOf(const std::string& lines)
    {
        std::string text = PART_TEXT_HEADER + "Part\r\n";
        size_t start = 0;
        while (start < lines.size())
        {
            const size_t end = lines.find('\n', start);
            text += '\t';
            text.append(lines, start, end - start);
            text += "\r\n";
            start = end == std::string::npos ? lines.size() : end + 1;
        }
        return text;
    }

    // Key order pinned by the text, then text -> binary -> text unchanged.
    template <class Part>
    void ExpectPartFile(Part& part, const std::string& lines)
    {
        EXPECT_EQ(PartTextOf(lines), PartText(part));
        ExpectArchiveRoundTrip(part, u"Part");
    }
}
