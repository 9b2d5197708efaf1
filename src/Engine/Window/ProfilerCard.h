#pragma once
// The profiler's display window ("ProfilerCard"); Core owns the one
// instance. It shows one node of the profiler's tree: a line per child with
// its time, its share of the node's time and its calls per call of the
// node, coloured by the share (red above 50 %, yellow above 20 %), then the
// children with the worst single times. A child's key (as the debug menus
// show them) enters it when it has children of its own; ',' climbs back.
//
// It only reads the tree. Nothing in this program fills one, so without a
// root the card shows one line saying so and keys change nothing. Hiding
// and showing it keeps the node being viewed.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Window/Window.h"

#include <cstdint>

namespace Kvar
{
    // One node of the profiler's tree, as far as the card reads it.
    struct ProfilerNode
    {
        const char16_t* m_Name = nullptr;
        // The count of nodes of the tree (the root's only).
        int m_NodeCount = 0;
        int64_t m_TotalTicks = 0;
        int m_CallCount = 0;
        int64_t m_WorstTicks = 0;
        int m_WorstCallCount = 0;
        ProfilerNode* m_pParent = nullptr;
        ProfilerNode* m_pFirstChild = nullptr;
        ProfilerNode* m_pNextSibling = nullptr;

        // The tree's root; NULL while nothing profiles.
        static ProfilerNode* GetRoot();
        // The previous root is returned.
        static ProfilerNode* SetRoot(ProfilerNode* root);
    };

    class ProfilerCard final : public Window
    {
    public:
        static constexpr int WORST_TIMES_SHOWN = 6;

        ProfilerCard();
        ~ProfilerCard() override = default;
        ProfilerCard(const ProfilerCard&) = delete;
        ProfilerCard& operator=(const ProfilerCard&) = delete;

        // Opens the card under the main window (at the root when it has no
        // node yet).
        void Show();
        void Hide();
        bool IsOpen() const { return m_IsOpen; }

        bool HasSubtreeAt(int index) const;
        const ProfilerNode* GetCurrentNode() const { return m_pCurrentNode; }

        // Consumes every key; only typed characters act.
        bool OnKey(const KeyEvent& event) override;
        void Paint(const Point& cursorPosition) override;

        // The block Paint draws, for the node being viewed.
        void BuildLines(DebugTextRender::StringList& lines);

        // Ticks of the performance counter in milliseconds, truncated.
        static int TicksToMilliseconds(int64_t ticks);

    private:
        const ProfilerNode* GetChild(int index) const;

        const ProfilerNode* m_pCurrentNode = nullptr;
        bool m_IsOpen = false;
        // Reused at every paint: the current node's children, worst first.
        DynamicVector<const ProfilerNode*, 1> m_WorstNodes;
    };
}
