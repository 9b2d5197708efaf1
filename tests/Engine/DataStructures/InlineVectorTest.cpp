/*
 * Checks a vector that keeps a few values in place and moves to the heap when they no longer fit,
 * comparing it with a std::vector given the same steps. Values copies the contents out and Of
 * builds a vector from a list of numbers. Mistakes must be reported and change nothing, which
 * ReportCapture verifies by taking the reports since its last check.
 */
#include "Engine/DataStructures/InlineVector.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        template <int N>
        std::vector<int> Values(const InlineVector<int, N>& v)
        {
            return std::vector<int>(v.begin(), v.end());
        }

        template <int N>
        InlineVector<int, N> Of(std::initializer_list<int> values)
        {
            InlineVector<int, N> v;
            for (int value : values)
            {
                v.PushBack(value);
            }
            return v;
        }
    }

    // Values keep their order whether they fit in place or moved to the heap,
    // through growth, removal, copies and a Clear that refills.
    TEST(InlineVector, KeepsOrderInPlaceAndOnTheHeap)
    {
        ReportCapture capture;
        // With room for four in place, these counts cover empty, part full, exactly full, one past
        // it and further growth on the heap.
        for (int count : {0, 1, 3, 4, 5, 9, 40})
        {
            InlineVector<int, 4> v;
            std::vector<int> expected;
            for (int i = 0; i < count; ++i)
            {
                v.PushBack(i * 10);
                expected.push_back(i * 10);
            }
            EXPECT_EQ(Values(v), expected) << count;
            EXPECT_EQ(v.Size(), count);
            EXPECT_EQ(v.IsEmpty(), count == 0);
            // The in-place room is the lower bound, so even an empty vector reports at least 4.
            EXPECT_GE(v.Capacity(), std::max(count, 4));

            InlineVector<int, 4> copy(v);
            if (count > 0)
            {
                // Element 0 of v is 0, so a -1 there would mean that the copy still pointed at the
                // original's storage.
                copy[0] = -1;
                EXPECT_EQ(v[0], 0) << "a copy shares no storage";
            }
            copy = v;
            EXPECT_EQ(Values(copy), expected);

            // Pushing an element of the vector itself while it grows.
            if (count > 0)
            {
                // With count 4 this push is the one that leaves the in-place room, and its
                // argument refers to an element in the storage being left. The value 30 must still
                // arrive as the fifth element.
                v.PushBack(v[count - 1]);
                expected.push_back(expected.back());
                EXPECT_EQ(Values(v), expected);
            }
            // Source and target are the same vector, so the number of values to copy has to be the
            // size before the call: for count 3, the four values held become eight.
            v.Append(v);
            expected.insert(expected.end(), expected.begin(), expected.end());
            EXPECT_EQ(Values(v), expected);

            const int capacity = v.Capacity();
            v.Clear();
            EXPECT_TRUE(v.IsEmpty());
            EXPECT_EQ(v.Capacity(), capacity) << "a cleared vector keeps its room";
            v.PushBack(7);
            EXPECT_EQ(Values(v), std::vector<int>{7});
        }
        capture.ExpectNone();
    }

    TEST(InlineVector, RemoveTakesTheFirstEqualAndKeepsTheRestInOrder)
    {
        ReportCapture capture;
        struct Case
        {
            std::vector<int> values;
            int removed;
            std::vector<int> left;
        };
        // The cases remove the first, the last, the first of several equals and a middle value;
        // the last two hold more than four values and so live on the heap.
        const Case cases[] = {
            {{1, 2, 3}, 1, {2, 3}},
            {{1, 2, 3}, 3, {1, 2}},
            {{5, 1, 5, 2, 5, 3}, 5, {1, 5, 2, 5, 3}},
            {{1, 2, 3, 4, 5, 6, 7}, 4, {1, 2, 3, 5, 6, 7}},
        };
        for (const Case& c : cases)
        {
            InlineVector<int, 4> v;
            for (int value : c.values)
            {
                v.PushBack(value);
            }
            EXPECT_TRUE(v.Contains(c.removed));
            v.Remove(c.removed);
            EXPECT_EQ(Values(v), c.left);
            // An absent value is fine for RemoveIfPresent, while Remove below reports it.
            v.RemoveIfPresent(99);
            EXPECT_EQ(Values(v), c.left);
        }
        capture.ExpectNone();
        InlineVector<int, 4> v = Of<4>({1, 2});
        v.Remove(99);
        capture.Expect({u"found != end()"});
        EXPECT_EQ(Values(v), (std::vector<int>{1, 2}));
    }

    TEST(InlineVector, IndexIsCheckedAgainstTheCount)
    {
        ReportCapture capture;
        InlineVector<int, 4> v = Of<4>({1, 2});
        v[-1] = 7;
        capture.Expect({u"i >= 0"});
        // Two values are held, so index 2 is refused although the in-place room has four slots;
        // the read gives a default 0.
        EXPECT_EQ(v[2], 0);
        capture.Expect({u"i < m_Size"});
        v[3] = 7;
        capture.Expect({u"i < m_Size"});
        EXPECT_EQ(Values(v), (std::vector<int>{1, 2}));
    }

    // A reader that hands element addresses out reserves first: the
    // addresses then hold while the rest are pushed.
    TEST(InlineVector, ReservedRoomKeepsElementAddresses)
    {
        InlineVector<int, 2> v = Of<2>({1});
        // One value plus five more need room for six. Without this the vector would outgrow its
        // two in-place slots during the loop, and the addresses collected before that would
        // dangle.
        v.Reserve(v.Size() + 5);
        std::vector<int*> addresses;
        for (int i = 0; i < 5; ++i)
        {
            // PushBack returns a reference to the new element itself, which makes its address
            // worth keeping.
            addresses.push_back(&v.PushBack(0));
        }
        for (int i = 0; i < 5; ++i)
        {
            *addresses[size_t(i)] = i + 2;
        }
        EXPECT_EQ(Values(v), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
}
