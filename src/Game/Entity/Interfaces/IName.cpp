/*
 * Sums a name's code units; order does not count: AB and BA both give 131.
 */
#include "Game/Entity/Interfaces/IName.h"

namespace Kvar
{
    uint32_t IName::GetCheckSum(const FixedString<26>& name)
    {
        uint32_t sum = 0;
        for (const char16_t* c = name.Get(); *c != 0; ++c)
        {
            sum += uint32_t(*c);
        }
        return sum;
    }
}
