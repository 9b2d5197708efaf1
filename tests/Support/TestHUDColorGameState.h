#pragma once
// Stands in for the players and the galaxy that HUDColor asks: the local
// player, each player's slot colour, who counts whom as friendly, and each
// entity's visible owner and hull. Installs itself in a colour table
// (g_HUDColor unless told otherwise) while it lives. Everything starts empty: no local player, no players, no owners.

#include "Game/Window/HUDColor.h"
#include "Game/Window/HUDColorGameState.h"

#include <map>
#include <set>
#include <utility>

namespace Kvar::Test
{
    class TestHUDColorGameState final : public HUDColorGameState
    {
    public:
        explicit TestHUDColorGameState(HUDColor& colors = g_HUDColor);
        ~TestHUDColorGameState();
        TestHUDColorGameState(const TestHUDColorGameState&) = delete;
        TestHUDColorGameState& operator=(const TestHUDColorGameState&) = delete;

        int GetLocalPlayerIndex() const override { return localPlayerIndex; }
        int GetPlayerColorIndex(int playerIndex) const override;
        bool IsFriendlyPlayer(int playerIndex, int otherPlayerIndex) const override;
        int GetVisiblePlayerIndex(const Entity& entity) const override;
        float GetHullPoints(const Entity& entity) const override;
        float GetMaxHullPoints(const Entity& entity) const override;

        int localPlayerIndex = -1;
        // Player index -> slot colour index; a player not listed does not exist.
        std::map<int, int> colorIndices;
        // (player, other): player counts other as friendly.
        std::set<std::pair<int, int>> friends;
        std::map<const Entity*, int> owners;
        // Entity -> (hull, maximum hull).
        std::map<const Entity*, std::pair<float, float>> hulls;

    private:
        HUDColor& m_Colors;
    };
}
