#include "Engine/Platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace Kvar::Test
{
    TEST(LargeBlock, ABlockIsZeroedWritableAndPageAligned)
    {
        // Sizes that do not fill their last page, below and above a huge
        // page; pages put in place at once and at their first write.
        for (auto allocate : {&Platform::AllocateLargeBlock, &Platform::ReserveLargeBlock})
        {
            for (size_t bytes : {Platform::LARGE_BLOCK_BYTES + 5, (size_t(5) << 20) + 123})
            {
                auto* block = static_cast<unsigned char*>(allocate(bytes));
                ASSERT_NE(block, nullptr) << bytes;
                EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 4096, 0u);
                EXPECT_EQ(block[0], 0);
                EXPECT_EQ(block[bytes / 2], 0);
                EXPECT_EQ(block[bytes - 1], 0);
                std::memset(block, 0xA5, bytes);
                EXPECT_EQ(block[bytes - 1], 0xA5);
                Platform::FreeLargeBlock(block, bytes);
            }
        }
    }

    TEST(LargeBlock, NothingIsNoBlock)
    {
        EXPECT_EQ(Platform::AllocateLargeBlock(0), nullptr);
        EXPECT_EQ(Platform::ReserveLargeBlock(0), nullptr);
        Platform::FreeLargeBlock(nullptr, 0);
    }
}
