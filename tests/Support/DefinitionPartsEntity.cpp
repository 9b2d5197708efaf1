#include "Support/DefinitionPartsEntity.h"

#include "Game/Entity/Interfaces/IStarDefinition.h"

namespace Kvar::Test
{
    namespace
    {
        // Every entity here has the star part; one that is no star keeps it
        // over an empty definition and never answers it.
        const IStarDefinition& NoStar()
        {
            static const IStarDefinition noStar;
            return noStar;
        }
    }

    DefinitionPartsEntity::DefinitionPartsEntity(EntityDef& record, const Parts& parts)
        : Entity(&record)
        , IAbility(parts.ability)
        , IAbilityContainer(parts.abilityContainer)
        , IBuff(this, parts.buff)
        , IPipCloud(this, parts.pipCloud)
        , IPlanet(this, parts.planet)
        , IPlanetBonus(parts.planetBonus)
        , IPlayer(this, parts.player)
        , IResearchSubject(this, parts.researchSubject)
        , IStar(this, parts.star != nullptr ? parts.star : &NoStar())
        , IStarBaseUpgrade(parts.starBaseUpgrade)
        , m_Parts(parts)
    {
    }

    DefinitionPartsEntity::~DefinitionPartsEntity() = default;
}
