// A reload of the string table empties the card lines parsed from the old
// texts, so the next request shows the new text.

#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/String/StringSystem.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Debug/StringsChangedCallback.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Replaces the whole table with a single string, which keeps NumStrings 1 true. The value
        // goes in unescaped.
        void WriteStrings(Kvar::Test::TempFolder& folder, const std::string& value)
        {
            folder.WriteBytes("DataSource/String/English.str",
                              "TXT\nNumStrings 1\nStringInfo\n\tID \"IDS_RELOADED\"\n\tValue \"" + value + "\"\n");
        }
    }

    TEST(StringsChangedCallback, AReloadShowsTheNewTextOfACachedCardLine)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        // The working directory lies two levels below the folder's root, where DataSource is
        // written, so the strings are found from there and not from the real program folder.
        folder.MakeFolder("Run/Here");
        WriteStrings(folder, "Before*VALUE0");
        Kvar::Test::ScopedEnvironmentVariable language("KVAR_LANGUAGE", nullptr);
        Kvar::Test::ScopedWorkingDirectory here(folder.Native("Run/Here"));
        g_StringSystem.Load();
        // This request fills the cache. Without it the later one would parse the new text anyway
        // and prove nothing about the reload.
        EXPECT_EQ(std::u16string(InfoCardStringInfo::GetLine(u"IDS_RELOADED")[0].GetText().Get()), u"Before");

        // Only the file changes here. The test doesn't call Load again, so the callback has to
        // read the table itself.
        WriteStrings(folder, "After");
        const HotReloadContext context;
        StringsChangedCallback callback(context);
        const WatchedFileInfo info(u"English.str", FileTime(), nullptr);
        callback.OnFileChanged(info);
        const InfoCardStringInfo::Line& line = InfoCardStringInfo::GetLine(u"IDS_RELOADED");
        ASSERT_EQ(line.Size(), 1);
        EXPECT_EQ(std::u16string(line[0].GetText().Get()), u"After");

        // The cache and the string table are global, so both are emptied for the tests that
        // follow.
        InfoCardStringInfo::ClearCache();
        g_StringSystem.Unload();
        capture.ExpectNone();
    }
}
