#pragma once
// FixedLoopVector<T, N>: a ring of at most N values that keeps the most recent
// ones of a series (statistics and market histories, trail segments).
//
// The ring has max size + 1 slots (max size is N unless Reset lowers it), so
// the slot after the newest element is always free and a full ring's end still
// differs from its beginning. Push drops the oldest value when the ring is
// full; PushBack into a full ring is a reported mistake and refuses the value.
// Elements never move: adding stores into the free slot, removing moves the
// begin index on.
//
// The archive form is "beginIndex", "currentSize", "maxSize" (unsigned ints)
// and one "value" per element, oldest first, in its slot. Numbers read back
// are checked against the ring before they are used: a stored file is
// untrusted input.

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

#include <type_traits>

namespace Kvar
{
    template <class T, int N>
    class FixedLoopVector
    {
        static_assert(N > 0, "a ring holds at least one value");

    public:
        static constexpr int MAX_SIZE = N;

        class Iterator
        {
        public:
            Iterator() = default;
            Iterator(FixedLoopVector* pVector, int index)
                : m_pVector(pVector)
                , m_Index(index)
            {
            }

            T& operator*() const
            {
                const bool aboveZero = Verify(m_Index >= 0);
                const bool belowMax = Verify(m_Index <= MAX_SIZE);
                if (!aboveZero || !belowMax || m_pVector == nullptr)
                {
                    return Detail::ScratchElement<T>();
                }
                return m_pVector->m_Elements[m_Index];
            }

            T* operator->() const { return &**this; }

            Iterator& operator++()
            {
                if (Verify(m_Index != -1) && m_pVector != nullptr)
                {
                    m_Index = m_pVector->Wrap(m_Index + 1);
                }
                return *this;
            }

            Iterator operator++(int)
            {
                Iterator copy = *this;
                ++*this;
                return copy;
            }

            bool operator==(const Iterator& rhs) const
            {
                Verify(m_pVector == rhs.m_pVector);
                return m_Index == rhs.m_Index;
            }

            bool operator!=(const Iterator& rhs) const { return !(*this == rhs); }

        private:
            FixedLoopVector* m_pVector = nullptr;
            int m_Index = -1;
        };

        FixedLoopVector() = default;

        void Reset(int maxSize)
        {
            if (!Verify(maxSize <= MAX_SIZE))
            {
                maxSize = MAX_SIZE;
            }
            if (!Verify(maxSize >= 0))
            {
                maxSize = 0;
            }
            m_BeginIndex = 0;
            m_CurrentSize = 0;
            m_MaxSize = maxSize;
        }

        int Size() const { return m_CurrentSize; }
        int MaxSize() const { return m_MaxSize; }
        bool IsFull() const { return m_CurrentSize >= m_MaxSize; }

        void PushBack(const T& value)
        {
            if (!Verify(Size() < MaxSize()))
            {
                return;
            }
            m_Elements[Wrap(m_BeginIndex + m_CurrentSize)] = value;
            ++m_CurrentSize;
        }

        // Returns true when the oldest value made room for this one.
        bool Push(const T& value)
        {
            if (m_CurrentSize < m_MaxSize)
            {
                PushBack(value);
                return false;
            }
            m_Elements[Wrap(m_BeginIndex + m_CurrentSize)] = value;
            m_BeginIndex = Wrap(m_BeginIndex + 1);
            return true;
        }

        void PopFront()
        {
            if (!Verify(m_CurrentSize >= 1))
            {
                return;
            }
            --m_CurrentSize;
            m_BeginIndex = Wrap(m_BeginIndex + 1);
        }

        // On an empty ring the report is followed by the free slot.
        T& Back() { return m_Elements[Wrap(m_BeginIndex + BackOffset())]; }
        const T& Back() const { return m_Elements[Wrap(m_BeginIndex + BackOffset())]; }

        // 0 is the oldest element. An index past the size is reported and
        // still lands on a slot of the ring.
        T& operator[](int i)
        {
            Verify(i < Size());
            return m_Elements[Wrap(m_BeginIndex + i)];
        }

        const T& operator[](int i) const
        {
            Verify(i < Size());
            return m_Elements[Wrap(m_BeginIndex + i)];
        }

