// The tutorial's step kinds, each in the smallest scene that shows its rule.

#include "Game/Tutorial/GalaxyTutorialState.h"

#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Interaction/ActionGridState.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Tutorial/GalaxyTutorialEvents.h"
#include "Game/Tutorial/GalaxyTutorialForceStates.h"
#include "Game/Tutorial/GalaxyTutorialView.h"
#include "Game/Tutorial/GalaxyTutorialWatchStates.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"
#include "TutorialViewRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Test::ReportCapture;
        using Test::TestEntity;
        using Test::TestWorld;
        using Test::TutorialViewRecorder;
        namespace TestKind = Test::TestKind;

        // Tests here make a step directly and drive it through Update(), with no tutorial runner
        // in between. Nothing clears the event record after an update, so a raised event stays
        // visible to later updates until the test calls events.Reset(), and a finished step is not
        // followed by another.
        class TutorialStateTest : public ::testing::Test
        {
        protected:
            TutorialStateTest() { world.localPlayerIndex = 0; }
            ~TutorialStateTest() override
            {
                // The body runs before any member is destroyed, so the selection lets go of its
                // entities while world still holds them. The last sub-selected entity is handed
                // back by a call of its own, after the selection is emptied.
                selection.SelectOnly(nullptr);
                selection.OnEntityReleased(selection.GetLastSubSelectedEntity());
            }

            // Builds a fresh context for each call, so a change to world.localPlayerIndex counts
            // from the next update. The step receives the record as const: two steps updated in a
            // row judge the same report.
            void Update(GalaxyTutorialState& state)
            {
                GalaxyTutorialContext context{world, view, selection, world.localPlayerIndex};
                state.Update(events, context);
            }

            // Declared first, so it is built before the world and destroyed after it; the
            // lifetimes of the other members lie inside its own.
            ReportCapture capture;
            TestWorld world{3};
            TutorialViewRecorder view;
            Selection selection;
            GalaxyTutorialEvents events;
        };

        // Each row makes one step and gives it one report. The step finishes when the event
        // matches and each filter it was given agrees; a filter left open accepts whatever was
        // reported, even a report without a player.
        TEST_F(TutorialStateTest, EventWaitsFilterByPlayerAndDefinition)
        {
            struct Case
            {
                const char* name;
                // ANY_PLAYER leaves the player filter open, as the empty name below does for the
                // definition.
                int stepPlayer;
                const char16_t* stepDefinition;
                int event;
                // -1 stands for a report that names no player; a step that asks for any player
                // still accepts it.
                int reportPlayer;
                const char16_t* reportDefinition;
                bool isDone;
            };
            // Each step in the table waits for this event; the event field is what gets raised.
            // The third row therefore fails on the event alone, both of its filters being open.
            constexpr int SELECTED = GalaxyTutorialEventType::EntitySelected;
            const Case cases[] = {
                {"any player, any definition", GalaxyTutorialState::ANY_PLAYER, u"", SELECTED, 5, u"ShipA", true},
                {"any player, report names no one", GalaxyTutorialState::ANY_PLAYER, u"", SELECTED, -1, u"", true},
                {"another event", GalaxyTutorialState::ANY_PLAYER, u"", GalaxyTutorialEventType::EntityFocused, 1,
                 u"ShipA", false},
                {"the player and the definition", 1, u"ShipA", SELECTED, 1, u"ShipA", true},
                {"another player", 1, u"ShipA", SELECTED, 2, u"ShipA", false},
                {"another definition", 1, u"ShipA", SELECTED, 1, u"ShipB", false},
                {"the player, any definition", 1, u"", SELECTED, 1, u"ShipB", true},
            };
            for (const Case& c : cases)
            {
                WaitForEventByPlayerAndEntityDefGalaxyTutorialState state(u"", EntityDefName(c.stepDefinition),
                                                                           SELECTED, c.stepPlayer);
                // Without the reset the third row would still see EntitySelected from the two rows
                // before it and finish. The player and definition are written straight into the
                // record after the raise.
                events.Reset();
                events.Raise(c.event);
                events.m_PlayerIndex = c.reportPlayer;
                events.m_EntityDefName = EntityDefName(c.reportDefinition);
                Update(state);
                EXPECT_EQ(c.isDone, state.m_IsDone) << c.name;
                // The player-only rule agrees wherever no definition is asked.
                if (*c.stepDefinition == 0)
                {
                    // Rows with an empty stepDefinition come here, such as the last one: player 1
                    // is asked and reported, and ShipB does not matter. The record is not reset in
                    // between, so both kinds of step judge the same report.
                    WaitForEventByPlayerGalaxyTutorialState byPlayer(u"", SELECTED, c.stepPlayer);
                    Update(byPlayer);
                    EXPECT_EQ(c.isDone, byPlayer.m_IsDone) << c.name;
                }
            }
            capture.ExpectNone();
        }

        // The window content is asked of the step before its first update, so it depends on how
        // the step was made and not on any event. The 4 given to the constructor comes back as the
        // highlight area.
        TEST_F(TutorialStateTest, OKStepsBlockTheCursorShowTheButtonAndWaitForTheClick)
        {
            WaitForClickOKGalaxyTutorialState state(u"IDS_X", 4);
            const GalaxyTutorialWindowContent content = state.GetWindowContent();
            EXPECT_TRUE(content.isCursorInputBlocked);
            EXPECT_TRUE(content.isOKButtonShown);
            EXPECT_EQ(4, content.highlightArea);
            // No event has been raised yet, so this update shows that the step waits and does not
            // finish by being updated.
            Update(state);
            EXPECT_FALSE(state.m_IsDone);
            events.Raise(GalaxyTutorialEventType::OKClicked);
            Update(state);
            EXPECT_TRUE(state.m_IsDone);
            capture.ExpectNone();
        }

        // One second of real time after the first rotation.
        TEST_F(TutorialStateTest, RotationFinishesOneSecondAfterTheFirstRotation)
        {
            Kvar::Test::FakeClock clock;
            // The step is made at 1000 and first updated at 5000. Were its second counted from
            // construction, 4000 ms would have passed and it would finish here, before any
            // rotation.
            clock.SetRealTime(1000);
            RotateCameraGalaxyTutorialState state;
            clock.SetRealTime(5000);
            Update(state);
            EXPECT_FALSE(state.m_IsDone);
            EXPECT_FALSE(state.m_IsTimerStarted);

            // The timer starts in the update that sees this event, with the clock at 5000. At 5990
            // the step has waited 990 ms and goes on; at 6010 it has waited 1010 ms and is done.
            events.Raise(GalaxyTutorialEventType::CameraRotated);
            Update(state);
            EXPECT_FALSE(state.m_IsDone);
            clock.SetRealTime(5600);
            Update(state);
            EXPECT_FALSE(state.m_IsDone);
            // A second rotation does not start the second again.
            events.Raise(GalaxyTutorialEventType::CameraRotated);
            // The record is not reset, so CameraRotated is seen by each update from the first
            // rotation on. A step that restarted its timer at each sight of it would count from
            // 5990 and have waited 20 ms at 6010.
            clock.SetRealTime(5990);
            Update(state);
            EXPECT_FALSE(state.m_IsDone);
            clock.SetRealTime(6010);
            Update(state);
            EXPECT_TRUE(state.m_IsDone);
            capture.ExpectNone();
        }

        // Inputs 18 to 316 belong to the grid, and an input's action index is the input minus 18.
        // An input outside that range, or one whose action is unavailable, gets no highlight, yet
        // the step still finishes when that input is reported.
        TEST_F(TutorialStateTest, ActionGridInputsOutsideTheGridMarkNothingButStillFinish)
        {
            struct Case
            {
                int input;
                bool isAvailable;
                // Highlights expected after one update of a new step.
                int marks;
            };
            // 17 and 317 lie one past either end. The last row is inside the range but
            // unavailable, which separates the two reasons for marking nothing.
            const Case cases[] = {{17, true, 0}, {18, true, 1}, {316, true, 1}, {317, true, 0}, {64, false, 0}};
            for (const Case& c : cases)
            {
                view.availableActions.clear();
                if (c.isAvailable)
                {
                    // For 17 and 317 this fills indices -1 and 299. The view would call them
                    // available, so the missing mark comes from the range check and not from the
                    // view's answer.
                    view.availableActions[c.input - 18] = true;
                }
                WatchForActionGridUserInputActionTutorialState state(u"", c.input);
                events.Reset();
                Update(state);
                EXPECT_EQ(c.marks, view.GetHighlightCount()) << c.input;
                EXPECT_FALSE(state.m_IsDone) << c.input;
                // Another input's action leaves the step waiting.
                events.Raise(GalaxyTutorialEventType::UserActionExecuted);
                // The event stays raised through both updates and the input alone changes from one
                // to the other, so the step must compare the input and not just the event.
                events.m_UserInputID = c.input + 1;
                Update(state);
                EXPECT_FALSE(state.m_IsDone) << c.input;
                events.m_UserInputID = c.input;
                Update(state);
                EXPECT_TRUE(state.m_IsDone) << c.input;
            }
            capture.ExpectNone();
        }

        // The first step names Frigate_Scout twice and passes 1, and a single selected scout
        // completes it. The second names two definitions and passes 2, so it needs both ships
        // selected.
        TEST_F(TutorialStateTest, AMultipleSelectionMayHaveOneEntityServeBothDefinitions)
        {
            Kvar::Test::TestDefinitions definitions;
            definitions.UseTestEntity(EntityType::Frigate);
            definitions.Add("Frigate_Scout", "entityType \"Frigate\"\r\nmass 2\r\nradius 5\r\n");
            definitions.Add("Frigate_Heavy", "entityType \"Frigate\"\r\nmass 2\r\nradius 5\r\n");
            definitions.Load();
            // A world of its own, made after the definitions are loaded, since its entities are
            // created by definition name. The fixture's world takes no part here.
            TestWorld units(2);
            units.localPlayerIndex = 0;
            TestEntity& scout = units.Create<TestEntity>(u"Frigate_Scout");
            TestEntity& heavy = units.Create<TestEntity>(u"Frigate_Heavy");
            scout.hasUserInterface = true;
            heavy.hasUserInterface = true;

            WatchForMultipleSelectionTutorialState both(u"", EntityDefName(u"Frigate_Scout"),
                                                        EntityDefName(u"Frigate_Scout"), 1);
            WatchForMultipleSelectionTutorialState pair(u"", EntityDefName(u"Frigate_Scout"),
                                                        EntityDefName(u"Frigate_Heavy"), 2);
            // Stands in for the fixture's Update(), whose context would point at the fixture's
            // world and not at units.
            const auto update = [&](GalaxyTutorialState& state) {
                GalaxyTutorialContext context{units, view, selection, 0};
                state.Update(events, context);
            };
            selection.AddEntity(&scout);
            update(both);
            update(pair);
            EXPECT_TRUE(both.m_IsDone);
            EXPECT_FALSE(pair.m_IsDone);
            selection.AddEntity(&heavy);
            update(pair);
            EXPECT_TRUE(pair.m_IsDone);
            // The test holds at the moment of the update only.
            selection.RemoveEntity(&heavy);
            update(pair);
            EXPECT_FALSE(pair.m_IsDone);
            // The ships live in units, which is destroyed when this test returns, before the
            // fixture's destructor runs. The selection has to be emptied while they still exist.
            selection.SelectOnly(nullptr);
            capture.TakeAll();
        }

        // One update does both: it empties the selection, the sub-selected entity included, and
        // finishes the step without any event being raised.
        TEST_F(TutorialStateTest, ClearingTheSelectionEmptiesItAndFinishes)
        {
            TestEntity& unit = world.Create(TestKind::Frigate);
            unit.hasUserInterface = true;
            selection.AddEntity(&unit);
            ForceClearSelectionTutorialState state;
            Update(state);
            EXPECT_TRUE(state.m_IsDone);
            EXPECT_TRUE(selection.GetSelectedEntities().IsEmpty());
            EXPECT_EQ(nullptr, selection.GetSubSelectedEntity());
            capture.TakeAll();
        }

        // Each step finishes on its first update with an empty event record. The grid and research
        // steps speak to the view; the damage and slot steps change the world and leave no line in
        // the view.
        TEST_F(TutorialStateTest, ForcedKindsFinishAtOnceAndTellTheirPart)
        {
            ForceActionGridTutorialState grid(9);
            ForceOpenResearchScreenTutorialState open(5);
            ForceCloseResearchWindowTutorialState close;
            // The argument says whether damage is enabled while the world's flag says whether it
            // is disabled, so false here sets isDamageDisabled to true.
            ChangeEnableDamageTutorialState damageOff(false);
            ChangeEnableNoSlotRestrictionsState slots;
            for (GalaxyTutorialState* state :
                 std::initializer_list<GalaxyTutorialState*>{&grid, &open, &close, &damageOff, &slots})
            {
                Update(*state);
                EXPECT_TRUE(state->m_IsDone);
            }
            EXPECT_EQ((std::vector<std::string>{"grid 9", "research 5", "research closed"}), view.lines);
            EXPECT_TRUE(world.isDamageDisabled);
            EXPECT_TRUE(world.areSlotRestrictionsOff);
            // Runs on the same world, after the flag was set above, so the false that follows is
            // this step's doing and not a default.
            ChangeEnableDamageTutorialState damageOn(true);
            Update(damageOn);
            EXPECT_FALSE(world.isDamageDisabled);
            capture.ExpectNone();
        }

        // A planet design name the galaxy lacks is reported once, when the
        // step is made; at update time the step changes nothing and finishes.
        TEST_F(TutorialStateTest, AMissingPlanetIsReportedOnceAndMovesNothing)
        {
            const std::u16string missing = u"Galaxy Tutorial Scenario has no entity with the name: Nowhere-0\n";
            // These two steps take the world when made and look the name up there, hence two equal
            // reports before any update.
            ForceExitGravityWellTutorialState exit(world, EntityDefName(), u"Nowhere-0");
            ForceKillAllEntitiesTutorialState kill(world, u"Nowhere-0");
            capture.Expect({missing, missing});
            // Takes no world and adds no report of a missing name when made.
            ForceHyperspaceToTargetTutorialState jump(EntityDefName(), u"Nowhere-0");
            Update(exit);
            Update(jump);
            // Two updates have run since the last check, and the two reports are theirs together.
            capture.Expect({u"destination != NULL", u"destination != NULL"});
            Update(kill);
            EXPECT_TRUE(exit.m_IsDone);
            EXPECT_TRUE(jump.m_IsDone);
            EXPECT_TRUE(kill.m_IsDone);
            EnableHyperspaceNodeTutorialState node(u"Nowhere-0");
            Update(node);
            // The kill step was updated after the previous check as well. The single report
            // expected here belongs to the node step, so the kill step was silent at update time.
            capture.Expect({u"node != 0"});
            EXPECT_TRUE(node.m_IsDone);
            capture.ExpectNone();
        }

        // The planet of the design name and the player's ship at it.
        class TutorialPlanetTest : public TutorialStateTest
        {
        protected:
            // The world is a member of the base class, so planet and ship already exist when this
            // body runs. Reports made during the setup are taken here, which leaves each test's
            // ExpectNone() to judge the test's own work.
            TutorialPlanetTest()
            {
                planet.GetIPlanetPtr()->SetDesignName(u"Home-0");
                ship.SetParent(&planet);
                ship.SetPlayerIndex(0, 0);
                capture.TakeAll();
            }

            // References into the world, which keeps the entities; the fixture does not free them.
            TestEntity& planet = world.Create(TestKind::Planet);
            TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Orders);
        };

        // The name search respects case: Home-0 finds the planet and home-0 finds nothing. In the
        // target search an empty definition matches any ship, while the player must match, so
        // player 1 gets nullptr at a planet where player 0 has the one ship.
        TEST_F(TutorialPlanetTest, APlanetIsFoundByItsDesignNameAndItsPlayerShipsCounted)
        {
            EXPECT_EQ(&planet, GalaxyTutorialSearch::FindPlanetByDesignName(world, u"Home-0"));
            EXPECT_EQ(nullptr, GalaxyTutorialSearch::FindPlanetByDesignName(world, u"home-0"));
            EXPECT_EQ(&ship, GalaxyTutorialSearch::FindTargetAtPlanet(planet, EntityDefName(), 0,
                                                                       GalaxyTutorialSearch::Candidates::OrbitBodyOnly));
            EXPECT_EQ(nullptr, GalaxyTutorialSearch::FindTargetAtPlanet(
                                   planet, EntityDefName(), 1, GalaxyTutorialSearch::Candidates::OrbitBodyOnly));
            WatchForPlayerChildrenCountTutorialState count(u"", EntityDefName());
            Update(count);
            EXPECT_TRUE(count.m_IsDone);
            capture.ExpectNone();
        }

        // Player 0 has a ship at the planet, so the first step sets the zoom. Player 2 has none:
        // that step finishes as well but leaves 700000 in place of its own 3000.
        TEST_F(TutorialPlanetTest, FocusingZoomsToTheTargetDistance)
        {
            ForceFocusOnPlanetChildGalaxyTutorialState focus(EntityDefName(), EntityDefName(), 0, 700000.0f);
            Update(focus);
            EXPECT_TRUE(focus.m_IsDone);
            EXPECT_EQ(700000.0f, view.zoomDistance);
            ForceFocusOnPlanetChildGalaxyTutorialState nobody(EntityDefName(), EntityDefName(), 2, 3000.0f);
            Update(nobody);
            EXPECT_TRUE(nobody.m_IsDone);
            EXPECT_EQ(700000.0f, view.zoomDistance);
            capture.ExpectNone();
        }
    }
}

