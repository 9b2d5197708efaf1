#pragma once
// List<T, F>: the engine's linked list, a circular doubly linked ring of nodes
// around one sentinel. Each node holds one element by value, its links and
// the list it was made for; the nodes come from the node factory F (the heap,
// or a static pool shared by every list of the type). The sentinel is links
// only and lives in the list object itself: making or destroying an empty
// list asks the factory for nothing, and a list's end lies beside its size.
//
// Guarantees:
// - A list is four words (the sentinel's two links and owner, and the size),
//   so lists sit by value in records and fixed arrays. Copying a list copies
//   its elements into new nodes; a copy, like an assignment, leaves the
//   source's nodes and positions where they were.
// - Insertion and erasure at a known position are constant time and leave
//   every other position valid; erasing a position invalidates only it.
// - Positions are checked: inserting at a position of another list, or
//   erasing one, is reported and refused; an iterator with no node is
//   reported and goes nowhere. A pooled list never fails for lack of nodes.
// - Sort is a stable merge sort that relinks nodes, never copies elements.
//   Reverse and Shuffle relink too, so positions taken before them still
//   stand on the same elements.
//
// There is no decrement: the last element is ConstLast(). End() dereferences
// to a default T that belongs to no list.

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/ListNode.h"
#include "Engine/DataStructures/ListNodeFactory.h"
#include "Engine/DataStructures/RemainingIndexSet.h"
#include "Engine/Debug/Verify.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Kvar
{
    template <class T, class F = ListNodeFactory_Dumb<T>>
    class List
    {
    public:
        using Links = ListLinks<T>;
        using Node = ListNode<T>;
        using Iterator = ListIterator<T>;
        using ConstIterator = ListConstIterator<T>;
        using Factory = F;

        List()
        {
            // The sentinel's address is the list's: that is how a position
            // knows it is an end (ListLinks::IsSentinel).
            static_assert(std::is_standard_layout_v<List>, "the sentinel is the list's first member");
            m_Sentinel.m_pNext = &m_Sentinel;
            m_Sentinel.m_pPrev = &m_Sentinel;
            m_Sentinel.m_pOwnerList = this;
        }

        List(const List& other)
            : List()
        {
            Insert(Begin(), other.ConstBegin(), other.ConstEnd());
        }

        ~List()
        {
            Clear();
            Verify(m_Sentinel.m_pNext == &m_Sentinel);
            Verify(m_Sentinel.m_pPrev == &m_Sentinel);
        }

        List& operator=(const List& other)
        {
            if (&other != this)
            {
                Clear();
                Insert(Begin(), other.ConstBegin(), other.ConstEnd());
            }
            return *this;
        }

        bool operator==(const List& other) const
        {
            if (m_Size != other.m_Size)
            {
                return false;
            }
            const Links* a = m_Sentinel.m_pNext;
            const Links* b = other.m_Sentinel.m_pNext;
            for (; a != &m_Sentinel; a = a->m_pNext, b = b->m_pNext)
            {
                if (!(ValueOf(a) == ValueOf(b)))
                {
                    return false;
                }
            }
            return true;
        }

        int Size() const { return m_Size; }
        bool IsEmpty() const { return m_Size == 0; }

        void Append(const List& other)
        {
            Insert(End(), other.ConstBegin(), other.ConstEnd());
        }

        Iterator Begin() { return Iterator(m_Sentinel.m_pNext); }
        Iterator End() { return Iterator(&m_Sentinel); }
        ConstIterator ConstBegin() const { return ConstIterator(m_Sentinel.m_pNext); }
        ConstIterator ConstEnd() const { return ConstIterator(Sentinel()); }
        ConstIterator ConstLast() const { return ConstIterator(m_Sentinel.m_pPrev); }

        Iterator begin() { return Begin(); }
        Iterator end() { return End(); }
        ConstIterator begin() const { return ConstBegin(); }
        ConstIterator end() const { return ConstEnd(); }

        // An index outside 0 .. Size() - 1 yields Begin().
        Iterator GetIterator(int index) { return Iterator(NodeAt(index)); }

        // As GetIterator, but an index out of range is reported (-1 passes).
        ConstIterator ConstGetIterator(int index) const
        {
            Verify(index < Size());
            Verify(index >= -1);
            return ConstIterator(NodeAt(index));
        }

        // The first element is 0; a position the walk never meets (End(), or
        // a node of another list) yields Size() - 1, an empty list -1.
        int GetIndexOf(const ConstIterator& position) const
        {
            int index = -1;
            for (const Links* node = m_Sentinel.m_pNext; node != &m_Sentinel; node = node->m_pNext)
            {
                ++index;
                if (node == position.GetInternalNodePtr())
                {
                    break;
                }
            }
            return index;
        }

        // The new node stands immediately before where.
        Iterator Insert(Iterator where, const T& value)
        {
            Links* whereNode = where.GetInternalNodePtr();
            if (!IsOwnPosition(whereNode))
            {
                return End();
            }
            Node* node = F::CreateNode(this);
            node->m_Value = value;
            LinkBefore(whereNode, node, node);
            ++m_Size;
            return Iterator(node);
        }

        // Copies of [srcBegin, srcEnd), in their order, immediately before
        // where. The copies are chained apart and linked in at the end, so a
        // range of this very list is copied as it stood.
        void Insert(Iterator where, ConstIterator srcBegin, ConstIterator srcEnd)
        {
            Links* whereNode = where.GetInternalNodePtr();
            if (!IsOwnPosition(whereNode))
            {
                return;
            }
            const Links* source = srcBegin.GetInternalNodePtr();
            const Links* sourceEnd = srcEnd.GetInternalNodePtr();
            if (!VerifyText(source != NULL && sourceEnd != NULL && source->m_pOwnerList == sourceEnd->m_pOwnerList,
                            u"srcBegin.GetInternalNodePtr()->m_pOwnerList == srcEnd.GetInternalNodePtr()->m_pOwnerList"))
            {
                return;
            }
            Links* first = nullptr;
            Links* last = nullptr;
            int count = 0;
            for (; source != sourceEnd; source = source->m_pNext)
            {
                Node* node = F::CreateNode(this);
                node->m_Value = ValueOf(source);
                if (last == nullptr)
                {
                    first = node;
                }
                else
                {
                    last->m_pNext = node;
                    node->m_pPrev = last;
                }
                last = node;
                ++count;
            }
            if (first != nullptr)
            {
                LinkBefore(whereNode, first, last);
                m_Size += count;
            }
        }

        T& PushBack(const T& value) { return ValueOf(Insert(End(), value).GetInternalNodePtr()); }
        T& PushFront(const T& value) { return ValueOf(Insert(Begin(), value).GetInternalNodePtr()); }

        // Room for one more element, to be filled in place.
        T& PushBack()
        {
            const T value{};
            return PushBack(value);
        }

        // NULL when an equal element is present; the list is then unchanged.
        T* PushBackUnique(const T& value)
        {
            return Contains(value) ? NULL : &PushBack(value);
        }

        T* PushFrontUnique(const T& value)
        {
            return Contains(value) ? NULL : &PushFront(value);
        }

        // Returns the position that followed where. Erasing End() changes
        // nothing and yields Begin(); a position of another list is reported
        // and left alone.
        Iterator Erase(Iterator where)
        {
            Links* node = where.GetInternalNodePtr();
            if (!VerifyText(node != NULL, u"m_pNode != NULL"))
            {
                return End();
            }
            const Iterator next(node->m_pNext);
            if (node == &m_Sentinel)
            {
                return next;
            }
            if (!VerifyText(node->m_pOwnerList == this, u"where.GetInternalNodePtr()->m_pOwnerList == this"))
            {
                return next;
            }
            Unlink(node);
            --m_Size;
            F::DestroyNode(static_cast<Node*>(node));
            return next;
        }

        // Erases [first, last) front to back; a range never runs past End().
        void Erase(Iterator first, Iterator last)
        {
            Links* node = first.GetInternalNodePtr();
            Links* const stop = last.GetInternalNodePtr();
            while (node != stop)
            {
                if (!VerifyText(node != NULL, u"m_pNode != NULL") || node == &m_Sentinel)
                {
                    return;
                }
                Links* next = node->m_pNext;
                Erase(Iterator(node));
                node = next;
            }
        }

        void Clear()
        {
            if (m_Size == 0)
            {
                return;
            }
            Links* node = m_Sentinel.m_pNext;
            while (node != &m_Sentinel)
            {
                Links* next = node->m_pNext;
                F::DestroyNode(static_cast<Node*>(node));
                node = next;
            }
            m_Sentinel.m_pNext = &m_Sentinel;
            m_Sentinel.m_pPrev = &m_Sentinel;
            m_Size = 0;
        }

        Iterator PopFront() { return Erase(Begin()); }

        // The value must be present; an absent one is reported.
        void Remove(const T& value)
        {
            const Iterator i = Find(value);
            if (Verify(i != End()))
            {
                Erase(i);
            }
        }

        void RemoveIfPresent(const T& value)
        {
            const Iterator i = Find(value);
            if (i != End())
            {
                Erase(i);
            }
        }

        Iterator Find(const T& value) { return Iterator(FindNode(value)); }
        ConstIterator ConstFind(const T& value) const { return ConstIterator(FindNode(value)); }
        bool Contains(const T& value) const { return FindNode(value) != &m_Sentinel; }

        // Stable: on a tie the element that came first stays first. compare
        // answers true when its first argument must come before its second;
        // a function object is called by reference, so it may keep state.
        template <class Compare>
        void Sort(Compare compare)
        {
            if (m_Size < 2)
            {
                return;
            }
            List carry;
            List bins[BIN_COUNT];
            int maxBin = 0;
            while (m_Size != 0)
            {
                Links* first = m_Sentinel.m_pNext;
                carry.Splice(carry.m_Sentinel.m_pNext, *this, first, first->m_pNext, 1);
                int bin = 0;
                for (; bin < maxBin && bins[bin].m_Size != 0; ++bin)
                {
                    bins[bin].Merge(carry, compare);
                    Swap(bins[bin], carry);
                }
                if (bin == BIN_COUNT - 1)
                {
                    bins[BIN_COUNT - 2].Merge(carry, compare);
                }
                else
                {
                    Swap(bins[bin], carry);
                    if (bin == maxBin)
                    {
                        ++maxBin;
                    }
                }
            }
            for (int bin = 1; bin < maxBin; ++bin)
            {
                bins[bin].Merge(bins[bin - 1], compare);
            }
            if (Verify(maxBin > 0))
            {
                Swap(*this, bins[maxBin - 1]);
            }
        }

        void Reverse()
        {
            Links* node = &m_Sentinel;
            do
            {
                Links* next = node->m_pNext;
                node->m_pNext = node->m_pPrev;
                node->m_pPrev = next;
                node = next;
            } while (node != &m_Sentinel);
        }

        // One RandomIndex draw per element, with ranges Size(), Size() - 1,
        // ..., 1; each draw k moves the k-th of the elements not yet placed
        // (in their old order) to the back. The stream is any type with
        // int RandomIndex(int).
        template <class Stream>
        static void Shuffle(Stream& stream, List& list)
        {
            const int count = list.m_Size;
            if (count == 0)
            {
                return;
            }
            // The lists the computer players shuffle every few ticks are
            // short: their scratch stays on the stack, and only a long list
            // takes heap blocks.
            constexpr int STACK_COUNT = 128;
            Links* stackNodes[STACK_COUNT];
            int stackTree[STACK_COUNT + 1];
            DynamicArray<Links*> nodes;
            DynamicArray<int> tree;
            Links** order = stackNodes;
            int* treeData = stackTree;
            if (count > STACK_COUNT)
            {
                nodes.SetSize(count);
                tree.SetSize(count + 1);
                order = nodes.GetData();
                treeData = tree.GetData();
            }
            int i = 0;
            for (Links* node = list.m_Sentinel.m_pNext; node != &list.m_Sentinel; node = node->m_pNext)
            {
                order[i++] = node;
            }
            Links* root = &list.m_Sentinel;
            root->m_pNext = root;
            root->m_pPrev = root;
            RemainingIndexSet remaining(treeData, count);
            while (remaining.GetRemaining() > 0)
            {
                int k = stream.RandomIndex(remaining.GetRemaining());
                // Every node must go back into the ring, whatever the stream says.
                if (!VerifyText(k >= 0 && k < remaining.GetRemaining(), u"(k >= 0) && (k < remaining)"))
                {
                    k = k < 0 ? 0 : remaining.GetRemaining() - 1;
                }
                Links* node = order[remaining.Take(k)];
                node->m_pNext = nullptr;
                node->m_pPrev = nullptr;
                LinkBefore(root, node, node);
            }
        }

        // Integer lists as a count and one item per element, as unsigned ints
        // (entity IDs of commands, say). Lists of records are counted fields
        // (ArchiveCountedField.h). A missing count reads as 0, a count the
        // input cannot hold as a failed read: the list is left empty.
        static void Write(const char16_t* countLabel, const char16_t* elementLabel, Archive& archive, const List& list)
        {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "only lists of integers have this archive form");
            ArchiveCountedField::WriteCount(archive, countLabel, list.m_Size);
            for (const Links* node = list.m_Sentinel.m_pNext; node != &list.m_Sentinel; node = node->m_pNext)
            {
                archive.WriteUnsignedInt(elementLabel, static_cast<unsigned int>(ValueOf(node)));
            }
        }

        static void Read(const char16_t* countLabel, const char16_t* elementLabel, Archive& archive, List& list)
        {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "only lists of integers have this archive form");
            const int count = ArchiveCountedField::ReadCount(archive, countLabel, 4);
            list.Clear();
            for (int i = 0; i < count; ++i)
            {
                T& element = list.PushBack(static_cast<T>(0));
                unsigned int value = 0;
                archive.ReadUnsignedInt(elementLabel, value);
                element = static_cast<T>(value);
            }
        }

    private:
        // Bins of run lengths 1, 2, 4, ...; the last is never filled and the
        // one before it absorbs every merge beyond it.
        static constexpr int BIN_COUNT = 26;

        static T& ValueOf(Links* node) { return static_cast<Node*>(node)->m_Value; }
        static const T& ValueOf(const Links* node) { return static_cast<const Node*>(node)->m_Value; }

        // The sentinel as a position of a const list: positions are mutable
        // links whichever list they name.
        Links* Sentinel() const { return const_cast<Links*>(&m_Sentinel); }

        bool IsOwnPosition(const Links* node) const
        {
            return VerifyText(node != NULL && node->m_pOwnerList == this,
                              u"where.GetInternalNodePtr()->m_pOwnerList == this");
        }

        Links* NodeAt(int index) const
        {
            if (index < 0 || index >= m_Size)
            {
                return m_Sentinel.m_pNext;
            }
            Links* node;
            if (index < m_Size / 2)
            {
                node = m_Sentinel.m_pNext;
                for (int i = 0; i < index; ++i)
                {
                    node = node->m_pNext;
                }
            }
            else
            {
                node = m_Sentinel.m_pPrev;
                for (int i = m_Size - 1; i > index; --i)
                {
                    node = node->m_pPrev;
                }
            }
            return node;
        }

        Links* FindNode(const T& value) const
        {
            Links* node = m_Sentinel.m_pNext;
            while (node != &m_Sentinel && !(ValueOf(node) == value))
            {
                node = node->m_pNext;
            }
            return node;
        }

        // Links the chain first .. last (already linked among themselves)
        // immediately before where.
        static void LinkBefore(Links* where, Links* first, Links* last)
        {
            Links* previous = where->m_pPrev;
            first->m_pPrev = previous;
            last->m_pNext = where;
            previous->m_pNext = first;
            where->m_pPrev = last;
        }

        static void Unlink(Links* node)
        {
            node->m_pPrev->m_pNext = node->m_pNext;
            node->m_pNext->m_pPrev = node->m_pPrev;
            node->m_pNext = nullptr;
            node->m_pPrev = nullptr;
        }

        // The two rings trade sentinels; the element nodes keep their owner
        // (Sort's lists trade nodes only while it runs).
        static void Swap(List& a, List& b)
        {
            Links* const aFirst = a.m_Sentinel.m_pNext;
            Links* const aLast = a.m_Sentinel.m_pPrev;
            Links* const bFirst = b.m_Sentinel.m_pNext;
            Links* const bLast = b.m_Sentinel.m_pPrev;
            a.m_Sentinel.m_pNext = &a.m_Sentinel;
            a.m_Sentinel.m_pPrev = &a.m_Sentinel;
            b.m_Sentinel.m_pNext = &b.m_Sentinel;
            b.m_Sentinel.m_pPrev = &b.m_Sentinel;
            if (bFirst != &b.m_Sentinel)
            {
                LinkBefore(&a.m_Sentinel, bFirst, bLast);
            }
            if (aFirst != &a.m_Sentinel)
            {
                LinkBefore(&b.m_Sentinel, aFirst, aLast);
            }
            std::swap(a.m_Size, b.m_Size);
        }

        // Moves [first, last) of other, count nodes, before where. The moved
        // nodes keep their owner: this serves Sort only, which brings every
        // node home before it returns.
        void Splice(Links* where, List& other, Links* first, Links* last, int count)
        {
            if (&other != this)
            {
                m_Size += count;
                other.m_Size -= count;
            }
            if (first == last)
            {
                return;
            }
            Links* lastMoved = last->m_pPrev;
            first->m_pPrev->m_pNext = last;
            last->m_pPrev = first->m_pPrev;
            LinkBefore(where, first, lastMoved);
        }

        // Moves every node of other (sorted) into this list (sorted). A node
        // of other goes first only when compare says so strictly.
        template <class Compare>
        void Merge(List& other, Compare& compare)
        {
            if (&other == this)
            {
                return;
            }
            Links* a = m_Sentinel.m_pNext;
            Links* b = other.m_Sentinel.m_pNext;
            while (a != &m_Sentinel)
            {
                if (b == &other.m_Sentinel)
                {
                    return;
                }
                if (compare(ValueOf(b), ValueOf(a)))
                {
                    Links* next = b->m_pNext;
                    Unlink(b);
                    LinkBefore(a, b, b);
                    ++m_Size;
                    --other.m_Size;
                    b = next;
                }
                else
                {
                    a = a->m_pNext;
                }
            }
            if (b != &other.m_Sentinel)
            {
                Splice(&m_Sentinel, other, b, &other.m_Sentinel, other.m_Size);
            }
        }

        // First: its address is the list's (see the constructor).
        Links m_Sentinel;
        int m_Size = 0;
    };

    // The first position in [first, last) whose element equals value, else last.
    template <class T>
    ListIterator<T> Find(ListIterator<T> first, ListIterator<T> last, const std::type_identity_t<T>& value)
    {
        for (; first != last; ++first)
        {
            if (!VerifyText(first.GetInternalNodePtr() != NULL, u"m_pNode != NULL"))
            {
                return last;
            }
            if (*first == value)
            {
                return first;
            }
        }
        return last;
    }

    template <class T>
    ListConstIterator<T> Find(ListConstIterator<T> first, ListConstIterator<T> last, const std::type_identity_t<T>& value)
    {
        for (; first != last; ++first)
        {
            if (!VerifyText(first.GetInternalNodePtr() != NULL, u"m_pNode != NULL"))
            {
                return last;
            }
            if (*first == value)
            {
                return first;
            }
        }
        return last;
    }

    namespace Detail
    {
        template <class T, class Accept>
        void FindNeighbours(ListConstIterator<T> first, ListConstIterator<T> last, const T& value, Accept accept,
                            ListConstIterator<T>& previous, ListConstIterator<T>& next)
        {
            previous = last;
            next = last;
            ListConstIterator<T> firstSeen = last;
            ListConstIterator<T> lastSeen = last;
            bool found = false;
            for (ListConstIterator<T> p = first; p != last; ++p)
            {
                if (!VerifyText(p.GetInternalNodePtr() != NULL, u"m_pNode != NULL"))
                {
                    break;
                }
                const bool isAccepted = accept(*p);
                if (isAccepted && firstSeen == last)
                {
                    firstSeen = p;
                }
                if (isAccepted && found && next == last)
                {
                    next = p;
                }
                if (*p == value)
                {
                    found = true;
                }
                else if (isAccepted && !found)
                {
                    previous = p;
                }
                if (isAccepted)
                {
                    lastSeen = p;
                }
            }
            if (previous == last)
            {
                previous = lastSeen;
            }
            if (next == last)
            {
                next = firstSeen;
            }
        }
    }

    // The elements around the first occurrence of value in [first, last),
    // wrapping at both ends: previous is the one before it (the range's last
    // when value is first), next the one after it (the range's first when
    // value is last). An absent value gives the last and the first; an empty
    // range gives last twice.
    template <class T>
    void FindNeighbours(ListConstIterator<T> first, ListConstIterator<T> last, const std::type_identity_t<T>& value,
                        ListConstIterator<T>& previous, ListConstIterator<T>& next)
    {
        Detail::FindNeighbours<T>(first, last, value, [](const T&) { return true; }, previous, next);
    }

    // As FindNeighbours, but only elements that satisfy predicate can be
    // neighbours; value itself is looked for among all elements.
    template <class T, class Predicate>
    void FindNeighboursIf(ListConstIterator<T> first, ListConstIterator<T> last, const std::type_identity_t<T>& value,
                          Predicate predicate, ListConstIterator<T>& previous, ListConstIterator<T>& next)
    {
        Detail::FindNeighbours<T>(first, last, value, predicate, previous, next);
    }
}
