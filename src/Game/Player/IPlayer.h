#pragma once
// What the entity interfaces ask of a player entity before the players
// exist: its index, its alliances, its research modifiers and whether its
// computer player raids. Every answer here is neutral (no alliance, no
// research); the players complete this interface.

#include "Game/Research/ResearchFloatModifierType.h"

namespace Kvar
{
    class IPlayer
    {
    public:
        virtual ~IPlayer() = default;

        virtual int GetPlayerIndex() const { return -1; }
        virtual bool IsEnemy(int otherPlayerIndex) const;
        // False for -1.
        virtual bool IsFriendlyPlayer(int otherPlayerIndex) const;
        // This player shares its vision with the other (one direction).
        virtual bool HasExternalVisionWith(int otherPlayerIndex) const;
        // The summed research modifier, 0 without research.
        virtual float GetResearchFloatModifier(ResearchFloatModifierType::Enum type) const;
        virtual bool IsPirateRaider() const { return false; }
    };
}