        Iterator Begin() { return Iterator(this, m_BeginIndex); }
        Iterator End() { return Iterator(this, Wrap(m_BeginIndex + m_CurrentSize)); }
        Iterator begin() { return Begin(); }
        Iterator end() { return End(); }

        int GetBeginIndex() const { return m_BeginIndex; }

        void Write(Archive& archive) const
        {
            archive.WriteUnsignedInt(u"beginIndex", static_cast<unsigned int>(m_BeginIndex));
            archive.WriteUnsignedInt(u"currentSize", static_cast<unsigned int>(m_CurrentSize));
            archive.WriteUnsignedInt(u"maxSize", static_cast<unsigned int>(m_MaxSize));
            for (int i = 0; i < m_CurrentSize; ++i)
            {
                WriteValue(archive, m_Elements[Wrap(m_BeginIndex + i)]);
            }
        }

        // A ring that does not fit this type (max size above N, size above the
        // max size, begin outside the ring) is reported, cut to fit and fails
        // the read, so no slot outside the N + 1 is ever touched; a size the
        // rest of the input cannot hold leaves the ring empty.
        void Read(Archive& archive)
        {
            unsigned int beginIndex = 0;
            unsigned int currentSize = 0;
            unsigned int maxSize = static_cast<unsigned int>(MAX_SIZE);
            archive.ReadUnsignedInt(u"beginIndex", beginIndex);
            archive.ReadUnsignedInt(u"currentSize", currentSize);
            archive.ReadUnsignedInt(u"maxSize", maxSize);
            bool fits = true;
            if (!Verify(maxSize <= static_cast<unsigned int>(MAX_SIZE)))
            {
                maxSize = MAX_SIZE;
                fits = false;
            }
            if (!Verify(currentSize <= maxSize))
            {
                currentSize = maxSize;
                fits = false;
            }
            if (!Verify(beginIndex <= maxSize))
            {
                beginIndex = 0;
                fits = false;
            }
            if (!fits)
            {
                archive.SetReadFailed();
            }
            constexpr int smallestValueBytes = std::is_arithmetic_v<T> || std::is_enum_v<T> ? 4 : 1;
            if (!ArchiveCountedField::CheckCount(archive, u"currentSize", static_cast<int>(currentSize),
                                                 smallestValueBytes))
            {
                currentSize = 0;
            }
            m_MaxSize = static_cast<int>(maxSize);
            m_CurrentSize = static_cast<int>(currentSize);
            m_BeginIndex = static_cast<int>(beginIndex);
            for (int i = 0; i < m_CurrentSize; ++i)
            {
                ReadValue(archive, m_Elements[Wrap(m_BeginIndex + i)]);
            }
        }

    private:
        int BackOffset() const
        {
            Verify(m_CurrentSize >= 1);
            return m_CurrentSize - 1;
        }

        // Any position, however far off, lands in 0 .. max size.
        int Wrap(int position) const
        {
            const int length = m_MaxSize + 1;
            int wrapped = position % length;
            if (wrapped < 0)
            {
                wrapped += length;
            }
            return wrapped;
        }

        // Numbers are stored in their unsigned-int or float form, records as
        // sub-objects.
        static void WriteValue(Archive& archive, const T& value)
        {
            if constexpr (std::is_floating_point_v<T>)
            {
                float number = static_cast<float>(value);
                archive.WriteFloat(u"value", number);
            }
            else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            {
                unsigned int number = static_cast<unsigned int>(value);
                archive.WriteUnsignedInt(u"value", number);
            }
            else
            {
                archive.WriteObject(u"value", const_cast<T&>(value));
            }
        }

        static void ReadValue(Archive& archive, T& value)
        {
            if constexpr (std::is_floating_point_v<T>)
            {
                float number = static_cast<float>(value);
                archive.ReadFloat(u"value", number);
                value = static_cast<T>(number);
            }
            else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            {
                unsigned int number = static_cast<unsigned int>(value);
                archive.ReadUnsignedInt(u"value", number);
                value = static_cast<T>(number);
            }
            else
            {
                archive.ReadObject(u"value", value);
            }
        }

        int m_BeginIndex = 0;
        int m_CurrentSize = 0;
        int m_MaxSize = N;
        T m_Elements[N + 1]{};
    };
}
