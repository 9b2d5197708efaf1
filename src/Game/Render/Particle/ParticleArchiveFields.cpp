/*
 * Keeps the failure reports out of the header's templates, so every storage size shares them.
 */
#include "Game/Render/Particle/ParticleArchiveFields.h"

namespace Kvar::ParticleArchiveFields
{
    void ReportExcess(Archive& archive, const char16_t* countKey, int count, int capacity)
    {
        ArchiveCountedField::ReportExcess(archive, countKey, count, capacity);
    }

    void ReportNameTooLong(Archive& archive, const char16_t* key, const char16_t* name, int capacity)
    {
        ReportText text;
        // The capacity excludes the terminator: ReadName passes M - 1, so a FixedString of 64
        // reports 63.
        String::Format(text, u"%s '%s' is longer than %d characters.", key, name, capacity);
        archive.FailRead(key, text.Get());
    }
}
