#pragma once
// The commands that move resources: trades on the market and the player's
// market buckets, gifts to another player, a player's own resources set
// aside (a mission's reward), and bounties placed on other players. Each
// acts only for its sender: the acting player its fields name must be the
// sender, and a resource, action or amount no sender could have written
// (outside credits, metal and crystal; not a finite number; a negative gift
// or bounty) changes nothing on any machine.
//
// Gifts and bounties show at once on the sending machine through the
// sender's pending resources (and its pending bounty); the market and the
// resource change have no provisional effect.

#include "Game/Entity/Support/Resource.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    class ChangeMarketCommand final : public Command
    {
    public:
        enum Action
        {
            TransferWithBucket = 0,
            AdjustBucketRate = 1,
            Sell = 2,
            Buy = 3,
        };

        ChangeMarketCommand() : Command(CommandID::ChangeMarket) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int action = TransferWithBucket;
        int playerIndex = -1;
        int resource = Resource::Metal;
        float value = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // A gift from the trader to the tradee: what the trader holds of the
    // amount, less its income loss share on arrival. Only the tradee's
    // machine tells its player.
    class TradeResourceCommand final : public Command
    {
    public:
        TradeResourceCommand() : Command(CommandID::TradeResource) {}
        TradeResourceCommand(int traderPlayerIndex, int tradeePlayerIndex, Resource::Enum resource, float delta);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int traderPlayerIndex = 0;
        int tradeePlayerIndex = -1;
        int resource = Resource::Credits;
        float delta = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
        void PostReceivedNotice(Galaxy& galaxy) const;
    };

    // Takes the amounts from the sender's own resources (the mission window
    // sets a reward aside with it): every amount 0 or below.
    class PlayerChangeResourceCommand final : public Command
    {
    public:
        PlayerChangeResourceCommand() : Command(CommandID::PlayerChangeResource) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int playerIndex = -1;
        Price deltaResource;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // The player pays up to delta credits and raises its bounty on another.
    class ChangePlayerBountyCommand final : public Command
    {
    public:
        ChangePlayerBountyCommand() : Command(CommandID::ChangePlayerBounty) {}
        ChangePlayerBountyCommand(int playerChangingBounty, int bountyPlayerIndex, float delta);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int playerChangingBounty = -1;
        int bountyPlayerIndex = -1;
        float delta = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
