// The "Settings" page of the game debug menu over the user settings of a
// temporary user folder: what it lists, how the lobby endpoint and port
// cycle, and that every change reaches the settings file.

#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/Variant.h"
#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/BoolSettingDebugMenuItem.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        // The members are built before the constructor body runs, so by the time the settings are
        // set up the environment variable already points at the temporary folder. The destructor
        // body likewise runs before the members go, so the settings shut down while folder and
        // variable still exist.
        class ChangeSettingDebugMenuPageTest : public ::testing::Test
        {
        protected:
            ChangeSettingDebugMenuPageTest()
            {
                // Reports raised while setting up belong to no test, so they are taken here,
                // before a test opens its own capture.
                ReportCapture quiet;
                g_Settings.SetUp();
                quiet.TakeAll();
            }

            ~ChangeSettingDebugMenuPageTest() override
            {
                ReportCapture quiet;
                // g_Settings outlives the fixture, so values changed by one test are put back
                // before the next one starts.
                g_Settings.SetDefaults(0);
                g_Settings.ShutDown();
                quiet.TakeAll();
            }

            // Opens the page (which rebuilds it).
            DebugMenuPage& Open()
            {
                DebugMenuPage& root = menu.GetRoot();
                for (int i = 0; i < root.GetItemCount(); ++i)
                {
                    // A label may be null, and building a string from null is undefined, hence the
                    // check before the comparison.
                    const char16_t* label = root.GetItem(i)->GetLabel();
                    if (label != nullptr && std::u16string(label) == u"Settings")
                    {
                        root.GetItem(i)->Execute(true);
                        // The cast is unchecked: it relies on the entry labelled "Settings" being
                        // a page.
                        return static_cast<DebugMenuPage&>(*root.GetItem(i));
                    }
                }
                // A function returning a reference cannot use the ASSERT macros. The exception
                // ends the test as a failure instead.
                throw std::logic_error("no Settings page");
            }

            static std::u16string Text(const DebugMenuItem2& item)
            {
                FixedString<256> text;
                item.GetMenuText(text);
                return text.Get();
            }

            static constexpr const char* SETTINGS_FILE = "Pellimor Games/Quorvath/Setting/plenthar.user.setting";
            std::filesystem::path SettingsFile() const { return folder.Native(SETTINGS_FILE); }

            TempFolder folder;
            // Declared after the folder because its value is the folder's path, and so also undone
            // before the folder goes.
            ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
            GalaxyGame noGame;
            GameDebugMenu menu{noGame};
        };
    }

    TEST_F(ChangeSettingDebugMenuPageTest, ThePageListsResetTheEndpointAndEveryBoolSettingInTableOrder)
    {
        ReportCapture capture;
        DebugMenuPage& page = Open();
        EXPECT_EQ(&page, menu.GetCurrentPage());
        // Guards the three fixed entries read below.
        ASSERT_GE(page.GetItemCount(), 3);
        EXPECT_EQ(u"Reset All", Text(*page.GetItem(0)));
        // Values start in one column: the 18 letters of this name take 13 spaces and the 15 of the
        // port's take 16, 31 characters either way.
        EXPECT_EQ(u"OrvixServerAddress             localhost", Text(*page.GetItem(1)));
        EXPECT_EQ(u"OrvixServerPort                6100", Text(*page.GetItem(2)));
        int listed = 3;
        for (int index = 0; index < Settings::MAX_SIZE; ++index)
        {
            // Settings of other types get no entry, so the listed position moves on only for bool
            // ones while the index walks the whole table.
            if (Settings::GetDataType(index) != int(DataType::BOOL))
            {
                continue;
            }
            ASSERT_LT(listed, page.GetItemCount());
            const auto* item = dynamic_cast<const BoolSettingDebugMenuItem*>(page.GetItem(listed));
            ASSERT_NE(nullptr, item);
            EXPECT_EQ(index, item->GetSettingIndex());
            ++listed;
        }
        // Equality here rules out further entries after the last bool setting.
        EXPECT_EQ(listed, page.GetItemCount());
        // Reopening builds the list anew, as long as before.
        Open();
        EXPECT_EQ(listed, page.GetItemCount());
        capture.TakeAll();
    }

    TEST_F(ChangeSettingDebugMenuPageTest, ThePortAndTheEndpointCycleThroughTheirChoicesAndAreSaved)
    {
        ReportCapture capture;
        DebugMenuPage& page = Open();
        DebugMenuItem2& address = *page.GetItem(1);
        DebugMenuItem2& port = *page.GetItem(2);
        // Only 6000 leads to 7000. Any other row, be it 7000, the unlisted 1234 or the default
        // 6100, falls back to 6000.
        const struct
        {
            int before;
            int after;
        } ports[] = {{6000, 7000}, {7000, 6000}, {1234, 6000}, {6100, 6000}};
        for (const auto& row : ports)
        {
            g_Settings.SetInt(Settings::Index::OrvixServerPort, row.before);
            port.Execute(false);
            EXPECT_EQ(row.after, g_Settings.GetInt(Settings::Index::OrvixServerPort)) << row.before;
        }
        // The same pattern for text: an address that is neither choice goes to localhost.
        const struct
        {
            const char16_t* before;
            const char16_t* after;
        } endpoints[] = {{u"localhost", u"127.0.0.1"}, {u"127.0.0.1", u"localhost"}, {u"lobby.example", u"localhost"}};
        for (const auto& row : endpoints)
        {
            g_Settings.SetString(Settings::Index::OrvixServerAddress, row.before);
            address.Execute(true);
            EXPECT_EQ(std::u16string(row.after), g_Settings.GetString(Settings::Index::OrvixServerAddress));
        }
        EXPECT_EQ(u"OrvixServerAddress             localhost", Text(address));
        // The file holds the outcome of the last rows: 6100 became 6000 and lobby.example became
        // localhost. Text values are quoted, and lines end in CR LF, which a read of the raw bytes
        // keeps.
        const std::string file = folder.ReadBytes(SETTINGS_FILE);
        EXPECT_NE(std::string::npos, file.find("OrvixServerPort 6000\r\n")) << file;
        EXPECT_NE(std::string::npos, file.find("OrvixServerAddress \"localhost\"\r\n")) << file;
        capture.TakeAll();
    }

    TEST_F(ChangeSettingDebugMenuPageTest, ABoolEntryFollowsItsSettingAndResetAllWritesTheDefaults)
    {
        ReportCapture capture;
        DebugMenuPage& page = Open();
        // Entry 3 is the first after the three fixed ones. A reference cast throws if it is of
        // another type, which fails the test.
        const auto& first = dynamic_cast<BoolSettingDebugMenuItem&>(*page.GetItem(3));
        const int index = first.GetSettingIndex();
        const bool initial = g_Settings.GetBool(index);
        const std::u16string name = Settings::GetKeyName(index);
        // The name is padded to 30 characters plus one space, so a name of 18 letters gets 13
        // spaces.
        EXPECT_EQ(name + std::u16string(30 - name.size() + 1, u' ') + (initial ? u"true" : u"false"), Text(first));

        page.GetItem(3)->Execute(true);
        EXPECT_NE(initial, g_Settings.GetBool(index));
        const Color on = first.GetColor();
        // The colour follows the current value: no red when true, 0.83 when false. Either start
        // value is handled, since the setting has just been flipped.
        EXPECT_EQ(g_Settings.GetBool(index) ? 0.0f : 0.83f, on.r);

        // "Reset All": the defaults again, written to the file.
        std::filesystem::remove(SettingsFile());
        g_Settings.SetInt(Settings::Index::OrvixServerPort, 7000);
        page.GetItem(0)->Execute(true);
        EXPECT_EQ(initial, g_Settings.GetBool(index));
        EXPECT_EQ(6100, g_Settings.GetInt(Settings::Index::OrvixServerPort));
        // The file was removed above, so finding it here means it was written again since.
        ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
        capture.TakeAll();
    }
}
