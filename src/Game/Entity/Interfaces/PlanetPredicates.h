#pragma once
// The tests the computer players and the neighbourhood searches put to an
// orbit body for one player. "Explored" is that player's knowledge of the
// body; the neutral and friendly tests use the owner the player last
// detected, not the true one. A predicate for player -1 never runs (the
// searches stop first).
//
// A predicate serves one search or one question: it keeps the players it
// looked up and their enemy and friend answers for its own life, during
// which no player joins or leaves a galaxy and no alliance changes (the
// searches change nothing). A predicate asked in another galaxy, or for
// another player index, forgets what it kept first.

#include <array>
#include <cstdint>

namespace Kvar
{
    class Entity;
    class Galaxy;
    class IPlayer;
    class PlayerOrbitBodyInfo;

    class IsPlanetValid
    {
    public:
        explicit IsPlanetValid(int playerIndexValue) : playerIndex(playerIndexValue) {}
        virtual ~IsPlanetValid() = default;
        virtual bool operator()(const Entity& entity) const = 0;

        int playerIndex;

    protected:
        bool IsExplored(const Entity& entity) const;
        // The player's knowledge of an explored body that can be owned, else
        // null: the neutral and friendly tests read its last detected owner.
        const PlayerOrbitBodyInfo* OwnableKnowledge(const Entity& entity) const;
        int AttackableEnemyChildCount(const Entity& entity) const;
        bool IsOwnedByEnemy(const Entity& entity) const;
        bool IsFriendlyPlayer(const Entity& entity, int otherPlayerIndex) const;
        bool IsOwnerPirateRaider(const Entity& entity) const;
        // The rules that other predicates build on.
        bool IsAttackable(const Entity& entity) const;
        bool IsNeutral(const Entity& entity) const;
        bool IsEverColonizable(const Entity& entity) const;

    private:
        // Answers kept for the players 0 .. KEPT_PLAYERS - 1; others are
        // asked every time.
        static constexpr int KEPT_PLAYERS = 16;

        // Forgets what was kept when the galaxy or the player index changed.
        void KeepAnswersFor(const Galaxy* galaxy) const;
        const IPlayer* FindPlayer(const Entity& entity, int index) const;
        // The own player's answer for another index, asked once.
        template <class Ask>
        bool KeptAnswer(uint32_t& asked, uint32_t& answers, int otherPlayerIndex, Ask&& ask) const;

        mutable const Galaxy* m_pKeptGalaxy = nullptr;
        mutable int m_KeptPlayerIndex = -1;
        mutable uint32_t m_KnownPlayers = 0;
        mutable std::array<const IPlayer*, KEPT_PLAYERS> m_Players{};
        mutable uint32_t m_AskedEnemy = 0;
        mutable uint32_t m_IsEnemy = 0;
        mutable uint32_t m_AskedFriendly = 0;
        mutable uint32_t m_IsFriendly = 0;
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
