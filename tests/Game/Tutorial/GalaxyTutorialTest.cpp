// The tutorial runner on a test world: starting, one step per tick, the
// event record of one tick, the setting callback and the end of the game.

#include "Game/Tutorial/GalaxyTutorial.h"

#include "Engine/Core/Settings.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialForceStates.h"
#include "Game/Tutorial/GalaxyTutorialState.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"
#include "TutorialViewRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Test::ReportCapture;
        using Test::TestWorld;
        using Test::TutorialViewRecorder;
        using States = std::vector<std::unique_ptr<GalaxyTutorialState>>;

        // Counts its updates and completes on the update given (0: never).
        struct CountingState final : GalaxyTutorialState
        {
            // The counter belongs to the test and must outlive the step. The runner takes
            // ownership of the step, so the test reads the count from its own variable.
            CountingState(const char16_t* text, int doneAtUpdate, int& updates)
                : GalaxyTutorialState(text), m_DoneAt(doneAtUpdate), m_Updates(updates)
            {
            }
            // The result is worked out anew on each call: with m_DoneAt at 1 the first update
            // finishes the step, and with 0 no update does. sawClick likewise tells of the latest
            // update alone.
            void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext&) override
            {
                ++m_Updates;
                sawClick = events.HasHappened(GalaxyTutorialEventType::OKClicked);
                m_IsDone = m_DoneAt != 0 && m_Updates >= m_DoneAt;
            }
            int m_DoneAt;
            int& m_Updates;
            bool sawClick = false;
        };

        class GalaxyTutorialTest : public ::testing::Test
        {
        protected:
            // The view is set before the galaxy starts up. The settings heard while joining can
            // raise an event, such as zoom-to-cursor when it is on, so the record is cleared last
            // and each test begins with an empty one.
            GalaxyTutorialTest()
            {
                world.localPlayerIndex = 0;
                Tutorial().SetView(&view);
                // Joining the settings hears every setting once, zoom-to-cursor too.
                Tutorial().OnGalaxyStartup();
                Tutorial().ResetEvents();
            }
            // Undoes the setup in reverse. The view is declared after the world and so destroyed
            // before it; clearing the pointer here keeps the tutorial from holding a view that is
            // gone.
            ~GalaxyTutorialTest() override
            {
                Tutorial().OnGalaxyShutdown();
                Tutorial().SetView(nullptr);
            }

            // The tutorial belongs to the world, so it lives exactly as long as the fixture's
            // world does.
            GalaxyTutorial& Tutorial() { return world.GetTutorial(); }
            // Runs the tutorial's step alone. The world is handed over but not updated, so no
            // entity acts between ticks.
            void Tick() { Tutorial().RunStep(world); }

            // Makes one step that waits for a click for each text, in the order given.
            // StartScript() takes the list by move, so a list serves one start.
            States OKSteps(std::initializer_list<const char16_t*> texts)
            {
                States states;
                for (const char16_t* text : texts)
                {
                    states.push_back(std::make_unique<WaitForClickOKGalaxyTutorialState>(text));
                }
                return states;
            }

            ReportCapture capture;
            TestWorld world{2};
            TutorialViewRecorder view;
        };

        // The event raised beforehand is still on record after Start(), player included. Type None
        // returns without touching the record, the view or the step list, whereas starting a
        // script clears the record.
        TEST_F(GalaxyTutorialTest, TypeNoneBuildsShowsAndClearsNothing)
        {
            Tutorial().NotifyEvent(GalaxyTutorialEventType::EntitySelected, EntityDefName(u"Anything"), 1);
            Tutorial().Start(GalaxyTutorialType::None);
            EXPECT_EQ(0, Tutorial().GetStateCount());
            EXPECT_EQ(-1, Tutorial().GetCurrentStateIndex());
            EXPECT_FALSE(Tutorial().IsActive());
            EXPECT_TRUE(view.lines.empty());
            EXPECT_TRUE(Tutorial().GetEvents().HasHappened(GalaxyTutorialEventType::EntitySelected));
            EXPECT_EQ(1, Tutorial().GetEvents().m_PlayerIndex);
            capture.ExpectNone();
        }

        TEST_F(GalaxyTutorialTest, StartShowsTheFirstStepWhichIsFirstUpdatedOnTheNextTick)
        {
            int updates = 0;
            States states;
            states.push_back(std::make_unique<CountingState>(u"FIRST", 0, updates));
            // A click from before the start. The loop below finds every event type clear, so an
            // old click cannot finish the first step of a new script.
            Tutorial().RaiseEvent(GalaxyTutorialEventType::OKClicked);
            Tutorial().StartScript(std::move(states));

            // Whatever window was open is closed before the first step is shown. The step's update
            // count is still 0, for showing a step does not update it.
            EXPECT_EQ((std::vector<std::string>{"close", "show FIRST"}), view.lines);
            EXPECT_EQ(0, updates);
            EXPECT_EQ(0, Tutorial().GetCurrentStateIndex());
            for (int i = 0; i < GalaxyTutorialEventType::EnumSize; ++i)
            {
                EXPECT_FALSE(Tutorial().GetEvents().HasHappened(i)) << i;
            }
            Tick();
            EXPECT_EQ(1, updates);
            capture.ExpectNone();
        }

        // One step per tick; the game ends once, on the tick of the last step,
        // and nothing is updated after it.
        TEST_F(GalaxyTutorialTest, StepsDoneAtOnceAdvanceOnePerTickAndEndTheGameOnce)
        {
            constexpr int COUNT = 5;
            // Sized before any step is made: the steps hold references to its elements, and
            // growing the vector afterwards would leave them dangling.
            std::vector<int> updates(COUNT, 0);
            States states;
            for (int i = 0; i < COUNT; ++i)
            {
                states.push_back(std::make_unique<CountingState>(u"", 1, updates[i]));
            }
            Tutorial().StartScript(std::move(states));
            for (int tick = 1; tick <= COUNT; ++tick)
            {
                // Checked before each tick, the last one too, so the quit can come from no tick
                // but the fifth.
                EXPECT_EQ(0, view.quitCount) << tick;
                Tick();
                // Tick 1 updates step 0 and moves to index 1, and so on; after tick 5 the index is
                // 5, one past the last step.
                EXPECT_EQ(tick, Tutorial().GetCurrentStateIndex());
            }
            EXPECT_EQ(1, view.quitCount);
            ASSERT_GE(view.lines.size(), 2u);
            // The last step's window is closed before the view is told to quit. The earlier lines
            // are left out of the comparison.
            EXPECT_EQ((std::vector<std::string>{"close", "quit"}),
                      std::vector<std::string>(view.lines.end() - 2, view.lines.end()));
            EXPECT_TRUE(Tutorial().IsEnded());
            // The two further ticks must neither quit again nor update a step: each of the five
            // counters stays at 1.
            Tick();
            Tick();
            EXPECT_EQ(1, view.quitCount);
            EXPECT_EQ(std::vector<int>(COUNT, 1), updates);
            capture.ExpectNone();
        }

        TEST_F(GalaxyTutorialTest, AClickBetweenTicksEndsTheWaitingStepAndTheNextDoesNotSeeIt)
        {
            int updates = 0;
            States states = OKSteps({u"A"});
            auto next = std::make_unique<CountingState>(u"B", 0, updates);
            // Taken before the pointer is moved away. Moving a unique_ptr does not move the
            // object, so the reference stays good while the runner holds the step.
            CountingState& second = *next;
            states.push_back(std::move(next));
            Tutorial().StartScript(std::move(states));

            // No click yet, so the first step stays current.
            Tick();
            EXPECT_EQ(0, Tutorial().GetCurrentStateIndex());
            // The next tick ends A and shows B at once but does not update B. The record is
            // cleared before B's first update a tick later, so one click cannot carry the script
            // through two steps.
            Tutorial().RaiseEvent(GalaxyTutorialEventType::OKClicked);
            Tick();
            EXPECT_EQ(1, Tutorial().GetCurrentStateIndex());
            EXPECT_EQ("B", view.shownTexts.back());
            EXPECT_EQ(0, updates);
            Tick();
            EXPECT_EQ(1, updates);
            EXPECT_FALSE(second.sawClick);
            capture.ExpectNone();
        }

        // The record has room for one player and one definition, and each report overwrites the
        // one before.
        TEST_F(GalaxyTutorialTest, TheLaterOfTwoReportsInATickNamesThePlayer)
        {
            States states;
            // Waits for player 1 with any definition, so the player decides the outcome.
            states.push_back(std::make_unique<WatchForEntitySelectedTutorialState>(
                u"", EntityDefName(), GalaxyTutorialEventType::EntitySelected, 1));
            Tutorial().StartScript(std::move(states));

            Tutorial().NotifyEvent(GalaxyTutorialEventType::EntitySelected, EntityDefName(u"ShipA"), 1);
            Tutorial().NotifyEvent(GalaxyTutorialEventType::EntitySelected, EntityDefName(u"ShipB"), 2);
            EXPECT_EQ(2, Tutorial().GetEvents().m_PlayerIndex);
            EXPECT_EQ(std::u16string(u"ShipB"), Tutorial().GetEvents().m_EntityDefName.GetText());
            // Player 2 reported last, so player 1's selection is lost and the step goes on
            // waiting. The tick also clears the record, which puts the player back to -1.
            Tick();
            EXPECT_EQ(0, Tutorial().GetCurrentStateIndex());
            EXPECT_EQ(-1, Tutorial().GetEvents().m_PlayerIndex);

            // The same two reports the other way round: player 1 is now the later one, and the
            // step finishes.
            Tutorial().NotifyEvent(GalaxyTutorialEventType::EntitySelected, EntityDefName(u"ShipB"), 2);
            Tutorial().NotifyEvent(GalaxyTutorialEventType::EntitySelected, EntityDefName(u"ShipA"), 1);
            Tick();
            EXPECT_EQ(1, Tutorial().GetCurrentStateIndex());
            capture.ExpectNone();
        }

        TEST_F(GalaxyTutorialTest, ZoomToCursorTurnedOnRaisesItsEventAndOffNothing)
        {
            // The settings are shared by the whole process, so the old value is kept here and
            // written back at the end.
            const bool before = g_Settings.GetBool(Settings::Index::IsCameraZoomToCursor);
            // Turned off first, so the next call is a real change from off to on whatever the
            // value was before. Turning it off must raise nothing.
            g_Settings.SetBool(Settings::Index::IsCameraZoomToCursor, false);
            EXPECT_FALSE(Tutorial().GetEvents().HasHappened(GalaxyTutorialEventType::ZoomToCursorEnabled));
            g_Settings.SetBool(Settings::Index::IsCameraZoomToCursor, true);
            EXPECT_TRUE(Tutorial().GetEvents().HasHappened(GalaxyTutorialEventType::ZoomToCursorEnabled));
            Tutorial().ResetEvents();
            // The event was cleared just before, so seeing it again would mean that the other
            // setting had raised it. ShowNames is changed both ways, which also restores it.
            const bool showNames = g_Settings.GetBool(Settings::Index::ShowNames);
            g_Settings.SetBool(Settings::Index::ShowNames, !showNames);
            g_Settings.SetBool(Settings::Index::ShowNames, showNames);
            EXPECT_FALSE(Tutorial().GetEvents().HasHappened(GalaxyTutorialEventType::ZoomToCursorEnabled));
            g_Settings.SetBool(Settings::Index::IsCameraZoomToCursor, before);
            capture.ExpectNone();
        }

        TEST_F(GalaxyTutorialTest, AnUnknownTypeIsReportedAndEndsTheGameAtOnce)
        {
            // No script belongs to 7. The quit comes from Start() itself, before any tick, and the
            // tick that follows does not quit a second time.
            Tutorial().Start(7);
            capture.Expect({u"false"});
            EXPECT_EQ(1, view.quitCount);
            EXPECT_TRUE(Tutorial().IsEnded());
            Tick();
            EXPECT_EQ(1, view.quitCount);
            capture.ExpectNone();
        }

        // Steps read this machine's local player: a networked game starts none.
        TEST_F(GalaxyTutorialTest, ANetworkedGameRunsNoScript)
        {
            // Set before Start(), which refuses on this flag: Resourcing is a real tutorial type,
            // yet no step is built and the view gets no call, not even to close a window.
            world.isNetworkGame = true;
            Tutorial().Start(GalaxyTutorialType::Resourcing);
            EXPECT_FALSE(Tutorial().IsActive());
            EXPECT_EQ(0, Tutorial().GetStateCount());
            EXPECT_TRUE(view.lines.empty());
            capture.ExpectNone();
        }

        TEST_F(GalaxyTutorialTest, StartSwitchesOffTheComputerPlayers)
        {
            for (int i = 0; i < 2; ++i)
            {
                // Turned on for both players first, so the false found later is the start's doing.
                // The local player, index 0, is switched off along with the other.
                world.GetPlayer(i)->GetIPlayerPtr()->SetPlayerAIControlActive(true);
            }
            Tutorial().StartScript(OKSteps({u"A"}));
            for (int i = 0; i < 2; ++i)
            {
                EXPECT_FALSE(world.GetPlayer(i)->GetIPlayerPtr()->IsPlayerAIControlActive()) << i;
            }
            capture.ExpectNone();
        }

        // Needs no fixture, since the setup is filled in by a static function without a world or a
        // running tutorial.
        TEST(GalaxyTutorialSetup, EachTypeNamesItsScenarioAndTurnsTheOptionsOff)
        {
            ReportCapture capture;
            const std::vector<std::pair<int, std::u16string>> cases = {
                {GalaxyTutorialType::BasicGameplay, u"Tutorial-BasicGameplay"},
                {GalaxyTutorialType::Resourcing, u"Tutorial-Resourcing"},
                {GalaxyTutorialType::AdvancedResourcing, u"Tutorial-AdvancedResourcing"},
                {GalaxyTutorialType::AdvancedInterface, u"Tutorial-AdvancedInterface"},
            };
            for (const auto& [type, name] : cases)
            {
                // A new setup for each type, so no row can pass on what an earlier one left
                // behind. Pirates are turned on beforehand, which makes the false below a change
                // and not a default.
                GalaxySetup setup;
                setup.gameOptions.arePiratesActive = true;
                GalaxyTutorial::GetTutorialSetup(setup, type);
                EXPECT_EQ(name, std::u16string(setup.scenarioFileName.Get()));
                EXPECT_EQ(type, setup.tutorialType);
                EXPECT_FALSE(setup.arePlayerIndicesRandomized);
                EXPECT_FALSE(setup.gameOptions.arePiratesActive);
                EXPECT_EQ(GalaxyScenarioFileLocation::BuiltInSmall, setup.scenarioFileLocation);
            }
            GalaxySetup setup;
            // A type without a scenario is reported, and the setup's file name stays empty.
            GalaxyTutorial::GetTutorialSetup(setup, 4);
            capture.Expect({u"false"});
            EXPECT_TRUE(setup.scenarioFileName.IsEmpty());
        }
    }
}
