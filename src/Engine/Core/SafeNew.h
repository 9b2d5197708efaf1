#pragma once
// SafeNew and SafeDelete: how a class creates and releases its single heap
// members (a screen, a window, a timer record). SafeNew refuses, by
// assertion, to pretend a pointer was empty: a pointer that still holds an
// object is reported (and then overwritten, the old object lost rather than
// destroyed behind its owner's back). SafeDelete always leaves the pointer
// NULL, so releasing twice is harmless.

#include "Engine/Debug/Verify.h"

#include <cstddef>
#include <new>

namespace Kvar
{
    template <class T>
    void SafeNew(T*& pPtr)
    {
        Verify(pPtr == NULL);
        pPtr = new (std::nothrow) T();
    }

    template <class T>
    void SafeDelete(T*& pPtr)
    {
        if (pPtr != NULL)
        {
            delete pPtr;
        }
        pPtr = NULL;
    }
}
