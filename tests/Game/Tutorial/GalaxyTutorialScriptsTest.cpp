// The four scripts: their length, the rows the tests can tell apart, their
// preparations and how the runner plays a stretch of them.

#include "Game/Tutorial/GalaxyTutorialScripts.h"

#include "Engine/Core/Settings.h"
#include "Engine/Core/SettingsCallback.h"
#include "Game/Tutorial/GalaxyTutorial.h"
#include "Game/Tutorial/GalaxyTutorialForceStates.h"
#include "Game/Tutorial/GalaxyTutorialState.h"
#include "Game/Tutorial/GalaxyTutorialWatchStates.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"
#include "TutorialViewRecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Test::ReportCapture;
        using Test::TestWorld;
        using Test::TutorialViewRecorder;
        using GalaxyTutorialScripts::Kind;
        using GalaxyTutorialScripts::Row;

        // Returns the row's text as a std::u16string, so the tests can call empty() and rfind() on
        // it and compare it by content.
        std::u16string Text(const Row& row) { return row.text; }

        TEST(GalaxyTutorialScripts, EachScriptHasItsStepCount)
        {
            // Adding or removing a step in a script means changing its count here, the sum below
            // (94 + 92 + 49 + 32 = 267) and the fixed row positions used by the tests further
            // down.
            const std::pair<GalaxyTutorialType::Enum, size_t> cases[] = {
                {GalaxyTutorialType::BasicGameplay, 94},
                {GalaxyTutorialType::Resourcing, 92},
                {GalaxyTutorialType::AdvancedInterface, 49},
                {GalaxyTutorialType::AdvancedResourcing, 32},
            };
            size_t total = 0;
            for (const auto& [type, count] : cases)
            {
                // The streamed type tells which script failed, since all of them go through this
                // one line.
                EXPECT_EQ(count, GalaxyTutorialScripts::GetRows(type).size()) << type;
                total += GalaxyTutorialScripts::GetRows(type).size();
            }
            EXPECT_EQ(267u, total);
            // The cast of 4 makes a type that is none of the script types above; GetRows must
            // answer it with an empty range.
            EXPECT_TRUE(GalaxyTutorialScripts::GetRows(static_cast<GalaxyTutorialType::Enum>(4)).empty());
        }

        // Every script opens with its START text (after BasicGameplay's eleven
        // silent steps) and closes on an OK step with its FINISH text.
        TEST(GalaxyTutorialScripts, ScriptsStartAndFinishWithTheirTexts)
        {
            const std::pair<GalaxyTutorialType::Enum, std::u16string> cases[] = {
                {GalaxyTutorialType::BasicGameplay, u"BASICGAMEPLAY"},
                {GalaxyTutorialType::Resourcing, u"RESOURCING"},
                {GalaxyTutorialType::AdvancedInterface, u"ADVANCEDINTERFACE"},
                {GalaxyTutorialType::AdvancedResourcing, u"ADVANCEDRESOURCING"},
            };
            for (const auto& [type, name] : cases)
            {
                const auto rows = GalaxyTutorialScripts::GetRows(type);
                size_t first = 0;
                // Skips silent rows in whichever script is being checked, so this loop alone
                // accepts any number of them. The count of eleven is held only by the last check
                // of this test.
                while (first < rows.size() && Text(rows[first]).empty())
                {
                    ++first;
                }
                EXPECT_EQ(u"IDS_TUTORIAL_" + name + u"_START", Text(rows[first]));
                EXPECT_EQ(u"IDS_TUTORIAL_" + name + u"_FINISH", Text(rows.back()));
                EXPECT_EQ(Kind::WaitForClickOK, rows.back().kind);
                // Every text of the script is one of its own.
                for (const Row& row : rows)
                {
                    // Searching backwards from position 0 can match only at the very start, so
                    // this is a prefix test. The trailing underscore keeps a longer script name
                    // from passing as this one.
                    EXPECT_TRUE(Text(row).empty() || Text(row).rfind(u"IDS_TUTORIAL_" + name + u"_", 0) == 0);
                }
            }
            // A lambda called on the spot, counting the silent rows before the first text. It
            // stops there, so silent rows later in the script do not add to the eleven.
            EXPECT_EQ(11u, [] {
                size_t silent = 0;
                for (const Row& row : GalaxyTutorialScripts::GetRows(GalaxyTutorialType::BasicGameplay))
                {
                    if (!Text(row).empty())
                    {
                        break;
                    }
                    ++silent;
                }
                return silent;
            }());
        }

        // Rows are picked by zero-based position, so inserting or removing a step shifts every
        // later position in that script and the numbers here must move with it. What value0,
        // value1 and the amounts hold depends on the kind of the row, which is why the kind is
        // checked first.
        TEST(GalaxyTutorialScripts, RowsThatTheTestsCanTellApart)
        {
            const auto basic = GalaxyTutorialScripts::GetRows(GalaxyTutorialType::BasicGameplay);
            EXPECT_EQ(Kind::ChangeEnableDamage, basic[0].kind);
            EXPECT_EQ(0, basic[0].value0);
            EXPECT_EQ(Kind::InstantBuildFrigate, basic[4].kind);
            EXPECT_EQ(std::u16string(u"FrigateTechSiege"), basic[4].name1);
            EXPECT_EQ(2, basic[4].player);
            EXPECT_EQ(Kind::WatchForEntityUnderCursor, basic[12].kind);
            EXPECT_EQ(GalaxyTutorialState::ANY_PLAYER, basic[12].player);
            EXPECT_EQ(Kind::ForcePingEntity, basic[49].kind);
            EXPECT_EQ(-1, basic[49].player);
            EXPECT_EQ(Kind::WatchForAllFrigatesDestroyed, basic[84].kind);
            EXPECT_EQ(std::u16string(u"Volcanic-0"), basic[84].name0);
            EXPECT_EQ(Kind::InstantBuildFrigateByBuilder, basic[91].kind);
            EXPECT_EQ(Kind::WatchForPlanetOwnership, basic[92].kind);
            EXPECT_EQ(-1, basic[92].player);

            const auto resourcing = GalaxyTutorialScripts::GetRows(GalaxyTutorialType::Resourcing);
            EXPECT_EQ(Kind::GiveResources, resourcing[77].kind);
            // Exact comparison of floats is sound here, because whole numbers of this size are
            // represented exactly. The same goes for the 700000 and 3000 below.
            EXPECT_EQ(1200.0f, resourcing[77].amount0);
            EXPECT_EQ(0.0f, resourcing[77].amount1);
            EXPECT_EQ(75.0f, resourcing[77].amount2);
            EXPECT_EQ(Kind::WaitForClickOKWithActionGridHighlights, resourcing[89].kind);
            EXPECT_EQ(216, resourcing[89].value0);
            EXPECT_EQ(216, resourcing[89].value1);
            EXPECT_EQ(Kind::WatchForModuleQueuedCount, resourcing[64].kind);
            // value0 is compared as a plain int, so the enum value is converted to match. In this
            // kind of row it carries a module role, and value1 carries a number beside it.
            EXPECT_EQ(int(PlanetModuleRoleType::RESEARCHCOMBAT), resourcing[64].value0);
            EXPECT_EQ(2, resourcing[64].value1);

            const auto advanced = GalaxyTutorialScripts::GetRows(GalaxyTutorialType::AdvancedInterface);
            EXPECT_EQ(Kind::ForceFocusOnPlanetChild, advanced[12].kind);
            // Rows 12 and 14 have the same kind and differ here in amount0, so checking the kind
            // alone would not notice if the two were swapped.
            EXPECT_EQ(700000.0f, advanced[12].amount0);
            EXPECT_EQ(Kind::ForceFocusOnPlanetChild, advanced[14].kind);
            EXPECT_EQ(3000.0f, advanced[14].amount0);
            EXPECT_EQ(Kind::WaitForClickOKWithActionGridHighlights, advanced[23].kind);
            // The same kind as row 89 of Resourcing, which has 216 in both values; here the second
            // value is -1.
            EXPECT_EQ(-1, advanced[23].value1);

            const auto advancedResourcing = GalaxyTutorialScripts::GetRows(GalaxyTutorialType::AdvancedResourcing);
            EXPECT_EQ(Kind::EnableHyperspaceNode, advancedResourcing[3].kind);
            EXPECT_EQ(std::u16string(u"PlanetIce"), advancedResourcing[3].name0);
            EXPECT_EQ(Kind::ForceDoAllResearchUpToTier, advancedResourcing[22].kind);
            EXPECT_EQ(3, advancedResourcing[22].value0);
        }

        // Every row makes a step of its kind's fixed text, and the local
        // player stands in for the rows that name him.
        TEST(GalaxyTutorialScripts, EveryRowMakesAStepShowingItsText)
        {
            // Declared before the world, so it is constructed first and destroyed last, and is in
            // place for the world's whole life.
            ReportCapture capture;
            TestWorld world(3);
            for (const GalaxyTutorialType::Enum type :
                 {GalaxyTutorialType::BasicGameplay, GalaxyTutorialType::Resourcing,
                  GalaxyTutorialType::AdvancedInterface, GalaxyTutorialType::AdvancedResourcing})
            {
                for (const Row& row : GalaxyTutorialScripts::GetRows(type))
                {
                    // The last argument is the local player's index. With 2 instead of 0, the
                    // check on row 20 below can tell the index passed in from a zero default.
                    const auto state = GalaxyTutorialScripts::MakeState(row, world, 2);
                    // ASSERT leaves the test at once, so a null state is not dereferenced by the
                    // checks that follow.
                    ASSERT_NE(nullptr, state);
                    EXPECT_EQ(Text(row), std::u16string(state->m_TextStringID));
                    // Compares two booleans, so it holds both ways: these four kinds must block
                    // cursor input and every other kind must leave it free. A new blocking kind
                    // has to be added to this list.
                    EXPECT_EQ(row.kind == Kind::WaitForClickOK || row.kind == Kind::RotateCamera ||
                                  row.kind == Kind::WaitForClickOKWithActionGridHighlights ||
                                  row.kind == Kind::WaitForClickOKWithPipHighlights,
                              state->m_IsCursorInputBlocked);
                }
            }
            const auto basic = GalaxyTutorialScripts::GetRows(GalaxyTutorialType::BasicGameplay);
            const auto selected = GalaxyTutorialScripts::MakeState(basic[20], world, 2);
            // The static_cast checks nothing at run time and relies on row 20 making a
            // WatchForEntitySelectedTutorialState. If the rows shift, the position has to follow.
            EXPECT_EQ(2, static_cast<WatchForEntitySelectedTutorialState&>(*selected).m_PlayerIndex);
            // The test world has none of the scenario's planets.
            capture.TakeAll();
        }

        // Records which settings were reported as changed, not how often: the set folds repeated
        // reports of one index into a single entry.
        class SettingsObserver final : public SettingsCallback
        {
        public:
            void OnSettingChanged(int index) override { changed.insert(index); }
            std::set<int> changed;
        };

        TEST(GalaxyTutorialScripts, PreparationsSetTheSettingsAndTheSkybox)
        {
            ReportCapture capture;
            using I = Settings::Index;
            // g_Settings is global and outlives this test, so the three values are kept here and
            // put back at the end. The checks between are all EXPECT, which carry on after a
            // failure, so the restoring lines are still reached.
            const bool stacked = g_Settings.GetBool(I::IsEmpireWindowStacked);
            const bool extractors = g_Settings.GetBool(I::AlwaysAutoPlaceExtractors);
            const bool names = g_Settings.GetBool(I::ShowNames);
            // Each setting starts at the opposite of what Prepare must give it, so that the checks
            // below see a real change and not a value that was already there.
            g_Settings.SetBool(I::IsEmpireWindowStacked, true);
            g_Settings.SetBool(I::AlwaysAutoPlaceExtractors, false);
            g_Settings.SetBool(I::ShowNames, true);

            SettingsObserver observer;
            g_Settings.AddCallback(&observer);
            // Drops anything recorded up to this point, so that the set holds only what Prepare
            // changes.
            observer.changed.clear();
            TutorialViewRecorder view;
            GalaxyTutorialScripts::Prepare(GalaxyTutorialType::Resourcing, view);
            EXPECT_FALSE(g_Settings.GetBool(I::IsEmpireWindowStacked));
            EXPECT_TRUE(g_Settings.GetBool(I::AlwaysAutoPlaceExtractors));
            // Equality with the whole set also proves that preparing Resourcing reports no setting
            // other than these two.
            EXPECT_EQ((std::set<int>{I::IsEmpireWindowStacked, I::AlwaysAutoPlaceExtractors}), observer.changed);
            EXPECT_TRUE(view.lines.empty());

            GalaxyTutorialScripts::Prepare(GalaxyTutorialType::AdvancedInterface, view);
            EXPECT_FALSE(g_Settings.GetBool(I::ShowNames));
            // Only the presence of ShowNames is tested, because the observer was not cleared and
            // still holds the two settings from Resourcing.
            EXPECT_TRUE(observer.changed.count(I::ShowNames));
            GalaxyTutorialScripts::Prepare(GalaxyTutorialType::AdvancedResourcing, view);
            GalaxyTutorialScripts::Prepare(GalaxyTutorialType::BasicGameplay, view);
            // The list fixes both the number and the order of the skybox changes. Three scripts
            // were prepared since the view was last found empty, and BasicGameplay, prepared last,
            // accounts for the closing SkyboxBackdrop5.
            EXPECT_EQ((std::vector<std::string>{"skybox SkyboxBackdrop2", "skybox SkyboxBackdrop2",
                                                "skybox SkyboxBackdrop5"}),
                      view.lines);
            // The settings were given the address of a local object, so it must be removed before
            // the test ends. Doing it before the restoring lines also keeps those out of the
            // observer.
            g_Settings.RemoveCallback(&observer);

            g_Settings.SetBool(I::IsEmpireWindowStacked, stacked);
            g_Settings.SetBool(I::AlwaysAutoPlaceExtractors, extractors);
            g_Settings.SetBool(I::ShowNames, names);
            capture.ExpectNone();
        }

        // The runner over stretches of the scripts, fed the events the game
        // would report.
        class ScriptPlayTest : public ::testing::Test
        {
        protected:
            // All members are constructed before this body runs, so the address of view is valid
            // here although it is declared after the world. The index 0 matches the local player
            // that StartRows passes to MakeState.
            ScriptPlayTest()
            {
                world.localPlayerIndex = 0;
                world.GetTutorial().SetView(&view);
            }
            // Members are destroyed in reverse order, view before world, so without detaching, the
            // tutorial would be left with a pointer to a dead view. Reset comes first, while the
            // view is still attached and alive.
            ~ScriptPlayTest() override
            {
                world.GetTutorial().Reset();
                world.GetTutorial().SetView(nullptr);
            }

            // Plays the rows from first up to but not including end: 62 and 65 give rows 62, 63
            // and 64. The runner's state index counts from the start of the stretch, so row 62 is
            // state 0. The states are moved into the runner, which owns them from then on.
            void StartRows(GalaxyTutorialType::Enum type, size_t first, size_t end)
            {
                std::vector<std::unique_ptr<GalaxyTutorialState>> states;
                const auto rows = GalaxyTutorialScripts::GetRows(type);
                for (size_t i = first; i < end; ++i)
                {
                    states.push_back(GalaxyTutorialScripts::MakeState(rows[i], world, 0));
                }
                world.GetTutorial().StartScript(std::move(states));
            }
            void Tick() { world.GetTutorial().RunStep(world); }

            ReportCapture capture;
            TestWorld world{3};
            TutorialViewRecorder view;
        };

        // Steps 62 to 64 share one text: the window closes and opens again.
        TEST_F(ScriptPlayTest, ResourcingReopensTheWindowForTheSameText)
        {
            StartRows(GalaxyTutorialType::Resourcing, 62, 65);
            // Drops the reports raised while the states were built, so that ExpectNone at the end
            // judges only the playing.
            capture.TakeAll();
            // Each executed action is followed by a tick, and each pair moves the script on by one
            // step: 125 ends state 0 and 171 ends state 1, which leaves state 2 current.
            world.GetTutorial().SetUserActionExecuted(125);
            Tick();
            world.GetTutorial().SetUserActionExecuted(171);
            Tick();
            const std::string show = "show IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHLAB2";
            // Three steps give three pairs of close and show, even though the text is the same
            // each time. A runner that skipped the reopening for an unchanged text would give
            // fewer lines.
            EXPECT_EQ((std::vector<std::string>{"close", show, "close", show, "close", show}), view.lines);
            EXPECT_EQ(2, world.GetTutorial().GetCurrentStateIndex());
            // The module count of a planet the world lacks waits.
            Tick();
            EXPECT_EQ(2, world.GetTutorial().GetCurrentStateIndex());
            capture.ExpectNone();
        }

        // The closing stretch of AdvancedInterface, played by its events to
        // the end of the game.
        TEST_F(ScriptPlayTest, AdvancedInterfaceEndsOnItsEventsAndOKClicks)
        {
            // Rows 42 to 48 make seven states, numbered 0 to 6 by the runner, one for each entry
            // of the event list. Nothing is taken from the capture afterwards, so building these
            // states must be free of reports too.
            StartRows(GalaxyTutorialType::AdvancedInterface, 42, 49);
            GalaxyTutorial& tutorial = world.GetTutorial();
            // Entry i is the event that ends state i, so the order here must follow the order of
            // the rows.
            const std::vector<int> events = {
                GalaxyTutorialEventType::OKClicked, GalaxyTutorialEventType::OKClicked,
                GalaxyTutorialEventType::GameEventResponded, GalaxyTutorialEventType::OKClicked,
                GalaxyTutorialEventType::SearchWindowToggled, GalaxyTutorialEventType::OKClicked,
                GalaxyTutorialEventType::OKClicked};
            for (size_t i = 0; i < events.size(); ++i)
            {
                // Shows that the right event of the previous round moved the script on by exactly
                // one step.
                EXPECT_EQ(static_cast<int>(i), tutorial.GetCurrentStateIndex());
                // A wrong event leaves the step waiting.
                tutorial.RaiseEvent(GalaxyTutorialEventType::CameraTilted);
                Tick();
                EXPECT_EQ(static_cast<int>(i), tutorial.GetCurrentStateIndex());
                tutorial.RaiseEvent(events[i]);
                Tick();
            }
            // The seventh event ends the last state, and with it the script. The quit must reach
            // the view exactly once, and the finish text must be the last one shown.
            EXPECT_TRUE(tutorial.IsEnded());
            EXPECT_EQ(1, view.quitCount);
            EXPECT_EQ("IDS_TUTORIAL_ADVANCEDINTERFACE_FINISH", view.shownTexts.back());
            capture.ExpectNone();
        }
    }
}
