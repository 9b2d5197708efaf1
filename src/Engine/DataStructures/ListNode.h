#pragma once
// The pieces a List is made of: its links, its nodes and its two iterator
// kinds.
//
// ListLinks are a position's links and the list it was made for; a list's
// sentinel is a ListLinks alone, the first member of the list object, so a
// sentinel is the one position whose owner is its own address. A ListNode adds
// one element by value. The owner is kept untyped (the node type does not
// depend on the node factory); lists compare it with themselves to refuse
// positions of another list. An iterator is one links pointer; the sentinel of
// a list is its one-past-the-end position, which dereferences to a default T
// that belongs to no list. An iterator that was never placed holds no links:
// dereferencing or stepping it is reported and goes nowhere.

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

#include <cstddef>
#include <iterator>

namespace Kvar
{
    template <class T>
    struct ListLinks
    {
        bool IsSentinel() const { return m_pOwnerList == this; }

        ListLinks* m_pNext = nullptr;
        ListLinks* m_pPrev = nullptr;
        const void* m_pOwnerList = nullptr;
    };

    template <class T>
    struct ListNode : ListLinks<T>
    {
        explicit ListNode(const void* pOwnerList)
        {
            this->m_pOwnerList = pOwnerList;
        }

        T m_Value{};
    };

    template <class T>
    class ListIteratorBase
    {
    public:
        ListLinks<T>* GetInternalNodePtr() const { return m_pNode; }

        bool operator==(const ListIteratorBase& other) const { return m_pNode == other.m_pNode; }
        bool operator!=(const ListIteratorBase& other) const { return m_pNode != other.m_pNode; }

    protected:
        ListIteratorBase() = default;
        explicit ListIteratorBase(ListLinks<T>* pNode)
            : m_pNode(pNode)
        {
        }

        T& GetValue() const
        {
            if (!Verify(m_pNode != NULL) || m_pNode->IsSentinel())
            {
                return Detail::ScratchElement<T>();
            }
            return static_cast<ListNode<T>*>(m_pNode)->m_Value;
        }

        void Step()
        {
            if (Verify(m_pNode != NULL))
            {
                m_pNode = m_pNode->m_pNext;
            }
        }

        ListLinks<T>* m_pNode = nullptr;
    };

    template <class T>
    class ListIterator : public ListIteratorBase<T>
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        ListIterator() = default;
        explicit ListIterator(ListLinks<T>* pNode)
            : ListIteratorBase<T>(pNode)
        {
        }

        T& operator*() const { return this->GetValue(); }
        T* operator->() const { return &this->GetValue(); }

        ListIterator& operator++()
        {
            this->Step();
            return *this;
        }

        ListIterator operator++(int)
        {
            ListIterator copy = *this;
            this->Step();
            return copy;
        }
    };

    template <class T>
    class ListConstIterator : public ListIteratorBase<T>
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        ListConstIterator() = default;
        explicit ListConstIterator(ListLinks<T>* pNode)
            : ListIteratorBase<T>(pNode)
        {
        }
        ListConstIterator(const ListIterator<T>& other)
            : ListIteratorBase<T>(other.GetInternalNodePtr())
        {
        }

        const T& operator*() const { return this->GetValue(); }
        const T* operator->() const { return &this->GetValue(); }

        ListConstIterator& operator++()
        {
            this->Step();
            return *this;
        }

        ListConstIterator operator++(int)
        {
            ListConstIterator copy = *this;
            this->Step();
            return copy;
        }
    };
}
