/*
 * Lets the user walk a profiler tree and prints the node being viewed as a block of debug text.
 * One file-wide pointer holds the root; Show adopts it when the card has no node yet, and OnKey
 * then moves m_pCurrentNode to a child or back to the parent. Paint rebuilds the text from that
 * node each time, so a key takes effect at the next paint. The card holds plain pointers into the
 * tree, so the viewed node has to stay alive while the card uses it.
 */
#include "Engine/Window/ProfilerCard.h"

#include "Engine/Debug/DebugMenuKeyTable.h"
#include "Engine/Platform/PerformanceCounter.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowPainter.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constinit ProfilerNode* s_pProfilerRoot = nullptr;

        constexpr int PROFILER_IVORY = 56;
        constexpr int PROFILER_RED = 112;
        constexpr int PROFILER_WHITE = 135;
        constexpr int PROFILER_YELLOW = 137;
    }

    ProfilerNode* ProfilerNode::GetRoot()
    {
        return s_pProfilerRoot;
    }

    // Swaps the pointer only: neither tree is freed, and a card that already views a node stays on
    // it.
    ProfilerNode* ProfilerNode::SetRoot(ProfilerNode* root)
    {
        ProfilerNode* previous = s_pProfilerRoot;
        s_pProfilerRoot = root;
        return previous;
    }

    ProfilerCard::ProfilerCard()
        : Window(u"ProfilerCard")
    {
        OnOpenChanged();
    }

    int ProfilerCard::TicksToMilliseconds(int64_t ticks)
    {
        static const int64_t s_Frequency = Platform::GetPerformanceCounterFrequency();
        // Multiplying before dividing keeps the fraction of a second: at 10,000,000 ticks a
        // second, 25,000 ticks give 2 ms. A frequency of 0 or less gives 0 instead of a division
        // by zero.
        return s_Frequency > 0 ? int(ticks * 1000 / s_Frequency) : 0;
    }

    void ProfilerCard::Show()
    {
        // Comes before the open check, so calling Show on an open card still picks up a root that
        // was set after it opened.
        if (m_pCurrentNode == nullptr)
        {
            m_pCurrentNode = ProfilerNode::GetRoot();
        }
        if (m_IsOpen)
        {
            return;
        }
        m_IsOpen = true;
        OnOpenChanged();
        g_MainWindow.AddChild(this);
    }

    void ProfilerCard::Hide()
    {
        // Pairs with the check in Show, so the card is added to and removed from the main window
        // once per opening.
        if (!m_IsOpen)
        {
            return;
        }
        m_IsOpen = false;
        OnOpenChanged();
        g_MainWindow.RemoveChild(this);
    }

    const ProfilerNode* ProfilerCard::GetChild(int index) const
    {
        if (m_pCurrentNode == nullptr || index < 0)
        {
            return nullptr;
        }
        // Walks the sibling list, so an index past the last child ends at null.
        const ProfilerNode* child = m_pCurrentNode->m_pFirstChild;
        for (int i = 0; child != nullptr && i < index; ++i)
        {
            child = child->m_pNextSibling;
        }
        return child;
    }

    bool ProfilerCard::HasSubtreeAt(int index) const
    {
        const ProfilerNode* child = GetChild(index);
        return child != nullptr && child->m_pFirstChild != nullptr;
    }

    bool ProfilerCard::OnKey(const KeyEvent& event)
    {
        if (event.kind != 0 || m_pCurrentNode == nullptr)
        {
            return true;
        }
        // Handled before the key table is asked, so a comma climbs and is not looked up as a
        // child's key. At the root it does nothing.
        if (event.character == u',')
        {
            if (m_pCurrentNode->m_pParent != nullptr)
            {
                m_pCurrentNode = m_pCurrentNode->m_pParent;
            }
            return true;
        }
        const int index = DebugMenuKeyTable::FindKey(event.character);
        // False for a leaf, an index past the children and a negative index alike, so GetChild
        // below cannot return null and the card cannot enter a node with nothing to list.
        if (HasSubtreeAt(index))
        {
            m_pCurrentNode = GetChild(index);
        }
        return true;
    }

    void ProfilerCard::BuildLines(DebugTextRender::StringList& lines)
    {
        const ProfilerNode* node = m_pCurrentNode;
        if (node == nullptr)
        {
            DebugTextRender::PrintWithColors(lines, u"No profiler data.");
            return;
        }
        FixedString<256> title;
        // Both titles fill 44 columns (4 + 6 + 34, or 3 + 1 + 40), the same as the key, space and
        // name of a child's row, so the headings stand over their numbers.
        if (node->m_pParent == nullptr)
        {
            String::Format(title, u"%-4d nodes%-34s", node->m_NodeCount, u"");
        }
        else
        {
            String::Format(title, u"[%c] %-40s", u'<', node->m_Name != nullptr ? node->m_Name : u"");
        }
        DebugTextRender::Printf(lines, Color::GetNamedColor(PROFILER_IVORY), u"%s %-8s %-8s %-8s", title.Get(), u"time(ms)",
                                u"time(%%)", u"callCount");
        DebugTextRender::PrintWithColors(lines, u"");

        const unsigned parentTime = unsigned(TicksToMilliseconds(node->m_TotalTicks));
        const int parentCalls = node->m_CallCount;
        int index = 0;
        // The index counts leaves too, although they show no key, because GetChild counts the same
        // way; skipping them here would make the keys enter the wrong children.
        for (const ProfilerNode* child = node->m_pFirstChild; child != nullptr; child = child->m_pNextSibling, ++index)
        {
            const int time = TicksToMilliseconds(child->m_TotalTicks);
            // Worked out from whole milliseconds, so under a parent that took less than 1 ms each
            // share is 0. A child with 30 of 100 ms gets 0.3 and is yellow; exactly 0.5 is still
            // yellow.
            const float share = parentTime == 0 ? 0.0f : float(unsigned(time)) / float(parentTime);
            const float calls = parentCalls <= 0 ? 0.0f : float(child->m_CallCount) / float(parentCalls);
            const int colour = share > 0.5f ? PROFILER_RED : share > 0.2f ? PROFILER_YELLOW : PROFILER_WHITE;
            FixedString<8> key;
            if (child->m_pFirstChild != nullptr)
            {
                String::Format(key, u"[%c]", DebugMenuKeyTable::GetKey(index));
            }
            else
            {
                key = u"   ";
            }
            DebugTextRender::Printf(lines, Color::GetNamedColor(colour), u"%s %-40s %-8d %-8.0f %-8.1f", key.Get(),
                                    child->m_Name != nullptr ? child->m_Name : u"", time, double(share * 100.0f),
                                    double(calls));
        }

        m_WorstNodes.Clear();
        for (const ProfilerNode* child = node->m_pFirstChild; child != nullptr; child = child->m_pNextSibling)
        {
            m_WorstNodes.Add(child);
        }
        // Sorts the pointers, not the tree, so the sibling order that the keys depend on stays as
        // it is. Children with equal worst times may come out in either order.
        std::sort(m_WorstNodes.begin(), m_WorstNodes.end(), [](const ProfilerNode* a, const ProfilerNode* b) {
            return a->m_WorstTicks > b->m_WorstTicks;
        });
        DebugTextRender::PrintWithColors(lines, u"");
        DebugTextRender::PrintWithColors(lines, u"Worst Times");
        DebugTextRender::PrintWithColors(lines, u"");
        const int shown = std::min(m_WorstNodes.Size(), WORST_TIMES_SHOWN);
        for (int i = 0; i < shown; ++i)
        {
            const ProfilerNode* worst = m_WorstNodes[i];
            DebugTextRender::PrintWithColors(lines, u"%-6dms %3d call(s) [%s]", TicksToMilliseconds(worst->m_WorstTicks),
                                             worst->m_WorstCallCount, worst->m_Name != nullptr ? worst->m_Name : u"");
        }
        if (m_WorstNodes.Size() >= WORST_TIMES_SHOWN)
        {
            DebugTextRender::PrintWithColors(lines, u"...");
        }
    }

    void ProfilerCard::Paint(const Point& /*cursorPosition*/)
    {
        // Sends out what is already queued before the card's text is rendered, so the earlier
        // items do not end up over it.
        g_WindowPainter.Flush();
        DebugTextRender::StringList lines;
        BuildLines(lines);
        DebugTextRender::RenderStrings(lines, Point(10, 10), DebugTextRender::Placement::TopLeft, false, u' ');
    }
}
