#pragma once
// The pieces a List is made of: its nodes and its two iterator kinds.
//
// A node holds its links, one element by value and the list it was made for.
// The owner is kept untyped (the node type does not depend on the node
// factory); lists compare it with themselves to refuse positions of another
// list. An iterator is one node pointer; the sentinel of a list is its
// one-past-the-end position, and an iterator that was never placed holds no
// node: dereferencing or stepping it is reported and goes nowhere.

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

#include <cstddef>
#include <iterator>

namespace Kvar
{
    template <class T>
    struct ListNode
    {
        explicit ListNode(const void* pOwnerList)
            : m_pOwnerList(pOwnerList)
        {
        }

        ListNode* m_pNext = nullptr;
        ListNode* m_pPrev = nullptr;
        T m_Value{};
        const void* m_pOwnerList;
    };

    template <class T>
    class ListIteratorBase
    {
    public:
        ListNode<T>* GetInternalNodePtr() const { return m_pNode; }

        bool operator==(const ListIteratorBase& other) const { return m_pNode == other.m_pNode; }
        bool operator!=(const ListIteratorBase& other) const { return m_pNode != other.m_pNode; }

    protected:
        ListIteratorBase() = default;
        explicit ListIteratorBase(ListNode<T>* pNode)
            : m_pNode(pNode)
        {
        }

        T& GetValue() const
        {
            if (!Verify(m_pNode != NULL))
            {
                return Detail::ScratchElement<T>();
            }
            return m_pNode->m_Value;
        }

        void Step()
        {
            if (Verify(m_pNode != NULL))
            {
                m_pNode = m_pNode->m_pNext;
            }
        }

        ListNode<T>* m_pNode = nullptr;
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
        explicit ListIterator(ListNode<T>* pNode)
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
        explicit ListConstIterator(ListNode<T>* pNode)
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
