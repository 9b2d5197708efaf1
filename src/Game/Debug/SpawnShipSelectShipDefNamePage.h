#pragma once
// The ships of one race and kind a spawn page offers, in the race's list
// order; shown by the race's display name.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Debug/PlayerTarget.h"
#include "Game/Debug/SpawnShipDebugMenuItem.h"
#include "Game/Debug/SpawnShipKind.h"
#include "Game/Entity/EntityDefName.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class SpawnShipSelectShipDefNamePage final : public DebugMenuPage
    {
    public:
        SpawnShipSelectShipDefNamePage(DebugMenu2* menu, PlayerTarget target, SpawnShipKind::Enum shipKind,
                                       const EntityDefName& raceDefName);

        void GetDisplayText(FixedString<256>& text) const override;
        // "<target>:<kind>:<race> - Spawn".
        void GetTitle(FixedString<256>& text) const override;

    private:
        PlayerTarget m_Target;
        SpawnShipKind::Enum m_ShipKind;
        EntityDefName m_RaceDefName;
        std::vector<std::unique_ptr<SpawnShipDebugMenuItem>> m_Entries;
    };
}
