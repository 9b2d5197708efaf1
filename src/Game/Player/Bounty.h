#pragma once
// The bounty one player has put on each normal player. Only the amounts are
// stored; what waits to be announced starts afresh after a load.

#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Player/PerPlayerArray.h"

namespace Kvar
{
    class Bounty : public Archivable
    {
    public:
        void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
        void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }

        FloatPerNormalPlayerArray amountOnPlayers;
        float pendingIncrease = 0.0f;
        bool hasPendingIncrease = false;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Object(u"amountOnPlayers", amountOnPlayers);
        }
    };
}
