/*
 * Registers objects under integer IDs, records pointer slots to be filled later, and checks what
 * the resolving pass writes into them. Slots stay untouched until ResolvePendingPointers runs, so
 * a slot must outlive that call. Each test opens a ReportCapture before the map and takes expected
 * reports close to the step that raises them, so the ExpectNone calls further down cover the
 * remaining steps.
 */
#include "Engine/DataStructures/UIDMap.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        struct Thing
        {
            int value = 0;
        };
    }

    TEST(UIDMap, TheFirstRegistrationOfAnIDWinsAndPendingPointersFillInReadingOrder)
    {
        ReportCapture capture;
        Thing first{1};
        Thing second{2};
        Thing other{3};
        UIDMap<Thing> map;
        // A null object is a registration too: it makes the count below 4 with three things, and
        // slot 1 asks for its ID.
        map.Add(nullptr, -1);
        map.Add(&first, 7);
        map.Add(&other, 8);
        map.Add(&second, 7);
        capture.Expect({u"Find(uid) == NULL"});
        EXPECT_EQ(4, map.GetRegistrationCount()) << "the second registration is still kept";

        // Slots start out non-null, so a null written by the pass differs from a slot that was
        // never reached.
        Thing* slots[5] = {&other, &other, &other, &other, &other};
        const int32_t ids[5] = {7, -1, 8, 99, 7};
        for (int i = 0; i < 5; ++i)
        {
            map.AddPendingPointer(&slots[i], ids[i]);
        }
        EXPECT_EQ(&other, slots[0]) << "nothing is written before the pass";
        map.ResolvePendingPointers();
        capture.Expect({u"pInfo != 0"});
        EXPECT_EQ(&first, slots[0]);
        EXPECT_EQ(nullptr, slots[1]);
        EXPECT_EQ(&other, slots[2]);
        EXPECT_EQ(nullptr, slots[3]) << "an ID nobody registered";
        EXPECT_EQ(&first, slots[4]);

        // A null slot is reported and not recorded. The count of 5 also shows that the pass leaves
        // its pending pointers in the list.
        map.AddPendingPointer(nullptr, 7);
        capture.Expect({u"ppT != NULL"});
        EXPECT_EQ(5, map.GetPendingPointerCount());
    }

    // Many IDs, spread and clustered, duplicated and negative, checked
    // against the first registration of each (which is what the map must
    // answer) while the index grows through several sizes and the storage
    // through several blocks.
    TEST(UIDMap, FindsTheFirstRegistrationOfEveryID)
    {
        ReportCapture capture;
        std::vector<Thing> things(10000);
        std::vector<int32_t> ids;
        std::map<int32_t, Thing*> firstOfID;
        UIDMap<Thing> map;
        uint32_t state = 12345;
        size_t duplicates = 0;
        for (size_t i = 0; i < things.size(); ++i)
        {
            // Unsigned arithmetic wraps modulo 2^32, so each run draws the same IDs.
            state = state * 1664525u + 1013904223u;
            // Every third ID is spread over all of int32_t. The others lie between -499 and 5499
            // and come round again after 6000: i = 1 and i = 6001 both give -499.
            const int32_t id = i % 3 == 0 ? int32_t(state) : int32_t(i % 6000) - 500;
            // emplace leaves an existing key alone, so the reference keeps the first object, and a
            // false second marks a duplicate.
            duplicates += firstOfID.emplace(id, &things[i]).second ? 0 : 1;
            ids.push_back(id);
            map.Add(&things[i], id);
        }
        EXPECT_LT(0u, duplicates);
        EXPECT_EQ(duplicates, capture.TakeTexts().size());
        // Values at and just past the ends of the clustered IDs, and the limits of the type. One
        // that was never registered must give a null record, hence the test before pObject is
        // read.
        for (int32_t id : {-500, 0, 5499, 5500, INT32_MIN, INT32_MAX})
        {
            const auto known = firstOfID.find(id);
            const UIDMap<Thing>::UIDInfo* found = map.Find(id);
            EXPECT_EQ(known != firstOfID.end() ? known->second : nullptr, found != nullptr ? found->pObject : nullptr)
                << id;
        }
        std::vector<Thing*> slots(ids.size(), nullptr);
        for (size_t i = 0; i < ids.size(); ++i)
        {
            map.AddPendingPointer(&slots[i], ids[i]);
        }
        map.ResolvePendingPointers();
        for (size_t i = 0; i < ids.size(); ++i)
        {
            EXPECT_EQ(firstOfID[ids[i]], slots[i]) << i;
        }
        capture.ExpectNone();
        map.Free();
        EXPECT_EQ(0, map.GetRegistrationCount());
        EXPECT_EQ(nullptr, map.Find(-500));
    }
}

namespace Kvar::Test
{
    // A section rolled back leaves the map as its mark found it: what it
    // registered is not found (an ID it registered again finds the earlier
    // object), and what it recorded is not filled. Rolled back across the
    // index's growth, the index still finds every earlier registration.
    TEST(UIDMap, ARollBackForgetsWhatCameAfterTheMark)
    {
        ReportCapture capture;
        std::vector<Thing> things(300);
        UIDMap<Thing> map;
        map.Add(nullptr, -1);
        map.Add(&things[0], 5);
        Thing* kept = nullptr;
        map.AddPendingPointer(&kept, 5);
        const UIDMap<Thing>::Mark mark = map.GetMark();
        for (int i = 1; i < 300; ++i)
        {
            map.Add(&things[size_t(i)], 1000 + i);
        }
        map.Add(&things[1], 5);
        capture.Expect({u"Find(uid) == NULL"});
        // Starts at things[2], which is neither the object under 1001 before the rollback
        // (things[1]) nor the one after it (things[3]), so a write from either would show.
        Thing* dropped = &things[2];
        map.AddPendingPointer(&dropped, 1001);

        map.RollBack(mark);
        EXPECT_EQ(2, map.GetRegistrationCount());
        EXPECT_EQ(1, map.GetPendingPointerCount());
        EXPECT_EQ(nullptr, map.Find(1001));
        EXPECT_EQ(&things[0], map.Find(5)->pObject);
        // No report may follow from this: the rolled-back 1001 must not count as an earlier
        // registration.
        map.Add(&things[3], 1001);
        map.ResolvePendingPointers();
        EXPECT_EQ(&things[0], kept);
        EXPECT_EQ(&things[2], dropped) << "a pointer recorded after the mark is not written";
        capture.ExpectNone();
    }
}
