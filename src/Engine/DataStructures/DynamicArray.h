#pragma once
// DynamicArray<T>: a heap block of exactly Size() elements whose size is set
// as a whole. SetSize replaces every element with a default one (owners refill
// by index); SetSizeForOverwrite does the same for plain records without
// constructing them, for readers that write every element straight away;
// Resize grows and keeps what was there, for byte buffers that grow to
// exactly the size their next write needs. No spare capacity, no adding or
// removing of single elements, and the block belongs to this array alone (a
// copy makes its own).
//
// A block of Platform::LARGE_BLOCK_BYTES or more comes from the system's
// pages (Platform/LargeBlock.h), put in place before it is handed out, so
// filling a mesh's arrays does not fault page by page.

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Platform/LargeBlock.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Kvar
{
    template <class T>
    class DynamicArray
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "elements have the heap's alignment at most");

    public:
        DynamicArray() = default;

        DynamicArray(const DynamicArray& other)
        {
            *this = other;
        }

        DynamicArray(DynamicArray&& other) noexcept
            : m_Size(std::exchange(other.m_Size, 0))
            , m_pElements(std::exchange(other.m_pElements, nullptr))
            , m_IsLargeBlock(std::exchange(other.m_IsLargeBlock, false))
        {
        }

        ~DynamicArray()
        {
            Release();
        }

        DynamicArray& operator=(const DynamicArray& other)
        {
            if (&other != this)
            {
                bool isLargeBlock = false;
                T* newElements = Allocate(other.m_Size, isLargeBlock);
                for (int i = 0; i < other.m_Size; ++i)
                {
                    ::new (static_cast<void*>(newElements + i)) T(other.m_pElements[i]);
                }
                Replace(newElements, other.m_Size, isLargeBlock);
            }
            return *this;
        }

        DynamicArray& operator=(DynamicArray&& other) noexcept
        {
            if (&other != this)
            {
                Release();
                m_pElements = std::exchange(other.m_pElements, nullptr);
                m_Size = std::exchange(other.m_Size, 0);
                m_IsLargeBlock = std::exchange(other.m_IsLargeBlock, false);
            }
            return *this;
        }

        // Every call reallocates and every old element is lost. A negative size
        // is reported and changes nothing.
        void SetSize(int newSize)
        {
            if (!Verify(newSize >= 0))
            {
                return;
            }
            bool isLargeBlock = false;
            T* newElements = Allocate(newSize, isLargeBlock);
            for (int i = 0; i < newSize; ++i)
            {
                // Default-initialised, as new T[n] makes them.
                ::new (static_cast<void*>(newElements + i)) T;
            }
            Replace(newElements, newSize, isLargeBlock);
        }

        // SetSize for plain records that the caller overwrites one by one
        // before anything reads them: the elements are not constructed, so
        // their values are unspecified until written.
        void SetSizeForOverwrite(int newSize)
        {
            static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                          "only plain records can be left unconstructed");
            if (!Verify(newSize >= 0))
            {
                return;
            }
            bool isLargeBlock = false;
            T* newElements = Allocate(newSize, isLargeBlock);
            Replace(newElements, newSize, isLargeBlock);
        }

        // The array may only grow; a smaller size is reported and keeps only
        // the elements that fit.
        void Resize(int newSize)
        {
            if (!Verify(newSize >= 0))
            {
                return;
            }
            bool isLargeBlock = false;
            T* newElements = Allocate(newSize, isLargeBlock);
            VerifyText(newSize >= m_Size, u"newSize >= size");
            const int keep = m_Size < newSize ? m_Size : newSize;
            for (int i = 0; i < keep; ++i)
            {
                ::new (static_cast<void*>(newElements + i)) T(std::move(m_pElements[i]));
            }
            for (int i = keep; i < newSize; ++i)
            {
                ::new (static_cast<void*>(newElements + i)) T;
            }
            Replace(newElements, newSize, isLargeBlock);
        }

        T& operator[](int i)
        {
            return IsIndexValid(i) ? m_pElements[i] : Detail::ScratchElement<T>();
        }

        const T& operator[](int i) const
        {
            return IsIndexValid(i) ? m_pElements[i] : Detail::ScratchElement<T>();
        }

        int Size() const { return m_Size; }

        T* GetData() { return m_pElements; }
        const T* GetData() const { return m_pElements; }

        T* begin() { return m_pElements; }
        T* end() { return m_pElements + m_Size; }
        const T* begin() const { return m_pElements; }
        const T* end() const { return m_pElements + m_Size; }

    private:
        bool IsIndexValid(int i) const
        {
            const bool aboveZero = Verify(i >= 0);
            const bool belowSize = VerifyText(i < m_Size, u"i < size");
            return aboveZero && belowSize;
        }

        // Storage for count elements, none constructed; a large block where
        // the system gives one, the heap otherwise (also for 0 elements, so
        // the data pointer of an array that was sized is never null).
        static T* Allocate(int count, bool& isLargeBlock)
        {
            const size_t bytes = size_t(count) * sizeof(T);
            isLargeBlock = false;
            if (bytes >= Platform::LARGE_BLOCK_BYTES)
            {
                if (void* block = Platform::AllocateLargeBlock(bytes))
                {
                    isLargeBlock = true;
                    return static_cast<T*>(block);
                }
            }
            return static_cast<T*>(::operator new(bytes));
        }

        // The old elements go last first, as delete[] takes them.
        void Release()
        {
            if (m_pElements == nullptr)
            {
                return;
            }
            if constexpr (!std::is_trivially_destructible_v<T>)
            {
                for (int i = m_Size; i > 0; --i)
                {
                    m_pElements[i - 1].~T();
                }
            }
            if (m_IsLargeBlock)
            {
                Platform::FreeLargeBlock(m_pElements, size_t(m_Size) * sizeof(T));
            }
            else
            {
                ::operator delete(m_pElements);
            }
            m_pElements = nullptr;
            m_Size = 0;
            m_IsLargeBlock = false;
        }

        void Replace(T* newElements, int newSize, bool isLargeBlock)
        {
            Release();
            m_pElements = newElements;
            m_Size = newSize;
            m_IsLargeBlock = isLargeBlock;
        }

        int m_Size = 0;
        T* m_pElements = nullptr;
        bool m_IsLargeBlock = false;
    };
}
