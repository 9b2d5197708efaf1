/*
 * Bids credits on another player while a pirate raid is announced against the owner. Step is the
 * path through it: it checks the warning, lets ChooseBountyTarget pick a disliked player near the
 * top bounty, lets GetBountyToPay size the bid, then trades for the credits before paying.
 * m_BidCount limits the bids; ResetBidCount redraws it and a placed bid lowers it. The draw uses
 * the shared deterministic stream, so it has to happen at the same point on every machine.
 */
#include "Game/AI/BuildBountyAI.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/AI/BuildAI.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/Price.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // Bounties at least this far below the top one (or a quarter of it,
        // when that is more) are left alone.
        constexpr float BOUNTY_NEAR_TOP_MARGIN = 500.0f;

        // Zero when the constants are missing, which GetBountyToPay takes as no bid.
        float BountyStepOf(const Galaxy& galaxy)
        {
            const GameplayConstants* constants = galaxy.GetGameOptions().GetGameplayConstants();
            return constants != nullptr ? constants->GetChangeBountySmallAmount() : 0.0f;
        }

        bool AreTeamMates(const IPlayer& a, const IPlayer& b)
        {
            const PlayerSetupSlot* slotA = a.GetPlayerSetupSlot();
            const PlayerSetupSlot* slotB = b.GetPlayerSetupSlot();
            // A missing slot on either side means no team mates, so such a player stays a possible
            // target.
            return slotA != nullptr && slotB != nullptr && slotA->teamIndex == slotB->teamIndex;
        }
    }

    template <class IO>
    void BuildBountyAI::Transfer(IO& io)
    {
        // Reading and writing share this one order of fields, so a field added here is added to
        // both.
        io.Bool(u"stateSkipped", m_StateSkipped);
        IntAsUnsigned(io, u"bidCount", m_BidCount);
    }

    void BuildBountyAI::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildBountyAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void BuildBountyAI::ResetBidCount()
    {
        const IPlayer* player = GetPlayer();
        int most = 1;
        // A player index outside the normal range keeps the limit of one bid instead of reading a
        // style.
        if (player != nullptr && player->GetPlayerIndex() >= 0 &&
            player->GetPlayerIndex() < PlayerSystem::NORMAL_PLAYER_COUNT)
        {
            most = std::max(1, player->GetStyleValue(PlayerAIStyleEntry::MaxBountyBidCount));
        }
        // With a limit of 3, a unit draw of 0.5 gives 1.5, cut to 1 and raised to 2 bids. The min
        // holds the result at 3 should the draw reach 1.
        const float drawn = float(most) * g_Core.GetDeterministicRandomStream().NextUnit();
        m_BidCount = std::min(most, int(drawn) + 1);
    }

    bool BuildBountyAI::IsUnderRaidWarning() const
    {
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
        return raids != nullptr && GetOwner() != nullptr &&
               raids->GetState() == PirateRaidSystem::STATE_RAID_ANNOUNCED &&
               raids->GetCurrentTargetPlayer() == GetOwner();
    }

    bool BuildBountyAI::Step()
    {
        IPlayer* player = GetPlayer();
        if (m_BidCount <= 0 || player == nullptr || !IsUnderRaidWarning())
        {
            return true;
        }
        float targetBounty = 0.0f;
        const int target = ChooseBountyTarget(targetBounty);
        if (target == -1)
        {
            return true;
        }
        const float pay = GetBountyToPay(targetBounty);
        if (pay <= 0.0f)
        {
            return true;
        }
        BuildAI* build = GetBuildAI();
        const Price price(pay, 0.0f, 0.0f);
        build->BuyMissingResource(Resource::Metal, price);
        build->BuyMissingResource(Resource::Crystal, price);
        build->SellResourcesForCredits(price);
        // The balance is read after the trades, so what they brought in counts. Answering false
        // keeps the bid count, and the next Step works out target and amount afresh.
        if (player->GetResourceAmount(Resource::Credits) < pay)
        {
            return false;
        }
        player->ChangeBountyOnPlayer(target, pay, true);
        build->AddSpending(BuildSpendingType::Bounty, pay);
        --m_BidCount;
        return true;
    }

    int BuildBountyAI::ChooseBountyTarget(float& bounty) const
    {
        bounty = 0.0f;
        const IPlayer* player = GetPlayer();
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        if (player == nullptr || players == nullptr || player->GetVictoryStatus() == IPlayer::VICTORY_LOST)
        {
            return -1;
        }
        // Discovered players in the game that have not lost, in index order.
        AllPlayerSensorInfo::PlayerIndexList discovered;
        player->GetDiscoveredEnemyPlayers(*galaxy, discovered);
        AllPlayerSensorInfo::PlayerIndexList candidates;
        float bounties[PlayerSystem::NORMAL_PLAYER_COUNT] = {};
        float top = 0.0f;
        for (const int index : discovered)
        {
            const IPlayer* other = PlayerOf(players->GetNormalPlayer(index));
            if (other == nullptr || other->GetVictoryStatus() == IPlayer::VICTORY_LOST ||
                (galaxy->AreTeamsLocked() && AreTeamMates(*player, *other)))
            {
                continue;
            }
            // The size before Add is the slot the player is about to take, which keeps bounties
            // and candidates parallel.
            bounties[candidates.Size()] = players->GetBountyOnPlayer(index, UISimulationContext::Simulation);
            top = std::max(top, bounties[candidates.Size()]);
            candidates.Add(index);
        }
        // A top bounty of 1000 gives a margin of 500, so 500 and up is near; a top of 4000 gives
        // 1000, so 3000 and up.
        const float margin = std::max(BOUNTY_NEAR_TOP_MARGIN, float(0.25 * double(top)));
        const float cap = 2.0f * player->GetDiplomacyAI().GetDef().maxRelationship;
        int chosen = -1;
        int firstNear = -1;
        float lowest = cap;
        for (int i = 0; i < candidates.Size(); ++i)
        {
            if (!(bounties[i] >= top - margin))
            {
                continue;
            }
            firstNear = firstNear == -1 ? i : firstNear;
            const float relationship = player->GetDiplomacyAI().GetRelationship(candidates[i], true);
            // Strictly lower, so among equally liked players the first in the list stays chosen.
            if (relationship < lowest)
            {
                lowest = relationship;
                chosen = i;
            }
        }
        // Every near player liked at the cap: the first of them, rather than none.
        chosen = chosen == -1 ? firstNear : chosen;
        if (chosen == -1)
        {
            return -1;
        }
        bounty = bounties[chosen];
        return candidates[chosen];
    }

    float BuildBountyAI::GetBountyToPay(float targetBounty) const
    {
        const IPlayer* player = GetPlayer();
        const Galaxy* galaxy = GalaxyOf(GetOwner());
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const float step = galaxy != nullptr ? BountyStepOf(*galaxy) : 0.0f;
        // Without a step there is no bid: a bid of whole steps would divide by it.
        if (player == nullptr || players == nullptr || !(step > 0.0f))
        {
            return 0.0f;
        }
        const float own = players->GetBountyOnPlayer(player->GetPlayerIndex(), UISimulationContext::Simulation);
        const float diff = own - targetBounty;
        // A target already above the player needs no further push.
        if (diff < 0.0f)
        {
            return 0.0f;
        }
        const float credits = player->GetResourceAmount(Resource::Credits);
        float pay = 0.0f;
        // Less than one step in hand but enough to close the gap: with a step of 250, a gap of 100
        // and 180 credits, it pays the 180. With no credits and no gap this comes to 0, which Step
        // takes as no bid.
        if (credits >= diff && credits < step)
        {
            pay = credits;
        }
        else
        {
            // A gap of 400 with a step of 250 is 1.6 steps, rounded up to 2, so the bid is 500.
            // Equal bounties still cost one step, which lifts the target above the player.
            pay = step * std::max(1.0f, std::ceil(diff / step));
        }
        VerifyText(pay >= 0.0f, u"bountyToPay >= 0.f");
        return pay;
    }

    void BuildBountyAI::DebugRender(int x, const Color& color) const
    {
        // Same condition as WantsToRun, so the line shows while the updater has a bid to place.
        if (m_BidCount <= 0 || !IsUnderRaidWarning())
        {
            return;
        }
        Color background = Color::GetNamedColor(7);
        background.a = 0.0f;
        FixedString<64> text;
        String::Format(text, u"Bounty: BidCount: %d", m_BidCount);
        DebugTextRender::StringList lines;
        DebugTextRender::AddString(lines, text.Get(), color, background);
        DebugTextRender::RenderStrings(lines, Point(x, 10), DebugTextRender::Placement::TopLeft, false, u' ');
    }
}
