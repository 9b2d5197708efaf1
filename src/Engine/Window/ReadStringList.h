#pragma once
// A counted list of strings in a record: the unsigned int under countLabel,
// then that many strings (at most 255 characters each) under itemLabel. The
// count is bounded by what the input can hold before anything is reserved;
// a count it cannot hold fails the read and leaves the list empty.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;

    void ReadStringList(Archive& archive, const char16_t* countLabel, const char16_t* itemLabel,
                        DynamicVector<FixedString<256>, 1>& list);
}
