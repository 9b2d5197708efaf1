/*
 * Carries out market trades, gifts, reward payments and bounties as commands that travel between
 * machines. Each command passes its fields through a single Transfer for both reading and writing,
 * then Execute checks the raw numbers before handing the work to the player or the market. Gifts
 * and bounties also book an estimated cost in PreExecute, which UndoPreExecute takes out again.
 * These two calls must come in pairs and in the same order, because the undo removes the oldest
 * entry, not a particular one.
 */
#include "Game/Network/EconomyCommands.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/Market.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandLookups.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        using namespace CommandLookups;

        // Resources travel as plain ints, so this test has to come before a cast to
        // Resource::Enum. It relies on Credits being the lowest value and Crystal the highest,
        // with Metal between them.
        bool IsResource(int resource)
        {
            return resource >= Resource::Credits && resource <= Resource::Crystal;
        }

        // What the sender could have written as an amount to give or pay.
        bool IsGivenAmount(float amount)
        {
            // Infinity would pass the comparison alone, hence the finite test. Zero is allowed,
            // and so is negative zero, which PlayerChangeResourceCommand produces when it negates
            // an amount of 0.
            return Math::IsFinite(amount) && amount >= 0.0f;
        }
    }

    // ChangeMarketCommand

    template <class IO>
    void ChangeMarketCommand::Transfer(IO& io)
    {
        // The order and keys of these calls are the message layout for both directions; a change
        // here alters what every machine must read.
        IntAsUnsigned(io, u"action", action);
        IntAsUnsigned(io, u"playerIndex", playerIndex);
        IntAsUnsigned(io, u"resource", resource);
        io.Float(u"value", value);
    }

    void ChangeMarketCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ChangeMarketCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ChangeMarketCommand::Execute(Galaxy* galaxy)
    {
        IPlayer* player = GetNormalPlayer(galaxy, playerIndex);
        if (player == nullptr || !CommandAuthority::IsSender(*this, playerIndex) || !IsResource(resource) || !Math::IsFinite(value))
        {
            return;
        }
        // The cast is sound only because IsResource has already passed.
        const Resource::Enum kind = Resource::Enum(resource);
        // The buckets hold metal and crystal only; the buttons never name
        // credits, and no bucket may change when a peer does.
        const bool hasBucket = kind == Resource::Metal || kind == Resource::Crystal;
        Market* market = galaxy->GetMarket();
        switch (action)
        {
        case TransferWithBucket:
            if (hasBucket)
            {
                // The sign of the value is not tested for the two bucket actions, so a negative
                // one goes through, whereas Sell and Buy drop it.
                player->GetMarketBucket().ChangeBucketAmount(kind, value, true);
            }
            break;
        case AdjustBucketRate:
            if (hasBucket)
            {
                player->GetMarketBucket().ChangeBucketPricePerc(kind, value);
            }
            break;
        case Sell:
            if (market != nullptr && value >= 0.0f)
            {
                market->SellResource(playerIndex, kind, value);
            }
            break;
        case Buy:
            if (market != nullptr && value >= 0.0f)
            {
                market->BuyResource(playerIndex, kind, value);
            }
            break;
        // The action also arrives as a raw int; a value outside the enumeration ends here without
        // effect.
        default:
            break;
        }
    }

    // TradeResourceCommand

    TradeResourceCommand::TradeResourceCommand(int traderPlayerIndex, int tradeePlayerIndex, Resource::Enum resource,
                                               float delta)
        : Command(CommandID::TradeResource)
        , traderPlayerIndex(traderPlayerIndex)
        , tradeePlayerIndex(tradeePlayerIndex)
        , resource(resource)
        , delta(delta)
    {
        // These checks cover only commands built with arguments. Read fills the fields without
        // passing here, so Execute has to test them again.
        VerifyText(traderPlayerIndex != -1, u"trader != -1");
        VerifyText(resource != Resource::Invalid, u"resource != Resource::Invalid");
    }

    template <class IO>
    void TradeResourceCommand::Transfer(IO& io)
    {
        CommandFields::PlayerIndex4Bits(io, u"traderPlayerIndex", traderPlayerIndex);
        IntAsUnsigned(io, u"tradeePlayerIndex", tradeePlayerIndex);
        IntAsUnsigned(io, u"resource", resource);
        io.Float(u"delta", delta);
    }

    void TradeResourceCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void TradeResourceCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void TradeResourceCommand::Execute(Galaxy* galaxy)
    {
        IPlayer* trader = GetNormalPlayer(galaxy, traderPlayerIndex);
        if (trader == nullptr || !CommandAuthority::IsSender(*this, traderPlayerIndex) || GetNormalPlayer(galaxy, tradeePlayerIndex) == nullptr ||
            !IsResource(resource) || !IsGivenAmount(delta))
        {
            return;
        }
        // The gift is made on every machine that executes the command, before the local test
        // below.
        trader->GiveResourceToPlayer(tradeePlayerIndex, Resource::Enum(resource), delta);
        // Whatever depends on the local player must stay free of game state changes, or the
        // machines would drift apart.
        if (GetLocalPlayerIndex(galaxy) == tradeePlayerIndex)
        {
            PostReceivedNotice(*galaxy);
        }
    }

    void TradeResourceCommand::PostReceivedNotice(Galaxy& galaxy) const
    {
        GameEventSystem* events = galaxy.GetGameEventSystem();
        const IPlayer* trader = GetNormalPlayer(&galaxy, traderPlayerIndex);
        if (events == nullptr || trader == nullptr)
        {
            return;
        }
        // The notice tells the amount asked for, whatever the trader held.
        FixedString<32> amount;
        // No decimals are shown: a delta of 250.4 reads as 250.
        String::Format(amount, u"%.0f", delta);
        FixedString<512> text;
        // The translated text must take its arguments in this order: trader name, amount, resource
        // name.
        String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERRECEIVEDRESOURCESFROMALLY"),
                       trader->GetName().Get(), amount.Get(),
                       g_StringSystem.GetString(Resource::GetNameStringID(resource)));
        events->AddGameEvent(GameEvent(GameEventType::PlayerReceivedResourcesFromAlly, text.Get(), nullptr));
    }

    void TradeResourceCommand::PreExecute(Galaxy* galaxy)
    {
        // The sender is used in place of traderPlayerIndex, so the estimate falls on the player
        // who issued the command; Execute insists that both are the same.
        IPlayer* trader = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        if (trader == nullptr || !IsResource(resource))
        {
            return;
        }
        // Never more than the committed stock: pending gifts already shown
        // must not make a later one look larger than what it can give.
        const Resource::Enum kind = Resource::Enum(resource);
        // With 300 in stock, a delta of 500 gives 300 and books -300. A negative or non-finite
        // delta gives 0, and the outer max keeps a stock below zero from turning the cost into a
        // gain.
        const float given = IsGivenAmount(delta) ? std::max(0.0f, std::min(delta, trader->GetResourceAmount(kind))) : 0.0f;
        // An entry is added even when it is 0, since the undo removes one without knowing its
        // amount.
        trader->GetPendingResourceChanges(kind)->Add(-given);
    }

    void TradeResourceCommand::UndoPreExecute(Galaxy* galaxy)
    {
        IPlayer* trader = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        if (trader == nullptr || !IsResource(resource))
        {
            return;
        }
        // The guard above must stay identical to the one in PreExecute; if only one of them
        // returned early, this would remove the entry of another command.
        trader->GetPendingResourceChanges(Resource::Enum(resource))->RemoveOldest();
    }

    // PlayerChangeResourceCommand

    template <class IO>
    void PlayerChangeResourceCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"playerIndex", playerIndex);
        io.Object(u"deltaResource", deltaResource);
    }

    void PlayerChangeResourceCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerChangeResourceCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void PlayerChangeResourceCommand::Execute(Galaxy* galaxy)
    {
        IPlayer* player = GetNormalPlayer(galaxy, playerIndex);
        if (player == nullptr || !CommandAuthority::IsSender(*this, playerIndex))
        {
            return;
        }
        constexpr Resource::Enum ORDER[] = {Resource::Credits, Resource::Metal, Resource::Crystal};
        // A player only sets its own resources aside; adding to them would
        // print money.
        for (Resource::Enum kind : ORDER)
        {
            // Amounts are negated to reuse the gift test: -100 becomes 100 and passes, while 5
            // becomes -5 and fails. All three are tested before any is applied, so -100 metal with
            // +5 crystal changes nothing at all.
            if (!IsGivenAmount(-deltaResource.GetAmount(kind)))
            {
                return;
            }
        }
        for (Resource::Enum kind : ORDER)
        {
            // The amounts are zero or negative by now, so adding them is what takes the resources
            // away.
            player->AddResourceAmount(kind, deltaResource.GetAmount(kind), ResourceChangeContext::LostToPayForQuestReward);
        }
    }

    // ChangePlayerBountyCommand

    ChangePlayerBountyCommand::ChangePlayerBountyCommand(int playerChangingBounty, int bountyPlayerIndex, float delta)
        : Command(CommandID::ChangePlayerBounty)
        , playerChangingBounty(playerChangingBounty)
        , bountyPlayerIndex(bountyPlayerIndex)
        , delta(delta)
    {
        VerifyText(delta >= 0.0f, u"delta >= 0.f");
    }

    template <class IO>
    void ChangePlayerBountyCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"playerChangingBounty", playerChangingBounty);
        IntAsUnsigned(io, u"bountyPlayerIndex", bountyPlayerIndex);
        io.Float(u"delta", delta);
    }

    void ChangePlayerBountyCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ChangePlayerBountyCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ChangePlayerBountyCommand::Execute(Galaxy* galaxy)
    {
        IPlayer* player = GetNormalPlayer(galaxy, playerChangingBounty);
        // Besides the sender check, the target must exist and differ from the payer.
        if (player == nullptr || !CommandAuthority::IsSender(*this, playerChangingBounty) ||
            GetNormalPlayer(galaxy, bountyPlayerIndex) == nullptr || bountyPlayerIndex == playerChangingBounty ||
            !IsGivenAmount(delta))
        {
            return;
        }
        player->ChangeBountyOnPlayer(bountyPlayerIndex, delta, true);
    }

    void ChangePlayerBountyCommand::PreExecute(Galaxy* galaxy)
    {
        IPlayer* player = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        // The index is used directly on pendingChanges below, so its range has to be checked
        // first; the default of -1 stops here.
        if (player == nullptr || bountyPlayerIndex < 0 || bountyPlayerIndex >= MAX_NORMAL_PLAYERS)
        {
            return;
        }
        const float credits = player->GetResourceAmountInContext(Resource::Credits, UISimulationContext::UserInterface);
        // The cost is capped by the credits as the user interface sees them, where a gift reads
        // the plain stock.
        const float spent = IsGivenAmount(delta) ? std::max(0.0f, std::min(credits, delta)) : 0.0f;
        const float factor = GameplayConstants::ModifierAsMultiplier(
            player->GetResearchFloatModifier(ResearchFloatModifierType::BountyBoughtAdjustment));
        player->GetPendingResourceChanges(Resource::Credits)->Add(-spent);
        // The bounty grows by the paid credits times the research factor, not by delta. With 300
        // credits, a delta of 500 and a factor of 1.2, credits are booked at -300 and the bounty
        // at +360.
        player->GetBounty().pendingChanges[bountyPlayerIndex].Add(spent * factor);
    }

    void ChangePlayerBountyCommand::UndoPreExecute(Galaxy* galaxy)
    {
        IPlayer* player = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        if (player == nullptr || bountyPlayerIndex < 0 || bountyPlayerIndex >= MAX_NORMAL_PLAYERS)
        {
            return;
        }
        // PreExecute added to two lists, so both lose their oldest entry, under the same range
        // test. Removing from only one would leave credits and bounty out of step for later
        // commands.
        player->GetPendingResourceChanges(Resource::Credits)->RemoveOldest();
        player->GetBounty().pendingChanges[bountyPlayerIndex].RemoveOldest();
    }
}
