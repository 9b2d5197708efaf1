/*
 * Has the owner of the sub-selected entity send a fixed taunt through its diplomacy AI. The galaxy
 * check comes first, so the selection is not read while no game is running.
 */
#include "Game/Debug/AIForceSendHostileFleetArrivedTauntDebugMenuItem.h"

#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    void AIForceSendHostileFleetArrivedTauntDebugMenuItem::Execute(bool /*forward*/)
    {
        if (DebugMenuGame::Get().GetRunningGalaxy() == nullptr)
        {
            return;
        }
        if (IPlayer* owner = OwnerPlayerOf(g_Selection.GetSubSelectedEntity()))
        {
            owner->GetDiplomacyAI().SendTaunt(TauntType::HostileFleetArrived, u"planet name param");
        }
    }
}
