/*
 * Fills the page once, at construction, from the entity system's list of planet bonuses; without
 * an entity system the page stays empty, and later loads add nothing to it.
 */
#include "Game/Debug/SpawnPlanetBonusPage.h"

#include "Game/Entity/EntitySystem.h"

namespace Kvar
{
    SpawnPlanetBonusPage::SpawnPlanetBonusPage(DebugMenu2* menu)
        : DebugMenuPage(menu, u"Planet Bonus", true)
    {
        if (g_EntitySystem == nullptr)
        {
            return;
        }
        for (const EntityDefName& name :
             g_EntitySystem->GetDefNames(AllDefNameEntitySystemHelper::List::PlanetBonuses))
        {
            m_Entries.push_back(std::make_unique<SpawnPlanetBonusItem>(name));
            AddItem(m_Entries.back().get());
        }
    }
}
