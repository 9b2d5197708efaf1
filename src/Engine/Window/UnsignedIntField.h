#pragma once
// An int member stored as an unsigned int (the brush margins and layout
// sizes): the same four bytes in the binary form, and the unsigned text in
// the text form, so -1 is written 4294967295 and reads back as -1.
//
//     UnsignedIntField(io, u"left", left);

namespace Kvar
{
    template <class IO>
    void UnsignedIntField(IO& io, const char16_t* key, int& value)
    {
        unsigned int stored = static_cast<unsigned int>(value);
        io.UnsignedInt(key, stored);
        if constexpr (IO::IS_READING)
        {
            value = static_cast<int>(stored);
        }
    }
}
