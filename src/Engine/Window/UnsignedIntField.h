#pragma once
// An int member stored as an unsigned int (the brush margins and layout
// sizes): the same four bytes, so any value comes back as it was.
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
