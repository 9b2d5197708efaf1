#pragma once
// Algorithm: searches and copies over a position range [first, last). The
// positions are list iterators or plain element pointers (the data of a
// fixed or dynamic vector, first = data, last = data + count). The copies
// append to a list (anything with PushBack) in range order; the source range
// is left as it is.
//
// A predicate is a function object called with an element, or, in the forms
// that take a caller value, with an element and that value.

#include "Engine/Debug/Verify.h"

#include <cstddef>

namespace Kvar::Algorithm
{
    template <class Position, class T>
    Position Find(Position first, Position last, const T& value)
    {
        for (; first != last; ++first)
        {
            if (*first == value)
            {
                return first;
            }
        }
        return last;
    }

    template <class Position, class Dest>
    void Copy(Position first, Position last, Dest* pDest)
    {
        if (!Verify(pDest != NULL))
        {
            return;
        }
        for (; first != last; ++first)
        {
            pDest->PushBack(*first);
        }
    }

    template <class Position, class Dest, class Predicate>
    void CopyIf(Position first, Position last, Dest* pDest, Predicate predicate)
    {
        if (!Verify(pDest != NULL))
        {
            return;
        }
        for (; first != last; ++first)
        {
            if (predicate(*first))
            {
                pDest->PushBack(*first);
            }
        }
    }

    template <class Position, class Dest, class Predicate, class Value>
    void CopyIf(Position first, Position last, Dest* pDest, Predicate predicate, const Value& callerValue)
    {
        if (!Verify(pDest != NULL))
        {
            return;
        }
        for (; first != last; ++first)
        {
            if (predicate(*first, callerValue))
            {
                pDest->PushBack(*first);
            }
        }
    }

    template <class Position, class Dest, class Predicate>
    void Partition(Position first, Position last, Dest* pSucceededDest, Dest* pFailedDest, Predicate predicate)
    {
        const bool hasSucceeded = Verify(pSucceededDest != NULL);
        const bool hasFailed = Verify(pFailedDest != NULL);
        if (!hasSucceeded || !hasFailed)
        {
            return;
        }
        for (; first != last; ++first)
        {
            if (predicate(*first))
            {
                pSucceededDest->PushBack(*first);
            }
            else
            {
                pFailedDest->PushBack(*first);
            }
        }
    }

    template <class Position, class Dest, class Predicate, class Value>
    void Partition(Position first, Position last, Dest* pSucceededDest, Dest* pFailedDest, Predicate predicate,
                   const Value& callerValue)
    {
        const bool hasSucceeded = Verify(pSucceededDest != NULL);
        const bool hasFailed = Verify(pFailedDest != NULL);
        if (!hasSucceeded || !hasFailed)
        {
            return;
        }
        for (; first != last; ++first)
        {
            if (predicate(*first, callerValue))
            {
                pSucceededDest->PushBack(*first);
            }
            else
            {
                pFailedDest->PushBack(*first);
            }
        }
    }
}
