/*
 * Prices metal and crystal and carries out the trades in them. Each update tallies the players'
 * holdings, compares the net trade with two thresholds derived from them, and then reads the shift
 * off a timed line between two drawn values; base prices are computed from that shift on demand. A
 * trade is checked first, priced at the shift as it stands, and only then booked into the players,
 * the buckets, the shift and the net trade. Both resource states draw from one shared random
 * stream, so the order and number of draws are part of the result.
 */
#include "Game/Galaxy/Market.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/FormatConversions.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/MarketDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // The player of the index, without a report for an index that names
        // none (the market's queries take any index).
        IPlayer* MarketPlayerOf(const Galaxy* galaxy, int playerIndex)
        {
            // The index runs over all players, not just the normal slots, so the bound is the
            // count of all players. Player -1 ends here as NULL, which the research shift turns
            // into 0 and GetTrader into a refusal.
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            if (players == nullptr || playerIndex < 0 || playerIndex >= players->GetAllPlayersCount())
            {
                return nullptr;
            }
            Entity* entity = players->GetAnyPlayer(playerIndex);
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        }

        // A normal player of slot 0 to 9, NULL for an empty slot.
        IPlayer* MarketNormalPlayerOf(const Galaxy* galaxy, int slot)
        {
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            Entity* entity = players != nullptr ? players->GetNormalPlayer(slot) : nullptr;
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        }

        bool HasMarketPlayerLost(const IPlayer& player) { return player.GetVictoryStatus() == IPlayer::VICTORY_LOST; }

        float ClampMarketShift(float shift) { return shift < 0.0f ? 0.0f : (shift > 1.0f ? 1.0f : shift); }

        // min + u x (max - min) for the stream's next unit value u.
        float DrawMarketValue(float minV, float maxV)
        {
            // The check only reports: the draw is made with the range as given. Each call takes
            // from the stream that the rest of the game shares, so adding, dropping or reordering
            // a draw changes the values drawn after it.
            VerifyText(maxV >= minV, u"maxV >= minV");
            return g_Core.GetDeterministicRandomStream().RandomFloat(minV, maxV);
        }

        float MarketNow() { return float(g_TimeSystem.GetGameSeconds()); }

        const PlayerMarketBucket::ResourceBucket& MarketBucketOf(IPlayer& player, Resource::Enum resource)
        {
            return player.GetMarketBucket().GetResourceBucket(resource);
        }
    }

    // The state start time copies the leg's end, which works because m_TimeOfLerpEnd is declared
    // before m_StateStartTime and so is initialised first. The shift stays 0 until Reset or a load
    // sets it.
    Market::ResourceState::ResourceState(const Galaxy* galaxy, Resource::Enum resourceType)
        : m_pGalaxy(galaxy)
        , m_ResourceType(resourceType)
        , m_TimeOfLerpEnd(MarketNow())
        , m_StateStartTime(m_TimeOfLerpEnd)
    {
    }

    // One body serves reading and writing, so a field added here is both saved and loaded under
    // the same name. The galaxy pointer and the resource type are left out: they come from the
    // constructor and must be in place before a load.
    template <class IO>
    void Market::ResourceState::Transfer(IO& io)
    {
        io.Float(u"shift", m_Shift);
        io.Float(u"shiftAtLerpStart", m_ShiftAtLerpStart);
        io.Float(u"timeOfLerpStart", m_TimeOfLerpStart);
        io.Float(u"shiftAtLerpEnd", m_ShiftAtLerpEnd);
        io.Float(u"timeOfLerpEnd", m_TimeOfLerpEnd);
        io.Float(u"netChange", m_NetChange);
        io.Float(u"totalAvailable", m_TotalAvailable);
        io.Float(u"stateStartTime", m_StateStartTime);
        io.Float(u"stateEndTime", m_StateEndTime);
        io.Enum(u"marketState", m_MarketState);
        // "Invalid" names no state: the curve goes on as in Normal.
        const bool isInvalid = m_MarketState == MarketState::Invalid;
        ArchiveValueReport::ReportIf(io, isInvalid, u"marketState", u"The market state names no state; read as Normal.");
        if (isInvalid)
        {
            m_MarketState = MarketState::Normal;
        }
    }

    void Market::ResourceState::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void Market::ResourceState::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    const MarketDef* Market::ResourceState::GetDef() const
    {
        // Asked anew on each call instead of being kept, so no pointer into the constants can go
        // stale here. Callers must handle NULL.
        const GameplayConstants* constants =
            m_pGalaxy != nullptr ? m_pGalaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        return constants != nullptr ? constants->GetMarketDef() : nullptr;
    }

    void Market::ResourceState::Reset()
    {
        const float now = MarketNow();
        // Both ends of the leg get the same value because the next leg starts from the old one's
        // end: the first one drawn leaves from 0.5.
        m_Shift = 0.5f;
        m_ShiftAtLerpStart = 0.5f;
        m_ShiftAtLerpEnd = 0.5f;
        m_TimeOfLerpStart = -1.0f;
        // An end time of now makes the next Update see the leg as over and draw a new one, even if
        // the clock has not moved.
        m_TimeOfLerpEnd = now;
        m_NetChange = 0.0f;
        m_MarketState = MarketState::Normal;
        m_StateStartTime = now;
        m_StateEndTime = -1.0f;
        m_TotalAvailable = 0.0f;
    }

    // Builds the tally from nothing each time, so players who lost or left drop out at the next
    // update. Goods parked in a bucket count with the owner's stock, so moving them between the
    // two does not change the thresholds.
    void Market::ResourceState::UpdateTotalAvailable()
    {
        m_TotalAvailable = 0.0f;
        for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
        {
            IPlayer* player = MarketNormalPlayerOf(m_pGalaxy, slot);
            if (player != nullptr && player->IsInGame() && !HasMarketPlayerLost(*player))
            {
                m_TotalAvailable +=
                    player->GetResourceAmount(m_ResourceType) + MarketBucketOf(*player, m_ResourceType).amount;
            }
        }
    }

    void Market::ResourceState::Update()
    {
        // A galaxy without the constants' "marketDef" moves no price.
        const MarketDef* def = GetDef();
        if (def == nullptr)
        {
            return;
        }
        const float now = MarketNow();
        // Must come before the threshold tests, since both thresholds scale with this total.
        UpdateTotalAvailable();
        // The leg times for ordinary play. A boom or crash replaces them only in the tick it
        // begins; later legs within the same boom or crash use these again, though their targets
        // still follow the state.
        float legMin = def->minTimeForMarketChange;
        float legMax = def->maxTimeForMarketChange;
        // The comparison is strict, so no trade at all against a threshold of 0 starts nothing.
        // The net change is not worn down over time: it adds up over the ticks until a boom or
        // crash clears it. A running boom can therefore be renewed, or turn straight into a crash.
        if (GetBoomThreshold() < m_NetChange)
        {
            BeginBoomOrCrash(*def, MarketState::Boom, now);
            legMin = def->minTimeToCrashOrBoom;
            legMax = def->maxTimeToCrashOrBoom;
        }
        else if (GetCrashThreshold() > m_NetChange)
        {
            BeginBoomOrCrash(*def, MarketState::Crash, now);
            legMin = def->minTimeToCrashOrBoom;
            legMax = def->maxTimeToCrashOrBoom;
        }
        else if (m_StateEndTime < now && m_MarketState != MarketState::Normal)
        {
            // Only the state changes here. The leg under way keeps its boom or crash target until
            // its end, and the next one takes a target from the normal range.
            m_MarketState = MarketState::Normal;
        }
        // True in the same tick for a boom or crash that has just begun, since that set the leg's
        // end to now. The price thus turns at once instead of after the old leg.
        if (m_TimeOfLerpEnd <= now)
        {
            StartLeg(*def, now, legMin, legMax);
        }
        // A leg of no length is at its end at once (and divides by nothing).
        const float length = m_TimeOfLerpEnd - m_TimeOfLerpStart;
        // Works back from the end of the leg. With a leg from 0.4 at time 100 to 0.8 at time 120,
        // time 105 gives 0.8 + (-15) x 0.4 / 20 = 0.5. The value is computed from the leg and not
        // from the last shift, which is why a trade's push is gone after this line.
        const float shift =
            length != 0.0f
                ? m_ShiftAtLerpEnd + (now - m_TimeOfLerpEnd) * (m_ShiftAtLerpEnd - m_ShiftAtLerpStart) / length
                : m_ShiftAtLerpEnd;
        // An infinite or NaN result would spread into every price, so the leg's target stands in
        // for it.
        m_Shift = std::isfinite(shift) ? shift : m_ShiftAtLerpEnd;
    }

    // Draws the length of the state first; StartLeg then draws the leg's length and its target in
    // the same tick. That makes three draws where an ordinary new leg makes two.
    void Market::ResourceState::BeginBoomOrCrash(const MarketDef& def, MarketState::Enum state, float now)
    {
        m_StateStartTime = now;
        m_MarketState = state;
        m_StateEndTime = now + DrawMarketValue(def.minLengthOfCrashOrBoom, def.maxLengthOfCrashOrBoom);
        m_TimeOfLerpEnd = now;
        // The trades that caused this are used up. Without the reset the same tally could begin
        // the state again in the next tick.
        m_NetChange = 0.0f;
        PostBoomOrCrashEvent(state);
    }

    void Market::ResourceState::PostBoomOrCrashEvent(MarketState::Enum state) const
    {
        // Without an event system only the message is dropped; the boom or crash itself has
        // already been set.
        GameEventSystem* events = m_pGalaxy != nullptr ? m_pGalaxy->GetGameEventSystem() : nullptr;
        if (events == nullptr)
        {
            return;
        }
        const bool isBoom = state == MarketState::Boom;
        const char16_t* format =
            g_StringSystem.GetString(isBoom ? u"IDS_GAMEMESSAGE_MARKETBOOM" : u"IDS_GAMEMESSAGE_MARKETCRASH");
        FixedString<256> text;
        // The text comes from a data file: it takes the name only where it asks for one.
        if (FormatConversions::Match(format, u"s"))
        {
            // The format is passed on with one string argument, so it may reach this call only
            // after the match above. A text with other conversions is copied as it stands.
            String::Format(text, format, g_StringSystem.GetString(Resource::GetNameStringID(m_ResourceType)));
        }
        else
        {
            String::Copy(text, format);
        }
        events->AddGameEvent(GameEvent(isBoom ? GameEventType::MarketBoom : GameEventType::MarketCrash, text.Get(),
                                       GameEventFocusAction(GameEventFocusActionType::OpenMarketWindow, -1)));
    }

    // Chooses the range of targets by state and chains the new leg to the old one. The caller must
    // have set the state already, or the target comes from the wrong range.
    void Market::ResourceState::StartLeg(const MarketDef& def, float now, float legMin, float legMax)
    {
        float targetMin = def.normalMarketMinShift;
        float targetMax = def.normalMarketMaxShift;
        if (m_MarketState == MarketState::Boom)
        {
            targetMin = def.boomMinShift;
            targetMax = 1.0f;
        }
        else if (m_MarketState == MarketState::Crash)
        {
            targetMin = 0.0f;
            targetMax = def.crashMaxShift;
        }
        m_TimeOfLerpStart = now;
        // The time is drawn before the target. Swapping the two would give each the other's random
        // value.
        m_TimeOfLerpEnd = now + DrawMarketValue(legMin, legMax);
        // Must run before the next line overwrites the old target. A leg that ran to its end is
        // followed without a jump, because its target is where the shift then stands.
        m_ShiftAtLerpStart = m_ShiftAtLerpEnd;
        m_ShiftAtLerpEnd = DrawMarketValue(targetMin, targetMax);
    }

    // Covers the same values that Transfer saves, so a new field that affects prices belongs in
    // both. The unsigned sum wraps on overflow.
    uint32_t Market::ResourceState::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const float value : {m_Shift, m_ShiftAtLerpStart, m_TimeOfLerpStart, m_ShiftAtLerpEnd, m_TimeOfLerpEnd,
                                  m_NetChange, m_TotalAvailable, m_StateStartTime, m_StateEndTime})
        {
            sum += CalculateCheckSum(value);
        }
        return sum + uint32_t(m_MarketState);
    }

    // The sign is turned for both prices. A modifier of 0.25 gives a shift of -0.25, which
    // ApplyShift makes a division by 1.25; a modifier of -0.25 gives a multiplication by 1.25. A
    // price of 100 becomes 80 or 125.
    float Market::ResourceState::GetResearchShift(int playerIndex, int modifierType) const
    {
        const IPlayer* player = MarketPlayerOf(m_pGalaxy, playerIndex);
        return player != nullptr
                   ? -player->GetResearchFloatModifier(ResearchFloatModifierType::Enum(modifierType))
                   : 0.0f;
    }

    float Market::ResourceState::GetPlayerBuyShift(int playerIndex) const
    {
        return GetResearchShift(playerIndex, ResearchFloatModifierType::BlackMarketBuyPriceAdjustment);
    }

    float Market::ResourceState::GetPlayerSellShift(int playerIndex) const
    {
        return GetResearchShift(playerIndex, ResearchFloatModifierType::BlackMarketSellPriceAdjustment);
    }

    // Rises in a straight line with the shift. With a buy price of 4 and an increase of 6, a shift
    // of 0 gives 4, 0.5 gives 7 and 1 gives 10. The player's research is not in it yet.
    float Market::ResourceState::GetBuyBase() const
    {
        const MarketDef* def = GetDef();
        return def != nullptr ? def->buyPrice + def->priceIncreaseAtMaxShift * m_Shift : 0.0f;
    }

    // Scales the rise by the sell to buy ratio, so the two bases keep that ratio at any shift.
    // With a buy price of 4, a sell price of 2 and an increase of 6, a shift of 0.5 gives 2 + 0.5
    // x 6 x 0.5 = 3.5, half of the buy base of 7.
    float Market::ResourceState::GetSellBase() const
    {
        const MarketDef* def = GetDef();
        if (def == nullptr)
        {
            return 0.0f;
        }
        // A buy price of 0 (reported with the file) gives the sell price no rise.
        const float ratio = def->buyPrice != 0.0f ? def->sellPrice / def->buyPrice : 0.0f;
        return def->sellPrice + ratio * def->priceIncreaseAtMaxShift * m_Shift;
    }

    float Market::ResourceState::GetBoomThreshold() const
    {
        const MarketDef* def = GetDef();
        const PlayerSystem* players = m_pGalaxy != nullptr ? m_pGalaxy->GetPlayerSystem() : nullptr;
        if (def == nullptr || players == nullptr)
        {
            return 0.0f;
        }
        const float perPlayer = def->boomThresholdPerPlayer * float(players->GetNumNormalPlayersInGame());
        // The larger limit counts. With 1000 per player, 4 players, a share of 0.05 and 100000
        // units held, the limits are 4000 and 5000, so net buying must pass 5000.
        return std::max(perPlayer, def->netChangeForBoom * m_TotalAvailable);
    }

    float Market::ResourceState::GetCrashThreshold() const
    {
        const MarketDef* def = GetDef();
        const PlayerSystem* players = m_pGalaxy != nullptr ? m_pGalaxy->GetPlayerSystem() : nullptr;
        if (def == nullptr || players == nullptr)
        {
            return 0.0f;
        }
        const float perPlayer = def->crashThresholdPerPlayer * float(players->GetNumNormalPlayersInGame());
        // The mirror of the boom: net selling makes the tally negative, so the smaller value is
        // the one further out. Limits of -4000 and -5000 give -5000.
        return std::min(perPlayer, def->netChangeForCrash * m_TotalAvailable);
    }

    // Collects the owners, sorts them by price and drains them in turn. The buyer is not touched
    // here: BuyResource has already charged the player and handed over the goods, so this only
    // settles what the owners lose and earn.
    float Market::ResourceState::SellFromBuckets(float amount, int buyerIndex)
    {
        struct Seller
        {
            IPlayer* player;
            float pricePerc;
        };
        Seller sellers[PlayerSystem::NORMAL_PLAYER_COUNT];
        int sellerCount = 0;
        for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
        {
            // Skips the buyer's own bucket. This relies on a normal player's slot being the same
            // number as the player index.
            IPlayer* player = slot != buyerIndex ? MarketNormalPlayerOf(m_pGalaxy, slot) : nullptr;
            if (player != nullptr && MarketBucketOf(*player, m_ResourceType).amount > 0.0f &&
                !HasMarketPlayerLost(*player))
            {
                sellers[sellerCount++] = Seller{player, MarketBucketOf(*player, m_ResourceType).pricePerc};
            }
        }
        // Equal prices keep slot order.
        std::stable_sort(sellers, sellers + sellerCount,
                         [](const Seller& a, const Seller& b) { return a.pricePerc < b.pricePerc; });
        // Both bases are read once, before the trade moves the shift, so all owners in one
        // purchase are paid from the same price range.
        const float sellBase = GetSellBase();
        const float buyBase = GetBuyBase();
        float remaining = amount;
        for (int i = 0; i < sellerCount && remaining > 0.0f; ++i)
        {
            IPlayer& seller = *sellers[i].player;
            // With 100 wanted and buckets of 30 and 200, the first gives 30 and the second 70, and
            // nothing remains.
            const float take = std::min(remaining, MarketBucketOf(seller, m_ResourceType).amount);
            seller.GetMarketBucket().ChangeBucketAmount(m_ResourceType, -take, false);
            // The owner is paid by the bucket's place between the two bases, not by what the buyer
            // paid. With bases 3.5 and 7 and a place of 0.5 a unit brings 5.25, so 100 units bring
            // 525. Neither side's research shift enters here.
            const float gain = take * (sellBase + sellers[i].pricePerc * (buyBase - sellBase));
            seller.AddResourceAmount(Resource::Credits, gain, ResourceChangeContext::GainedFromStockMarketBucketPurchase);
            remaining -= take;
        }
        return remaining;
    }

    // The amount is added to a value between 0 and 1, so from 0.5 a push of 100 ends at 1 and one
    // of -100 at 0. This keeps the price bases within their range until Update sets the shift
    // again.
    void Market::ResourceState::AddToShift(float delta) { m_Shift = ClampMarketShift(m_Shift + delta); }

    // Both states get the same galaxy pointer, which the market does not own and which may be
    // NULL.
    Market::Market(const Galaxy* galaxy)
        : m_pGalaxy(galaxy)
        , m_MetalState(galaxy, Resource::Metal)
        , m_CrystalState(galaxy, Resource::Crystal)
    {
    }

    template <class IO>
    void Market::Transfer(IO& io)
    {
        io.Object(u"metalState", m_MetalState);
        io.Object(u"crystalState", m_CrystalState);
    }

    void Market::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void Market::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    Market::ResourceState* Market::GetResourceState(Resource::Enum resource)
    {
        // Shares the lookup with the const overload. The cast is allowed because this object is
        // not const here.
        return const_cast<ResourceState*>(static_cast<const Market*>(this)->GetResourceState(resource));
    }

    const Market::ResourceState* Market::GetResourceState(Resource::Enum resource) const
    {
        switch (resource)
        {
        case Resource::Metal: return &m_MetalState;
        case Resource::Crystal: return &m_CrystalState;
        // Reports before it answers NULL. Callers that take any resource without a report must
        // test for metal and crystal first, as GetUnitValue does.
        default: VerifyText(false, u"false"); return nullptr;
        }
    }

    // Keeps the base and the player's shift apart, so a caller can use either one; ApplyShift
    // joins them. An unknown resource gives 0 for both, hence a price of 0.
    ShiftedPrice Market::GetBuyPrice(Resource::Enum resource, int playerIndex) const
    {
        const ResourceState* state = GetResourceState(resource);
        return state != nullptr ? ShiftedPrice{state->GetBuyBase(), state->GetPlayerBuyShift(playerIndex)}
                                : ShiftedPrice{};
    }

    ShiftedPrice Market::GetSellPrice(Resource::Enum resource, int playerIndex) const
    {
        const ResourceState* state = GetResourceState(resource);
        return state != nullptr ? ShiftedPrice{state->GetSellBase(), state->GetPlayerSellShift(playerIndex)}
                                : ShiftedPrice{};
    }

    // Equal shifts up and down cancel out: 100 at 0.25 gives 125, and 125 at -0.25 gives 125 /
    // 1.25 = 100. In the second form the divisor is above 1, so it is never 0 and the price keeps
    // its sign.
    float Market::ApplyShift(const ShiftedPrice& shifted)
    {
        return shifted.shift >= 0.0f ? shifted.price * (1.0f + shifted.shift) : shifted.price / (1.0f - shifted.shift);
    }

    float Market::GetUnitValue(Resource::Enum resource, int playerIndex) const
    {
        // Tested here so that credits give a plain 0; GetResourceState would report them.
        if (resource != Resource::Metal && resource != Resource::Crystal)
        {
            return 0.0f;
        }
        return ApplyShift(GetBuyPrice(resource, playerIndex));
    }

    float Market::GetBuyPrice(Resource::Enum resource, float amount, int playerIndex) const
    {
        return GetUnitValue(resource, playerIndex) * amount;
    }

    float Market::GetSellPrice(Resource::Enum resource, float amount, int playerIndex) const
    {
        if (resource != Resource::Metal && resource != Resource::Crystal)
        {
            return 0.0f;
        }
        return ApplyShift(GetSellPrice(resource, playerIndex)) * amount;
    }

    IPlayer* Market::GetTrader(int playerIndex, Resource::Enum resource, float amount) const
    {
        IPlayer* player = MarketPlayerOf(m_pGalaxy, playerIndex);
        // The order matters: each test runs only if those before it passed, so the player is known
        // not to be NULL when it is dereferenced, and a refused trade reports once. NaN fails the
        // comparison with 0, and infinity fails the test after it. The resource comes last and
        // reports itself.
        if (!VerifyText(player != nullptr, u"galaxy->GetPlayerSystem().GetAnyPlayer(playerIndex) != NULL") ||
            !VerifyText(!HasMarketPlayerLost(*player),
                        u"!galaxy->GetPlayerSystem().GetAnyPlayer(playerIndex)->GetIPlayerPtr()->HasLost()") ||
            !VerifyText(amount >= 0.0f, u"amount >= 0.f") || !VerifyText(std::isfinite(amount), u"isfinite(amount)") ||
            GetResourceState(resource) == nullptr)
        {
            return nullptr;
        }
        return player;
    }

    // Checks, prices, pays, then settles with the market. The unit price is taken before anything
    // moves, so the whole amount costs the same however large it is.
    void Market::BuyResource(int playerIndex, Resource::Enum resource, float amount)
    {
        IPlayer* player = GetTrader(playerIndex, resource, amount);
        // A galaxy without the constants' "marketDef" trades nothing.
        ResourceState* state = player != nullptr ? GetResourceState(resource) : nullptr;
        if (state == nullptr || state->GetDef() == nullptr)
        {
            return;
        }
        const float unit = ApplyShift(GetBuyPrice(resource, playerIndex));
        const float cost = unit * amount;
        // Credits in debt pay for nothing.
        const float spend = std::max(0.0f, std::min(cost, player->GetResourceAmount(Resource::Credits)));
        // Credits that fall short shrink the purchase. At 5 a unit, 100 units cost 500; with 300
        // credits the player spends 300 and gets 60. A unit price of 0 would divide by 0, so the
        // full amount is given for nothing.
        const float bought = unit > 0.0f ? spend / unit : amount;
        player->AddResourceAmount(Resource::Credits, -spend, ResourceChangeContext::LostToStockMarketPurchase);
        player->AddResourceAmount(resource, bought, ResourceChangeContext::GainedFromStockMarketPurchase);
        // Two cases are enough, since GetTrader has refused anything but metal and crystal.
        player->GetBuildAI().AddSpending(resource == Resource::Metal ? BuildSpendingType::Metal : BuildSpendingType::Crystal,
                                         spend);
        // The buckets must be drained before the shift moves, or their owners would be paid at the
        // price this purchase caused.
        const float remainder = state->SellFromBuckets(bought, playerIndex);
        // Only the part the buckets could not cover pushes the price. A purchase met wholly by
        // other players leaves the shift alone.
        state->AddToShift(remainder);
        // The whole purchase counts towards a boom, including what came from the buckets.
        state->AddToNetChange(bought);
    }

    // Sells to the market alone; the buckets play no part. The price is read before the shift
    // moves, so the seller gets the price shown before the trade.
    void Market::SellResource(int playerIndex, Resource::Enum resource, float amount)
    {
        IPlayer* player = GetTrader(playerIndex, resource, amount);
        ResourceState* state = player != nullptr ? GetResourceState(resource) : nullptr;
        if (state == nullptr || state->GetDef() == nullptr)
        {
            return;
        }
        // A stock in debt sells nothing.
        const float sold = std::max(0.0f, std::min(amount, player->GetResourceAmount(resource)));
        // The stock limits the sale: of 100 offered with 80 in stock, 80 are sold and paid for.
        const float gain = ApplyShift(GetSellPrice(resource, playerIndex)) * sold;
        player->AddResourceAmount(Resource::Credits, gain, ResourceChangeContext::GainedFromStockMarketPurchase);
        player->AddResourceAmount(resource, -sold, ResourceChangeContext::LostToStockMarketPurchase);
        // Selling pushes the price down as buying pushes it up.
        state->AddToShift(-sold);
        // Takes the sale off the same tally that purchases add to, so buying 500 and selling 500
        // between two booms or crashes leaves it unchanged.
        state->AddToNetChange(-sold);
    }

    float Market::GetBucketPrice(Resource::Enum resource, float perc) const
    {
        VerifyText(perc >= 0.0f, u"perc >= 0.f");
        const ResourceState* state = GetResourceState(resource);
        if (state == nullptr)
        {
            return 0.0f;
        }
        // A straight line between the bases: with 3.5 and 7, a perc of 0.5 gives 5.25. A negative
        // perc is reported but still computed, and one above 1 goes past the buy base.
        return state->GetSellBase() + perc * (state->GetBuyBase() - state->GetSellBase());
    }

    int Market::FindCheapestBucketSeller(Resource::Enum resource) const
    {
        // Stops before the loop, so a wrong resource is reported once and not again for each slot.
        if (GetResourceState(resource) == nullptr)
        {
            return -1;
        }
        int best = -1;
        float bestPrice = 0.0f;
        for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
        {
            IPlayer* player = MarketNormalPlayerOf(m_pGalaxy, slot);
            if (player == nullptr)
            {
                continue;
            }
            const PlayerMarketBucket::ResourceBucket& bucket = MarketBucketOf(*player, resource);
            if (bucket.amount == 0.0f)
            {
                continue;
            }
            const float price = GetBucketPrice(resource, bucket.pricePerc);
            // The first filled bucket is taken whatever its price. The strict comparison then lets
            // a later slot win only if it is cheaper.
            if (best == -1 || price < bestPrice)
            {
                best = slot;
                bestPrice = price;
            }
        }
        return best;
    }

    float Market::GetTotalBucketAmount(Resource::Enum resource) const
    {
        if (GetResourceState(resource) == nullptr)
        {
            return 0.0f;
        }
        float total = 0.0f;
        for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
        {
            IPlayer* player = MarketNormalPlayerOf(m_pGalaxy, slot);
            if (player != nullptr && !HasMarketPlayerLost(*player))
            {
                total += MarketBucketOf(*player, resource).amount;
            }
        }
        return total;
    }

    void Market::Reset()
    {
        m_MetalState.Reset();
        m_CrystalState.Reset();
    }

    // Metal goes first on both ends of a game. The two draw from the same stream, so the other
    // order would give each resource different legs.
    void Market::Update()
    {
        m_MetalState.Update();
        m_CrystalState.Update();
    }

    uint32_t Market::GetCheckSum() const { return m_CrystalState.GetCheckSum() + m_MetalState.GetCheckSum(); }

    // Reads the states without changing them. The thresholds are worked out afresh, but from the
    // holdings tallied at the last update, so they can lag behind the trades made since.
    void Market::ShowDebugText(DebugTextRender::StringList& lines) const
    {
        const float now = MarketNow();
        for (const ResourceState* state : {&m_MetalState, &m_CrystalState})
        {
            const MarketState::Enum marketState = state->GetMarketState();
            DebugTextRender::PrintWithColors(lines, u"Resource: %s State: %s Shift: %.2f",
                                             state == &m_MetalState ? u"Metal" : u"Crystal",
                                             MarketState::ToName(marketState), double(state->GetShift()));
            DebugTextRender::PrintWithColors(lines, u"NetChange: %.2f TotalAvailable: %.2f RemainingTimeInState: %.2f",
                                             double(state->GetNetChange()), double(state->GetTotalAvailable()),
                                             double(state->GetStateEndTime() - now));
            DebugTextRender::PrintWithColors(lines, u"Boom Threshold: %.2f Crash Threshold: %.2f",
                                             double(state->GetBoomThreshold()), double(state->GetCrashThreshold()));
            DebugTextRender::PrintWithColors(lines, u"RemainingTime: %.2f ShiftAtLerpStart: %.2f ShiftAtLerpEnd: %.2f",
                                             double(state->GetTimeOfLerpEnd() - now),
                                             double(state->GetShiftAtLerpStart()), double(state->GetShiftAtLerpEnd()));
        }
    }
}
