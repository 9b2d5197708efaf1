#pragma once
// The player a debug spawn is made for: a given player, a player drawn at
// each spawn, or whoever is the active player when it happens.

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class PlayerTarget
    {
    public:
        enum class Kind
        {
            Player,
            Random,
            Active,
        };

        static constexpr PlayerTarget Of(int playerIndex) { return PlayerTarget(Kind::Player, playerIndex); }
        static constexpr PlayerTarget Random() { return PlayerTarget(Kind::Random, -1); }
        static constexpr PlayerTarget Active() { return PlayerTarget(Kind::Active, -1); }

        // The player index of this spawn (-1 for none). A random one is drawn
        // among the players in the game on the visual stream, so a spawn
        // never moves the simulation's own draws.
        int Resolve() const;
        // The player's name, "Random Player" or "Active Player".
        void GetName(FixedString<256>& name) const;
        // The player's colour; white for the others.
        Color GetColor() const;

        Kind GetKind() const { return m_Kind; }
        int GetPlayerIndex() const { return m_PlayerIndex; }

    private:
        constexpr PlayerTarget(Kind kind, int playerIndex)
            : m_Kind(kind)
            , m_PlayerIndex(playerIndex)
        {
        }

        Kind m_Kind;
        int m_PlayerIndex;
    };
}
