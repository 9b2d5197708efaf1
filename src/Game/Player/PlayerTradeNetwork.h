#pragma once
// The part of a player that keeps its longest trade route: the longest of
// the routes the path finder finds between two of its trade-port orbit
// bodies, as the start body followed by the route's bodies (ties keep the
// route found first). The route and the trade partners' routes raise the
// income of every trade port the player owns. Rebuilt from scratch on each
// update while the galaxy is started; saved as entity IDs and kept as
// loaded until the next update.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    class PlayerTradeNetwork : public Archivable
    {
    public:
        explicit PlayerTradeNetwork(Entity* owner = nullptr) : m_pOwner(owner) {}
        virtual ~PlayerTradeNetwork();
        PlayerTradeNetwork(const PlayerTradeNetwork&) = delete;
        PlayerTradeNetwork& operator=(const PlayerTradeNetwork&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Over the player's trade-port orbit bodies.
        void UpdateLongestPath();
        // Over the given bodies, in their order.
        void UpdateLongestPath(const EntityList& tradePortOrbitBodies);

        // Own route, trade partners' routes and the trade research, summed.
        float GetIncomeBonus() const;
        // The bonus as a factor: 1 + b, or 1 / (1 - b) below 0.
        float GetIncomeBonusFactor() const;

        const EntityList& GetLongestPath() const { return m_LongestPath; }
        // For the player's checksum: the route (an empty list adds nothing).
        const EntityList* GetEntityList() const { return &m_LongestPath; }

    private:
        Entity* m_pOwner;
        EntityList m_LongestPath;
    };
}
