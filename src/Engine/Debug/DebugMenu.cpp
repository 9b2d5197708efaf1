/*
 * Keeps a fixed set of typed debug values, lets four keys walk and change them, and draws them as
 * lines of text. The constructor fills items and branches from the constant tables below. Key
 * events pass through OnKey and held keys through RunRepeat, once per drawn frame; both end in
 * RunAction, which moves the selection or changes what it points at. The selection is a pair,
 * m_SelectedBranch and m_SelectedItem, where item -1 means the branch's own header. The buff names
 * sit outside the object, behind a static pointer.
 */
#include "Engine/Debug/DebugMenu.h"

#include "Engine/Debug/DebugNameList.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Window/InputState.h"

namespace Kvar
{
    namespace
    {
        // Borrowed, not owned: the list must stay alive until SetBuffNames replaces it, because
        // GetBuffTypeText reads through this pointer.
        constinit const DebugNameList* s_pDebugBuffNames = nullptr;

        struct DebugVariableSetup
        {
            int variable;
            int type;
            // A float whatever the kind: a bool is true for non-zero, an int drops the fraction.
            float value;
            float step;
        };

        // Each variable's kind, first value and float step.
        constexpr DebugVariableSetup VARIABLES[] = {
            {DebugVariable::HideSkybox, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::HideStars, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::ShowPlanetElevatorConnections, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::ShowSensorSystemStatus, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::ApplyBuffSelectType, DataType::INT, 0.0f, -1.0f},
            {DebugVariable::ApplyBuffDoAction, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::EnableAutoAttack, DataType::BOOL, 1.0f, -1.0f},
            {DebugVariable::EnableAutoCast, DataType::BOOL, 1.0f, -1.0f},
            {DebugVariable::TranslateForward, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::TranslateUp, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::TranslateCross, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::TranslateDist, DataType::FLOAT, 100.0f, 50.0f},
            {DebugVariable::RotateObjectsAngle, DataType::FLOAT, 10.0f, 5.0f},
            {DebugVariable::LensFlareOverrideAlpha, DataType::FLOAT, 0.0f, 0.05f},
            {DebugVariable::ShowMoveToRenderer, DataType::BOOL, 1.0f, -1.0f},
            {DebugVariable::TakeScreenshotsWithAllSkyboxes, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::TogglePlanetHasRings, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::LockCamera, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::IgnoreWinLostConditions, DataType::BOOL, 0.0f, -1.0f},
            {DebugVariable::EnableScreenshotToggleWhenHUDDisabled, DataType::BOOL, 0.0f, -1.0f},
        };
        // ResetSimulationVariables indexes the table by variable, so the rows must stand in the
        // order of the enum's values. This check covers the number of rows, not their order.
        static_assert(sizeof(VARIABLES) / sizeof(VARIABLES[0]) == DebugVariable::EnumSize);

        using V = DebugVariable;
        constexpr int BREAK_NETWORK_2[] = {V::ApplyBuffSelectType, V::ApplyBuffDoAction};
        constexpr int BREAK_NETWORK_3[] = {V::IgnoreWinLostConditions};
        constexpr int SCREENSHOT[] = {V::EnableScreenshotToggleWhenHUDDisabled,
                                      V::EnableAutoAttack,
                                      V::EnableAutoCast,
                                      V::HideSkybox,
                                      V::TakeScreenshotsWithAllSkyboxes,
                                      V::TogglePlanetHasRings,
                                      V::TranslateForward,
                                      V::TranslateUp,
                                      V::TranslateCross,
                                      V::TranslateDist,
                                      V::RotateObjectsAngle};
        constexpr int TEXT_OVERLAYS_1[] = {V::ShowSensorSystemStatus};
        constexpr int MAIN_VIEW_OVERLAYS[] = {V::ShowMoveToRenderer, V::ShowPlanetElevatorConnections};
        // HideSkybox is listed under Screenshot too. The lists hold variable numbers, not values,
        // so a change made through either line shows in both.
        constexpr int EFFECTS[] = {V::HideSkybox, V::HideStars, V::LensFlareOverrideAlpha};
        constexpr int CAMERA[] = {V::LockCamera};

        // The variables the simulation reads: a game of several machines
        // must start from their first values on every one.
        constexpr int SIMULATION_VARIABLES[] = {V::ApplyBuffDoAction,    V::EnableAutoAttack, V::TranslateForward,
                                                V::TranslateUp,          V::TranslateCross,   V::TogglePlanetHasRings,
                                                V::IgnoreWinLostConditions};

