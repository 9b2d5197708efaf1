/*
 * Adds a capital ship record and the ability it carries to a test's record definitions, and hands
 * both back for further changes. Both classes are registered before their records are added.
 */
#include "Support/BoostCapitalShip.h"

#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Support/RecordDefinitions.h"

namespace Kvar::Test
{
    BoostCapitalShipRecords AddBoostCapitalShip(RecordDefinitions& records)
    {
        records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
        records.Register<Ability, AbilityDef>(EntityType::Ability);
        CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
        capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
        capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
        // The link is by name alone, so this must stay equal to the name the ability is added
        // under below.
        capital.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityBoost");
        AbilityDef& boost = records.Add<AbilityDef>(EntityType::Ability, u"AbilityBoost");
        boost.abilityDef.m_levelSourceType = LevelSourceType::Intrinsic;
        boost.abilityDef.m_maxNumLevels = 3;
        boost.abilityDef.m_nameStringID = u"IDS_ABILITY_BOOST";
        // These are references to the added records, not copies: a change made through them
        // changes the definitions themselves.
        return {capital, boost};
    }
}
