#pragma once
// DynamicArray<T>: a heap block of exactly Size() elements whose size is set
// as a whole. SetSize replaces every element with a default one (owners refill
// by index); Resize grows and keeps what was there, for byte buffers that grow
// to exactly the size their next write needs. No spare capacity, no adding or
// removing of single elements, and the block belongs to this array alone (a
// copy makes its own).

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

#include <utility>

namespace Kvar
{
    template <class T>
    class DynamicArray
    {
    public:
        DynamicArray() = default;

        DynamicArray(const DynamicArray& other)
        {
            *this = other;
        }

        DynamicArray(DynamicArray&& other) noexcept
            : m_Size(std::exchange(other.m_Size, 0))
            , m_pElements(std::exchange(other.m_pElements, nullptr))
        {
        }

        ~DynamicArray()
        {
            delete[] m_pElements;
        }

        DynamicArray& operator=(const DynamicArray& other)
        {
            if (&other != this)
            {
                T* newElements = new T[other.m_Size];
                for (int i = 0; i < other.m_Size; ++i)
                {
                    newElements[i] = other.m_pElements[i];
                }
                delete[] m_pElements;
                m_pElements = newElements;
                m_Size = other.m_Size;
            }
            return *this;
        }

        DynamicArray& operator=(DynamicArray&& other) noexcept
        {
            if (&other != this)
            {
                delete[] m_pElements;
                m_pElements = std::exchange(other.m_pElements, nullptr);
                m_Size = std::exchange(other.m_Size, 0);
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
            T* newElements = new T[newSize];
            delete[] m_pElements;
            m_pElements = newElements;
            m_Size = newSize;
        }

        // The array may only grow; a smaller size is reported and keeps only
        // the elements that fit.
        void Resize(int newSize)
        {
            if (!Verify(newSize >= 0))
            {
                return;
            }
            T* newElements = new T[newSize];
            VerifyText(newSize >= m_Size, u"newSize >= size");
            const int keep = m_Size < newSize ? m_Size : newSize;
            for (int i = 0; i < keep; ++i)
            {
                newElements[i] = std::move(m_pElements[i]);
            }
            delete[] m_pElements;
            m_pElements = newElements;
            m_Size = newSize;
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

        int m_Size = 0;
        T* m_pElements = nullptr;
    };
}
