/*
 * Steps the picture index in the active player's picture reference and keeps its group.
 */
#include "Game/Debug/ChangePlayerPictureDebugMenuItem.h"

#include "Engine/String/FixedString.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerPictureSystem.h"

namespace Kvar
{
    void ChangePlayerPictureDebugMenuItem::Execute(bool forward)
    {
        IPlayer* player = DebugMenuGame::GetPlayerInGame(DebugMenuGame::GetActivePlayerIndex());
        const PlayerPictureSystem* system = PlayerPictureSystem::GetGameSystem();
        if (player == nullptr || system == nullptr)
        {
            return;
        }
        PlayerPictureRef& ref = player->GetPictureRef();
        const auto* group = system->GetGroup(system->FindGroupIndex(ref.groupName.Get()));
        const int count = group != nullptr ? group->GetCount() : 0;
        // A missing group counts as 0 pictures; leaving here also keeps the modulo below from
        // dividing by zero.
        if (count <= 0)
        {
            return;
        }
        // With count 5, back from 0 gives -1, then 4, and forward from 4 gives 0.
        const int next = ((ref.pictureIndex + (forward ? 1 : -1)) % count + count) % count;
        // Copied so that Set is not handed text from the very reference it changes.
        const FixedString<256> groupName = ref.groupName;
        ref.Set(groupName.Get(), next);
    }
}
