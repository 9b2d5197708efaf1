#pragma once
// The computer players' bounties: one updater of the build AI that, while
// the pirates have warned of a raid on its player, raises the bounty on
// another player so that the pirates' choice of target (the highest bounty)
// may move away. It bids on the discovered player near the top bounty that
// it likes least, by whole bounty steps until that player's bounty reaches
// its own (all its credits when they are below one step).
//
// bidCount is how many bids it may still place: drawn anew (one draw on
// Core's deterministic stream, 1 to the style's "MaxBountyBidCount") each
// time the updater becomes current and once when the galaxy is made. The
// build AI makes it current ahead of the cycle whenever it wants to run.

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

        bool WantsToRun() const override { return m_BidCount > 0 && IsUnderRaidWarning(); }
        // One bid; stays current only while the credits fall short of it.
        bool Step() override;
        void Begin() override { ResetBidCount(); }

        void ResetBidCount();
        int GetBidCount() const { return m_BidCount; }
        // The pirates warned of a raid on the owner and have not launched it.
        bool IsUnderRaidWarning() const;
        // The player to bid on and its bounty; -1 (bounty 0) for none.
        int ChooseBountyTarget(float& bounty) const;
        // What one bid on a player with that bounty pays; 0 for no bid.
        float GetBountyToPay(float targetBounty) const;
        void DebugRender(int x, const Color& color) const;

    private:
        template <class IO>
        void Transfer(IO& io);

        int m_BidCount = 0;
    };
}
