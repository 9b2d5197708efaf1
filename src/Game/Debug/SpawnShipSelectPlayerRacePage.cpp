/*
 * Builds one page per race for a fixed target and ship kind. Each race page fills its own ship
 * list in its constructor, so the whole branch exists once this constructor returns. Without an
 * entity system there are no races to choose.
 */
#include "Game/Debug/SpawnShipSelectPlayerRacePage.h"

#include "Engine/String/String.h"
#include "Game/Entity/EntitySystem.h"

#include <string_view>
#include <unordered_set>

namespace Kvar
{
    SpawnShipSelectPlayerRacePage::SpawnShipSelectPlayerRacePage(DebugMenu2* menu, PlayerTarget target,
                                                                 SpawnShipKind::Enum shipKind)
        : DebugMenuPage(menu, nullptr, true, nullptr)
        , m_Target(target)
        , m_ShipKind(shipKind)
    {
        if (g_EntitySystem == nullptr)
        {
            return;
        }
        using List = AllDefNameEntitySystemHelper::List;
        const auto& selectable = g_EntitySystem->GetDefNames(List::SelectablePlayers);
        const auto& all = g_EntitySystem->GetDefNames(List::Players);
        const auto add = [this](const EntityDefName& race) {
            m_Races.push_back(std::make_unique<SpawnShipSelectShipDefNamePage>(m_pMenu, m_Target, m_ShipKind, race));
            AddItem(m_Races.back().get());
        };
        // Holds views and not copies, so the texts must stay in place until the constructor ends.
        // Views compare by characters, which a set of plain pointers would not do.
        std::unordered_set<std::u16string_view> listed;
        for (const EntityDefName& race : selectable)
        {
            listed.insert(race.GetText());
            add(race);
        }
        for (const EntityDefName& race : all)
        {
            // Keeps a race from appearing twice: with B, A selectable and A, B, C in the full
            // list, the page shows B, A, C.
            if (!listed.contains(race.GetText()))
            {
                add(race);
            }
        }
    }

    void SpawnShipSelectPlayerRacePage::GetDisplayText(FixedString<256>& text) const
    {
        text = SpawnShipKind::ToName(m_ShipKind);
    }

    void SpawnShipSelectPlayerRacePage::GetTitle(FixedString<256>& text) const
    {
        FixedString<256> target;
        m_Target.GetName(target);
        String::Format(text, u"%s:%s - Select Race", target.Get(), SpawnShipKind::ToName(m_ShipKind));
    }
}
