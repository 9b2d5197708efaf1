/*
 * Steps the theme index in the active player's theme reference and keeps its group.
 */
#include "Game/Debug/ChangePlayerThemeDebugMenuItem.h"

#include "Engine/String/FixedString.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerThemeSystem.h"

namespace Kvar
{
    void ChangePlayerThemeDebugMenuItem::Execute(bool forward)
    {
        IPlayer* player = DebugMenuGame::GetPlayerInGame(DebugMenuGame::GetActivePlayerIndex());
        const PlayerThemeSystem* system = PlayerThemeSystem::GetGameSystem();
        if (player == nullptr || system == nullptr)
        {
            return;
        }
        PlayerThemeRef& ref = player->GetThemeRef();
        const auto* group = system->GetGroup(system->FindGroupIndex(ref.groupName.Get()));
        const int count = group != nullptr ? group->GetCount() : 0;
        // A missing group counts as 0 themes; leaving here also keeps the modulo below from
        // dividing by zero.
        if (count <= 0)
        {
            return;
        }
        // With count 3, back from 0 gives -1, then 2, and forward from 2 gives 0.
        const int next = ((ref.themeIndex + (forward ? 1 : -1)) % count + count) % count;
        // Copied so that Set is not handed text from the very reference it changes.
        const FixedString<256> groupName = ref.groupName;
        ref.Set(groupName.Get(), next);
    }
}