namespace Kvar::Test
{
    // The program's view turns the user actions' grid pages and asks their
    // availability; a page the grid does not have changes nothing.
    TEST(GalaxyTutorialView, TheProgramsViewTurnsTheGridPagesAndAsksTheUserActions)
    {
        ReportCapture capture;
        // The selection is global to the process, so it is emptied here and not assumed to be
        // empty.
        g_Selection.SelectOnly(nullptr);
        GalaxyTutorialView view;
        // With nothing selected the tactics page is not the grid's to show,
        // and the user actions say so as they turn to it.
        view.SetActionGridState(ActionGridState::ManageTactics);
        // The page is turned in spite of the report checked next; the report does not refuse the
        // request.
        EXPECT_EQ(ActionGridState::ManageTactics, g_UserActionSystem.GetActionGridState());
        capture.Expect({u"IsActionGridStateValid(state)"});
        // The values just past either end of the page range are ignored without a report, and the
        // page stays where it was.
        view.SetActionGridState(ActionGridState::EnumSize);
        view.SetActionGridState(-1);
        EXPECT_EQ(ActionGridState::ManageTactics, g_UserActionSystem.GetActionGridState());
        view.SetActionGridState(ActionGridState::Main);
        EXPECT_EQ(ActionGridState::Main, g_UserActionSystem.GetActionGridState());

        // Actions are asked for by their distance from the first action input, not by the input
        // itself. Pausing needs no selected unit, so it is available here while the move order is
        // not.
        const int first = GalaxyTutorialUserInputs::FIRST_ACTION_INPUT;
        EXPECT_TRUE(view.IsUserActionAvailable(UserInputID::ActionTogglePaused - first));
        EXPECT_FALSE(view.IsUserActionAvailable(UserInputID::ACTION_CAPITALSHIP_MOVE - first))
            << "nothing selected moves";
        capture.ExpectNone();
    }
}