        // A list may hold up to MAX_BRANCH_VARIABLES entries; the longest, SCREENSHOT, uses 11 of
        // the 25. The order added is the order drawn and stepped through.
        template <int N>
        void ListVariables(DebugMenu::BranchInfo& branch, const int (&variables)[N])
        {
            for (int variable : variables)
            {
                branch.m_Variables.Add(variable);
            }
        }

        // Storing through the variant sets its kind as well as its value, which is how a new item
        // gets its kind.
        void SetDebugVariableFirstValue(DebugMenu::ItemInfo& item, const DebugVariableSetup& setup)
        {
            switch (setup.type)
            {
            case DataType::BOOL:
                item.m_Value.SetBool(setup.value != 0.0f);
                break;
            case DataType::INT:
                item.m_Value.SetInt(int(setup.value));
                break;
            default:
                item.m_Value.SetFloat(setup.value);
                break;
            }
        }

        Color MenuColor(float red, float green, float blue) { return Color(red, green, blue, 1.0f); }
    }

    void DebugMenu::ItemInfo::GetText(FixedString<256>& text, const char16_t* name) const
    {
        switch (m_Value.GetDataType())
        {
        case DataType::BOOL:
            String::Format(text, u"%s: %s", name, m_Value.PeekBool() ? u"TRUE" : u"FALSE");
            break;
        case DataType::INT:
            if (m_pToText != nullptr)
            {
                String::Format(text, u"%s: %s", name, m_pToText(m_Value.PeekInt()));
            }
            else
            {
                String::Format(text, u"%s: %d", name, m_Value.PeekInt());
            }
            break;
        case DataType::FLOAT:
            String::Format(text, u"%s: %.2f", name, double(m_Value.PeekFloat()));
            break;
        default:
            text = u"";
            break;
        }
    }

    void DebugMenu::ItemInfo::StepInt(bool increase)
    {
        int value = m_Value.GetInt();
        value = increase ? value + 1 : value - 1;
        // The range test makes span at least 1, so both loops end. With a range of 0 to 4, 4
        // stepped up gives 5 - 5 = 0, and 0 stepped down gives -1 + 5 = 4. A value far outside
        // comes back too: 12 stepped up is 13, then 8, then 3.
        if (m_Wraps && m_Max >= m_Min)
        {
            const int span = m_Max - m_Min + 1;
            while (value > m_Max)
            {
                value -= span;
            }
            while (value < m_Min)
            {
                value += span;
            }
        }
        m_Value.SetInt(value);
    }

    // No limit applies in either direction: TranslateDist starts at 100 with a step of 50, so
    // three steps down give 50, 0 and -50.
    void DebugMenu::ItemInfo::StepFloat(bool increase)
    {
        const float value = m_Value.GetFloat();
        m_Value.SetFloat(increase ? value + m_Step : value - m_Step);
    }

    DebugMenu::DebugMenu()
    {
        for (const DebugVariableSetup& setup : VARIABLES)
        {
            ItemInfo& item = m_Items[setup.variable];
            SetDebugVariableFirstValue(item, setup);
            item.m_Step = setup.step;
        }
        m_Items[DebugVariable::ApplyBuffSelectType].m_pToText = &GetBuffTypeText;
        // A branch that gets no list here stays empty, yet its header is still drawn and can be
        // selected.
        ListVariables(m_Branches[DebugBranch::BreakNetwork2], BREAK_NETWORK_2);
        ListVariables(m_Branches[DebugBranch::BreakNetwork3], BREAK_NETWORK_3);
        ListVariables(m_Branches[DebugBranch::Screenshot], SCREENSHOT);
        ListVariables(m_Branches[DebugBranch::TextOverlays1], TEXT_OVERLAYS_1);
        ListVariables(m_Branches[DebugBranch::MainViewOverlays], MAIN_VIEW_OVERLAYS);
        ListVariables(m_Branches[DebugBranch::Effects], EFFECTS);
        ListVariables(m_Branches[DebugBranch::Camera], CAMERA);
    }

    // The kind is checked first because the variant's own SetBool would turn the item into a bool,
    // whatever it held. On a mismatch the old value and kind stay. SetInt and SetFloat follow the
    // same rule.
    void DebugMenu::SetBool(int variable, bool value)
    {
        ItemInfo& item = m_Items[variable];
        if (VerifyText(item.m_Value.GetDataType() == DataType::BOOL, u"m_DataType == DataType::BOOL"))
        {
            item.m_Value.SetBool(value);
        }
    }

