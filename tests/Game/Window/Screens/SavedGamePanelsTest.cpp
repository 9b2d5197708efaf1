// The save-type selector's stepping and definition, and the texts of the
// galaxy information panel (game time, save time and date, game types).

#include "Game/Galaxy/GalaxyScenarioGameType.h"
#include "Game/Window/Screens/GalaxyInfoTexts.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindowCallback.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Window/WindowDefs.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestStringTable.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Keeps the type after each callback in order, so comparing the whole list also shows that
        // one press gives exactly one callback.
        class TypeLog final : public SelectGameSaveTypeWindowCallback
        {
        public:
            void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) override { types.push_back(window.GetSaveType()); }
            std::vector<int> types;
        };

        // Returns a std::u16string so that EXPECT_EQ compares the characters.
        std::u16string Text(const GalaxyInfoTexts::Text& text) { return text.Get(); }
    }

    TEST(SelectGameSaveTypeWindow, TheButtonStepsThroughTheModesTypesBothWaysAndWraps)
    {
        using T = GameSaveType;
        struct Case
        {
            int mode;
            int source;
            std::vector<int> expected;
        };
        const int forward = ButtonPressSource::CURSOR_BUTTON_0;
        const int backward = ButtonPressSource::CURSOR_BUTTON_1;
        // The lists begin with the type after the starting one. In mode 0 the window starts at
        // SavedSinglePlayer, so eight forward presses end there again, and the first backward
        // press wraps to AutoRecordedMultiPlayer. Enter and the gamepad's accept step forward like
        // cursor button 0. Mode 3 has two types, so both directions give the same list.
        const Case cases[] = {
            {0, forward, {T::AutoSavedSinglePlayer, T::SavedMultiPlayer, T::AutoSavedMultiPlayer, T::RecordedSinglePlayer,
                          T::AutoRecordedSinglePlayer, T::RecordedMultiPlayer, T::AutoRecordedMultiPlayer,
                          T::SavedSinglePlayer}},
            {0, backward, {T::AutoRecordedMultiPlayer, T::RecordedMultiPlayer}},
            {1, ButtonPressSource::ENTER_KEY, {T::AutoSavedSinglePlayer, T::SavedMultiPlayer, T::AutoSavedMultiPlayer, T::SavedSinglePlayer}},
            {2, ButtonPressSource::GAMEPAD_ACCEPT, {T::AutoRecordedSinglePlayer, T::RecordedMultiPlayer}},
            {3, forward, {T::AutoSavedMultiPlayer, T::SavedMultiPlayer, T::AutoSavedMultiPlayer}},
            {3, backward, {T::AutoSavedMultiPlayer, T::SavedMultiPlayer, T::AutoSavedMultiPlayer}},
            {4, backward, {T::AutoRecordedMultiPlayer, T::RecordedMultiPlayer}},
        };
        for (const Case& c : cases)
        {
            // A new window for each case, so that each starts from its mode's first type.
            TypeLog log;
            SelectGameSaveTypeWindow window(&log, c.mode);
            for (size_t i = 0; i < c.expected.size(); ++i)
            {
                window.OnButtonPressed(&window.changeTypeButton, c.source);
            }
            EXPECT_EQ(c.expected, log.types) << "mode " << c.mode << ", source " << c.source;
        }
    }

    TEST(SelectGameSaveTypeWindow, OnlyItsOwnButtonStepsAndTheDefinitionGivesALabelPerType)
    {
        Kvar::Test::ReportCapture reports;
        TypeLog log;
        SelectGameSaveTypeWindow window(&log, SelectGameSaveTypeWindow::MultiPlayerSaves);
        // The window is this button's parent, but that is not enough: the press is matched against
        // the address of changeTypeButton.
        FixedIconAndTextScreenButton other(u"other", &window);
        window.OnButtonPressed(&other, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_TRUE(log.types.empty());
        EXPECT_EQ(std::vector<std::u16string>{u"screenButton == &def.changeTypeButton"}, reports.TakeTexts());

        Kvar::Test::WindowDataFolder data;
        std::string file = "\xEF\xBB\xBFTXT\r\nchangeTypeButton\r\n\tarea [ 0 , 0 , 100 , 20 ]\r\n\tfontId \"ButtonLabel\"\r\n"
                           "\ticonOffsetFromLeft 0\r\n\ttextOffsetFromLeft 0\r\n\tunderlay \"\"\r\n\toverlay \"\"\r\n"
                           "\ticon \"\"\r\n\ttext \"\"\r\n";
        // Writes one label line per type, with the type's number in the string id: type 1 gets
        // "IDS_LABEL1". The key comes from ToName(), so it follows the enumeration's names.
        for (int type = 0; type < GameSaveType::EnumSize; ++type)
        {
            // The copy below narrows each character to one byte, which holds for plain ASCII names
            // only.
            std::u16string name = GameSaveType::ToName(type);
            file += "labelText-" + std::string(name.begin(), name.end()) + " \"IDS_LABEL" + std::to_string(type) + "\"\r\n";
        }
        data.AddWindowFile("SelectGameSaveType.window", file);
        WindowDefs defs;
        defs.Register(&window, &window, u"SelectGameSaveType");
        // Still the starting type, since the refused press did not step the window.
        EXPECT_EQ(std::u16string(u"IDS_LABEL1"), window.GetLabelStringId());
        window.OnButtonPressed(&window.changeTypeButton, ButtonPressSource::CURSOR_BUTTON_0);
        // One press goes from 1 to 3: stepping follows the mode's list of types and not their
        // numeric values.
        EXPECT_EQ(std::u16string(u"IDS_LABEL3"), window.GetLabelStringId());
        defs.Unregister(&window);
        // The expected report was taken above, so this covers loading the definition, the press
        // and unregistering.
        EXPECT_TRUE(reports.TakeTexts().empty());
    }

    TEST(GalaxyInfoTexts, TheGameTimeIsTheTimeOfDayInWholeSeconds)
    {
        // Fractions are cut, not rounded: 3599.6 gives 0:59:59 and not 1:00:00. Whole days are
        // dropped: 90061 - 86400 = 3661 seconds, which is 1:01:01. A negative time shows as zero.
        const std::pair<float, const char16_t*> cases[] = {
            {0.0f, u"0:00:00"},     {59.9f, u"0:00:59"},     {3599.6f, u"0:59:59"}, {3600.0f, u"1:00:00"},
            {90061.0f, u"1:01:01"}, {86399.0f, u"23:59:59"}, {-3.0f, u"0:00:00"},
        };
        for (auto [seconds, expected] : cases)
        {
            EXPECT_EQ(std::u16string(expected), Text(GalaxyInfoTexts::FormatGameTime(seconds))) << seconds;
        }
    }

    TEST(GalaxyInfoTexts, TheSaveTimeAndDateAreTheFilesLastWriteInLocalTime)
    {
        // The texts are in local time, so the zone is fixed before the first call; otherwise the
        // expected hour, and near midnight the date, would depend on the machine.
        Kvar::Test::ScopedEnvironmentVariable zone("TZ", "UTC");
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("Game.save", "x");
        // 2024-03-05 07:08:09 UTC.
        folder.SetWriteTime("Game.save", 1709622489);
        GalaxyInfoTexts::Text time;
        GalaxyInfoTexts::Text date;
        EXPECT_TRUE(GalaxyInfoTexts::GetSaveTimeAndDate(folder.Path("Game.save").c_str(), time, date));
        // The seconds are dropped, so 07:08:09 shows as 07:08. The date below puts the day first:
        // 05/03 is 5 March.
        EXPECT_EQ(u"07:08", Text(time));
        EXPECT_EQ(u"05/03/2024", Text(date));

        // A file that is not there shows this platform's zero time.
        EXPECT_FALSE(GalaxyInfoTexts::GetSaveTimeAndDate(folder.Path("Gone.save").c_str(), time, date));
        // Both texts held the first file's values, so the failing call overwrites them as well as
        // returning false. A caller that ignores the result shows 1970.
        EXPECT_EQ(u"00:00", Text(time));
        EXPECT_EQ(u"01/01/1970", Text(date));
    }

    TEST(GalaxyInfoTexts, TheRecommendedGameTypesAreJoinedByCommas)
    {
        // Each name is looked up under the prefix IDS_GalaxyScenarioGameType_ followed by the
        // enumerator's name, so a renamed enumerator needs its string id changed too.
        Kvar::Test::TestStringTable strings{{
            {"IDS_GalaxyScenarioGameType_Solo", "Solo"},
            {"IDS_GalaxyScenarioGameType_TwoTeamsOfTwo", "2v2"},
            {"IDS_GalaxyScenarioGameType_FFA", "Free for all"},
        }};
        const int three[] = {GalaxyScenarioGameType::Solo, GalaxyScenarioGameType::TwoTeamsOfTwo, GalaxyScenarioGameType::FFA};
        EXPECT_EQ(u"Solo, 2v2, Free for all", Text(GalaxyInfoTexts::JoinGameTypeNames(three)));
        // A single type gets no comma, and the empty list below gives an empty text.
        const int one[] = {GalaxyScenarioGameType::FFA};
        EXPECT_EQ(u"Free for all", Text(GalaxyInfoTexts::JoinGameTypeNames(one)));
        EXPECT_EQ(u"", Text(GalaxyInfoTexts::JoinGameTypeNames({})));
    }
}
