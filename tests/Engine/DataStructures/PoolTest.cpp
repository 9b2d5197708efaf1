#include "Engine/DataStructures/Pool.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        const std::u16string FALLBACK =
            u"*** Pool's Allocated Space has been used up.  new / delete is being used as a fallback. ***\n";

        struct Slot16
        {
            unsigned char bytes[16];
        };

        struct Record
        {
            int a;
            float b;
            void* c;
        };

        struct Pair
        {
            Pair(int x, int y)
                : sum(x + y)
            {
            }
            int sum;
        };

        long Offset(const Pool& pool, const void* p)
        {
            return static_cast<const unsigned char*>(p) - pool.GetElementBlock();
        }
    }

    TEST(Pool, HandsOutSlotsInAddressOrderAndReusesTheLastFreed)
    {
        ReportCapture capture;
        Pool pool(16, 3);
        void* a = pool.Allocate<Slot16>();
        void* b = pool.Allocate<Slot16>();
        void* c = pool.Allocate<Slot16>();
        EXPECT_EQ(Offset(pool, a), 0);
        EXPECT_EQ(Offset(pool, b), 16);
        EXPECT_EQ(Offset(pool, c), 32);
        EXPECT_EQ(pool.GetFixedElementCount(), 3u);
        pool.Free(b);
        EXPECT_EQ(pool.GetFreeListHead(), b);
        EXPECT_EQ(pool.Allocate<Slot16>(), b);
        pool.Free(c);
        EXPECT_EQ(pool.GetFreeListHead(), c) << "the last slot of the block goes back on the list";
        pool.Free(a);
        pool.Free(b);
        EXPECT_EQ(pool.GetFixedElementCount(), 0u);
        capture.ExpectNone();
    }

    // Slots come back in whatever order their owners went; once every one
    // is back (a galaxy torn down) the next owners get the block from its
    // start again instead of the last ones' scattered order.
    TEST(Pool, APoolWhoseSlotsAllCameBackStartsOverInAddressOrder)
    {
        ReportCapture capture;
        Pool pool(16, 4);
        void* slots[3] = {pool.Allocate<Slot16>(), pool.Allocate<Slot16>(), pool.Allocate<Slot16>()};
        pool.Free(slots[0]);
        pool.Free(slots[2]);
        EXPECT_EQ(pool.Allocate<Slot16>(), slots[2]) << "while a slot is out, the last freed comes first";
        pool.Free(slots[2]);
        pool.Free(slots[1]);
        EXPECT_EQ(pool.GetFixedElementCount(), 0u);
        EXPECT_EQ(pool.GetFreeListHead(), nullptr);
        for (long offset : {0L, 16L, 32L, 48L})
        {
            void* slot = pool.Allocate<Slot16>();
            EXPECT_EQ(Offset(pool, slot), offset);
            std::memset(slot, 0xCD, sizeof(Slot16));
        }
        EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
        for (int i = 0; i < 4; ++i)
        {
            pool.Free(const_cast<unsigned char*>(pool.GetElementBlock()) + 16 * i);
        }
        capture.ExpectNone();
    }

    TEST(Pool, AFullPoolTakesFromTheHeapAndWarnsOnce)
    {
        for (bool canExceed : {true, false})
        {
            ReportCapture capture;
            Pool pool(16, 3);
            pool.SetCanExceedMaxNumElements(canExceed);
            void* slots[3];
            for (void*& slot : slots)
            {
                slot = pool.Allocate<Slot16>();
            }
            const void* freeHead = pool.GetFreeListHead();
            void* fourth = pool.Allocate<Slot16>();
            void* fifth = pool.Allocate<Slot16>();
            if (canExceed)
            {
                capture.Expect({FALLBACK});
            }
            else
            {
                capture.Expect({u"m_CanExceedMaxNumElements", FALLBACK, u"m_CanExceedMaxNumElements"});
            }
            EXPECT_EQ(pool.GetDynamicElementCount(), 2u);
            EXPECT_TRUE(Offset(pool, fourth) < 0 || Offset(pool, fourth) >= 48) << "the fourth element is not in the block";
            std::memset(fourth, 0xAB, sizeof(Slot16));
            pool.Free(fourth);
            EXPECT_EQ(pool.GetDynamicElementCount(), 1u);
            EXPECT_EQ(pool.GetFreeListHead(), freeHead);
            pool.Free(fifth);
            for (void* slot : slots)
            {
                pool.Free(slot);
            }
            EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
            capture.ExpectNone();
        }
    }

    // A full pool that churns takes each heap element back and hands it out
    // again, last returned first, before it asks the heap; a freed block
    // slot still comes before them; the capacity check reports a reused
    // element as it reports a new one; shutting down returns the kept
    // elements to the heap (the leak checker of the sanitizer build sees any
    // left).
    TEST(Pool, AFullPoolReusesTheHeapElementsThatCameBack)
    {
        for (bool canExceed : {true, false})
        {
            ReportCapture capture;
            Pool pool(16, 2);
            pool.SetCanExceedMaxNumElements(canExceed);
            void* block[2] = {pool.Allocate<Slot16>(), pool.Allocate<Slot16>()};
            void* first = pool.Allocate<Slot16>();
            void* second = pool.Allocate<Slot16>();
            pool.Free(first);
            pool.Free(second);
            EXPECT_EQ(pool.GetHeapFreeListHead(), second);
            EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
            EXPECT_EQ(pool.Allocate<Slot16>(), second);
            EXPECT_EQ(pool.Allocate<Slot16>(), first);
            EXPECT_EQ(pool.GetHeapFreeListHead(), nullptr);
            EXPECT_EQ(pool.GetDynamicElementCount(), 2u);

            pool.Free(block[1]);
            pool.Free(first);
            EXPECT_EQ(pool.Allocate<Slot16>(), block[1]) << "the block before the kept heap elements";
            EXPECT_EQ(pool.Allocate<Slot16>(), first);
            std::memset(first, 0xCD, sizeof(Slot16));
            if (canExceed)
            {
                capture.Expect({FALLBACK});
            }
            else
            {
                capture.Expect({u"m_CanExceedMaxNumElements", FALLBACK, u"m_CanExceedMaxNumElements",
                                u"m_CanExceedMaxNumElements", u"m_CanExceedMaxNumElements",
                                u"m_CanExceedMaxNumElements"});
            }
            for (void* element : {block[0], block[1], first, second})
            {
                pool.Free(element);
            }
            EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
            EXPECT_NE(pool.GetHeapFreeListHead(), nullptr);
            pool.Shutdown();
            EXPECT_EQ(pool.GetHeapFreeListHead(), nullptr);
            capture.ExpectNone();
        }
    }

    // Past its block a pool takes its elements from chunks that double, not
    // one heap call each: a mass launch that outgrows the last peak must not
    // ask the heap per unit. Elements come back and go out again as before,
    // and a shutdown with one still out keeps its chunk for its return.
    TEST(Pool, PastItsBlockAPoolTakesElementsFromDoublingChunks)
    {
        ReportCapture capture;
        Pool pool(16, 2);
        void* block[2] = {pool.Allocate<Slot16>(), pool.Allocate<Slot16>()};
        std::vector<unsigned char*> overflow;
        for (int i = 0; i < 1000; ++i)
        {
            overflow.push_back(static_cast<unsigned char*>(pool.Allocate<Slot16>()));
            std::memset(overflow.back(), i & 0xFF, sizeof(Slot16));
        }
        capture.Expect({FALLBACK});
        int chunks = 1;
        for (size_t i = 1; i < overflow.size(); ++i)
        {
            chunks += overflow[i] != overflow[i - 1] + 16 ? 1 : 0;
        }
        EXPECT_EQ(chunks, 5) << "64, 128, 256, 512 and 1024 elements";
        EXPECT_EQ(pool.GetDynamicElementCount(), 1000u);
        for (unsigned char* element : overflow)
        {
            pool.Free(element);
        }
        EXPECT_EQ(pool.Allocate<Slot16>(), overflow.back()) << "the last returned comes first";
        pool.Shutdown();
        EXPECT_EQ(pool.GetDynamicElementCount(), 1u);
        std::memset(overflow.back(), 0xEE, sizeof(Slot16));
        pool.Free(overflow.back());
        EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
        pool.Shutdown();
        EXPECT_EQ(pool.GetHeapFreeListHead(), nullptr);
        (void)block;
        capture.ExpectNone();
    }

    // A chunk of a megabyte and more comes from the system's pages and goes
    // back there, never to the heap (whose sanitizer allocator stops on a
    // block it did not make), on a plain shut-down and on one that waited for
    // its last element.
    TEST(Pool, ChunksOfAMegabyteComeFromTheSystemsPages)
    {
        ReportCapture capture;
        Pool pool(16, 2);
        void* block[2] = {pool.Allocate<Slot16>(), pool.Allocate<Slot16>()};
        // The chunks of 64 to 32,768 elements, then 65,536 of 16 bytes: a megabyte.
        constexpr size_t smallChunkElements = 65472;
        constexpr size_t count = smallChunkElements + 3000;
        std::vector<unsigned char*> overflow;
        for (size_t i = 0; i < count; ++i)
        {
            overflow.push_back(static_cast<unsigned char*>(pool.Allocate<Slot16>()));
            std::memset(overflow.back(), int(i & 0xFF), sizeof(Slot16));
        }
        capture.Expect({FALLBACK});
        for (size_t i = smallChunkElements + 1; i < count; ++i)
        {
            ASSERT_EQ(overflow[i], overflow[i - 1] + 16) << "one chunk serves the elements past the small ones";
        }
        for (size_t i = 0; i < count; ++i)
        {
            ASSERT_EQ(overflow[i][15], i & 0xFF);
            pool.Free(overflow[i]);
        }
        unsigned char* last = static_cast<unsigned char*>(pool.Allocate<Slot16>());
        EXPECT_EQ(last, overflow.back()) << "the last returned comes first";
        pool.Shutdown();
        EXPECT_EQ(pool.GetDynamicElementCount(), 1u);
        std::memset(last, 0xEE, sizeof(Slot16));
        pool.Free(last);
        pool.Shutdown();
        EXPECT_EQ(pool.GetHeapFreeListHead(), nullptr);
        (void)block;
        capture.ExpectNone();
    }

    // An element the heap made for a type larger than a slot serves a later
    // slot-sized element; one made for a smaller type is still a whole slot.
    TEST(Pool, KeptHeapElementsAreAlwaysAWholeSlot)
    {
        ReportCapture capture;
        Pool pool(sizeof(Record), 0);
        char* small = pool.New<char>('s');
        capture.Expect({FALLBACK});
        pool.Delete(small);
        Record* record = pool.New<Record>();
        EXPECT_EQ(static_cast<void*>(record), static_cast<void*>(small));
        record->c = record;
        pool.Delete(record);
        capture.ExpectNone();
    }

    TEST(Pool, EdgeCapacities)
    {
        ReportCapture capture;
        {
            Pool empty(16, 0);
            EXPECT_EQ(empty.GetElementBlock(), nullptr);
            void* p = empty.Allocate<Slot16>();
            capture.Expect({FALLBACK});
            EXPECT_EQ(empty.GetDynamicElementCount(), 1u);
            empty.Free(p);
        }
        {
            Pool one(16, 1);
            void* only = one.Allocate<Slot16>();
            EXPECT_EQ(Offset(one, only), 0);
            EXPECT_EQ(one.GetFreeListHead(), nullptr);
            one.Free(only);
            EXPECT_EQ(one.GetFreeListHead(), nullptr) << "nothing is out, so the pool starts over";
            EXPECT_EQ(one.Allocate<Slot16>(), only);
            one.Free(only);
        }
        capture.ExpectNone();
    }

    TEST(Pool, NothingIsAllocatedOrTouchedBeforeTheFirstAllocation)
    {
        // Global objects and statics own pools, and every run of the tool
        // builds them: an unused pool must cost nothing.
        ReportCapture capture;
        Pool pool(1024, 800);
        EXPECT_EQ(pool.GetElementBlock(), nullptr);
        EXPECT_EQ(pool.GetFreeListHead(), nullptr);
        EXPECT_EQ(pool.GetFixedElementMaxCount(), 800u);
        // Slots never handed out are not linked: a slot's first word is not
        // written until the slot is freed.
        unsigned char* first = static_cast<unsigned char*>(pool.Allocate<unsigned char[1024]>());
        ASSERT_NE(pool.GetElementBlock(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pool.GetElementBlock()) % 64, 0u) << "a heap block starts a cache line";
        EXPECT_EQ(Offset(pool, first), 0);
        std::memset(first + 1024, 0x5A, 1024);
        void* second = pool.Allocate<unsigned char[1024]>();
        EXPECT_EQ(Offset(pool, second), 1024);
        EXPECT_EQ(static_cast<unsigned char*>(second)[0], 0x5A) << "the slot was handed out as the caller left it";
        pool.Free(second);
        pool.Free(first);
        capture.ExpectNone();
    }

    // A pool prepared ahead of its first allocation (a galaxy's start-up,
    // for a pool its first tick takes from) hands out the slots it would
    // have handed out without it, large block or heap block; one owned by
    // its caller and not yet set up makes no block to trip the set-up.
    TEST(Pool, APreparedBlockHandsOutTheSameSlotsInTheSameOrder)
    {
        ReportCapture capture;
        constexpr uint32_t large = uint32_t((size_t(1) << 20) / sizeof(Slot16)) + 3;
        for (const uint32_t count : {large, 4u})
        {
            SCOPED_TRACE(count);
            Pool pool(sizeof(Slot16), count);
            pool.PrepareBlock();
            const unsigned char* block = pool.GetElementBlock();
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(pool.GetFixedElementCount(), 0u);
            EXPECT_EQ(pool.GetFreeListHead(), nullptr);
            void* a = pool.Allocate<Slot16>();
            void* b = pool.Allocate<Slot16>();
            EXPECT_EQ(Offset(pool, a), 0);
            EXPECT_EQ(Offset(pool, b), 16);
            pool.PrepareBlock();
            EXPECT_EQ(pool.GetElementBlock(), block) << "a pool with its block keeps it";
            void* c = pool.Allocate<Slot16>();
            EXPECT_EQ(Offset(pool, c), 32);
            pool.Free(c);
            pool.Free(b);
            pool.Free(a);
        }
        {
            Pool managed(sizeof(Record));
            managed.PrepareBlock();
            EXPECT_EQ(managed.GetElementBlock(), nullptr);
            managed.Initialize(4);
            managed.PrepareBlock();
            ASSERT_NE(managed.GetElementBlock(), nullptr);
            Record* record = managed.New<Record>();
            EXPECT_EQ(Offset(managed, record), 0);
            managed.Delete(record);
            managed.Shutdown();
        }
        capture.ExpectNone();
    }

    TEST(Pool, DestructionChecksThatEverythingCameBack)
    {
        ReportCapture capture;
        {
            Pool pool(16, 4);
            pool.Free(pool.Allocate<Slot16>());
        }
        capture.ExpectNone();
        {
            Pool pool(16, 4);
            (void)pool.Allocate<Slot16>();
        }
        capture.Expect({u"m_FixedElementCount == 0U"});
        {
            Pool pool(16, 1);
            void* inBlock = pool.Allocate<Slot16>();
            // Still out when the pool goes: its chunk goes with the pool,
            // as the block does, so the leak check stays quiet.
            (void)pool.Allocate<Slot16>();
            capture.Expect({FALLBACK});
            pool.Free(inBlock);
        }
        capture.Expect({u"m_DynamicElementCount == 0U"});
    }

    TEST(Pool, OwnerManagedPoolIsSetUpAndReleasedByItsOwner)
    {
        ReportCapture capture;
        {
            Pool pool(sizeof(Record));
            EXPECT_EQ(pool.GetElementBlock(), nullptr);
            pool.Initialize(8);
            EXPECT_EQ(pool.GetFixedElementMaxCount(), 8u);
            Record* record = pool.New<Record>();
            EXPECT_EQ(pool.GetFixedElementCount(), 1u);
            pool.Delete(record);
            pool.Shutdown();
            EXPECT_EQ(pool.GetElementBlock(), nullptr);
        }
        capture.ExpectNone();
        {
            Pool forgotten(sizeof(Record));
            forgotten.Initialize(2);
            forgotten.Free(forgotten.Allocate<Record>());
        }
        capture.Expect({u"m_pElements == NULL", u"m_FixedElementMaxCount == 0U"});
    }

    TEST(Pool, ALargeBlockServesEverySlotAndIsReleasedOnEveryPath)
    {
        // A block of a megabyte and more comes from the system's pages, which
        // the heap must never be asked to free (the sanitizer's allocator
        // stops on that): a pool built with its capacity, one set up and shut
        // down by its owner and then set up again, and one whose owner forgot
        // the shut-down.
        ReportCapture capture;
        constexpr uint32_t count = uint32_t((size_t(1) << 20) / sizeof(Slot16)) + 3;
        const auto fill = [](Pool& pool) {
            std::vector<Slot16*> slots;
            for (uint32_t i = 0; i < count; ++i)
            {
                slots.push_back(static_cast<Slot16*>(pool.Allocate<Slot16>()));
                ASSERT_EQ(Offset(pool, slots.back()), long(i) * long(sizeof(Slot16)));
                std::memset(slots.back(), int(i & 0xFF), sizeof(Slot16));
            }
            for (uint32_t i = 0; i < count; ++i)
            {
                ASSERT_EQ(slots[i]->bytes[15], i & 0xFF);
                pool.Free(slots[i]);
            }
        };
        {
            Pool owned(sizeof(Slot16), count);
            fill(owned);
        }
        {
            Pool managed(sizeof(Slot16));
            managed.Initialize(count);
            fill(managed);
            managed.Shutdown();
            EXPECT_EQ(managed.GetElementBlock(), nullptr);
            managed.Initialize(count);
            fill(managed);
            managed.Shutdown();
        }
        capture.ExpectNone();
        {
            Pool forgotten(sizeof(Slot16));
            forgotten.Initialize(count);
            fill(forgotten);
        }
        capture.Expect({u"m_pElements == NULL", u"m_FixedElementMaxCount == 0U"});
    }

    TEST(Pool, InitializingTwiceKeepsTheBlockInUse)
    {
        ReportCapture capture;
        Pool pool(16, 2);
        void* slot = pool.Allocate<Slot16>();
        const unsigned char* block = pool.GetElementBlock();
        pool.Initialize(5);
        capture.Expect({u"m_FixedElementCount == 0U", u"m_FixedElementMaxCount == 0U", u"m_pElements == NULL"});
        EXPECT_EQ(pool.GetElementBlock(), block);
        EXPECT_EQ(pool.GetFixedElementMaxCount(), 2u);
        pool.Free(slot);
        EXPECT_EQ(pool.GetFixedElementCount(), 0u);
        capture.ExpectNone();
    }

    TEST(Pool, TypesThatDoNotFitTheSlotsStayOutOfTheBlock)
    {
        ReportCapture capture;
        {
            Pool tiny(sizeof(void*) - 1, 4);
            capture.Expect({u"m_ElementSize >= sizeof(Node*)"});
            EXPECT_EQ(tiny.GetElementBlock(), nullptr);
            char* c = tiny.New<char>('x');
            capture.Expect({FALLBACK});
            EXPECT_EQ(*c, 'x');
            tiny.Delete(c);
            EXPECT_EQ(tiny.GetDynamicElementCount(), 0u);
        }
        {
            Pool small(8, 4);
            Record* record = small.New<Record>();
            capture.Expect({u"sizeof(T) <= m_ElementSize", FALLBACK});
            EXPECT_EQ(small.GetFixedElementCount(), 0u);
            EXPECT_EQ(small.GetDynamicElementCount(), 1u);
            record->c = nullptr;
            small.Delete(record);
            capture.Expect({u"sizeof(T) <= m_ElementSize"});
            EXPECT_EQ(small.GetDynamicElementCount(), 0u);
        }
        capture.ExpectNone();
    }

    TEST(Pool, NewValueInitialisesAndPassesArguments)
    {
        ReportCapture capture;
        Pool pool(sizeof(Record), 2);
        void* raw = pool.Allocate<Record>();
        std::memset(raw, 0x5A, sizeof(Record));
        pool.Free(raw);
        Record* record = pool.New<Record>();
        EXPECT_EQ(static_cast<void*>(record), raw);
        EXPECT_EQ(record->a, 0);
        EXPECT_EQ(record->b, 0.0f);
        EXPECT_EQ(record->c, nullptr);
        Pair* pair = pool.New<Pair>(2, 5);
        EXPECT_EQ(pair->sum, 7);
        int* number = pool.New<int>(41);
        capture.Expect({FALLBACK});
        EXPECT_EQ(*number, 41);
        pool.Delete(number);
        pool.Delete(pair);
        pool.Delete(record);
        capture.ExpectNone();
    }

    TEST(Pool, SlotsOfAnOddSizeCarryTheirLinksSafely)
    {
        ReportCapture capture;
        Pool pool(12, 5);
        void* slots[5];
        for (void*& slot : slots)
        {
            slot = pool.Allocate<char[12]>();
        }
        EXPECT_EQ(Offset(pool, slots[4]), 48);
        for (int i = 4; i >= 0; --i)
        {
            pool.Free(slots[i]);
        }
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(pool.Allocate<char[12]>(), slots[i]);
        }
        for (void* slot : slots)
        {
            pool.Free(slot);
        }
        capture.ExpectNone();
    }
}
