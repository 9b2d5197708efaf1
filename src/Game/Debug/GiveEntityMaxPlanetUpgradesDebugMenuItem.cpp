/*
 * Brings a planet's upgrade paths to their last stage by advancing each one by the stages it still
 * lacks, then names the planet in a chat line. An entity without planet upgrades is passed over
 * with no line.
 */
#include "Game/Debug/GiveEntityMaxPlanetUpgradesDebugMenuItem.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/PlanetUpgrade.h"

namespace Kvar
{
    void GiveEntityMaxPlanetUpgradesDebugMenuItem::ExecuteOnEntity(bool /*forward*/, Entity& entity)
    {
        IPlanet* planet = entity.GetIPlanetPtr();
        PlanetUpgrade* upgrade = planet != nullptr ? planet->GetPlanetUpgrade() : nullptr;
        if (upgrade == nullptr)
        {
            return;
        }
        for (int type = 0; type < PlanetUpgradePathType::EnumSize; ++type)
        {
            if (type == PlanetUpgradePathType::Home)
            {
                continue;
            }
            PlanetUpgradePath& path = upgrade->GetPath(static_cast<PlanetUpgradePathType::Enum>(type));
            // Stages count from 0, so the last is the count less 1: with 4 stages and stage 1
            // reached, 2 are missing. A finished path gives 0.
            const int missing = path.GetStageCount() - 1 - path.GetCurrentStage();
            if (missing > 0)
            {
                path.AdvanceStages(missing);
            }
        }
        FixedString<256> name;
        entity.GetDebugName(name);
        FixedString<256> text;
        String::Format(text, u"%s now has max planet upgrades.", name.Get());
        DebugMenuGame::PostChatMessage(text.Get());
    }
}
