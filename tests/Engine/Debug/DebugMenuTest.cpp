// The engine debug menu on its real global: key taps and repeats on the
// fake clock, the selection's walk over headers and variables, value steps
// (ten with Shift), the lines it draws, and the debug variables' texts.

#include "Engine/Debug/DebugMenu.h"
#include "Engine/Debug/DebugNameList.h"
#include "Engine/Window/InputState.h"
#include "Support/DebugTextCapture.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Gives g_DebugMenu its first state back at the end of each test.
        class DebugMenuTest : public ::testing::Test
        {
        protected:
            // This body runs before the members are destroyed, so capture is still there while the
            // menu is torn down and rebuilt.
            ~DebugMenuTest() override { ResetMenu(); }

            // Rebuilds the global in place, so its address stays the same but all its state is
            // new. References taken earlier from GetBranch or GetItem must not be used across this
            // call.
            static void ResetMenu()
            {
                g_DebugMenu.~DebugMenu();
                new (&g_DebugMenu) DebugMenu();
            }

            // Holds Shift while it lives.
            struct ShiftHeld final : InputState
            {
                // Install returns the state it replaces, and the destructor puts that one back.
                // Objects of this type must therefore end in the reverse order of their creation,
                // which the tests ensure with a small block around each.
                ShiftHeld() : previous(InputState::Install(this)) {}
                ~ShiftHeld() { InputState::Install(previous); }
                Point GetCursorPosition() const override { return Point(-1, -1); }
                bool IsCursorButtonDown(int) const override { return false; }
                bool IsShiftHeld() const override { return true; }
                const InputState* previous;
            };

            // "branch.item" of the selection.
            static std::string Selected()
            {
                // Item -1 stands for the branch's header: "2.-1" is the header of branch 2 and
                // "2.0" its first variable.
                return std::to_string(g_DebugMenu.GetSelectedBranch()) + "." +
                       std::to_string(g_DebugMenu.GetSelectedItem());
            }

            // As a fixture member it exists before the test body starts, so reports from the whole
            // body are caught. Each test ends by checking that none is left over.
            Kvar::Test::ReportCapture capture;
        };

        // A list of names whose length the test chooses. It holds only pointers, so the texts must
        // outlive it; string literals do.
        struct BuffNames final : DebugNameList
        {
            int GetNameCount() const override { return int(names.size()); }
            // The index is not checked here, so callers have to bring it into the range from 0 to
            // the count minus 1 first.
            const char16_t* GetName(int index) const override { return names[size_t(index)]; }
            std::vector<const char16_t*> names;
        };
    }

    TEST_F(DebugMenuTest, ATapStepsOnReleaseAndAHeldKeyRepeatsAfterAFifthThenEveryTwentieth)
    {
        // The clock counts milliseconds and moves only when the test sets it, so the edges of the
        // delays can be hit exactly.
        Kvar::Test::FakeClock clock;
        g_DebugMenu.SetVisible(true);
        Kvar::Test::DebugTextCapture text;

        g_DebugMenu.OnNextKey(true);
        EXPECT_EQ("0.-1", Selected()) << "a press does nothing at once";
        // A tap takes effect on release, since only then is it known that the key was not being
        // held for repeats.
        g_DebugMenu.OnNextKey(false);
        EXPECT_EQ("1.-1", Selected());

        g_DebugMenu.OnNextKey(true);
        clock.SetRealTime(200);
        // Repeats are run by Render and not by the key handler, so each change of the clock needs
        // a render before its effect can show. At exactly 200 ms the delay is not yet over; the
        // comparison is strict.
        g_DebugMenu.Render();
        EXPECT_EQ("1.-1", Selected()) << "not yet past 0.2 s";
        clock.SetRealTime(201);
        g_DebugMenu.Render();
        EXPECT_EQ("2.-1", Selected());
        // The next repeat is timed from the last one at 201: 250 is 49 ms later and too early,
        // while 252 is 51 ms later and past the twentieth of a second.
        clock.SetRealTime(250);
        g_DebugMenu.Render();
        EXPECT_EQ("2.-1", Selected());
        clock.SetRealTime(252);
        g_DebugMenu.Render();
        EXPECT_EQ("3.-1", Selected());
        // If this release also counted as a tap, every hold would end one entry too far.
        g_DebugMenu.OnNextKey(false);
        EXPECT_EQ("3.-1", Selected()) << "the release after a repeat adds nothing";
        clock.SetRealTime(1000);
        // Long after the release nothing moves, so letting go must have ended the hold.
        g_DebugMenu.Render();
        EXPECT_EQ("3.-1", Selected());
        // Hidden, the menu runs no repeat.
        g_DebugMenu.OnPreviousKey(true);
        // The key is still down when the menu is hidden, and by 2000 the hold is a full second
        // old. Only the hidden state keeps the selection where it is.
        g_DebugMenu.SetVisible(false);
        clock.SetRealTime(2000);
        g_DebugMenu.Render();
        EXPECT_EQ("3.-1", Selected());
        capture.ExpectNone();
    }

    TEST_F(DebugMenuTest, SelectionWrapsOverHeadersAndTheVariablesOfOpenBranches)
    {
        // Branch 2 (one variable) and 13 (none) open, 3 closed.
        const struct
        {
            // Start and end of one step, in the form that Selected returns.
            const char* from;
            bool next;
            const char* to;
        } cases[] = {
            {"0.-1", true, "1.-1"},   // a closed branch's header to the next header
            {"2.-1", true, "2.0"},    // into an open branch
            {"2.0", true, "3.-1"},    // past its last variable
            {"13.-1", true, "0.-1"},  // an open branch without variables, and the wrap
            {"0.-1", false, "13.-1"}, // back to an open branch without variables
            {"3.-1", false, "2.0"},   // back to an open branch's last variable
            {"2.0", false, "2.-1"},   // from the first variable to the header
            {"4.-1", false, "3.-1"},  // a closed branch
        };
        for (const auto& c : cases)
        {
            // Open branches and the selection last from one case to the next, so each case starts
            // from a new menu. The branches must be opened after this call, not before.
            ResetMenu();
            g_DebugMenu.GetBranch(DebugBranch::BreakNetwork3).m_IsOpen = true;
            g_DebugMenu.GetBranch(DebugBranch::Dump).m_IsOpen = true;
            const std::string from = c.from;
            // Walks forward until the start is reached. With 14 headers and one visible variable a
            // full circle has 15 stops, so 40 steps are plenty, and the limit keeps a broken walk
            // from looping forever.
            for (int i = 0; i < 40 && Selected() != from; ++i)
            {
                g_DebugMenu.SelectNext();
            }
            // Stops the test if the start was never reached; the step below would otherwise be
            // judged from the wrong place.
            ASSERT_EQ(from, Selected());
            c.next ? g_DebugMenu.SelectNext() : g_DebugMenu.SelectPrevious();
            EXPECT_EQ(std::string(c.to), Selected()) << c.from << (c.next ? " next" : " previous");
        }
        capture.ExpectNone();
    }

    TEST_F(DebugMenuTest, ChangesStepValuesAndWithShiftRunTenTimes)
    {
        // Header of branch 3 "Screenshot": open it; its variables follow.
        for (int i = 0; i < 3; ++i)
        {
            // All branches are closed, so three steps pass over three headers, from 0 to 3.
            g_DebugMenu.SelectNext();
        }
        // On a header a change opens or closes the branch instead of changing a value.
        g_DebugMenu.ChangeSelected(true);
        EXPECT_TRUE(g_DebugMenu.GetBranch(DebugBranch::Screenshot).m_IsOpen);
        {
            ShiftHeld shift;
            // Shift runs the change ten times. An even number of toggles ends where it began, so
            // the branch stays open for the steps that follow.
            g_DebugMenu.ChangeSelected(true);
            EXPECT_TRUE(g_DebugMenu.GetBranch(DebugBranch::Screenshot).m_IsOpen) << "ten toggles";
        }
        // Its second variable, EnableAutoAttack: a bool ends unchanged with Shift.
        g_DebugMenu.SelectNext();
        // The first step went from the header to variable 0, this one goes to variable 1.
        g_DebugMenu.SelectNext();
        ASSERT_EQ(DebugVariable::EnableAutoAttack, g_DebugMenu.GetSelectedVariable());
        {
            ShiftHeld shift;
            // Ten flips cancel out and leave the default of true; the single change after this
            // block, without Shift, turns it to false.
            g_DebugMenu.ChangeSelected(false);
        }
        EXPECT_TRUE(DebugVariables::GetBool(DebugVariable::EnableAutoAttack));
        g_DebugMenu.ChangeSelected(false);
        EXPECT_FALSE(DebugVariables::GetBool(DebugVariable::EnableAutoAttack));
        // TranslateDist, the tenth: 100 in steps of 50.
        for (int i = 0; i < 8; ++i)
        {
            // Eight steps from index 1 lead to index 9, the tenth variable, without leaving the
            // branch.
            g_DebugMenu.SelectNext();
        }
        ASSERT_EQ(DebugVariable::TranslateDist, g_DebugMenu.GetSelectedVariable());
        EXPECT_FLOAT_EQ(100.0f, DebugVariables::GetFloat(DebugVariable::TranslateDist));
        {
            ShiftHeld shift;
            // Ten steps of 50 on top of 100 give 600; the single step back below then gives 550.
            g_DebugMenu.ChangeSelected(true);
        }
        EXPECT_FLOAT_EQ(600.0f, DebugVariables::GetFloat(DebugVariable::TranslateDist));
        g_DebugMenu.ChangeSelected(false);
        EXPECT_FLOAT_EQ(550.0f, DebugVariables::GetFloat(DebugVariable::TranslateDist));
        capture.ExpectNone();
    }

    TEST_F(DebugMenuTest, IntegerStepsWrapOnlyInsideARange)
    {
        // A reference into the global menu, so the changes made here last until the fixture
        // rebuilds the menu.
        DebugMenu::ItemInfo& item = g_DebugMenu.GetItem(DebugVariable::ApplyBuffSelectType);
        // The value starts at 0, so one step back gives -1.
        item.StepInt(false);
        EXPECT_EQ(-1, item.m_Value.GetInt()) << "no range: no limit";
        item.m_Wraps = true;
        item.m_Min = 0;
        // Both limits belong to the range: a step up from 2 goes to 0, and a step down from 0 goes
        // to 2.
        item.m_Max = 2;
        item.m_Value.SetInt(2);
        item.StepInt(true);
        EXPECT_EQ(0, item.m_Value.GetInt());
        item.StepInt(false);
        EXPECT_EQ(2, item.m_Value.GetInt());
        capture.ExpectNone();
    }

    TEST_F(DebugMenuTest, TheLinesShowEachKindOfValueAndTheSelection)
    {
        BuffNames names;
        names.names = {u"BuffA", u"BuffB", u"BuffC", u"BuffD", u"BuffE"};
        // The list is set through a static call and is not part of one menu object, while names is
        // local to this test. The previous list is therefore put back by hand before names goes
        // away.
        const DebugNameList* previous = DebugMenu::SetBuffNames(&names);
        // Five names, so the index is taken modulo 5: 7 gives 2 and 5 gives 0. For -3 the result
        // must be 2 as well, where the plain % operator would give -3.
        EXPECT_EQ(std::u16string(u"BuffC"), DebugMenu::GetBuffTypeText(7));
        EXPECT_EQ(std::u16string(u"BuffC"), DebugMenu::GetBuffTypeText(-3));
        EXPECT_EQ(std::u16string(u"BuffA"), DebugMenu::GetBuffTypeText(5));

        g_DebugMenu.GetBranch(DebugBranch::BreakNetwork2).m_IsOpen = true;
        g_DebugMenu.GetBranch(DebugBranch::Effects).m_IsOpen = true;
        // The stored value stays 7; only the text drawn for it is wrapped to a name.
        g_DebugMenu.GetItem(DebugVariable::ApplyBuffSelectType).m_Value.SetInt(7);
        // From header 0 the three steps reach header 1, its first variable and then its second,
        // because that branch is open.
        g_DebugMenu.SelectNext();
        g_DebugMenu.SelectNext();
        g_DebugMenu.SelectNext();
        ASSERT_EQ(DebugVariable::ApplyBuffDoAction, g_DebugMenu.GetSelectedVariable());
        g_DebugMenu.SetVisible(true);
        Kvar::Test::DebugTextCapture text;
        g_DebugMenu.Render();
        ASSERT_EQ(1u, text.Blocks().size());
        const Kvar::Test::DebugTextCapture::Block& block = text.Blocks()[0];
        EXPECT_EQ(Point(5, 30), block.position);
        // Block-wide settings: the lines are split into columns at the colon that stands between a
        // variable's name and its value.
        EXPECT_TRUE(block.isSplit);
        EXPECT_EQ(u':', block.columnSeparator);
        std::vector<std::u16string> lines;
        for (const auto& line : block.lines)
        {
            lines.push_back(line.text);
        }
        // A plus marks a closed branch and a minus an open one. Variables appear only under open
        // branches, indented by two spaces, and floats are shown with two decimals.
        EXPECT_EQ((std::vector<std::u16string>{u"+BreakNetwork1", u"-BreakNetwork2", u"  ApplyBuffSelectType: BuffC",
                                               u"  ApplyBuffDoAction: FALSE", u"+BreakNetwork3", u"+Screenshot",
                                               u"+Windows", u"+TextOverlays1", u"+TextOverlays2",
                                               u"+MainViewOverlays", u"-Effects", u"  HideSkybox: FALSE",
                                               u"  HideStars: FALSE", u"  LensFlareOverrideAlpha: 0.00", u"+Sound",
                                               u"+Camera", u"+DustClouds", u"+PostProcess", u"+Dump"}),
                  lines);
        EXPECT_EQ(Color(0.0f, 0.0f, 0.0f, 1.0f), block.lines[3].color);
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f, 1.0f), block.lines[3].backgroundColor);
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f, 1.0f), block.lines[2].color);
        EXPECT_EQ(0.0f, block.lines[2].backgroundColor.a);

        // Without names the text is empty; the value keeps counting.
        DebugMenu::SetBuffNames(nullptr);
        EXPECT_EQ(std::u16string(u""), DebugMenu::GetBuffTypeText(7));
        DebugMenu::SetBuffNames(previous);
        FixedString<256> line;
        // The caller passes the name in, and the item adds the colon and its value. The buffer is
        // used again below without being cleared, so GetText has to replace the content and not
        // append to it.
        g_DebugMenu.GetItem(DebugVariable::RotateObjectsAngle).GetText(line, u"RotateObjectsAngle");
        EXPECT_EQ(std::u16string(u"RotateObjectsAngle: 10.00"), line.Get());
        g_DebugMenu.GetItem(DebugVariable::ShowMoveToRenderer).GetText(line, u"ShowMoveToRenderer");
        EXPECT_EQ(std::u16string(u"ShowMoveToRenderer: TRUE"), line.Get());
        // The two lookups treat a bad index differently: a variable gives an error text, a branch
        // gives null. Callers of the branch version have to test the result before using it.
        EXPECT_EQ(std::u16string(u"*error*"), DebugVariable::ToString(20));
        EXPECT_EQ(nullptr, DebugBranch::ToString(-1));
        capture.ExpectNone();
    }

    TEST_F(DebugMenuTest, AVariableOfTheWrongKindIsReportedAndTheSimulationVariablesGoBack)
    {
        // The variable holds a bool, so setting an int is reported and changes neither its kind
        // nor its value.
        g_DebugMenu.SetInt(DebugVariable::HideSkybox, 3);
        capture.Expect({u"m_DataType == DataType::INT"});
        EXPECT_FALSE(DebugVariables::GetBool(DebugVariable::HideSkybox)) << "still a bool";
        // All three are moved away from their defaults, true for the first and false for the
        // others, so it shows which of them the reset puts back.
        DebugVariables::SetBool(DebugVariable::EnableAutoAttack, false);
        DebugVariables::SetBool(DebugVariable::TranslateUp, true);
        DebugVariables::SetBool(DebugVariable::HideStars, true);
        // Only part of the variables go back: the first two return to their defaults, while
        // HideStars keeps what was set. This is not a way to restore the whole menu.
        g_DebugMenu.ResetSimulationVariables();
        EXPECT_TRUE(DebugVariables::GetBool(DebugVariable::EnableAutoAttack));
        EXPECT_FALSE(DebugVariables::GetBool(DebugVariable::TranslateUp));
        EXPECT_TRUE(DebugVariables::GetBool(DebugVariable::HideStars)) << "a look, not a rule";
        capture.ExpectNone();
    }
}
