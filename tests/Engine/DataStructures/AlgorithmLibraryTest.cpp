/*
 * Checks the free algorithms on ranges: finding a value, copying with and without a condition, and
 * splitting by a condition. Sources are read through iterators or plain pointers, and results are
 * appended to lists passed by pointer. The last test passes null for those lists and expects a
 * report with nothing written.
 */
#include "Engine/DataStructures/AlgorithmLibrary.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/List.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Turns a list into a vector so that contents and order can be compared with a literal in
        // one step.
        std::vector<int> Values(const List<int>& list)
        {
            return std::vector<int>(list.ConstBegin(), list.ConstEnd());
        }

        // Takes a second parameter so that CopyIf can be tried with an extra argument handed on to
        // the condition.
        bool IsAbove(int value, int limit)
        {
            return value > limit;
        }
    }

    TEST(Algorithm, FindWorksOverListsAndPlainRanges)
    {
        FixedVector<int, 8> v;
        for (int value : {3, 5, 5, 9})
        {
            v.Add(value);
        }
        const int* data = v.GetData();
        // The value 5 stands at positions 1 and 2, and the first one must be returned. A value
        // that is not there gives the end of the range, as with 4 below.
        EXPECT_EQ(Algorithm::Find(data, data + v.Size(), 5), data + 1);
        EXPECT_EQ(Algorithm::Find(data, data + v.Size(), 4), data + v.Size());

        List<int> list;
        for (int value : {3, 5, 9})
        {
            list.PushBack(value);
        }
        EXPECT_EQ(*Algorithm::Find(list.ConstBegin(), list.ConstEnd(), 9), 9);
        EXPECT_EQ(Algorithm::Find(list.Begin(), list.End(), 4), list.End());
    }

    TEST(Algorithm, CopiesAppendInRangeOrderAndLeaveTheSource)
    {
        List<int> source;
        for (int value : {1, 6, 2, 8})
        {
            source.PushBack(value);
        }
        List<int> all;
        // An element is put in beforehand to show that Copy appends and does not replace what the
        // destination holds.
        all.PushBack(0);
        Algorithm::Copy(source.ConstBegin(), source.ConstEnd(), &all);
        EXPECT_EQ(Values(all), (std::vector<int>{0, 1, 6, 2, 8}));

        List<int> big;
        Algorithm::CopyIf(source.ConstBegin(), source.ConstEnd(), &big, [](int value) { return value > 4; });
        EXPECT_EQ(Values(big), (std::vector<int>{6, 8}));

        List<int> aboveOne;
        // The trailing 1 reaches IsAbove as its limit, so 1 itself is left out and 6, 2 and 8 stay
        // in source order.
        Algorithm::CopyIf(source.ConstBegin(), source.ConstEnd(), &aboveOne, IsAbove, 1);
        EXPECT_EQ(Values(aboveOne), (std::vector<int>{6, 2, 8}));

        List<int> even;
        List<int> odd;
        Algorithm::Partition(source.ConstBegin(), source.ConstEnd(), &even, &odd, [](int value) { return value % 2 == 0; });
        EXPECT_EQ(Values(even), (std::vector<int>{6, 2, 8}));
        EXPECT_EQ(Values(odd), (std::vector<int>{1}));
        EXPECT_EQ(Values(source), (std::vector<int>{1, 6, 2, 8}));
    }

    TEST(Algorithm, MissingDestinationsAreReported)
    {
        ReportCapture capture;
        List<int> source;
        source.PushBack(1);
        // A typed pointer, since a bare nullptr would give a template no list type to deduce.
        List<int>* none = nullptr;
        List<int> some;
        Algorithm::Copy(source.ConstBegin(), source.ConstEnd(), none);
        Algorithm::CopyIf(source.ConstBegin(), source.ConstEnd(), none, [](int) { return true; });
        capture.Expect({u"pDest != NULL", u"pDest != NULL"});
        Algorithm::Partition(source.ConstBegin(), source.ConstEnd(), none, &some, [](int) { return true; });
        capture.Expect({u"pSucceededDest != NULL"});
        Algorithm::Partition(source.ConstBegin(), source.ConstEnd(), &some, none, [](int) { return true; });
        capture.Expect({u"pFailedDest != NULL"});
        // The condition accepts the element, so the second Partition call had something to put
        // into this list. It is still empty: one missing destination stops the whole call, not
        // just its own half.
        EXPECT_EQ(some.Size(), 0);
    }
}