    void DebugMenu::SetInt(int variable, int value)
    {
        ItemInfo& item = m_Items[variable];
        if (VerifyText(item.m_Value.GetDataType() == DataType::INT, u"m_DataType == DataType::INT"))
        {
            item.m_Value.SetInt(value);
        }
    }

    void DebugMenu::SetFloat(int variable, float value)
    {
        ItemInfo& item = m_Items[variable];
        if (VerifyText(item.m_Value.GetDataType() == DataType::FLOAT, u"m_DataType == DataType::FLOAT"))
        {
            item.m_Value.SetFloat(value);
        }
    }

    void DebugMenu::ResetSimulationVariables()
    {
        for (int variable : SIMULATION_VARIABLES)
        {
            // The selection, the open branches and the other variables, such as TranslateDist,
            // stay as they are.
            SetDebugVariableFirstValue(m_Items[variable], VARIABLES[variable]);
        }
    }

    const char16_t* DebugMenu::GetBuffTypeText(int value)
    {
        const int count = s_pDebugBuffNames != nullptr ? s_pDebugBuffNames->GetNameCount() : 0;
        // Without names the remainder below would divide by zero.
        if (count <= 0)
        {
            return u"";
        }
        // In C++ the remainder of a negative value is not positive, so count is added before a
        // second remainder. With three names, -1 gives -1 + 3 = 2, the last name, and 7 gives 1 +
        // 3 = 4, then 1.
        const int index = ((value % count) + count) % count;
        const char16_t* name = s_pDebugBuffNames->GetName(index);
        return name != nullptr ? name : u"";
    }

    // Returning the old pointer lets a caller put the former names back afterwards.
    const DebugNameList* DebugMenu::SetBuffNames(const DebugNameList* names)
    {
        const DebugNameList* previous = s_pDebugBuffNames;
        s_pDebugBuffNames = names;
        return previous;
    }

    int DebugMenu::GetSelectedVariable() const
    {
        const BranchInfo& branch = m_Branches[m_SelectedBranch];
        if (m_SelectedItem < 0 || m_SelectedItem >= branch.m_Variables.Size())
        {
            return -1;
        }
        return branch.m_Variables[m_SelectedItem];
    }

    void DebugMenu::SelectNext()
    {
        const BranchInfo& branch = m_Branches[m_SelectedBranch];
        // From a header the step goes inside only when the branch is open. With two variables the
        // item runs -1, 0, 1; the next step reaches 2, fails the size test and lands on the
        // following branch's header. An empty open branch fails at 0 and is left at once.
        if (m_SelectedItem != -1 || branch.m_IsOpen)
        {
            ++m_SelectedItem;
            if (m_SelectedItem < branch.m_Variables.Size())
            {
                return;
            }
        }
        m_SelectedBranch = (m_SelectedBranch + 1) % DebugBranch::EnumSize;
        m_SelectedItem = -1;
    }

    void DebugMenu::SelectPrevious()
    {
        --m_SelectedItem;
        if (m_SelectedItem >= -1)
        {
            return;
        }
        // Adding EnumSize first keeps the remainder from going negative: with 14 branches, 0
        // becomes 13.
        m_SelectedBranch = (m_SelectedBranch + DebugBranch::EnumSize - 1) % DebugBranch::EnumSize;
        const BranchInfo& branch = m_Branches[m_SelectedBranch];
        // Walking back enters an open branch at its last variable; an empty one gives 0 - 1 = -1,
        // its header.
        m_SelectedItem = branch.m_IsOpen ? branch.m_Variables.Size() - 1 : -1;
    }

    void DebugMenu::ChangeSelected(bool increase)
    {
        // Shift repeats the single step, so TranslateDist goes from 100 to 600. The selected
        // variable is read once, as no change below moves the selection.
        const int steps = InputState::Get().IsShiftHeld() ? SHIFT_STEP_COUNT : 1;
        const int variable = GetSelectedVariable();
        for (int i = 0; i < steps; ++i)
        {
            if (variable == -1)
            {
                BranchInfo& branch = m_Branches[m_SelectedBranch];
                branch.m_IsOpen = !branch.m_IsOpen;
                continue;
            }
            ItemInfo& item = m_Items[variable];
            switch (item.m_Value.GetDataType())
            {
            case DataType::INT:
                item.StepInt(increase);
                break;
            case DataType::FLOAT:
                item.StepFloat(increase);
                break;
            case DataType::BOOL:
                item.m_Value.SetBool(!item.m_Value.PeekBool());
                break;
            default:
                break;
            }
        }
    }

