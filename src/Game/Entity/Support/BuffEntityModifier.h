#pragma once
// One change a buff makes to a number of the entity that carries it: which
// number, and by how much at each level. Also the fixed maps from a damage
// type to the modifiers that scale it.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/BuffEntityModifierType.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/DamageType.h"

namespace Kvar
{
    struct BuffEntityModifier : public Archivable
    {
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        BuffEntityModifierType::Enum buffEntityModifierType = BuffEntityModifierType::Invalid;
        BuffLevelFloatTable value;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Enum(u"buffEntityModifierType", buffEntityModifierType);
            io.Object(u"value", value);
        }
    };

    // ENERGY and PHYSICAL map to their modifier; any other type is reported
    // and gives Invalid, which must not be used as an index.
    BuffEntityModifierType::Enum GetDamageDealerModifierType(DamageType::Enum damageType);
    BuffEntityModifierType::Enum GetDamageTargetModifierType(DamageType::Enum damageType);
    BuffEntityModifierType::Enum GetWeaponCooldownModifierType(DamageType::Enum damageType);
}
