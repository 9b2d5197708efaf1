#pragma once
// The tests the computer players and the neighbourhood searches put to an
// orbit body for one player. "Explored" is that player's knowledge of the
// body; the neutral and friendly tests use the owner the player last
// detected, not the true one. A predicate for player -1 never runs (the
// searches stop first).

namespace Kvar
{
    class Entity;

    class IsPlanetValid
    {
    public:
        explicit IsPlanetValid(int playerIndexValue) : playerIndex(playerIndexValue) {}
        virtual ~IsPlanetValid() = default;
        virtual bool operator()(const Entity& entity) const = 0;

        int playerIndex;

    protected:
        bool IsExplored(const Entity& entity) const;
        int LastDetectedOwner(const Entity& entity) const;
        int AttackableEnemyChildCount(const Entity& entity) const;
        bool IsOwnedByEnemy(const Entity& entity) const;
        bool IsFriendlyPlayer(const Entity& entity, int otherPlayerIndex) const;
    };

#define KVAR_PLANET_PREDICATE(Name)                                                  \
    class Name : public IsPlanetValid                                                \
    {                                                                                \
    public:                                                                          \
        explicit Name(int playerIndexValue) : IsPlanetValid(playerIndexValue) {}     \
        bool operator()(const Entity& entity) const override;                        \
    };

    KVAR_PLANET_PREDICATE(IsPlanetAny)
    KVAR_PLANET_PREDICATE(IsPlanetUnexplored)
    KVAR_PLANET_PREDICATE(IsPlanetColonizeable)
    KVAR_PLANET_PREDICATE(IsPlanetResourceCaptureable)
    KVAR_PLANET_PREDICATE(IsPlanetAttackable)
    KVAR_PLANET_PREDICATE(IsPlanetAttackableExcludePirates)
    KVAR_PLANET_PREDICATE(IsPlanetAttackableOnlyPirates)
    KVAR_PLANET_PREDICATE(IsPlanetClearable)
    KVAR_PLANET_PREDICATE(IsPlanetNeutral)
    KVAR_PLANET_PREDICATE(IsPlanetNeutralAndEverColonizeable)
    KVAR_PLANET_PREDICATE(IsPlanetFriendly)
    KVAR_PLANET_PREDICATE(IsPlanetEverColonizable)

#undef KVAR_PLANET_PREDICATE
}
