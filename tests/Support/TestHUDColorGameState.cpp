/*
 * Answers HUDColor's questions by looking each one up in public maps that a test fills, with a
 * fixed fallback for whatever is not listed.
 */
#include "Support/TestHUDColorGameState.h"

namespace Kvar::Test
{
    TestHUDColorGameState::TestHUDColorGameState(HUDColor& colors)
        : m_Colors(colors)
    {
        m_Colors.SetGameState(this);
    }

    TestHUDColorGameState::~TestHUDColorGameState()
    {
        // Leaves the table with no game state, not the one it had before, so two of these must not
        // overlap on one table.
        m_Colors.SetGameState(nullptr);
    }

    int TestHUDColorGameState::GetPlayerColorIndex(int playerIndex) const
    {
        const auto found = colorIndices.find(playerIndex);
        return found != colorIndices.end() ? found->second : -1;
    }

    bool TestHUDColorGameState::IsFriendlyPlayer(int playerIndex, int otherPlayerIndex) const
    {
        // The pair is ordered: {1, 2} makes player 2 friendly to player 1, but not 1 to 2.
        return friends.count({playerIndex, otherPlayerIndex}) != 0;
    }

    int TestHUDColorGameState::GetVisiblePlayerIndex(const Entity& entity) const
    {
        const auto found = owners.find(&entity);
        return found != owners.end() ? found->second : -1;
    }

    float TestHUDColorGameState::GetHullPoints(const Entity& entity) const
    {
        const auto found = hulls.find(&entity);
        return found != hulls.end() ? found->second.first : 0.0f;
    }

    float TestHUDColorGameState::GetMaxHullPoints(const Entity& entity) const
    {
        const auto found = hulls.find(&entity);
        return found != hulls.end() ? found->second.second : 0.0f;
    }
}
