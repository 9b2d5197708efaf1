#pragma once
// The races a ship of one kind can be spawned from: the selectable races
// first (highest priority first), then every other race in load order.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Debug/PlayerTarget.h"
#include "Game/Debug/SpawnShipKind.h"
#include "Game/Debug/SpawnShipSelectShipDefNamePage.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class SpawnShipSelectPlayerRacePage final : public DebugMenuPage
    {
    public:
        SpawnShipSelectPlayerRacePage(DebugMenu2* menu, PlayerTarget target, SpawnShipKind::Enum shipKind);

        // The kind's name.
        void GetDisplayText(FixedString<256>& text) const override;
        // "<target>:<kind> - Select Race".
        void GetTitle(FixedString<256>& text) const override;

    private:
        PlayerTarget m_Target;
        SpawnShipKind::Enum m_ShipKind;
        std::vector<std::unique_ptr<SpawnShipSelectShipDefNamePage>> m_Races;
    };
}
