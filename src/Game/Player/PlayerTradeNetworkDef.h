#pragma once
// The trade network's constants ("playerTradeNetworkDef" of the gameplay
// constants): what each node of a longest trade route adds to the income of
// the player's trade ports.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class PlayerTradeNetworkDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Per node of a route beyond its first.
        float incomeRateBonusPerLongestNodeDistanceNode = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
