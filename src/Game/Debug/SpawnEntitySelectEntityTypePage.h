#pragma once
// What a spawn makes for one target player: capital ships, frigates, a
// planet bonus, a cannon shell or every kind of debris. Shown in the
// player's colour by the player's name.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Debug/PlayerTarget.h"
#include "Game/Debug/SpawnAllDebrisDebugMenuItem.h"
#include "Game/Debug/SpawnCannonShellDebugMenuItem.h"
#include "Game/Debug/SpawnPlanetBonusPage.h"
#include "Game/Debug/SpawnShipSelectPlayerRacePage.h"

namespace Kvar
{
    class SpawnEntitySelectEntityTypePage final : public DebugMenuPage
    {
    public:
        SpawnEntitySelectEntityTypePage(DebugMenu2* menu, PlayerTarget target);

        Color GetColor() const override { return m_Target.GetColor(); }
        void GetDisplayText(FixedString<256>& text) const override { m_Target.GetName(text); }
        // "<target> - Select Entity Type".
        void GetTitle(FixedString<256>& text) const override;

        const PlayerTarget& GetTarget() const { return m_Target; }

    private:
        PlayerTarget m_Target;
        SpawnShipSelectPlayerRacePage m_CapitalShips;
        SpawnShipSelectPlayerRacePage m_Frigates;
        SpawnPlanetBonusPage m_PlanetBonus;
        SpawnCannonShellDebugMenuItem m_CannonShell;
        SpawnAllDebrisDebugMenuItem m_AllDebris;
    };
}
