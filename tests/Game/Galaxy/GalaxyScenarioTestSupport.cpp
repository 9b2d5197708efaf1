/*
 * Carries records to and from real files in a temporary folder, and counts the draws between two
 * states of a random stream. Each read or write makes its own folder and archive system, so calls
 * share no files and tests hand bytes on as strings. If an archive does not open, the test is
 * marked failed and the caller still gets a result.
 */
#include "GalaxyScenarioTestSupport.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Support/EntityFixtures.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Kvar::Test
{
    std::string ScenarioFixture(const std::string& fileName)
    {
        return ReadFileBytes(std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "Game/Galaxy/Fixtures" / fileName);
    }

    std::string WriteWholeFile(Archivable& record, ArchiveForm form)
    {
        TempFolder folder;
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForWrite(folder.Path("record").c_str(), form, false);
        EXPECT_NE(nullptr, archive);
        if (archive == nullptr)
        {
            return {};
        }
        record.Write(*archive);
        EXPECT_FALSE(archive->HasWriteFailed());
        // Closed before the bytes are fetched, so that the file is complete by then.
        archives.CloseArchive(archive);
        return folder.ReadBytes("record");
    }

    WholeFileRead ReadWholeFile(const std::string& bytes, Archivable& record)
    {
        TempFolder folder;
        folder.WriteBytes("record", bytes);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
        EXPECT_NE(nullptr, archive);
        WholeFileRead result;
        if (archive == nullptr)
        {
            result.failed = true;
            return result;
        }
        record.Read(*archive);
        // The archive's state has to be copied out before it is closed.
        result.failed = archive->HasReadFailed();
        result.unreadInput = archive->HasUnreadInput();
        result.checkSum = archive->GetCheckSum();
        archives.CloseArchive(archive);
        return result;
    }

    int DrawsBetween(const RandomStream& before, const RandomStream& after)
    {
        // Walks a copy, so the caller's stream does not move. Equal seeds at the start give 0.
        RandomStream walk = before;
        for (int draws = 0; draws <= 10000; ++draws)
        {
            if (walk.GetSeed() == after.GetSeed())
            {
                return draws;
            }
            walk.NextUnit();
        }
        return -1;
    }
}
