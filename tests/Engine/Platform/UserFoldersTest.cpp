/*
 * Checks which folder GetLocalAppDataFolder picks from the environment: KVAR_USER_DATA_ROOT first,
 * then XDG_DATA_HOME, then .local/share below HOME. The tests set the variables through scoped
 * objects that have to live until the call, mostly pointing into a temporary folder. The second
 * argument says whether missing folders are made; a configured path is filled in either way.
 */
#include "Engine/Platform/UserFolders.h"

#include "Engine/String/FixedString.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    TEST(UserFoldersTest, RootVariableThenXdgThenHome)
    {
        TempFolder folder;
        const std::string root = folder.Native("root");
        const std::string xdg = folder.Native("xdg");
        const std::string home = folder.Native("home");
        struct Case
        {
            const char* name;
            const char* rootVariable;
            const char* xdgVariable;
            std::string expected;
        };
        const Case cases[] = {
            {"the override wins", root.c_str(), xdg.c_str(), root},
            {"empty override is no override", "", xdg.c_str(), xdg},
            {"XDG data home", nullptr, xdg.c_str(), xdg},
            {"relative XDG data home is ignored", nullptr, "relative/share", home + "/.local/share"},
            {"home", nullptr, nullptr, home + "/.local/share"},
        };
        ScopedEnvironmentVariable homeVariable("HOME", home.c_str());
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ScopedEnvironmentVariable rootVariable("KVAR_USER_DATA_ROOT", c.rootVariable);
            ScopedEnvironmentVariable xdgVariable("XDG_DATA_HOME", c.xdgVariable);
            FixedString<260> path;
            // The result is not checked here, because it depends on whether an earlier row already
            // made the folder: the xdg folder is missing in the second row and present in the
            // third. The text must be right in both states.
            Platform::GetLocalAppDataFolder(path, false);
            EXPECT_EQ(std::u16string(path.Get()), ToSystemPath(c.expected));
            // Creating makes every missing level.
            EXPECT_TRUE(Platform::GetLocalAppDataFolder(path, true));
            EXPECT_EQ(std::u16string(path.Get()), ToSystemPath(c.expected));
        }
    }

    TEST(UserFoldersTest, MissingFolderIsMadeOnlyWhenAsked)
    {
        TempFolder folder;
        const std::string root = folder.Native("a/b/c");
        ScopedEnvironmentVariable rootVariable("KVAR_USER_DATA_ROOT", root.c_str());
        FixedString<260> path;
        EXPECT_FALSE(Platform::GetLocalAppDataFolder(path, false));
        EXPECT_FALSE(folder.Exists("a"));
        EXPECT_TRUE(Platform::GetLocalAppDataFolder(path, true));
        EXPECT_TRUE(folder.Exists("a/b/c"));
    }

    TEST(UserFoldersTest, NoConfiguredFolderFails)
    {
        // All three variables are covered, as a HOME inherited from the shell would otherwise
        // supply a folder. Starting from "old" shows that a failed call empties the path instead
        // of leaving stale text.
        ScopedEnvironmentVariable rootVariable("KVAR_USER_DATA_ROOT", nullptr);
        ScopedEnvironmentVariable xdgVariable("XDG_DATA_HOME", nullptr);
        ScopedEnvironmentVariable homeVariable("HOME", nullptr);
        FixedString<260> path(u"old");
        EXPECT_FALSE(Platform::GetLocalAppDataFolder(path, true));
        EXPECT_TRUE(path.IsEmpty());
    }

    TEST(UserFoldersTest, TrailingSlashesAreDropped)
    {
        TempFolder folder;
        // Both slashes must go, not just the last one.
        const std::string root = folder.Native("with-slash") + "//";
        ScopedEnvironmentVariable rootVariable("KVAR_USER_DATA_ROOT", root.c_str());
        FixedString<260> path;
        EXPECT_TRUE(Platform::GetLocalAppDataFolder(path, true));
        EXPECT_EQ(std::u16string(path.Get()), folder.Path("with-slash"));
    }
}
