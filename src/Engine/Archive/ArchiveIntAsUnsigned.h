#pragma once
// A signed value kept through the archive's unsigned-int operation, for
// records whose integer keys are all stored that way: -1 keeps its 32-bit
// pattern in every form. Run inside a record's Transfer with either adapter:
//
//     IntAsUnsigned(io, u"teamIndex", teamIndex);

namespace Kvar
{
    template <class IO>
    void IntAsUnsigned(IO& io, const char16_t* label, int& value)
    {
        unsigned int bits = static_cast<unsigned int>(value);
        io.UnsignedInt(label, bits);
        value = static_cast<int>(bits);
    }
}
