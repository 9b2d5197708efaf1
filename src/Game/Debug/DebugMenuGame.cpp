/*
 * Keeps the one game object that the debug entries consult, and offers lookups built on it.
 * Install swaps the object and Get returns the current one. The helpers ask it for the running
 * galaxy at each call and keep no galaxy pointer; without a galaxy they do nothing or return null
 * or -1.
 */
#include "Game/Debug/DebugMenuGame.h"

#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    namespace
    {
        DebugMenuGame s_NeutralGame;
        // Starts at the neutral object and is never null, so Get can dereference it unchecked.
        DebugMenuGame* s_pGame = &s_NeutralGame;
    }

    DebugMenuGame& DebugMenuGame::Get() { return *s_pGame; }

    DebugMenuGame* DebugMenuGame::Install(DebugMenuGame* game)
    {
        // Only the pointer is kept, so an installed object must outlive its installation.
        DebugMenuGame* previous = s_pGame;
        s_pGame = game != nullptr ? game : &s_NeutralGame;
        // The neutral object is reported as null, so handing the result back to Install restores
        // the earlier state.
        return previous == &s_NeutralGame ? nullptr : previous;
    }

    void DebugMenuGame::PostChatMessage(const char16_t* text)
    {
        if (Galaxy* galaxy = Get().GetRunningGalaxy())
        {
            galaxy->GetChatMessages().AddChatSystemMessage(text);
        }
    }

    IPlayer* DebugMenuGame::GetPlayerInGame(int playerIndex)
    {
        const Galaxy* galaxy = Get().GetRunningGalaxy();
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // The range is tested before the slot is queried, so an index outside it never reaches the
        // player system.
        if (players == nullptr || playerIndex < 0 || playerIndex >= PlayerSystem::NORMAL_PLAYER_COUNT ||
            !players->IsNormalPlayerSlotInGame(playerIndex))
        {
            return nullptr;
        }
        return PlayerOf(players->GetNormalPlayer(playerIndex));
    }

    int DebugMenuGame::GetActivePlayerIndex()
    {
        const Galaxy* galaxy = Get().GetRunningGalaxy();
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const int index = players != nullptr ? players->GetActivePlayerIndex() : -1;
        // An index beyond the normal players becomes -1, so callers need only test the sign.
        return index >= 0 && index < PlayerSystem::NORMAL_PLAYER_COUNT ? index : -1;
    }
}
