/*
 * Assembles the spawn choices for one target; only the two ship pages receive the target, the
 * other entries are built without it.
 */
#include "Game/Debug/SpawnEntitySelectEntityTypePage.h"

#include "Engine/String/String.h"

namespace Kvar
{
    SpawnEntitySelectEntityTypePage::SpawnEntitySelectEntityTypePage(DebugMenu2* menu, PlayerTarget target)
        : DebugMenuPage(menu, nullptr, true, nullptr)
        , m_Target(target)
        , m_CapitalShips(menu, target, SpawnShipKind::CapitalShip)
        , m_Frigates(menu, target, SpawnShipKind::Frigate)
        , m_PlanetBonus(menu)
    {
        // The items are members of this page, so the pointers given to AddItem live as long as it
        // does.
        AddItem(&m_CapitalShips);
        AddItem(&m_Frigates);
        AddItem(&m_PlanetBonus);
        AddItem(&m_CannonShell);
        AddItem(&m_AllDebris);
    }

    void SpawnEntitySelectEntityTypePage::GetTitle(FixedString<256>& text) const
    {
        FixedString<256> target;
        m_Target.GetName(target);
        String::Format(text, u"%s - Select Entity Type", target.Get());
    }
}
