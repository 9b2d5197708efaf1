/*
 * Archives an entity modifier and maps a damage type to the modifier for dealt damage, received
 * damage or weapon cooldown. The three public lookups differ only in the pair of modifiers they
 * hand to ByDamageType, which makes the choice.
 */
#include "Game/Entity/Support/BuffEntityModifier.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        // Keeps the switch in one place, so a new damage type needs a case and a further parameter
        // here, and then a value from each of the three callers.
        BuffEntityModifierType::Enum ByDamageType(DamageType::Enum damageType, BuffEntityModifierType::Enum energy,
                                                  BuffEntityModifierType::Enum physical)
        {
            switch (damageType)
            {
            case DamageType::ENERGY:
                return energy;
            case DamageType::PHYSICAL:
                return physical;
            default:
                VerifyText(false, u"false");
                return BuffEntityModifierType::Invalid;
            }
        }
    }

    void BuffEntityModifier::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuffEntityModifier::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    BuffEntityModifierType::Enum GetDamageDealerModifierType(DamageType::Enum damageType)
    {
        return ByDamageType(damageType, BuffEntityModifierType::EnergyDamageAsDamageDealer,
                            BuffEntityModifierType::PhysicalDamageAsDamageDealer);
    }

    BuffEntityModifierType::Enum GetDamageTargetModifierType(DamageType::Enum damageType)
    {
        return ByDamageType(damageType, BuffEntityModifierType::EnergyDamageAsDamageTarget,
                            BuffEntityModifierType::PhysicalDamageAsDamageTarget);
    }

    // For example, PHYSICAL gives PhysicalWeaponCooldown. The general WeaponCooldown modifier is
    // not part of this map, so a caller that wants it has to ask for it separately.
    BuffEntityModifierType::Enum GetWeaponCooldownModifierType(DamageType::Enum damageType)
    {
        return ByDamageType(damageType, BuffEntityModifierType::EnergyWeaponCooldown,
                            BuffEntityModifierType::PhysicalWeaponCooldown);
    }
}
