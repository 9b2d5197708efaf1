// The galaxy setup as a record: both forms with a random scenario inside,
// copies, the refusal of a setup no galaxy may be built from, and the
// scenario it gives a new game.

#include "Game/Galaxy/GalaxySetup.h"

#include "Engine/Platform/TextConversion.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "GalaxyScenarioTestSupport.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A setup of a random galaxy (the fixture's parameters) with every
        // archived field away from its default.
        GalaxySetup RandomSetup()
        {
            GalaxySetup setup;
            // Checked with EXPECT because gtest's ASSERT macros need a function that returns void.
            // A test that indexes or counts the stars has to make sure itself that there are some.
            EXPECT_FALSE(ReadWholeFile(ScenarioFixture("Random.galaxy"), setup.randomScenario).failed);
            setup.useRandomScenario = true;
            setup.isPreview = true;
            setup.scenarioFileName = u"MapA";
            setup.scenarioFileLocation = GalaxyScenarioFileLocation::Skelder;
            setup.savedGameFileName = u"SaveA";
            setup.savedGameType = GameSaveType::AutoRecordedMultiPlayer;
            setup.tutorialType = GalaxySetup::MAX_TUTORIAL_TYPE;
            setup.gameOptions.areTeamsLocked = true;
            setup.gameOptions.numberOfVictors = NumberOfVictors::Locked;
            setup.arePlayerIndicesRandomized = false;
            setup.isFullVisibilityEnabledWhenLost = false;
            setup.isChatEnabledWhenLost = true;
            return setup;
        }

        // The text form serves as the yardstick for comparing two setups field by field. It shows
        // archived fields only, so whatever is never archived needs a check of its own.
        std::string SetupText(GalaxySetup& setup) { return WriteWholeFile(setup, ArchiveForm::Text); }
    }

    TEST(GalaxySetup, BothFormsCarryARandomScenarioAndEveryField)
    {
        ReportCapture capture;
        GalaxySetup setup = RandomSetup();
        // Without a star in the fixture the size comparison in the loop would hold as 0 == 0 and
        // prove nothing.
        ASSERT_GT(setup.randomScenario.randomizerParams.stars.Size(), 0);
        ExpectArchiveRoundTrip(setup, u"galaxySetup");
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            GalaxySetup read;
            EXPECT_FALSE(ReadWholeFile(WriteWholeFile(setup, form), read).failed);
            EXPECT_TRUE(read.IsValid());
            // Both sides are written as text even after a binary read, so the two forms are held
            // to the same result.
            EXPECT_EQ(SetupText(setup), SetupText(read));
            EXPECT_EQ(setup.randomScenario.randomizerParams.stars.Size(), read.randomScenario.randomizerParams.stars.Size());
        }
        capture.ExpectNone();
    }

    // A copy takes every field, the two that are never archived too, and
    // stays refused when its source was.
    TEST(GalaxySetup, ACopyKeepsTheUnarchivedFlagsAndTheRefusal)
    {
        ReportCapture capture;
        GalaxySetup setup = RandomSetup();
        // These two fields never reach the archive, so the text comparison below cannot notice if
        // the copy drops them. They are read back one by one instead.
        setup.isElevationEnabled = false;
        setup.isOutOfPlaneMovementEnabled = true;
        GalaxySetup copy;
        copy = setup;
        EXPECT_EQ(SetupText(setup), SetupText(copy));
        EXPECT_FALSE(copy.isElevationEnabled);
        EXPECT_TRUE(copy.isOutOfPlaneMovementEnabled);

        // The write lets the 9 through as it stands; it is the read on the other side that refuses
        // it and marks its target invalid.
        setup.tutorialType = 9;
        GalaxySetup refused;
        EXPECT_TRUE(ReadWholeFile(WriteWholeFile(setup, ArchiveForm::Binary), refused).failed);
        // Drops the refusal's own report, so that the ExpectNone at the end speaks for the copy
        // alone.
        capture.TakeAll();
        // The target held a valid setup until now, so the assignment has to carry over the invalid
        // state and not just the fields.
        copy = refused;
        EXPECT_FALSE(copy.IsValid());
        capture.ExpectNone();
    }

    // What a peer may not send: each refused with one report and the read
    // failed, alike on every machine; the edges of each range are taken.
    TEST(GalaxySetup, AReadRefusesWhatNoGalaxyMayBeBuiltFrom)
    {
        ReportCapture capture;
        // One row is one change to an otherwise valid setup, so a refusal can come from nothing
        // else.
        struct Case
        {
            const char* what;
            std::function<void(GalaxySetup&)> change;
            const char16_t* report;  // NULL: accepted
        };
        // The rows about names share this opening. The report is searched for it, so what follows
        // the quote is left unchecked.
        const char16_t* refusedName = u"Galaxy setup refused: '";
        const Case cases[] = {
            {"a folder in the scenario name", [](GalaxySetup& s) { s.scenarioFileName = u"..\\MapA"; }, refusedName},
            {"a drive in the saved-game name", [](GalaxySetup& s) { s.savedGameFileName = u"C:SaveA"; }, refusedName},
            {"a scenario name of dots", [](GalaxySetup& s) { s.scenarioFileName = u".."; }, refusedName},
            {"location 5", [](GalaxySetup& s) { s.scenarioFileLocation = GalaxyScenarioFileLocation::Enum(5); },
             u"Galaxy setup refused: the scenario location 5 is not one of its values."},
            {"location -2", [](GalaxySetup& s) { s.scenarioFileLocation = GalaxyScenarioFileLocation::Enum(-2); },
             u"Galaxy setup refused: the scenario location -2 is not one of its values."},
            {"saved-game type 8", [](GalaxySetup& s) { s.savedGameType = GameSaveType::Enum(8); },
             u"Galaxy setup refused: the saved-game type 8 is not one of its values."},
            {"tutorial 4", [](GalaxySetup& s) { s.tutorialType = 4; },
             u"Galaxy setup refused: the tutorial 4 is not one of its values."},
            {"tutorial -2", [](GalaxySetup& s) { s.tutorialType = -2; },
             u"Galaxy setup refused: the tutorial -2 is not one of its values."},
            {"a star radius that is no number",
             [](GalaxySetup& s) {
                 // Each ordered comparison with NaN is false, so a test such as "radius < 0" would
                 // let it pass; the read has to catch it explicitly. The fixture must hold at
                 // least one star for the index 0.
                 s.randomScenario.randomizerParams.stars[0].radius = std::numeric_limits<float>::quiet_NaN();
             },
             u"Random map parameters refused: "},
            {"the edges", [](GalaxySetup& s) {
                 // The last accepted values: tutorial 3 passes here, while the row above has 4
                 // refused.
                 s.scenarioFileLocation = GalaxyScenarioFileLocation::Skelder;
                 s.savedGameType = GameSaveType::AutoRecordedMultiPlayer;
                 s.tutorialType = 3;
             }, nullptr},
            {"no names, no location, no saved game, no tutorial", [](GalaxySetup& s) {
                 // The other end of the ranges: -1 means no tutorial and is accepted, while -2 is
                 // refused above. Empty names pass too, since there is no file to name.
                 s.scenarioFileName = u"";
                 s.savedGameFileName = u"";
                 s.scenarioFileLocation = GalaxyScenarioFileLocation::Invalid;
                 s.savedGameType = GameSaveType::Invalid;
                 s.tutorialType = -1;
             }, nullptr},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Each row runs through both forms, 22 reads for the 11 rows, because a check made in
            // one form only would let the same setup in through the other.
            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                // Built afresh for each read, so no change carries over into the next row or form.
                GalaxySetup sent = RandomSetup();
                c.change(sent);
                GalaxySetup received;
                const WholeFileRead read = ReadWholeFile(WriteWholeFile(sent, form), received);
                // Taken in each round, so the count below covers this one read and nothing is left
                // over for the next.
                const std::vector<std::u16string> reports = capture.TakeTexts();
                // The failed read and the invalid target must agree: a refused row gives failed
                // and not valid, an accepted one the reverse.
                EXPECT_EQ(c.report != nullptr, read.failed);
                EXPECT_EQ(c.report == nullptr, received.IsValid());
                if (c.report != nullptr)
                {
                    // Has to stop the test when the count is off, as the next line indexes the
                    // first report.
                    ASSERT_EQ(1u, reports.size());
                    EXPECT_NE(std::u16string::npos, reports[0].find(c.report)) << Platform::ToUtf8(reports[0].c_str());
                }
                else
                {
                    EXPECT_TRUE(reports.empty());
                }
            }
        }
    }

    // A new game's scenario: the random one copied; nothing from a refused
    // setup or one without a location; a saved-game setup is a broken
    // invariant that still gives its scenario.
    TEST(GalaxySetup, TheScenarioOfANewGame)
    {
        ReportCapture capture;
        GalaxySetup setup = RandomSetup();
        // The helper sets a saved-game type, which GetScenario reports as a broken invariant, so
        // it is cleared before the plain case.
        setup.savedGameType = GameSaveType::Invalid;
        GalaxyScenario scenario;
        EXPECT_TRUE(setup.GetScenario(scenario));
        EXPECT_EQ(WriteWholeFile(setup.randomScenario, ArchiveForm::Text), WriteWholeFile(scenario, ArchiveForm::Text));

        setup.savedGameType = GameSaveType::SavedSinglePlayer;
        GalaxyScenario fromSaved;
        EXPECT_TRUE(setup.GetScenario(fromSaved));
        // The report carries the text of the condition that did not hold. The call still returns
        // true, and the star count below shows that the scenario was filled in.
        capture.ExpectWhat({u"savedGameType == GameSaveType::Invalid"});
        EXPECT_EQ(setup.randomScenario.randomizerParams.stars.Size(), fromSaved.randomizerParams.stars.Size());

        GalaxySetup noLocation;
        GalaxyScenario untouched;
        // A marker in the target: it is still there after each failed call, which shows that the
        // call wrote nothing.
        untouched.browseName = u"Kept";
        EXPECT_FALSE(noLocation.GetScenario(untouched));
        capture.ExpectWhat({u"false"});
        EXPECT_EQ(std::u16string(u"Kept"), untouched.browseName.Get());

        // Back to no saved game, so that the invariant checked above cannot add its report to the
        // one expected from the refused setup.
        setup.savedGameType = GameSaveType::Invalid;
        setup.tutorialType = 7;
        GalaxySetup refused;
        // The result is not looked at here, because the invalid state left in the target is what
        // the next call depends on.
        ReadWholeFile(WriteWholeFile(setup, ArchiveForm::Text), refused);
        capture.TakeAll();
        EXPECT_FALSE(refused.GetScenario(untouched));
        capture.Expect({u"No scenario from a refused galaxy setup.\n"});
        EXPECT_EQ(std::u16string(u"Kept"), untouched.browseName.Get());
    }
}
