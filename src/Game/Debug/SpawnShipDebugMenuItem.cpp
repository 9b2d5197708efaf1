/*
 * Spawns one ship where the user has selected. The sub-selected entity leads through its child
 * part to an orbit body, which goes to the ship builder together with the player index resolved
 * from the target. A failed step ends the command, and here only an unsuitable selection posts a
 * message.
 */
#include "Game/Debug/SpawnShipDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Interaction/Selection.h"

namespace Kvar
{
    SpawnShipDebugMenuItem::SpawnShipDebugMenuItem(PlayerTarget target, SpawnShipKind::Enum shipKind,
                                                   const EntityDefName& shipDefName)
        : m_Target(target)
        , m_ShipKind(shipKind)
        , m_ShipDefName(shipDefName)
    {
        m_Label = m_ShipDefName.GetText();
    }

    void SpawnShipDebugMenuItem::Execute(bool /*forward*/)
    {
        if (DebugMenuGame::Get().GetRunningGalaxy() == nullptr)
        {
            return;
        }
        Entity* selected = g_Selection.GetSubSelectedEntity();
        const IChild* child = selected != nullptr ? selected->GetIChildPtr() : nullptr;
        Entity* orbitBody = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        // Finding an orbit body is not enough: one without a ship builder part is refused with the
        // same message.
        if (orbitBody == nullptr || orbitBody->GetIShipBuilderPtr() == nullptr)
        {
            DebugMenuGame::PostChatMessage(m_ShipKind == SpawnShipKind::CapitalShip
                                               ? u"Need orbit body selected to spawn CapitalShip."
                                               : u"Need orbit body selected to spawn Frigate.");
            return;
        }
        const int playerIndex = m_Target.Resolve();
        // A negative index means that the target gave no player; it is tested first, so CreateShip
        // is not called with it.
        if (playerIndex < 0 || IShipBuilder::CreateShip(m_ShipDefName, playerIndex, *orbitBody, selected, true) == nullptr)
        {
            return;
        }
        if (m_ShipKind == SpawnShipKind::Frigate)
        {
            // The ship exists by now, so a missing part or info only skips the marking. The info
            // is the local player's, whichever player owns the new ship.
            IOrbitBody* body = orbitBody->GetIOrbitBodyPtr();
            if (PlayerOrbitBodyInfo* info = body != nullptr ? body->GetLocalPlayerOrbitBodyInfo() : nullptr)
            {
                info->MarkDetected();
            }
        }
    }
}
