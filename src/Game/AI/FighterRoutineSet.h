#pragma once
// The five routines that fly a fighter (attack, dock, form up, launch,
// move). They belong to the computer players; until those exist the set
// holds no state: it saves nothing and adds nothing to the checksum, and a
// fighter keeps its place in the format for the routines' keys.

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;

    class FighterRoutineSet
    {
    public:
        explicit FighterRoutineSet(Entity* fighter = nullptr) : m_fighter(fighter) {}

        Entity* GetFighter() const { return m_fighter; }

        // The fighter's step, once per 50 ticks (the galaxy's AI update system).
        // Neutral until the fighter routines (A1-A3): no routine flies it.
        void Update() {}

        void Save(Archive& /*archive*/) const {}
        void Load(Archive& /*archive*/) {}
        uint32_t GetCheckSum() const { return 0; }

    private:
        Entity* m_fighter;
    };
}
