#pragma once
// One ship definition of a spawn page: a ship of it for the target player
// at the orbit body above the sub-selected entity. A frigate also shows
// that orbit body to this machine's player.

#include "Engine/Debug/DebugMenuItem2.h"
#include "Game/Debug/PlayerTarget.h"
#include "Game/Debug/SpawnShipKind.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class SpawnShipDebugMenuItem final : public DebugMenuItem2
    {
    public:
        SpawnShipDebugMenuItem(PlayerTarget target, SpawnShipKind::Enum shipKind, const EntityDefName& shipDefName);
        SpawnShipDebugMenuItem(const SpawnShipDebugMenuItem&) = delete;
        SpawnShipDebugMenuItem& operator=(const SpawnShipDebugMenuItem&) = delete;

        void Execute(bool forward) override;

    private:
        PlayerTarget m_Target;
        SpawnShipKind::Enum m_ShipKind;
        EntityDefName m_ShipDefName;
    };
}
