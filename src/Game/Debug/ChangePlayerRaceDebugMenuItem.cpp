/*
 * Looks up the active player's race in the catalog by its entity's definition name and asks the
 * player to change to the one after it. Interface and chat follow only if that succeeds.
 */
#include "Game/Debug/ChangePlayerRaceDebugMenuItem.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerRaceCatalog.h"

namespace Kvar
{
    void ChangePlayerRaceDebugMenuItem::Execute(bool /*forward*/)
    {
        IPlayer* player = DebugMenuGame::GetPlayerInGame(DebugMenuGame::GetActivePlayerIndex());
        const EntityDef* current = player != nullptr && player->GetEntity() != nullptr ? player->GetEntity()->GetDef() : nullptr;
        if (current == nullptr)
        {
            return;
        }
        PlayerRaceCatalog::RaceList races;
        PlayerRaceCatalog::Get().GetAllRaces(races);
        if (races.IsEmpty())
        {
            return;
        }
        int next = 0;
        for (int i = 0; i < races.Size(); ++i)
        {
            if (races[i] == current->name)
            {
                // With 3 races, index 2 wraps to 0; with a single listed race, next is that same
                // race and ChangeRace is still called.
                next = (i + 1) % races.Size();
                break;
            }
        }
        const EntityDefName race = races[next];
        // A refused change ends here, before the interface is refreshed or a new race is
        // announced.
        if (!player->ChangeRace(race))
        {
            return;
        }
        DebugMenuGame::Get().RefreshInterfaceForNewRace();
        FixedString<256> text;
        String::Format(text, u"Player race changed to %s", race.GetText());
        DebugMenuGame::PostChatMessage(text.Get());
    }
}
