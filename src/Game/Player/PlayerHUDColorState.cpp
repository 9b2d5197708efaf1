/*
 * Answers the interface's colour questions by looking each one up afresh in the player system or
 * on the entity asked about. The questions about players pass through one lookup that turns an
 * index into a player or NULL, and the entity questions go through optional interfaces. Whatever
 * cannot be found comes back as a neutral value: -1, false or 0.
 */
#include "Game/Player/PlayerHUDColorState.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    namespace
    {
        const IPlayer* NormalPlayerAt(const PlayerSystem& players, int playerIndex)
        {
            // Tested before the lookup, so -1 and the indices of players beyond the normal ones
            // never reach GetNormalPlayer.
            if (playerIndex < 0 || playerIndex >= PlayerSystem::NORMAL_PLAYER_COUNT)
            {
                return nullptr;
            }
            const Entity* player = players.GetNormalPlayer(playerIndex);
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }
    }

    int PlayerHUDColorState::GetLocalPlayerIndex() const
    {
        // The active index is passed on only when it names a normal player; otherwise the caller
        // gets -1.
        return NormalPlayerAt(m_Players, m_Players.GetActivePlayerIndex()) != nullptr
                   ? m_Players.GetActivePlayerIndex()
                   : -1;
    }

    int PlayerHUDColorState::GetPlayerColorIndex(int playerIndex) const
    {
        // The setup slot is read by the same index as the player, and only after the player was
        // found.
        return NormalPlayerAt(m_Players, playerIndex) != nullptr
                   ? m_Players.GetPlayerSetup().GetSlot(playerIndex).colorIndex
                   : -1;
    }

    bool PlayerHUDColorState::IsFriendlyPlayer(int playerIndex, int otherPlayerIndex) const
    {
        const IPlayer* player = NormalPlayerAt(m_Players, playerIndex);
        // -1 is also what GetVisiblePlayerIndex gives for an entity without an owner, so such an
        // entity is friendly to nobody.
        return player != nullptr && otherPlayerIndex != -1 && player->IsFriendlyPlayer(otherPlayerIndex);
    }

    int PlayerHUDColorState::GetVisiblePlayerIndex(const Entity& entity) const
    {
        const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        return owned != nullptr ? owned->GetVisiblePlayerIndex() : -1;
    }

    float PlayerHUDColorState::GetHullPoints(const Entity& entity) const
    {
        const IDamage* damage = entity.GetIDamagePtr();
        return damage != nullptr ? damage->GetCurrentHullPoints() : 0.0f;
    }

    float PlayerHUDColorState::GetMaxHullPoints(const Entity& entity) const
    {
        const IDamage* damage = entity.GetIDamagePtr();
        return damage != nullptr ? damage->GetMaxHullPoints(entity.GetGalaxy()) : 0.0f;
    }
}
