/*
 * Creates a bonus entity from the stored definition name and hands it to the bonuses of the
 * sub-selected planet. The checks on galaxy and planet come first, so a wrong selection creates no
 * entity.
 */
#include "Game/Debug/SpawnPlanetBonusItem.h"

#include "Engine/Core/Core.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"

namespace Kvar
{
    SpawnPlanetBonusItem::SpawnPlanetBonusItem(const EntityDefName& bonusDefName)
        : m_BonusDefName(bonusDefName)
    {
        // Taken from the item's own copy of the name, so the label does not depend on how long the
        // argument lives.
        m_Label = m_BonusDefName.GetText();
    }

    void SpawnPlanetBonusItem::Execute(bool /*forward*/)
    {
        Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy();
        Entity* selected = g_Selection.GetSubSelectedEntity();
        IPlanet* planet = selected != nullptr ? selected->GetIPlanetPtr() : nullptr;
        PlanetBonuses* bonuses = planet != nullptr ? planet->GetPlanetBonuses() : nullptr;
        // A missing galaxy gives the same message as a selection that is no planet.
        if (galaxy == nullptr || bonuses == nullptr)
        {
            DebugMenuGame::PostChatMessage(u"Need planet selected to add planet bonus.");
            return;
        }
        Entity* bonus = galaxy->CreateEntity(m_BonusDefName);
        IPlanetBonus* part = bonus != nullptr ? bonus->GetIPlanetBonusPtr() : nullptr;
        if (part == nullptr)
        {
            return;
        }
        // The level is set before AddBonus, so the planet receives a finished bonus.
        part->RandomizeLevelNeeded(g_Core.GetDeterministicRandomStream());
        bonuses->AddBonus(bonus);
    }
}
