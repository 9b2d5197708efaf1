#pragma once
// The part of a player that holds its trade routes. Until the trade network
// is built it has no route: its entity list is empty and nothing is saved.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class PlayerTradeNetwork : public Archivable
    {
    public:
        virtual ~PlayerTradeNetwork() = default;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        // The entities of its longest route; NULL while it has none (an
        // empty list takes a node, so none is made before a route exists).
        const EntityList* GetEntityList() const { return nullptr; }
    };
}