    // Each key has its own state, so one key's repeat clock does not disturb another's. These
    // handlers do not look at m_IsVisible: the caller decides when keys reach the menu.
    void DebugMenu::OnNextKey(bool isDown) { OnKey(m_NextKey, isDown, Action::Next); }
    void DebugMenu::OnPreviousKey(bool isDown) { OnKey(m_PreviousKey, isDown, Action::Previous); }
    void DebugMenu::OnIncrementKey(bool isDown) { OnKey(m_IncrementKey, isDown, Action::Increment); }
    void DebugMenu::OnDecrementKey(bool isDown) { OnKey(m_DecrementKey, isDown, Action::Decrement); }

    void DebugMenu::OnKey(KeyState& key, bool isDown, Action action)
    {
        // Worked out before m_HasRepeated is cleared, or letting go after a repeat would add one
        // more step. A press does not fire; it starts the clock that RunRepeat reads.
        const bool fire = !key.m_HasRepeated && !isDown;
        key.m_IsDown = isDown;
        key.m_HasRepeated = false;
        key.m_Timer.Start();
        if (fire)
        {
            RunAction(action);
        }
    }

    void DebugMenu::RunAction(Action action)
    {
        switch (action)
        {
        case Action::Next:
            SelectNext();
            break;
        case Action::Previous:
            SelectPrevious();
            break;
        case Action::Increment:
            ChangeSelected(true);
            break;
        case Action::Decrement:
            ChangeSelected(false);
            break;
        }
    }

    void DebugMenu::RunRepeat(KeyState& key, Action action)
    {
        if (!key.m_IsDown)
        {
            return;
        }
        const float threshold = key.m_HasRepeated ? REPEAT_DELAY : FIRST_REPEAT_DELAY;
        if (key.m_Timer.GetElapsedTime() > threshold)
        {
            // The flag selects the short delay from now on and keeps OnKey from acting on the
            // release. At most one action runs per call and the clock restarts from now, so lost
            // time is not made up: at 0.1 s a frame, a held key repeats about 10 times a second,
            // not 20.
            key.m_HasRepeated = true;
            key.m_Timer.Start();
            RunAction(action);
        }
    }

    void DebugMenu::RunRepeats()
    {
        RunRepeat(m_NextKey, Action::Next);
        RunRepeat(m_PreviousKey, Action::Previous);
        RunRepeat(m_IncrementKey, Action::Increment);
        RunRepeat(m_DecrementKey, Action::Decrement);
    }

    void DebugMenu::Render()
    {
        if (!m_IsVisible)
        {
            return;
        }
        // Must come before the selection is read below, so that a repeat shows in the same frame's
        // block.
        RunRepeats();
        const Color selectedText = MenuColor(0.0f, 0.0f, 0.0f);
        const Color selectedBackground = MenuColor(1.0f, 1.0f, 1.0f);
        const Color text = MenuColor(1.0f, 1.0f, 1.0f);
        const Color background(0.0f, 0.0f, 0.0f, 0.0f);
        const int selectedVariable = GetSelectedVariable();
        DebugTextRender::StringList lines;
        for (int b = 0; b < DebugBranch::EnumSize; ++b)
        {
            const BranchInfo& branch = m_Branches[b];
            FixedString<256> line;
            // The width argument makes the indent: at depth 1 a header is indented by 2 and its
            // variables by 4.
            String::Format(line, u"%*s%s%s", 2 * branch.m_Depth, u"", branch.m_IsOpen ? u"-" : u"+",
                           DebugBranch::ToString(b));
            const bool isHeaderSelected = b == m_SelectedBranch && m_SelectedItem == -1;
            DebugTextRender::AddString(lines, line.Get(), isHeaderSelected ? selectedText : text,
                                       isHeaderSelected ? selectedBackground : background);
            if (!branch.m_IsOpen)
            {
                continue;
            }
            for (int variable : branch.m_Variables)
            {
                FixedString<256> value;
                m_Items[variable].GetText(value, DebugVariable::ToString(variable));
                String::Format(line, u"%*s%s", 2 * branch.m_Depth + 2, u"", value.Get());
                const bool isSelected = variable == selectedVariable;
                DebugTextRender::AddString(lines, line.Get(), isSelected ? selectedText : text,
                                           isSelected ? selectedBackground : background);
            }
        }
        // The ':' is the character GetText puts between name and value.
        DebugTextRender::RenderStrings(lines, Point(5, 30), DebugTextRender::Placement::TopLeft, true, u':');
    }
}
