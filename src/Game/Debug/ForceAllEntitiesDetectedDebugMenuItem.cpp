/*
 * Carries one use of the menu entry through to the running galaxy: after the base switch action it
 * pairs each player entity with each orbit body and marks the info the body keeps for that player.
 */
#include "Game/Debug/ForceAllEntitiesDetectedDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void ForceAllEntitiesDetectedDebugMenuItem::Execute(bool forward)
    {
        // Comes first, so the switch itself acts even when no galaxy runs and the marking is
        // skipped.
        BoolDebugMenuItem::Execute(forward);
        const Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy();
        const PlayerSystem* system = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const EntityList* players = system != nullptr ? system->GetPlayerEntities() : nullptr;
        const EntityList* bodies = galaxy != nullptr ? galaxy->GetOrbitBodyEntities() : nullptr;
        // A null galaxy or player system leaves its list null too, so this one test covers the
        // whole chain.
        if (players == nullptr || bodies == nullptr)
        {
            return;
        }
        for (const Entity* player : *players)
        {
            for (Entity* body : *bodies)
            {
                IOrbitBody* orbitBody = body != nullptr ? body->GetIOrbitBodyPtr() : nullptr;
                // Null when the entity is no orbit body or returns no info for this player; that
                // pair is skipped.
                if (PlayerOrbitBodyInfo* info =
                        orbitBody != nullptr && player != nullptr ? orbitBody->GetPlayerOrbitBodyInfoForEntity(*player) : nullptr)
                {
                    info->MarkDetected();
                }
            }
        }
    }
}
