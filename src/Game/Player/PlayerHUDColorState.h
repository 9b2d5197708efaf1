#pragma once
// What the interface colours ask of the players, answered from one player
// system: its active player, the colour of each normal player's setup slot,
// the players' pacts, the owner an entity shows and its hull. Install it in a
// colour table (HUDColor::SetGameState) while the player system lives; it
// holds nothing of its own.

#include "Game/Window/HUDColorGameState.h"

namespace Kvar
{
    class PlayerSystem;

    class PlayerHUDColorState final : public HUDColorGameState
    {
    public:
        explicit PlayerHUDColorState(const PlayerSystem& players) : m_Players(players) {}
        PlayerHUDColorState(const PlayerHUDColorState&) = delete;
        PlayerHUDColorState& operator=(const PlayerHUDColorState&) = delete;

        int GetLocalPlayerIndex() const override;
        // -1 for an index that names no normal player of the game.
        int GetPlayerColorIndex(int playerIndex) const override;
        // False when either index names no player.
        bool IsFriendlyPlayer(int playerIndex, int otherPlayerIndex) const override;
        int GetVisiblePlayerIndex(const Entity& entity) const override;
        float GetHullPoints(const Entity& entity) const override;
        float GetMaxHullPoints(const Entity& entity) const override;

    private:
        const PlayerSystem& m_Players;
    };
}
