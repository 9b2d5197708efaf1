#pragma once
// An entry that acts on each normal player taking part in the running game
// (slot Human or AI), in index order.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class IPlayer;

    class AllPlayersDebugMenuItem : public DebugMenuItem2
    {
    public:
        using DebugMenuItem2::DebugMenuItem2;

        void Execute(bool forward) override;
        virtual void ExecuteOnPlayer(bool forward, IPlayer& player) = 0;
    };
}
