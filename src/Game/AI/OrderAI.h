#pragma once
// The per-entity order AI: it watches a unit's first order, carries out the
// parts the order queue leaves to it (exploring, docking, espionage, the
// automatic casts) and pops the order once it is finished. The order queue
// calls it at fixed points: every update, when a new order starts, when the
// queue is cleared (it forgets its routine's state), for the checksum and
// inside the unit's saved state.
//
// The computer players build the routines. Until then this stand-in does
// nothing: it never pops an order, its slow step decides nothing, it adds 0
// to the checksum and saves no key.

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;

    // Neutral until the computer players (A1-A8): no routine runs, no order is popped, nothing is saved or
    // counted.
    class OrderAI
    {
    public:
        explicit OrderAI(Entity* owner) : m_pOwner(owner) {}
        OrderAI(const OrderAI&) = delete;
        OrderAI& operator=(const OrderAI&) = delete;

        void Update(float elapsed);
        // The slow step, one unit of a kind per tick (the galaxy's AI update
        // system): the decisions that need not be taken every update.
        void SlowUpdate();
        void OnNewOrderStarted();
        void Forget();
        uint32_t GetCheckSum() const;
        void Load(Archive& archive);
        void Save(Archive& archive) const;

        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
