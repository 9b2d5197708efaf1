#pragma once
// The build identity every machine of a networked game compares with the
// host's: version label, program checksum, mod name and checksum, mesh and
// game info checksums. Two identities are equal when every field is.

#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    struct ExeStats
    {
        FixedString<64> versionLabel;
        uint32_t exeCheckSum = 0;
        // Empty: no mod runs.
        FixedString<256> modName;
        uint32_t modCheckSum = 0;
        uint32_t meshCheckSum = 0;
        uint32_t gameInfoCheckSum = 0;

        bool operator==(const ExeStats& other) const
        {
            return versionLabel == other.versionLabel && exeCheckSum == other.exeCheckSum &&
                   modName == other.modName && modCheckSum == other.modCheckSum &&
                   meshCheckSum == other.meshCheckSum && gameInfoCheckSum == other.gameInfoCheckSum;
        }
    };
}
