#pragma once
// The engine's debug menu (g_DebugMenu): the 20 debug variables, listed under
// 14 fold-out branches and drawn as a debug text block at (5, 30). Game
// code reads the variables through DebugVariables; the one-shot ones are
// cleared by whoever carries them out.
//
// Four keys drive it while it is visible (next, previous, increment,
// decrement). A key acts on its release unless it already repeated; held, it
// repeats after 0.2 s of real time and then every 0.05 s, counted in Render
// (once a frame). With Shift held a change runs ten times: numbers move ten
// steps, headers and bools flip back to where they were.
//
// Built with the program's globals: it allocates nothing and touches no
// device; its values live until the program ends and are never saved.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/Variant.h"
#include "Engine/Debug/DebugVariable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/Timer.h"

namespace Kvar
{
    class DebugNameList;

    class DebugMenu
    {
    public:
        static constexpr int MAX_BRANCH_VARIABLES = 25;
        static constexpr float FIRST_REPEAT_DELAY = 0.2f;
        static constexpr float REPEAT_DELAY = 0.05f;
        static constexpr int SHIFT_STEP_COUNT = 10;

        // One variable: its typed value, an integer range that steps may
        // wrap in, the text of an integer value and the step of a float.
        class ItemInfo
        {
        public:
            using ToText = const char16_t* (*)(int value);

            // The three kinds used here need no more than the smallest payload.
            Variant<8> m_Value;
            bool m_Wraps = false;
            int m_Min = -1;
            int m_Max = -1;
            ToText m_pToText = nullptr;
            float m_Step = -1.0f;

            // "name: TRUE", "name: 7" (or the value's text), "name: 2.50";
            // empty for a value of another kind.
            void GetText(FixedString<256>& text, const char16_t* name) const;
            void StepInt(bool increase);
            void StepFloat(bool increase);
        };

        struct BranchInfo
        {
            int m_Depth = 0;
            bool m_IsOpen = false;
            FixedVector<int, MAX_BRANCH_VARIABLES> m_Variables;
        };

        struct KeyState
        {
            bool m_IsDown = false;
            bool m_HasRepeated = false;
            Timer<0> m_Timer;
        };

        DebugMenu();
        DebugMenu(const DebugMenu&) = delete;
        DebugMenu& operator=(const DebugMenu&) = delete;

        bool IsVisible() const { return m_IsVisible; }
        void SetVisible(bool isVisible) { m_IsVisible = isVisible; }

        // The key repeats, then the block; nothing while hidden.
        void Render();
        void OnNextKey(bool isDown);
        void OnPreviousKey(bool isDown);
        void OnIncrementKey(bool isDown);
        void OnDecrementKey(bool isDown);

        void SelectNext();
        void SelectPrevious();
        void ChangeSelected(bool increase);
        // -1 while a branch's header is selected.
        int GetSelectedVariable() const;
        int GetSelectedBranch() const { return m_SelectedBranch; }
        int GetSelectedItem() const { return m_SelectedItem; }

        ItemInfo& GetItem(int variable) { return m_Items[variable]; }
        const ItemInfo& GetItem(int variable) const { return m_Items[variable]; }
        BranchInfo& GetBranch(int branch) { return m_Branches[branch]; }

        // Typed access; the wrong kind is reported and the payload answers.
        bool GetBool(int variable) const { return m_Items[variable].m_Value.GetBool(); }
        int GetInt(int variable) const { return m_Items[variable].m_Value.GetInt(); }
        float GetFloat(int variable) const { return m_Items[variable].m_Value.GetFloat(); }
        void SetBool(int variable, bool value);
        void SetInt(int variable, int value);
        void SetFloat(int variable, float value);

        // The variables a simulation reads back at their first values:
        // "EnableAutoAttack" on, every one-shot off, the end-of-game check
        // back on. A game of several machines starts from these.
        void ResetSimulationVariables();

        // The text of ApplyBuffSelectType: the buff name at the value's
        // non-negative remainder; empty without names.
        static const char16_t* GetBuffTypeText(int value);
        // The previous list is returned; NULL: no names.
        static const DebugNameList* SetBuffNames(const DebugNameList* names);

    private:
        enum class Action
        {
            Next,
            Previous,
            Increment,
            Decrement,
        };

        void OnKey(KeyState& key, bool isDown, Action action);
        void RunAction(Action action);
        void RunRepeats();
        void RunRepeat(KeyState& key, Action action);

        bool m_IsVisible = false;
        int m_SelectedBranch = 0;
        int m_SelectedItem = -1;
        FixedArray<BranchInfo, DebugBranch::EnumSize> m_Branches;
        FixedArray<ItemInfo, DebugVariable::EnumSize> m_Items;
        KeyState m_NextKey;
        KeyState m_PreviousKey;
        KeyState m_IncrementKey;
        KeyState m_DecrementKey;
    };

    extern DebugMenu g_DebugMenu;

    // How game code reads the engine's debug variables.
    namespace DebugVariables
    {
        inline bool GetBool(int variable) { return g_DebugMenu.GetBool(variable); }
        inline int GetInt(int variable) { return g_DebugMenu.GetInt(variable); }
        inline float GetFloat(int variable) { return g_DebugMenu.GetFloat(variable); }
        inline void SetBool(int variable, bool value) { g_DebugMenu.SetBool(variable, value); }
    }
}
