/*
 * Reads one explosion alternative: its two times, then a counted run of sub-explosions. The outer
 * Read takes each record into a scratch item through SubExplosionDef::Read and only then decides
 * whether to keep it, so the archive moves past dropped records as well.
 */
#include "Game/Render/Effect/ExplosionEffectDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveEnumField.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    // Hand-written: the record is only read, and what it reads depends on
    // the type it finds.
    void ExplosionEffectDef::SubExplosionDef::Read(Archive& archive)
    {
        // Read first, because the type decides which fields follow.
        ArchiveEnumField::Read(archive, u"type", type);
        archive.ReadFloat(u"playTime", playTime);
        archive.ReadFloat(u"cameraShakeMaxSize", cameraShakeMaxSize);
        archive.ReadFloat(u"cameraShakeStrength", cameraShakeStrength);
        archive.ReadFloat(u"cameraShakeDuration", cameraShakeDuration);
        // Only effect records hold these two fields; a sound record leaves the location Invalid
        // and the particle reference as constructed.
        if (type == SubExplosionType::Effect)
        {
            ArchiveEnumField::Read(archive, u"location", location);
            archive.ReadSingleLine(u"particleSystemName", particleSystemName);
        }
        // Read for every type, an unknown one included: the next item starts
        // after it.
        archive.ReadObject(u"explosionSounds", explosionSounds);
    }

    void ExplosionEffectDef::SubExplosionDef::Write(Archive&)
    {
        VerifyText(false, u"false");
    }

    void ExplosionEffectDef::Read(Archive& archive)
    {
        archive.ReadFloat(u"totalPlayTime", totalPlayTime);
        archive.ReadFloat(u"makeMeshInvisibleTime", makeMeshInvisibleTime);
        // A definition that is read a second time starts over instead of adding to its old list.
        subExplosions.Clear();
        const int count = ArchiveCountedField::ReadCount(archive, u"subExplosionCount", 1, 1, u"subExplosion");
        if (count > MAX_SUB_EXPLOSIONS)
        {
            ReportFormattedError(u"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger "
                                 u"number is needed bug a programmer!\n",
                                 u"subExplosionCount", count, MAX_SUB_EXPLOSIONS);
        }
        // Runs to the full count, not to the limit, so every record is consumed. Unknown types
        // take no place: of 14 records with two unknown, the other 12 are all kept, although the
        // count was reported.
        for (int i = 0; i < count; ++i)
        {
            // Made new for each record, so values from the one before cannot carry over.
            SubExplosionDef item;
            archive.ReadObject(u"subExplosion", item);
            if (item.type == SubExplosionType::Invalid)
            {
                // Nothing would play it.
                VerifyText(false, u"false");
                continue;
            }
            if (subExplosions.Size() < MAX_SUB_EXPLOSIONS)
            {
                subExplosions.Add(item);
            }
        }
    }

    void ExplosionEffectDef::Write(Archive&)
    {
        VerifyText(false, u"false");
    }
}
