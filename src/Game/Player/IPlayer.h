#pragma once
// What the entity interfaces ask of a player entity before the players
// exist: its index, its alliances, its economy, research and statistics
// parts and whether its computer player raids. Every answer here is neutral
// (no alliance, no research, empty stocks); the players complete this
// interface and its parts.

#include "Game/Player/PlayerEconomy.h"
#include "Game/Player/PlayerResearch.h"
#include "Game/Player/PlayerStats.h"

namespace Kvar
{
    class ParticleSimulationDefinitionRef;
    class IPlayerDef;

    class IPlayer : public PlayerEconomy, public PlayerResearch, public PlayerStats
    {
    public:
        ~IPlayer() override = default;

        virtual int GetPlayerIndex() const { return -1; }
        virtual bool IsEnemy(int otherPlayerIndex) const;
        // False for -1.
        virtual bool IsFriendlyPlayer(int otherPlayerIndex) const;
        // This player shares its vision with the other (one direction).
        virtual bool HasExternalVisionWith(int otherPlayerIndex) const;
        virtual bool IsPirateRaider() const { return false; }
        // From its definition: what its ships play where they arrive from
        // hyperspace. NULL and the empty name for none.
        virtual const ParticleSimulationDefinitionRef* GetHyperspaceEffect() const { return nullptr; }
        virtual const char16_t* GetHyperspaceSound() const { return u""; }
        // The race definition the player plays; NULL until the players give
        // it (the definition tables then skip the player).
        virtual IPlayerDef* GetPlayerDef() const { return nullptr; }
    };
}
