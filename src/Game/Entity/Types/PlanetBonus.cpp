/*
 * Builds a planet bonus from its definition and saves its single piece of state.
 */
#include "Game/Entity/Types/PlanetBonus.h"

#include "Engine/Archive/Archive.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/PlanetBonusDef.h"

namespace Kvar
{
    PlanetBonus::PlanetBonus(PlanetBonusDef& def)
        : Entity(&def)
        , IPlanetBonus(&def.planetBonusDef)
        , IHUD(&def.hudDef)
    {
        // Not drawn yet: the galaxy set-up picks the level.
        SetLevelNeeded(-1);
    }

    PlanetBonus::~PlanetBonus() = default;

    void PlanetBonus::Load(Archive& archive)
    {
        // The signed level travels through the archive's unsigned form: -1 is written as
        // 4294967295, and the cast on loading turns it back into -1. The current level goes in as
        // the starting value.
        unsigned int level = static_cast<unsigned int>(GetLevelNeeded());
        archive.ReadUnsignedInt(u"upgradeLevelNeeded", level);
        SetLevelNeeded(static_cast<int>(level));
    }

    void PlanetBonus::Save(Archive& archive)
    {
        archive.WriteUnsignedInt(u"upgradeLevelNeeded", static_cast<unsigned int>(GetLevelNeeded()));
    }
}

KVAR_ENTITY_CLASS_FACTORY(PlanetBonus, PlanetBonus, PlanetBonusDef)
