#include "Engine/DataStructures/BuiltOnFirstUse.h"

#include "ContainerProbes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <vector>

namespace Kvar::BuiltOnFirstUseTests
{
    using Test::Probe;
    using Test::ResetStats;
    using Test::Stats;

    TEST(BuiltOnFirstUse, BuildsOnceAtTheFirstAccessAndDestroysOnlyWhatWasBuilt)
    {
        ResetStats();
        {
            BuiltOnFirstUse<Probe> unused;
            BuiltOnFirstUse<Probe> used;
            EXPECT_EQ(Stats().defaultConstructed, 0);
            EXPECT_FALSE(used.IsBuilt());

            // A read through a const path builds it as well: an unbuilt value
            // reads as a default-constructed one.
            const BuiltOnFirstUse<Probe>& readOnly = used;
            EXPECT_EQ(readOnly->value, 0);
            EXPECT_TRUE(used.IsBuilt());
            used->value = 7;
            used.Get().value += 1;
            EXPECT_EQ((*readOnly).value, 8);
            EXPECT_EQ(&used.Get(), &readOnly.Get());
            EXPECT_EQ(Stats().defaultConstructed, 1);
            EXPECT_EQ(Stats().destroyed, 0);
            EXPECT_FALSE(unused.IsBuilt());
        }
        EXPECT_EQ(Stats().destroyed, 1);
        EXPECT_EQ(Stats().destroyedValues, std::vector<int>{8});
    }

    // The point of the wrapper: a global's storage stays as the loader left
    // it (untouched zero pages) until the value is used.
    TEST(BuiltOnFirstUse, ConstructionLeavesTheValuesStorageUnwritten)
    {
        struct Large
        {
            unsigned char bytes[3 * 4096] = {};
        };
        alignas(BuiltOnFirstUse<Large>) unsigned char memory[sizeof(BuiltOnFirstUse<Large>)];
        // Through volatile, so that the optimiser keeps the pattern although
        // a constructor follows (and reads what is really there).
        volatile unsigned char* bytes = memory;
        for (size_t i = 0; i < sizeof(memory); ++i)
        {
            bytes[i] = 0xAB;
        }
        auto* wrapper = ::new (static_cast<void*>(memory)) BuiltOnFirstUse<Large>;
        size_t written = 0;
        for (size_t i = 0; i < sizeof(memory); ++i)
        {
            written += bytes[i] != 0xAB ? 1 : 0;
        }
        EXPECT_LE(written, sizeof(void*)) << "only the flag may be written";
        EXPECT_EQ(wrapper->Get().bytes[4096], 0) << "built at its default";
        wrapper->~BuiltOnFirstUse<Large>();
    }
}
