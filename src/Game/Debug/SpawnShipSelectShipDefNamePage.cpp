/*
 * Lists the ships that one race offers of one kind and names the page after the race. Both come
 * from the race's definition, which is looked up again through the race's reference entity when
 * needed; only the definition name is stored. The ship list is fixed at construction, while the
 * shown name is fetched at each call.
 */
#include "Game/Debug/SpawnShipSelectShipDefNamePage.h"

#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // The race's definition through its reference player.
        const IPlayerDef* RaceDef(const EntityDefName& raceDefName)
        {
            // Each link of the chain may be missing, and a gap at any of them gives null, so
            // callers must test the result.
            const Entity* ref = g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRef(raceDefName) : nullptr;
            const IPlayer* player = ref != nullptr ? ref->GetIPlayerPtr() : nullptr;
            return player != nullptr ? player->GetPlayerDef() : nullptr;
        }
    }

    SpawnShipSelectShipDefNamePage::SpawnShipSelectShipDefNamePage(DebugMenu2* menu, PlayerTarget target,
                                                                   SpawnShipKind::Enum shipKind,
                                                                   const EntityDefName& raceDefName)
        : DebugMenuPage(menu, nullptr, true, nullptr)
        , m_Target(target)
        , m_ShipKind(shipKind)
        , m_RaceDefName(raceDefName)
    {
        const IPlayerDef* race = RaceDef(m_RaceDefName);
        // A race without a player definition keeps its page, but with no ships on it.
        if (race == nullptr)
        {
            return;
        }
        const auto add = [this](const EntityDefName& name) {
            m_Entries.push_back(std::make_unique<SpawnShipDebugMenuItem>(m_Target, m_ShipKind, name));
            AddItem(m_Entries.back().get());
        };
        if (m_ShipKind == SpawnShipKind::CapitalShip)
        {
            // Only page 0 of the capital ship info is read, whereas frigates come from one list of
            // all names.
            for (const EntityDefName& name : race->entities.capitalShipInfo.page[0])
            {
                add(name);
            }
        }
        else
        {
            // Reached for every kind but CapitalShip, so a kind added to SpawnShipKind would list
            // frigates until it gets its own branch.
            for (const EntityDefName& name : race->entities.frigateInfo.allNames)
            {
                add(name);
            }
        }
    }

    void SpawnShipSelectShipDefNamePage::GetDisplayText(FixedString<256>& text) const
    {
        const IPlayerDef* race = RaceDef(m_RaceDefName);
        const char16_t* name = race != nullptr ? g_StringSystem.GetString(race->raceNameStringID.Get()) : nullptr;
        // The text of the definition name stands in when the race has no definition or its string
        // is not found.
        text = name != nullptr ? name : m_RaceDefName.GetText();
    }

    void SpawnShipSelectShipDefNamePage::GetTitle(FixedString<256>& text) const
    {
        FixedString<256> target;
        m_Target.GetName(target);
        FixedString<256> race;
        GetDisplayText(race);
        String::Format(text, u"%s:%s:%s - Spawn", target.Get(), SpawnShipKind::ToName(m_ShipKind), race.Get());
    }
}
