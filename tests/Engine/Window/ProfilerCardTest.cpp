// The profiler card over a hand-made tree: keys and labels of the children,
// the colours of their shares, the worst times, walking down and up, and the
// card without any tree.

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/ProfilerCard.h"
#include "Support/DebugTextCapture.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A root with the children given (name, milliseconds, calls, worst
        // milliseconds), linked as siblings.
        class ProfileTree
        {
        public:
            // Times are whole milliseconds here; the constructor turns them into counter ticks.
            struct Child
            {
                const char16_t* name;
                int milliseconds;
                int calls;
                int worstMilliseconds;
            };

            // The nodes get their full number in the initializer, before links are taken: the
            // siblings point into the vector, and growing it later would leave those pointers
            // dangling.
            ProfileTree(int rootMilliseconds, std::vector<Child> children) : nodes(children.size())
            {
                root.m_Name = u"Frame";
                // The root counts itself, so three children give the 4 shown in the title line. A
                // grandchild linked in afterwards is not counted.
                root.m_NodeCount = int(children.size()) + 1;
                root.m_TotalTicks = Ticks(rootMilliseconds);
                root.m_CallCount = 1;
                for (size_t i = 0; i < children.size(); ++i)
                {
                    ProfilerNode& node = nodes[i];
                    node.m_Name = children[i].name;
                    node.m_TotalTicks = Ticks(children[i].milliseconds);
                    node.m_CallCount = children[i].calls;
                    node.m_WorstTicks = Ticks(children[i].worstMilliseconds);
                    node.m_WorstCallCount = 1;
                    node.m_pParent = &root;
                    node.m_pNextSibling = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
                }
                root.m_pFirstChild = nodes.empty() ? nullptr : &nodes[0];
                // Installed last, when the links are complete. SetRoot returns the root it
                // replaces, which the destructor puts back, so a tree lasts no longer than its
                // test.
                previous = ProfilerNode::SetRoot(&root);
            }
            ~ProfileTree() { ProfilerNode::SetRoot(previous); }

            // One millisecond of counter ticks, found from the card's rule.
            static int64_t Ticks(int milliseconds)
            {
                // Tries 1, 10, 100 and so on until the card calls it at least a millisecond, so
                // the trees don't depend on a fixed counter rate. If the card took 10000 ticks for
                // a millisecond, the loop would end after four rounds and 30 ms would be 300000
                // ticks.
                int64_t perMillisecond = 1;
                while (ProfilerCard::TicksToMilliseconds(perMillisecond) < 1)
                {
                    perMillisecond *= 10;
                }
                return perMillisecond * milliseconds;
            }

            // The nodes and the installed root point into this object, so a tree must stay where
            // it was built; a copy would still link to the first one's nodes.
            ProfilerNode root;
            std::vector<ProfilerNode> nodes;
            // Left unlinked by the constructor. A test that needs a second level connects it to a
            // child itself, in both directions.
            ProfilerNode grandChild;
            ProfilerNode* previous = nullptr;
        };

        // Copies the texts out, since the line list ends with this function. Colours are lost on
        // the way, so the colour test calls BuildLines itself.
        std::vector<std::u16string> Lines(ProfilerCard& card)
        {
            DebugTextRender::StringList lines;
            card.BuildLines(lines);
            std::vector<std::u16string> texts;
            for (const DebugTextRender::StringInfo& line : lines)
            {
                texts.push_back(line.text.Get());
            }
            return texts;
        }

        // Kind 0 marks a typed character; other kinds are not read as letters.
        KeyEvent Typed(char16_t character) { return KeyEvent{0, character, 0}; }
    }

    TEST(ProfilerCard, OnlyAChildWithChildrenHasAKeyAndEntersOnIt)
    {
        Kvar::Test::ReportCapture capture;
        ProfileTree tree(100, {{u"a", 10, 1, 1}, {u"b", 20, 1, 2}, {u"c", 30, 1, 3}});
        tree.grandChild.m_Name = u"b1";
        tree.grandChild.m_pParent = &tree.nodes[1];
        tree.nodes[1].m_pFirstChild = &tree.grandChild;
        ProfilerCard card;
        card.Show();
        const std::vector<std::u16string> lines = Lines(card);
        ASSERT_LE(5u, lines.size());
        // The title's 10 characters and 34 blanks make a column of 44, the same width as the 9 +
        // 35 of a child's row, so the headings stand above their figures.
        std::u16string header(u"4    nodes");
        header.append(34, u' ').append(u" time(ms) time(%) callCount");
        EXPECT_EQ(header, lines[0]);
        EXPECT_EQ(std::u16string(u"   "), lines[2].substr(0, 3));
        EXPECT_EQ(std::u16string(u"[b]"), lines[3].substr(0, 3));
        EXPECT_EQ(std::u16string(u"   "), lines[4].substr(0, 3));

        // Neither a childless child, a letter beyond the last child nor the way up moves the card
        // at the root, yet the card takes each key, so none is passed on.
        for (char16_t key : {u'a', u'c', u'd', u'<'})
        {
            EXPECT_TRUE(card.OnKey(Typed(key)));
            EXPECT_EQ(&tree.root, card.GetCurrentNode()) << char(key);
        }
        EXPECT_TRUE(card.OnKey(KeyEvent{2, u'b', 0})) << "not a typed character";
        EXPECT_EQ(&tree.root, card.GetCurrentNode());
        EXPECT_TRUE(card.OnKey(Typed(u'b')));
        EXPECT_EQ(&tree.nodes[1], card.GetCurrentNode());
        // Below the root the title line starts with the way up, which is why the comma brings the
        // card back further down.
        EXPECT_EQ(std::u16string(u"[<] b"), Lines(card)[0].substr(0, 5));
        // Hidden and shown again, the card stays where it was.
        card.Hide();
        card.Show();
        EXPECT_EQ(&tree.nodes[1], card.GetCurrentNode());
        EXPECT_TRUE(card.OnKey(Typed(u',')));
        EXPECT_EQ(&tree.root, card.GetCurrentNode());
        EXPECT_TRUE(card.OnKey(Typed(u',')));
        EXPECT_EQ(&tree.root, card.GetCurrentNode()) << "the root has no parent";
        card.Hide();
        capture.ExpectNone();
    }

    // The shares are taken of the root's 100 ms, so each child's milliseconds are also its
    // percentage. That they add up to more than 100 doesn't matter, as each is judged alone.
    TEST(ProfilerCard, SharesAboveAFifthAreYellowAndAboveHalfRed)
    {
        Kvar::Test::ReportCapture capture;
        ProfileTree tree(100, {{u"small", 10, 2, 0}, {u"thirty", 30, 1, 0}, {u"half", 50, 1, 0},
                               {u"most", 51, 1, 0}});
        ProfilerCard card;
        card.Show();
        DebugTextRender::StringList lines;
        card.BuildLines(lines);
        EXPECT_EQ(Color::GetNamedColor(56), lines[0].color);
        EXPECT_EQ(Color::GetNamedColor(135), lines[2].color);
        EXPECT_EQ(Color::GetNamedColor(137), lines[3].color);
        // Exactly half still has the colour of 30 percent; the next colour needs more than half,
        // as the 51 below shows.
        EXPECT_EQ(Color::GetNamedColor(137), lines[4].color);
        EXPECT_EQ(Color::GetNamedColor(112), lines[5].color);
        std::u16string small(u"    small");
        small.append(35, u' ').append(u" 10       10       2.0     ");
        EXPECT_EQ(small, std::u16string(lines[2].text.Get()));
        card.Hide();
        capture.ExpectNone();
    }

    // The worst times are 1 to 6 in mixed order, so the list must sort them itself: c2 with 6 ms
    // comes first and c1 with 1 ms last. The closing dots follow even though the six children are
    // all listed.
    TEST(ProfilerCard, TheSixWorstTimesThenAnEllipsis)
    {
        Kvar::Test::ReportCapture capture;
        ProfileTree tree(100, {{u"c1", 1, 1, 1}, {u"c2", 1, 1, 6}, {u"c3", 1, 1, 3},
                               {u"c4", 1, 1, 4}, {u"c5", 1, 1, 5}, {u"c6", 1, 1, 2}});
        ProfilerCard card;
        card.Show();
        const std::vector<std::u16string> lines = Lines(card);
        // Title, empty, six children, empty, "Worst Times", empty, six, "...".
        ASSERT_EQ(18u, lines.size());
        EXPECT_EQ(std::u16string(u"Worst Times"), lines[9]);
        EXPECT_EQ(std::u16string(u"6     ms   1 call(s) [c2]"), lines[11]);
        EXPECT_EQ(std::u16string(u"1     ms   1 call(s) [c1]"), lines[16]);
        EXPECT_EQ(std::u16string(u"..."), lines[17]);
        card.Hide();
        capture.ExpectNone();
    }

    // The first check relies on each ProfileTree having put the former root back. Keys are still
    // taken without a tree, but there is no node to stand on, so the current node stays null.
    TEST(ProfilerCard, WithoutATreeOneLineSaysSoAndKeysChangeNothing)
    {
        Kvar::Test::ReportCapture capture;
        ASSERT_EQ(nullptr, ProfilerNode::GetRoot());
        ProfilerCard card;
        card.Show();
        EXPECT_TRUE(card.IsOpen());
        EXPECT_TRUE(card.OnKey(Typed(u'a')));
        EXPECT_TRUE(card.OnKey(Typed(u',')));
        EXPECT_EQ(nullptr, card.GetCurrentNode());
        EXPECT_EQ((std::vector<std::u16string>{u"No profiler data."}), Lines(card));
        // Made just before Paint, so the one block it holds comes from painting and not from the
        // lines built above.
        Kvar::Test::DebugTextCapture text;
        card.Paint(Point());
        ASSERT_EQ(1u, text.Blocks().size());
        EXPECT_EQ(Point(10, 10), text.Blocks()[0].position);
        card.Hide();
        EXPECT_FALSE(card.IsOpen());
        capture.ExpectNone();
    }
}
