#pragma once
// What one step of a computer player knows of its threatened planets: each
// owned planet with whether threats stand near it, the threatened ones in
// owned-planet order and their threats, each once, in the order the walk
// found them. The star base and mine managers and the build AI's defence
// each ask within one step; the walk over the owned planets (a ring search
// from each) is made at the first question and shared by the rest.
//
// Owner and reset: PlayerAI::Update opens it for its step (StepScope) and it
// is closed, empty, on every way out; closed, PlayerAI answers by the plain
// walk. Invariant: while open, the answers are those the plain walk would
// give now. Nothing a step does moves a unit, changes an owner, what the
// player has explored or last detected, or a connection (orders and
// purchases only queue), and the one member that can change an alliance,
// the diplomacy AI, runs after every member that asks.

#include "Engine/DataStructures/StepKept.h"
#include "Game/Entity/AddressMap.h"
#include "Game/Entity/EntityList.h"

#include <cstddef>

namespace Kvar
{
    class Entity;

    class PlayerAIThreats : public StepKept<PlayerAIThreats>
    {
    public:
        PlayerAIThreats() = default;
        // Open, and the walk has been recorded.
        bool IsMade() const { return m_IsMade; }

        // Recording the walk: each owned planet in order, then SetMade.
        void AddPlanet(Entity* planet, bool isThreatened);
        EntityList& GetPlanets() { return m_Planets; }
        EntityList& GetThreats() { return m_Threats; }
        void SetMade() { m_IsMade = true; }

        const EntityList& GetPlanets() const { return m_Planets; }
        const EntityList& GetThreats() const { return m_Threats; }
        // 1 threatened, 0 not, -1 for a planet the walk did not see.
        int FindAnswer(const Entity& planet) const;
        // Room for an answer for each of this many planets; kept while the
        // record opens and closes.
        void Reserve(std::size_t planets) { m_Answers.Reserve(planets); }

    private:
        friend class StepKept<PlayerAIThreats>;
        void Drop();

        bool m_IsMade = false;
        // Each seen planet's answer: a step asks it for each planet it weighs.
        AddressMap<bool> m_Answers;
        EntityList m_Planets;
        EntityList m_Threats;
    };
}
