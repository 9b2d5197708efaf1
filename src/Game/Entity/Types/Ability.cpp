/*
 * Builds the ability entity by handing its bases their parts of one AbilityDef, and declares its
 * class factory.
 */
#include "Game/Entity/Types/Ability.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/AbilityDef.h"

namespace Kvar
{
    Ability::Ability(AbilityDef& def)
        : Entity(&def)
        , IAbility(&def.abilityDef, this)
        , IHUD(&def.hudDef)
    {
    }

    Ability::~Ability() = default;
}

KVAR_ENTITY_CLASS_FACTORY(Ability, Ability, AbilityDef)
