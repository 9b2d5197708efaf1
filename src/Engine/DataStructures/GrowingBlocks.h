#pragma once
// GrowingBlocks<Item>: a list of plain items that only grows, for a reader that
// records far more items than it can know in advance (a saved game's
// registrations and pointers). Items never move: block b holds
// FIRST_BLOCK_ITEMS << b items, so n items take about log2(n) blocks, nothing
// is copied as the list grows, and the blocks of a megabyte and more come as
// system pages put in place at once (Platform::AllocateLargeBlock) instead of
// faulting in page by page on their first write, which is most of what such a
// load costs. Items are left unconstructed until Add writes them.

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Platform/LargeBlock.h"

#include <bit>
#include <cstddef>
#include <new>
#include <type_traits>

namespace Kvar
{
    template <class Item>
    class GrowingBlocks
    {
        static_assert(std::is_trivially_copyable_v<Item> && std::is_trivially_destructible_v<Item>,
                      "items are plain data: blocks are freed without destroying them");

    public:
        static constexpr int FIRST_BLOCK_ITEMS = 4096;

        GrowingBlocks() = default;
        ~GrowingBlocks() { Clear(); }
        GrowingBlocks(const GrowingBlocks&) = delete;
        GrowingBlocks& operator=(const GrowingBlocks&) = delete;

        int Size() const { return m_Size; }

        // False, with nothing added, once the list holds as many items as an
        // int counts.
        bool Add(const Item& item)
        {
            const int block = BlockOf(m_Size);
            if (!Verify(block < MAX_BLOCKS))
            {
                return false;
            }
            if (m_Blocks[block].items == nullptr && !AllocateBlock(block))
            {
                return false;
            }
            ::new (&m_Blocks[block].items[m_Size - BlockStart(block)]) Item(item);
            ++m_Size;
            return true;
        }

        // Forgets the items from index size on (their blocks stay for reuse).
        void Truncate(int size)
        {
            if (Verify(size >= 0) && size < m_Size)
            {
                m_Size = size;
            }
        }

        Item& operator[](int i) { return At(i); }
        const Item& operator[](int i) const { return const_cast<GrowingBlocks*>(this)->At(i); }

        void Clear()
        {
            for (int b = 0; b < MAX_BLOCKS; ++b)
            {
                Block& block = m_Blocks[b];
                if (block.items != nullptr)
                {
                    if (block.isLarge)
                    {
                        Platform::FreeLargeBlock(block.items, BlockBytes(b));
                    }
                    else
                    {
                        ::operator delete(block.items);
                    }
                    block = Block{};
                }
            }
            m_Size = 0;
        }

    private:
        // Enough blocks for every index an int can hold.
        static constexpr int MAX_BLOCKS = 32 - std::countr_zero(unsigned(FIRST_BLOCK_ITEMS));

        struct Block
        {
            Item* items = nullptr;
            bool isLarge = false;
        };

        static int BlockOf(int i) { return std::bit_width(unsigned(i / FIRST_BLOCK_ITEMS) + 1u) - 1; }
        static int BlockStart(int block) { return FIRST_BLOCK_ITEMS * ((1 << block) - 1); }
        static size_t BlockBytes(int block) { return (size_t(FIRST_BLOCK_ITEMS) << block) * sizeof(Item); }

        bool AllocateBlock(int b)
        {
            const size_t bytes = BlockBytes(b);
            Block& block = m_Blocks[b];
            if (bytes >= Platform::LARGE_BLOCK_BYTES)
            {
                block.items = static_cast<Item*>(Platform::AllocateLargeBlock(bytes));
                block.isLarge = block.items != nullptr;
            }
            if (block.items == nullptr)
            {
                block.items = static_cast<Item*>(::operator new(bytes, std::nothrow));
            }
            return Verify(block.items != nullptr);
        }

        Item& At(int i)
        {
            if (!Verify(i >= 0 && i < m_Size))
            {
                return Detail::ScratchElement<Item>();
            }
            const int block = BlockOf(i);
            return m_Blocks[block].items[i - BlockStart(block)];
        }

        Block m_Blocks[MAX_BLOCKS];
        int m_Size = 0;
    };
}
