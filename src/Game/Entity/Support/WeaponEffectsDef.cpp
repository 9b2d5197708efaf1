/*
 * Moves a weapon's effect settings to and from an archive. Read and Write differ only in the IO
 * object they build; both run the same Transfer, so the keys and their order cannot drift apart
 * between loading and saving. The common keys come first, then the block that weaponType selects.
 */
#include "Game/Entity/Support/WeaponEffectsDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void WeaponEffectsDef::Transfer(IO& io)
    {
        io.Enum(u"weaponType", weaponType);
        io.UnsignedInt(u"burstCount", burstCount);
        io.Float(u"burstDelay", burstDelay);
        io.SingleLine(u"muzzleEffectName", muzzleEffectName);
        io.Float(u"muzzleSoundMinRespawnTime", muzzleSoundMinRespawnTime);
        io.Object(u"muzzleSounds", muzzleSounds);
        io.SingleLine(u"hitEffectName", hitEffectName);
        io.Object(u"hitHullEffectSounds", hitHullEffectSounds);
        io.Object(u"hitShieldsEffectSounds", hitShieldsEffectSounds);
        // When reading, the Enum call above has already filled weaponType, so the loaded value
        // picks the block; moved below the switch, it would leave the old value to decide. A type
        // outside the three cases, such as Invalid, transfers the common keys alone.
        switch (weaponType)
        {
        case WeaponType::Beam:
            io.Object(u"beamEffectSounds", beamEffectSounds);
            io.String(u"beamGlowTextureName", beamGlowTextureName);
            io.String(u"beamCoreTextureName", beamCoreTextureName);
            io.Float(u"beamWidth", beamWidth);
            io.Color(u"beamGlowColor", beamGlowColor);
            io.Color(u"beamCoreColor", beamCoreColor);
            io.Float(u"beamTilingRate", beamTilingRate);
            break;
        case WeaponType::Missile:
            io.SingleLine(u"missileTravelEffectName", missileTravelEffectName);
            io.Float(u"missileStartTurningDistance", missileStartTurningDistance);
            io.Float(u"missileSlowTurnRate", missileSlowTurnRate);
            io.Float(u"missileMaxSlowTurnTime", missileMaxSlowTurnTime);
            break;
        case WeaponType::Projectile:
            io.SingleLine(u"projectileTravelEffectName", projectileTravelEffectName);
            break;
        default:
            break;
        }
    }

    void WeaponEffectsDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void WeaponEffectsDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
