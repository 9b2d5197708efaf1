/*
 * Builds a buff on its definition's buffDef part and registers it with the class factory.
 */
#include "Game/Entity/Types/Buff.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/BuffDef.h"

namespace Kvar
{
    Buff::Buff(BuffDef& def)
        : Entity(&def)
        , IBuff(this, &def.buffDef)
    {
    }

    Buff::~Buff() = default;
}

KVAR_ENTITY_CLASS_FACTORY(Buff, Buff, BuffDef)
