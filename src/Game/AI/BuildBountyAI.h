#pragma once
// The computer players' bounties: one updater of the build AI that, while
// the pirates have warned of a raid on its player, raises the bounty on
// another player; bidCount is how many bids it may still place.
//
// Neutral until the bounty updater (A8): it never wants to run, draws no
// bid count, buys nothing and hands over at once; the saved fields stay as
// loaded.

#include "Engine/Render/Color.h"
#include "Game/AI/BuildAIUpdater.h"

namespace Kvar
{
    class BuildBountyAI : public BuildAIUpdater
    {
    public:
        using BuildAIUpdater::BuildAIUpdater;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void ResetBidCount() {}
        int GetBidCount() const { return m_BidCount; }
        void DebugRender(int /*x*/, const Color& /*color*/) const {}

    private:
        template <class IO>
        void Transfer(IO& io);

        int m_BidCount = 0;
    };
}
