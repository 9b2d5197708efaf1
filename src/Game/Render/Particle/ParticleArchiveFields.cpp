#include "Game/Render/Particle/ParticleArchiveFields.h"

namespace Kvar::ParticleArchiveFields
{
    void ReportExcess(Archive& archive, const char16_t* countKey, int count, int capacity)
    {
        ReportError(u"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is needed "
                    u"bug a programmer!\n",
                    countKey, count, capacity);
        archive.SetReadFailed();
    }

    void ReportNameTooLong(Archive& archive, const char16_t* key, const char16_t* name, int capacity)
    {
        ReportError(u"%s '%s' is longer than %d characters.\n", key, name, capacity);
        archive.SetReadFailed();
    }
}
