/*
 * Checks the statistics text that shutting down the player system writes: how booked resource
 * changes become rows, percentages and totals, and when no file appears. Small helpers build the
 * expected text from padded pieces, while a fixture redirects the user data to a temporary folder,
 * fixes the local time so that the file name is known, and switches the setting on. The tests
 * start a game, call Shutdown and then look for the file. The fixture must live through all of
 * that, because the time source, the environment variable and the setting are shared by the whole
 * process.
 */
#include "Game/Player/PlayerEconomyDetails.h"

#include "Engine/Core/Settings.h"
#include "Engine/Platform/LocalTime.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestPlayerGame.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Text of the full width or more comes back uncut. The comparison also keeps the unsigned
        // subtraction from wrapping; "Metal" gets 25 spaces.
        std::string Pad(const std::string& text, size_t width = 30)
        {
            return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
        }

        // A cell with a percentage arrives with its number already padded to 11 characters, so
        // "300" is followed by 8 spaces and "(100%)".
        std::string Line(const std::string& name, const std::string& credits, const std::string& metal,
                         const std::string& crystal)
        {
            return Pad(name) + " : " + Pad(credits) + " " + Pad(metal) + " " + Pad(crystal) + "\r\n";
        }

        // The three spaces take the place of the " : " in a row, which keeps the headings above
        // their columns.
        std::string Header(const std::string& name)
        {
            return Pad("Summary for " + name) + "   " + Pad("Credits") + " " + Pad("Metal") + " " + Pad("Crystal") +
                   "\r\n\r\n";
        }

        const std::string RULE = "------------------\r\n";
        // Follows the single line break after the losses, so five empty lines separate two blocks.
        const std::string END = "\r\n\r\n\r\n\r\n";

        // The statistics folder of a user folder of the test's own, the
        // local time fixed and the setting on while it lives.
        struct EconomyDetailsFiles
        {
            EconomyDetailsFiles()
            {
                // The call hands back the source it replaces, which the destructor needs.
                previousTime = Platform::SetLocalTimeSource([](DateTime& now) {
                    // Clears the fields that are not set below, so that nothing of the caller's
                    // value gets into the time.
                    now = DateTime();
                    now.m_Month = 4;
                    now.m_Day = 9;
                    now.m_Hour = 7;
                    now.m_Minute = 3;
                });
                // Must be read before the next line overwrites it.
                previousSetting = g_Settings.GetBool(Settings::Index::SavePlayerEconomyDetails);
                g_Settings.SetBool(Settings::Index::SavePlayerEconomyDetails, true);
            }
            ~EconomyDetailsFiles()
            {
                g_Settings.SetBool(Settings::Index::SavePlayerEconomyDetails, previousSetting);
                Platform::SetLocalTimeSource(previousTime);
            }

            // The digits are month, day, hour and minute, two each: 04, 09, 07, 03 from the fixed
            // time.
            static constexpr const char* FILE = "Pellimor Games/Quorvath/Stats/PlayerEconomy-04090703.stats";

            // Declared before the variable that points to it: members are built in this order and
            // destroyed in reverse, so the folder outlives the variable.
            Kvar::Test::TempFolder userData;
            Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", userData.Native().c_str()};
            Platform::LocalTimeSource previousTime;
            bool previousSetting;
        };
    }

    TEST(PlayerEconomyDetails, TheGameEndWritesEveryPlayersGainsAndLosses)
    {
        Kvar::Test::ReportCapture capture;
        EconomyDetailsFiles files;
        Kvar::Test::TestPlayerGame game;
        game.Start(2);
        game.World().playerSystem.SetPlayerSetup(game.World().playerSetup);
        IPlayer& ann = game.Player(0);
        IPlayer& bo = game.Player(1);
        ann.SetIdentity(u"Ann", u"", 0, 0);
        // A name that reads like a path stays text.
        bo.SetIdentity(u"..\\Bo", u"", 0, 0);
        // Both players lose 100 credits under different contexts. The block of all players
        // therefore shows 50% for each context, the players' own blocks 100%.
        ann.AddResourceChange(ResourceChangeContext::GainedFromPlanetIncome, Resource::Credits, 300.0f);
        ann.AddResourceChange(ResourceChangeContext::LostToShipPurchase, Resource::Credits, -100.0f);
        ann.AddResourceChange(ResourceChangeContext::LostToShipPurchase, Resource::Metal, -50.0f);
        bo.AddResourceChange(ResourceChangeContext::GainedFromQuest, Resource::Metal, 20.0f);
        bo.AddResourceChange(ResourceChangeContext::LostToModulePurchase, Resource::Credits, -100.0f);
        game.World().playerSystem.Shutdown(true);

        // Losses are booked below 0 but written without a sign. A context without a booking in a
        // block gets no row there; a resource without an amount shows "-" in a row and "0" in a
        // total.
        const std::string expected =
            "\xEF\xBB\xBF" + Header("All Players") +
            Line("GainedFromPlanetIncome", "300        (100%)", "-", "-") +
            Line("GainedFromQuest", "-", "20         (100%)", "-") + RULE + Line("Total Gained", "300", "20", "0") +
            "\r\n" + Line("LostToShipPurchase", "100        (50%)", "50         (100%)", "-") +
            Line("LostToModulePurchase", "100        (50%)", "-", "-") + RULE + Line("Total Lost", "200", "50", "0") +
            "\r\n" + END +
            Header("Ann") + Line("GainedFromPlanetIncome", "300        (100%)", "-", "-") + RULE +
            Line("Total Gained", "300", "0", "0") + "\r\n" +
            Line("LostToShipPurchase", "100        (100%)", "50         (100%)", "-") + RULE +
            Line("Total Lost", "100", "50", "0") + "\r\n" + END +
            Header("..\\Bo") + Line("GainedFromQuest", "-", "20         (100%)", "-") + RULE +
            Line("Total Gained", "0", "20", "0") + "\r\n" + Line("LostToModulePurchase", "100        (100%)", "-", "-") +
            RULE + Line("Total Lost", "100", "0", "0") + "\r\n" + END;
        ASSERT_TRUE(files.userData.Exists(EconomyDetailsFiles::FILE));
        EXPECT_EQ(expected, files.userData.ReadBytes(EconomyDetailsFiles::FILE));
        capture.TakeAll();
    }

    TEST(PlayerEconomyDetails, NothingIsWrittenUnlessAskedAndSetAndPlayed)
    {
        Kvar::Test::ReportCapture capture;
        EconomyDetailsFiles files;
        // Each case breaks one of the three conditions and keeps the other two, so a file would
        // point to the condition that was ignored.
        const struct
        {
            const char* name;
            bool flag;
            bool setting;
            int players;
        } cases[] = {{"not asked", false, true, 1}, {"setting off", true, false, 1}, {"no player", true, true, 0}};
        for (const auto& c : cases)
        {
            // Overrides the fixture's setting for this case; its destructor still restores the
            // value from before the test.
            g_Settings.SetBool(Settings::Index::SavePlayerEconomyDetails, c.setting);
            Kvar::Test::TestPlayerGame game;
            game.Start(c.players);
            game.World().playerSystem.SetPlayerSetup(game.World().playerSetup);
            game.World().playerSystem.Shutdown(c.flag);
            EXPECT_FALSE(files.userData.Exists(EconomyDetailsFiles::FILE)) << c.name;
        }
        capture.TakeAll();
    }
}
