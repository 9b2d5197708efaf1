/*
 * Keeps one player's stocks of credits, metal and crystal, and the figures derived from them:
 * prices, refunds, gifts, bounties, fleet supply and the highest costs of what its race can build.
 * Payments, refunds and gifts go through AddResourceAmount, which changes the stock and reports
 * the change to the player. The Update methods rebuild their totals from scratch out of the ships,
 * planets, builders and race definition, so their results are only as fresh as the last call. Most
 * of the state is archived by Transfer and summed by GetCheckSum. Owner, player, galaxy and its
 * systems may each be null, and most methods then fall back to neutral values.
 */
#include "Game/Player/PlayerEconomy.h"

#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/PrefetchLines.h"
#include "Engine/DataStructures/StagedPrefetchWalk.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/Market.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kvar
{
    namespace
    {
        // The largest float stands for a wait that income will not end. GetTimeToAfford keeps the
        // longest of three times, so one part at NEVER outweighs the finite times of the others.
        constexpr float NEVER = std::numeric_limits<float>::max();

        // A bounty notice's taunt of the computer player.
        constexpr int TAUNT_BOUNTY_INCREASED = 43;

        float Factor(float modifier) { return GameplayConstants::ModifierAsMultiplier(modifier); }

        // The cast folds both bounds into one comparison: -1 becomes 4294967295 and fails just as
        // 10 does, so only 0 to 9 pass. The bounty arrays are indexed by such a number after this
        // test.
        bool IsNormalIndex(int playerIndex) { return static_cast<unsigned>(playerIndex) < 10u; }

        // The count of a player's ship slots walks hundreds of its ships,
        // asking each whether it is dead or scuttled and its definition:
        // the ships ahead are loaded first, their parts a few ships later.
        constexpr int SLOT_SHIP_AHEAD = 10;
        // Has to stay below SLOT_SHIP_AHEAD, because finding the parts means reading pointers out
        // of the ship itself. While ship 20 is counted, ship 30 is being loaded and the parts of
        // ship 25 are requested, whose own load was started five ships earlier.
        constexpr int SLOT_PARTS_AHEAD = 5;

        // Touches the same parts that HoldsSlot and GetSupplyCost read a few ships later. It only
        // hints at memory and changes no result, so a new read in those two functions calls for a
        // matching hint here, for speed alone.
        void PrefetchSlotReads(const Entity& ship)
        {
            if (const IDamage* damage = ship.GetIDamagePtr())
            {
                damage->PrefetchDeathState();
            }
            if (const IScuttle* scuttle = ship.GetIScuttlePtr())
            {
                PrefetchObject(*scuttle);
            }
            if (const IFrigate* frigate = ship.GetIFrigatePtr())
            {
                __builtin_prefetch(frigate);
            }
            else
            {
                // A ship that is not a frigate is taken for a capital ship. The pointer may be
                // null, which does no harm, since a prefetch of an invalid address does not fault.
                __builtin_prefetch(ship.GetICapitalShipPtr());
            }
        }

        // Whether the ship holds a slot: neither dead nor scuttled.
        bool HoldsSlot(const Entity& ship)
        {
            // Either part may be absent. A ship without a damage part cannot be dead and one
            // without a scuttle part cannot be scuttled, so a ship lacking both holds its slot.
            const IDamage* damage = ship.GetIDamagePtr();
            const IScuttle* scuttle = ship.GetIScuttlePtr();
            return !(damage != nullptr && damage->IsDead()) && !(scuttle != nullptr && scuttle->IsScuttled());
        }
    }

    // The module slot costs start at 0 because UpdateHighestSlotCosts, which fills them, needs a
    // race definition and may run much later; until then GetHighestModuleSlotCost answers 0.
    PlayerEconomy::PlayerEconomy(Entity* owner, IPlayer* player)
        : m_pOwner(owner)
        , m_pPlayer(player)
        , m_MarketBucket(this)
    {
        for (float& cost : m_HighestModuleSlotCost)
        {
            cost = 0.0f;
        }
    }

    // One list of keys serves both directions: Read and Write differ only in the io object they
    // pass, so a value added here is stored and restored alike. The pending resource changes and
    // the buff minute's clock and credits are not among the keys.
    template <class IO>
    void PlayerEconomy::Transfer(IO& io)
    {
        io.Float(u"credits", m_Credits);
        io.Float(u"metal", m_Metal);
        io.Float(u"crystal", m_Crystal);
        io.Object(u"shipSlots", m_ShipSlots);
        io.Object(u"bounty", m_Bounty);
        io.Object(u"highestPurchasePrice", m_HighestPurchasePrice);
        io.Object(u"highestFrigatePrice", m_HighestFrigatePrice);
        io.Float(u"highestCapitalShipSlotCost", m_HighestCapitalShipSlotCost);
        io.Float(u"highestFrigateSlotCost", m_HighestFrigateSlotCost);
        io.Counted(u"type", u"HighestModuleSlotCostArray", m_HighestModuleSlotCost);
        io.Float(u"population", m_Population);
        io.Object(u"marketBucket", m_MarketBucket);
        io.Bool(u"hasBuiltFirstCapitalShip", m_HasBuiltFirstCapitalShip);
    }

    void PlayerEconomy::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerEconomy::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    namespace
    {
        struct EconomyCheckSums
        {
            uint32_t credits, metal, crystal, shipSlots, bounty, purchasePrice, frigatePrice;
            uint32_t capitalShipSlotCost, frigateSlotCost, moduleSlotCost, population, marketBucket;
        };

        // Adds the checksums of the three parts. The arithmetic is unsigned, so a sum past 32 bits
        // wraps around in a defined way.
        uint32_t PriceCheckSum(const Price& price)
        {
            return CalculateCheckSum(price.m_Credits) + CalculateCheckSum(price.m_Metal) +
                   CalculateCheckSum(price.m_Crystal);
        }
    }

    // Sums the checksums of the same values that Transfer archives, so two copies of a player that
    // agree on them give the same total. A new field that affects the simulation belongs in both
    // places. The pending resource changes stay out of the sum.
    uint32_t PlayerEconomy::GetCheckSum() const
    {
        uint32_t sum = CalculateCheckSum(m_Credits) + CalculateCheckSum(m_Metal) + CalculateCheckSum(m_Crystal);
        sum += PriceCheckSum(m_HighestPurchasePrice) + PriceCheckSum(m_HighestFrigatePrice);
        sum += CalculateCheckSum(m_HighestCapitalShipSlotCost) + CalculateCheckSum(m_HighestFrigateSlotCost);
        for (const float cost : m_HighestModuleSlotCost)
        {
            sum += CalculateCheckSum(cost);
        }
        sum += CalculateCheckSum(m_Population);
        sum += m_MarketBucket.GetCheckSum();
        sum += m_ShipSlots.GetCheckSum();
        sum += m_Bounty.GetCheckSum();
        sum += m_HasBuiltFirstCapitalShip ? 1u : 0u;
        return sum;
    }

    void PlayerEconomy::WriteCheckSumDump(CheckSumSystem& dump) const
    {
        // One field per value, the total first; the module slot costs enter
        // as one float, the sum of their two checksums.
        uint32_t moduleSlotCost = 0;
        for (const float cost : m_HighestModuleSlotCost)
        {
            moduleSlotCost += CalculateCheckSum(cost);
        }
        // The summed checksums are converted to a float and that float's checksum is what gets
        // printed. The HMs field can therefore be compared with the same field of another dump,
        // but it is not the amount these costs add to GetCheckSum.
        const float moduleSlotCostValue = float(moduleSlotCost);
        FixedString<512> line;
        String::Format(line, u"PlayerEconomy%d Cr%d Me%d Cr%d Ss%d Bo%d Hp%d Hfp%d HCs%d HFs%d HMs%d Po%d\n",
                       int32_t(GetCheckSum()), int32_t(CalculateCheckSum(m_Credits)),
                       int32_t(CalculateCheckSum(m_Metal)), int32_t(CalculateCheckSum(m_Crystal)),
                       int32_t(m_ShipSlots.GetCheckSum()), int32_t(m_Bounty.GetCheckSum()),
                       int32_t(PriceCheckSum(m_HighestPurchasePrice)), int32_t(PriceCheckSum(m_HighestFrigatePrice)),
                       int32_t(CalculateCheckSum(m_HighestCapitalShipSlotCost)),
                       int32_t(CalculateCheckSum(m_HighestFrigateSlotCost)),
                       int32_t(CalculateCheckSum(moduleSlotCostValue)), int32_t(CalculateCheckSum(m_Population)));
        dump.WriteSyncLog(line.Get());
    }

    // Maps a resource to its member, so that the methods above it need no switch of their own. Any
    // other value fails the check and yields null, which callers must test before they
    // dereference.
    float* PlayerEconomy::StockOf(Resource::Enum resource)
    {
        switch (resource)
        {
        case Resource::Credits:
            return &m_Credits;
        case Resource::Metal:
            return &m_Metal;
        case Resource::Crystal:
            return &m_Crystal;
        default:
            VerifyText(false, u"false");
            return nullptr;
        }
    }

    // The counterpart of StockOf for the changes that are still pending, with the same null result
    // for a value that is not one of the three resources.
    const UISimulationValue<float>* PlayerEconomy::PendingOf(Resource::Enum resource) const
    {
        switch (resource)
        {
        case Resource::Credits:
            return &m_PendingCredits;
        case Resource::Metal:
            return &m_PendingMetal;
        case Resource::Crystal:
            return &m_PendingCrystal;
        default:
            VerifyText(false, u"false");
            return nullptr;
        }
    }

    // The const_cast only gives access to StockOf, which is not const; the stock is read and not
    // changed. An unknown resource gives -1, which a caller cannot tell from a debt of 1, since
    // stocks may go below 0.
    float PlayerEconomy::GetResourceAmount(Resource::Enum resource) const
    {
        float* stock = const_cast<PlayerEconomy*>(this)->StockOf(resource);
        return stock != nullptr ? *stock : -1.0f;
    }

    // Combines the real stock with the pending changes as the context asks. CanMakePurchase relies
    // on this to answer for different contexts with the same code.
    float PlayerEconomy::GetResourceAmountInContext(Resource::Enum resource, UISimulationContext::Enum context) const
    {
        const UISimulationValue<float>* pending = PendingOf(resource);
        if (pending == nullptr)
        {
            return -1.0f;
        }
        return pending->InContext(GetResourceAmount(resource), context);
    }

    // The one place in this code, besides reading an archive, where a stock changes. Costs come in
    // as negative amounts, and nothing stops the stock at 0: callers that must not overdraw limit
    // the amount first, as GiveResourceToPlayer does. The context tells the player under which
    // heading to book the change.
    void PlayerEconomy::AddResourceAmount(Resource::Enum resource, float amount, ResourceChangeContext::Enum context)
    {
        if (float* stock = StockOf(resource))
        {
            *stock += amount;
        }
        if (m_pPlayer != nullptr)
        {
            m_pPlayer->AddResourceChange(context, resource, amount);
        }
    }

    // Hands out the pending value for changing, through the const lookup of PendingOf; the cast is
    // valid because this method itself is not const. The result is null for an unknown resource.
    UISimulationValue<float>* PlayerEconomy::GetPendingResourceChanges(Resource::Enum resource)
    {
        return const_cast<UISimulationValue<float>*>(PendingOf(resource));
    }

    // Without a player the modifier is 0, which leaves sums such as the refund rate and the income
    // loss unchanged.
    float PlayerEconomy::GetModifier(int type) const
    {
        return m_pPlayer != nullptr ? m_pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::Enum(type)) : 0.0f;
    }

    // Weighs metal and crystal by the market's unit value for this player. With metal at 2 and
    // crystal at 4, a price of 500 credits, 100 metal and 50 crystal is worth 500 + 200 + 200 =
    // 900. Without a market only the credits count.
    float PlayerEconomy::GetPriceValueInCredits(const Price& price) const
    {
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        const Market* market = galaxy != nullptr ? galaxy->GetMarket() : nullptr;
        const int index = m_pPlayer != nullptr ? m_pPlayer->GetPlayerIndex() : -1;
        const float metalValue = market != nullptr ? market->GetUnitValue(Resource::Metal, index) : 0.0f;
        const float crystalValue = market != nullptr ? market->GetUnitValue(Resource::Crystal, index) : 0.0f;
        return price.m_Credits + price.m_Metal * metalValue + price.m_Crystal * crystalValue;
    }

    // Tests the parts in the order credits, metal, crystal and stops at the first that falls
    // short, so one call posts at most one message. A price short of both credits and crystal
    // reports only the credits.
    bool PlayerEconomy::CanMakePurchase(const Price& price, bool showMessage, UISimulationContext::Enum context) const
    {
        // Ties each resource to its event and its text key; the order of the rows decides which
        // shortage is reported first.
        static const struct
        {
            Resource::Enum resource;
            GameEventType::Enum event;
            const char16_t* textKey;
        } PARTS[] = {
            {Resource::Credits, GameEventType::BuyNoCredits, u"IDS_GAMEMESSAGE_NOCREDITS"},
            {Resource::Metal, GameEventType::BuyNoMetal, u"IDS_GAMEMESSAGE_NOMETAL"},
            {Resource::Crystal, GameEventType::BuyNoCrystal, u"IDS_GAMEMESSAGE_NOCRYSTAL"},
        };
        for (const auto& part : PARTS)
        {
            const float needed = price.GetAmount(part.resource);
            const float available = GetResourceAmountInContext(part.resource, context);
            // A part of 0 or below is never tested; a part or a stock that is
            // not a number falls short.
            if (std::isnan(needed) || (needed > 0.0f && !(available >= needed)))
            {
                if (showMessage)
                {
                    Galaxy* galaxy = GalaxyOf(m_pOwner);
                    GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
                    // An index of -1 means there is no local player to read the message, so none
                    // is posted. The purchase is refused all the same.
                    if (events != nullptr && galaxy->GetGame().GetLocalPlayerIndex() != -1)
                    {
                        events->AddGameEvent(GameEvent(part.event, g_StringSystem.GetString(part.textKey), m_pOwner));
                    }
                }
                return false;
            }
        }
        return true;
    }

    // Takes the whole price without limiting it to the stock, so the caller is expected to have
    // asked CanMakePurchase first. The three parts are booked under the caller's context, and the
    // credit part is then passed to the player system.
    void PlayerEconomy::MakePurchase(const Price& price, ResourceChangeContext::Enum context)
    {
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // The owner is tested for null first; otherwise a missing owner and a missing pirate
        // player would compare equal. The pirate player is let off the check below, so its
        // purchases may overdraw without a report.
        const bool isPirate = players != nullptr && m_pOwner != nullptr && players->GetPiratePlayer() == m_pOwner;
        if (!isPirate)
        {
            // Paid all the same: the stocks may go below 0.
            VerifyText(CanMakePurchase(price, false, UISimulationContext::Simulation),
                       u"CanMakePurchase(price, false, UISimulationContext::Simulation)");
        }
        AddResourceAmount(Resource::Credits, -price.m_Credits, context);
        AddResourceAmount(Resource::Metal, -price.m_Metal, context);
        AddResourceAmount(Resource::Crystal, -price.m_Crystal, context);
        if (players != nullptr && m_pPlayer != nullptr)
        {
            // Only the credit part is passed on. RefundPurchase makes the same call with a
            // negative amount, so the two must stay in step.
            players->DistributePurchaseDerivatives(price.m_Credits, m_pPlayer->GetPlayerIndex());
        }
    }

    // Splits the price by the built fraction: the part not yet built comes back in full, the built
    // part only at the salvage rate. With a price of 1000, a fraction of 0.25, a salvage rate of
    // 0.5 and no research, that is 750 + 125 = 875. A fraction of 0 returns the full price.
    Price PlayerEconomy::GetRefundPrice(const Entity* entity, const Price& price, float builtFraction) const
    {
        // Keeps the fraction within 0 to 1, since beyond 1 the unbuilt share below would turn
        // negative and take from the refund.
        const float f = builtFraction < 0.0f ? 0.0f : (builtFraction > 1.0f ? 1.0f : builtFraction);
        float hullFactor = 1.0f;
        const IDamage* damage = entity != nullptr ? entity->GetIDamagePtr() : nullptr;
        // Hull damage lowers the refund of a finished entity only; one still under construction
        // keeps a factor of 1. At 300 of 1200 hull points the factor is 0.25.
        if (f >= 1.0f && damage != nullptr)
        {
            const float maxHull = f * damage->GetMaxHullPoints(GalaxyOf(entity));
            // Guards the division: with no maximum hull the factor stays 1. A hull below 0 counts
            // as 0, so the refund of the built part does not go negative through it.
            if (maxHull > 0.0f)
            {
                const float hull = damage->GetCurrentHullPoints();
                hullFactor = (hull > 0.0f ? hull : 0.0f) / maxHull;
            }
        }
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const float salvage = constants != nullptr ? constants->GetDefaultSalvageRefundPercent() : 0.0f;
        // The research adjustment is added to the salvage rate before the multiplication, so a
        // rate of 0.5 with an adjustment of 0.1 pays 0.6 of the built part.
        const float k = (salvage + GetModifier(ResearchFloatModifierType::ScuttleValueAdjustment)) * f * hullFactor;
        auto refund = [&](float part) { return part * (1.0f - f) + part * k; };
        return Price(refund(price.m_Credits), refund(price.m_Metal), refund(price.m_Crystal));
    }

    // Computes the refund before anything is paid and books all three parts as gained from a
    // refund.
    void PlayerEconomy::RefundPurchase(Entity* entity, const Price& price, float builtFraction)
    {
        const Price refund = GetRefundPrice(entity, price, builtFraction);
        AddResourceAmount(Resource::Credits, refund.m_Credits, ResourceChangeContext::GainedFromRefund);
        AddResourceAmount(Resource::Metal, refund.m_Metal, ResourceChangeContext::GainedFromRefund);
        AddResourceAmount(Resource::Crystal, refund.m_Crystal, ResourceChangeContext::GainedFromRefund);
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        if (players != nullptr && m_pPlayer != nullptr)
        {
            // The negative amount takes back the share that MakePurchase passed on, in proportion
            // to the credits refunded and not to the original price.
            players->DistributePurchaseDerivatives(-refund.m_Credits, m_pPlayer->GetPlayerIndex());
        }
    }

    // Returns what is left of an income after the research loss, taken from each resource alike:
    // with a loss of 0.1, an income of 200 leaves 180. The stocks are not touched; the caller adds
    // the result.
    Price PlayerEconomy::ApplyIncomeLoss(const Price& price) const
    {
        const float lost = GetModifier(ResearchFloatModifierType::IncomePercLost);
        auto kept = [lost](float part) { return part - part * lost; };
        return Price(kept(price.m_Credits), kept(price.m_Metal), kept(price.m_Crystal));
    }

    // Works out a waiting time for each resource and returns the longest, as the three stocks fill
    // side by side. Lacking 300 credits at a rate of 10 and 50 metal at a rate of 1 gives 30 and
    // 50, so the answer is 50. The result is in the time unit of the income rates.
    float PlayerEconomy::GetTimeToAfford(const Price& price) const
    {
        const Resource::Enum resources[] = {Resource::Credits, Resource::Metal, Resource::Crystal};
        float shortfall[3];
        // All three shortfalls are needed before the second loop, because its market branch looks
        // at the other resources as well. A stock that covers its part counts as a shortfall of 0.
        for (int j = 0; j < 3; ++j)
        {
            const float missing = price.GetAmount(resources[j]) - GetResourceAmount(resources[j]);
            shortfall[j] = missing > 0.0f ? missing : 0.0f;
        }
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        const Market* market = galaxy != nullptr ? galaxy->GetMarket() : nullptr;
        const int index = m_pPlayer != nullptr ? m_pPlayer->GetPlayerIndex() : -1;
        float longest = 0.0f;
        for (int j = 0; j < 3; ++j)
        {
            const float rate = m_pPlayer != nullptr ? m_pPlayer->GetIncomeRate(resources[j], true) : 0.0f;
            float time;
            if (rate > 0.0f)
            {
                // Income comes before the market: a resource with a positive rate is timed by that
                // rate even if a trade could cover it at once.
                time = shortfall[j] / rate;
            }
            else if (shortfall[j] <= 0.0f)
            {
                // Nothing is missing, so the lack of income does not matter. Without this case a
                // resource the price does not ask for would turn the answer into NEVER.
                time = 0.0f;
            }
            else
            {
                time = NEVER;
                // Without income, missing credits can only come from a sale. The sale of metal
                // alone or of crystal alone has to cover them; the two proceeds are not added
                // together.
                if (market != nullptr && j == 0)
                {
                    const float spareMetal = GetResourceAmount(Resource::Metal) - shortfall[1];
                    const float spareCrystal = GetResourceAmount(Resource::Crystal) - shortfall[2];
                    if (market->GetSellPrice(Resource::Metal, spareMetal, index) >= shortfall[0] ||
                        market->GetSellPrice(Resource::Crystal, spareCrystal, index) >= shortfall[0])
                    {
                        time = 0.0f;
                    }
                }
                else if (market != nullptr)
                {
                    // Missing metal or crystal has to be bought with credits, so the market's
                    // price for the shortfall is held against the credits at hand. If they do not
                    // reach, the time stays NEVER.
                    const float spareCredits = GetResourceAmount(Resource::Credits) - shortfall[0];
                    if (spareCredits >= market->GetBuyPrice(resources[j], shortfall[j], index))
                    {
                        time = 0.0f;
                    }
                }
            }
            longest = time > longest ? time : longest;
        }
        return longest;
    }

    // Moves a resource to another player, less the giver's research loss. With 80 in stock, 100
    // asked for and a loss of 0.25, the giver pays 80 and the receiver gets 60. The missing 20
    // goes to nobody.
    void PlayerEconomy::GiveResourceToPlayer(int receiverIndex, Resource::Enum resource, float amount)
    {
        // Nothing below 0 is given: a stock in debt or a negative amount
        // would take from the receiver.
        const float stock = GetResourceAmount(resource);
        const float limit = stock < amount ? stock : amount;
        const float given = limit > 0.0f ? limit : 0.0f;
        AddResourceAmount(resource, -given, ResourceChangeContext::LostToPlayerTransfer);
        const float received = given - given * GetModifier(ResearchFloatModifierType::IncomePercLost);
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // The receiver is looked up among all players, not only the normal ones, so the bound is
        // the full player count and not the limit of IsNormalIndex.
        IPlayer* receiver = players != nullptr && receiverIndex >= 0 && receiverIndex < players->GetAllPlayersCount()
                                ? PlayerOf(players->GetAnyPlayer(receiverIndex))
                                : nullptr;
        if (!VerifyText(receiver != nullptr, u"receiver != NULL"))
        {
            return;
        }
        // Booked through the receiver's own method, so the gain appears in its records while the
        // loss stands in the giver's.
        receiver->AddResourceAmount(resource, received, ResourceChangeContext::GainedFromPlayerTransfer);
        // The receiver hears first, then every other player in list order.
        const int giverIndex = m_pPlayer != nullptr ? m_pPlayer->GetPlayerIndex() : -1;
        // The notices carry the amount after the loss, which is what the receiver really got. They
        // go out after both stocks have changed, so a listener that reads them sees the new
        // values.
        receiver->OnResourceGift(giverIndex, receiverIndex, resource, received);
        for (int i = 0; i < players->GetAllPlayersCount(); ++i)
        {
            IPlayer* other = PlayerOf(players->GetAnyPlayer(i));
            if (other != nullptr && other != receiver)
            {
                other->OnResourceGift(giverIndex, receiverIndex, resource, received);
            }
        }
    }

    // Reads what this player has put on the given one, not what others have put on this player;
    // that total comes from the player system. An index outside 0 to 9 has no bounty and gives 0.
    float PlayerEconomy::GetBountyOnPlayer(int playerIndex, UISimulationContext::Enum context) const
    {
        if (!IsNormalIndex(playerIndex))
        {
            return 0.0f;
        }
        return m_Bounty.pendingChanges[playerIndex].InContext(m_Bounty.amountOnPlayers[playerIndex], context);
    }

    bool PlayerEconomy::IsSimulationRunning() const
    {
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        return galaxy != nullptr && galaxy->GetGame().IsSimulationRunning();
    }

    namespace
    {
        // Makes the raid system pick its target anew after a bounty has moved. The bounty must be
        // stored before this call, or the choice would be made on the old amount.
        void TellPirateRaids(const Entity* owner)
        {
            const Galaxy* galaxy = GalaxyOf(owner);
            if (PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr)
            {
                raids->ChooseTarget();
            }
        }

        // An IPlayer is itself a PlayerEconomy, so the pointer converts on return and null stays
        // null. The index is not tested here; callers check it with IsNormalIndex first.
        PlayerEconomy* EconomyOfPlayer(const Entity* owner, int playerIndex)
        {
            const Galaxy* galaxy = GalaxyOf(owner);
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            IPlayer* player = players != nullptr ? PlayerOf(players->GetNormalPlayer(playerIndex)) : nullptr;
            return player;
        }
    }

    // Raises the bounty this player has on another, either bought with credits or, with pay false,
    // without cost. The amount is kept in this player's record, indexed by the target, while the
    // rise still to be announced is collected in the target's record. So m_Bounty holds both
    // bounties placed on others and notices about its own player.
    void PlayerEconomy::ChangeBountyOnPlayer(int playerIndex, float amount, bool pay)
    {
        const int ownIndex = m_pPlayer != nullptr ? m_pPlayer->GetPlayerIndex() : -1;
        VerifyText(playerIndex != ownIndex, u"playerIndex != thisEntity->GetIPlayerPtr()->GetIndex()");
        if (!VerifyText(IsNormalIndex(playerIndex), u"i >= 0 && i < MAX_SIZE"))
        {
            return;
        }
        float bought = amount;
        if (pay)
        {
            // Credits below 0 buy nothing (they would give credits back and
            // lower the bounty).
            const float credits = m_Credits > 0.0f ? m_Credits : 0.0f;
            // Buys no more than the credits allow: asking for 500 with 300 in stock costs 300, and
            // the bounty grows by 300 times the research factor. The stock is charged before that
            // factor is applied.
            bought = amount < credits ? amount : credits;
            AddResourceAmount(Resource::Credits, -bought, ResourceChangeContext::LostToBountyIncrease);
        }
        const float added = bought * Factor(GetModifier(ResearchFloatModifierType::BountyBoughtAdjustment));
        m_Bounty.amountOnPlayers[playerIndex] += added;
        // Only a rise makes the pirates choose again; an attempt that bought nothing leaves their
        // target alone.
        if (added > 0.0f)
        {
            TellPirateRaids(m_pOwner);
        }
        // While the simulation is not running the bounty still changes, but no rise is collected,
        // so it leads to no notice later.
        if (IsSimulationRunning())
        {
            if (PlayerEconomy* target = EconomyOfPlayer(m_pOwner, playerIndex))
            {
                target->m_Bounty.AddPendingIncrease(added);
            }
        }
    }

    // Lowers this player's bounty on another and stops at 0: taking 150 from 100 leaves 0. The
    // credits once paid for it are not returned.
    void PlayerEconomy::ReduceBountyOnPlayer(int playerIndex, float amount)
    {
        if (!VerifyText(IsNormalIndex(playerIndex), u"i >= 0 && i < MAX_SIZE"))
        {
            return;
        }
        float& bounty = m_Bounty.amountOnPlayers[playerIndex];
        const float lowered = bounty - amount > 0.0f ? bounty - amount : 0.0f;
        // Compared before the new value is stored, since bounty is a reference into the record and
        // would afterwards equal lowered.
        const bool changed = lowered != bounty;
        bounty = lowered;
        if (changed)
        {
            TellPirateRaids(m_pOwner);
        }
        if (IsSimulationRunning())
        {
            if (PlayerEconomy* target = EconomyOfPlayer(m_pOwner, playerIndex))
            {
                target->m_Bounty.AddPendingIncrease(-amount);
            }
        }
    }

    // A player who has lost cannot be a target. While teams are not locked, nothing more is asked
    // than that this player has not lost itself; once they are locked, a peace treaty with the
    // target forbids it. A missing galaxy counts as teams not locked.
    bool PlayerEconomy::CanChangeBountyOn(int playerIndex) const
    {
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const IPlayer* target =
            players != nullptr && IsNormalIndex(playerIndex) ? PlayerOf(players->GetNormalPlayer(playerIndex)) : nullptr;
        if (target != nullptr && target->GetVictoryStatus() == IPlayer::VICTORY_LOST)
        {
            return false;
        }
        if (m_pPlayer == nullptr)
        {
            return false;
        }
        if (galaxy == nullptr || !galaxy->AreTeamsLocked())
        {
            return m_pPlayer->GetVictoryStatus() != IPlayer::VICTORY_LOST;
        }
        return !m_pPlayer->IsAllied(playerIndex, AllianceType::PeaceTreaty, UISimulationContext::Simulation);
    }

    // Decides whether the collected rise of this player's bounty is to be announced. It only
    // gathers the facts; the bounty record makes the decision, and when it agrees it fills in the
    // increase.
    void PlayerEconomy::UpdateBountyNotice()
    {
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        if (players == nullptr || m_pPlayer == nullptr)
        {
            return;
        }
        const int ownIndex = m_pPlayer->GetPlayerIndex();
        const float total = players->GetBountyOnPlayer(ownIndex, UISimulationContext::Simulation);
        // If the bounty has meanwhile fallen below the collected rise, nothing is announced: a
        // rise of 300 waits while the total is 250. The comparison is negated so that a total that
        // is not a number also ends here.
        if (!(total >= m_Bounty.pendingIncrease))
        {
            return;
        }
        const PirateRaidSystem* raids = galaxy->GetPirateRaidSystem();
        const bool isRaidAnnounced = raids != nullptr && raids->GetState() == PirateRaidSystem::STATE_RAID_ANNOUNCED;
        const int localIndex = galaxy->GetGame().GetLocalPlayerIndex();
        // The local player's own share of the bounty is handed to the decision. With no local
        // player, or one outside the normal players, that share is 0.
        const IPlayer* local = IsNormalIndex(localIndex) ? PlayerOf(players->GetNormalPlayer(localIndex)) : nullptr;
        const float localBounty = local != nullptr ? local->GetBountyOnPlayer(ownIndex, UISimulationContext::Simulation)
                                                   : 0.0f;
        float increase = 0.0f;
        if (m_Bounty.TakeIncreaseToAnnounce(localBounty, isRaidAnnounced, increase))
        {
            PostBountyNotice(increase);
        }
    }

    // Chooses the wording by who is reading: the player with the bounty gets the personal message,
    // any other local player gets one with the name filled in, followed by a taunt. Without a
    // local player nothing is posted and no taunt is sent.
    void PlayerEconomy::PostBountyNotice(float) const
    {
        Galaxy* galaxy = GalaxyOf(m_pOwner);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        const int localIndex = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        if (events == nullptr || localIndex == -1 || m_pPlayer == nullptr)
        {
            return;
        }
        if (localIndex == m_pPlayer->GetPlayerIndex())
        {
            events->AddGameEvent(GameEvent(GameEventType::BountyIncreasedPlayer,
                                           g_StringSystem.GetString(u"IDS_GAMEMESSAGE_BOUNTYINCREASEDPLAYER"),
                                           m_pOwner));
            return;
        }
        // The name is formatted into a local buffer of limited size, which lives until the event
        // has been created from it.
        FixedString<512> text;
        String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_BOUNTYINCREASEDOTHER"),
                       m_pPlayer->GetName().Get());
        events->AddGameEvent(GameEvent(GameEventType::BountyIncreasedOther, text.Get(), m_pOwner));
        if (m_pOwner != nullptr)
        {
            m_pPlayer->SendTaunt(TAUNT_BOUNTY_INCREASED, *m_pOwner);
        }
    }

    // Works out the credits earned for a kill as experience times a rate that depends on the
    // bounty on the victim's owner. With a rate of 0.5 and 100 experience that is 50. It only
    // computes the amount; paying it is left to the caller.
    float PlayerEconomy::GetBountyForDestroying(const Entity& entity, int ownerIndex) const
    {
        const Galaxy* galaxy = GalaxyOf(&entity);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        float experience = 0.0f;
        // The damage part is asked first, so the fixed planet experience applies only to a planet
        // without one. An entity that is neither brings 0 experience and so no bounty.
        if (const IDamage* damage = entity.GetIDamagePtr())
        {
            experience = damage->GetExperienceForDestroying();
        }
        else if (entity.GetIPlanetPtr() != nullptr && constants != nullptr)
        {
            experience = constants->GetPlanetExperienceGainedForDestroying();
        }
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const float bounty = players != nullptr ? players->GetBountyOnPlayer(ownerIndex, UISimulationContext::Simulation)
                                                : 0.0f;
        if (constants == nullptr)
        {
            return 0.0f;
        }
        // The rate moves between the constants' minimum and maximum as the bounty goes from the
        // lower to the upper threshold, and is held at the ends outside them.
        const float rate = Math::LinearMapClamped(constants->GetBountyPerExperiencePointMin(),
                                                  constants->GetBountyThresholdMin(),
                                                  constants->GetBountyPerExperiencePointMax(),
                                                  constants->GetBountyThresholdMax(), bounty);
        return rate * experience;
    }

    // Reads the cost from the definition, so it works for a flying ship as well as for the
    // reference entities that UpdateHighestSlotCosts passes in. Null, an entity that is no ship,
    // and a ship without a definition all cost 0.
    float PlayerEconomy::GetSupplyCost(const Entity* ship)
    {
        if (ship == nullptr)
        {
            return 0.0f;
        }
        if (const IFrigate* frigate = ship->GetIFrigatePtr())
        {
            const IFrigateDefinition* def = frigate->GetFrigateDef();
            return def != nullptr ? def->slotCount : 0.0f;
        }
        if (const ICapitalShip* capitalShip = ship->GetICapitalShipPtr())
        {
            const ICapitalShipDefinition* def = capitalShip->GetCapitalShipDef();
            return def != nullptr ? def->slotCount : 0.0f;
        }
        return 0.0f;
    }

    // Recounts supply and capital ship slots from scratch: first the limits from research, then
    // the queued requests, then the ships in flight. Requests and ships add to the same totals, so
    // a queued ship already takes up room.
    void PlayerEconomy::UpdateShipSlots()
    {
        // Has to come first, because everything counted below is added on top; without it each
        // call would add the whole fleet again. With no player the counts stay cleared.
        m_ShipSlots.ClearValues();
        if (m_pPlayer == nullptr)
        {
            return;
        }
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Constants are found only through a galaxy, so the dereference is reached only when the
        // galaxy exists.
        const float supplyScalar = constants != nullptr ? constants->GetFleetSupplyScalar(*galaxy) : 1.0f;
        const IPlayer& player = *m_pPlayer;
        // Base slots times the adjustment factor times the game's supply scalar: 400 slots, a
        // factor of 1.5 and a scalar of 0.5 give 300.
        m_ShipSlots.maxSupplySlots =
            player.GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots) *
            Factor(player.GetResearchFloatModifier(ResearchFloatModifierType::PlanetSlotsShipsAdjustment)) *
            supplyScalar;
        // The same formula fed with the queued research modifiers, giving the limit that counts
        // research still in the queue. A change to one formula has to be made in the other.
        m_ShipSlots.maxQueuedSupplySlots =
            player.GetQueuedResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlots) *
            Factor(player.GetQueuedResearchFloatModifier(ResearchFloatModifierType::PlanetSlotsShipsAdjustment)) *
            supplyScalar;
        if (galaxy != nullptr)
        {
            const int index = player.GetPlayerIndex();
            // Stars and planets can both carry a ship builder. All of them are walked, not just
            // the player's own, since the requests are picked out by player index.
            for (const EntityList* builders : {galaxy->GetStarEntities(), galaxy->GetPlanetEntities()})
            {
                if (builders != nullptr)
                {
                    for (const Entity* builder : *builders)
                    {
                        CountQueuedRequests(builder->GetIShipBuilderPtr(), index);
                    }
                }
            }
        }
        // A capital ship takes up two things, one of the counted capital ship slots and its
        // supply. Frigates, in the walk after this, take up supply only.
        StagedPrefetchWalk(
            player.GetOwnedCapitalShips(), SLOT_SHIP_AHEAD,
            [&](const Entity* ship) {
                if (HoldsSlot(*ship))
                {
                    m_ShipSlots.usedCapitalShipSlots += 1;
                    m_ShipSlots.supplySlotsUsedByCapitalShips += GetSupplyCost(ship);
                }
            },
            PrefetchStage{SLOT_PARTS_AHEAD, &PrefetchSlotReads});
        StagedPrefetchWalk(
            player.GetOwnedFrigates(), SLOT_SHIP_AHEAD,
            [&](const Entity* ship) {
                if (HoldsSlot(*ship))
                {
                    m_ShipSlots.supplySlotsUsedByFrigates += GetSupplyCost(ship);
                }
            },
            PrefetchStage{SLOT_PARTS_AHEAD, &PrefetchSlotReads});
        const float maxCapital = player.GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipMaxSlots);
        const float maxQueuedCapital =
            player.GetQueuedResearchFloatModifier(ResearchFloatModifierType::CapitalShipMaxSlots);
        // Research may give a fraction, and only whole slots count: 3.9 becomes 3. The test
        // against 0 comes first because converting a negative float to unsigned is undefined; a
        // value that is not a number also ends as 0.
        m_ShipSlots.maxCapitalShipSlots = maxCapital > 0.0f ? unsigned(std::floor(maxCapital)) : 0u;
        m_ShipSlots.maxQueuedCapitalShipSlots = maxQueuedCapital > 0.0f ? unsigned(std::floor(maxQueuedCapital)) : 0u;
    }

    // Adds one builder's queue to the slot totals. It relies on UpdateShipSlots having cleared
    // them and may be called once per builder in a count, or its requests would count twice.
    void PlayerEconomy::CountQueuedRequests(const IShipBuilder* builder, int playerIndex)
    {
        if (builder == nullptr)
        {
            return;
        }
        // A queued request holds its supply and its capital-ship slot as if
        // the ship were already flying.
        const float capitalSupply = builder->GetSlotsUsedByCapitalShips(playerIndex);
        const float frigateSupply = builder->GetSlotsUsedByFrigates(playerIndex);
        // Most builders hold no request at all: every player walks every
        // star and planet here, so their counts (zeros) are not asked for.
        const bool hasRequests = !builder->GetRequests().IsEmpty();
        const int capitalRequests =
            hasRequests ? builder->CountRequests(true, playerIndex, -1, UISimulationContext::Simulation) : 0;
        int frigateRequests = 0;
        // Frigate requests are counted separately for pages 0 and 1 and added up; an empty queue
        // skips the loop altogether.
        for (int page = 0; page < 2 && hasRequests; ++page)
        {
            frigateRequests += builder->CountRequests(false, playerIndex, page, UISimulationContext::Simulation);
        }
        // The supply goes into the total and again into the share held by requests, so the share
        // is contained in the total and must not be added to it. A queued capital ship of 50
        // supply raises both by 50 and the used slots by 1.
        m_ShipSlots.supplySlotsUsedByCapitalShips += capitalSupply;
        m_ShipSlots.supplySlotsUsedByCapitalShipRequests += capitalSupply;
        m_ShipSlots.supplySlotsUsedByFrigates += frigateSupply;
        m_ShipSlots.supplySlotsUsedByFrigateRequests += frigateSupply;
        m_ShipSlots.usedCapitalShipSlots += unsigned(capitalRequests);
        m_ShipSlots.numCapitalShipRequests += unsigned(capitalRequests);
        m_ShipSlots.numFrigateRequests += unsigned(frigateRequests);
    }

    // The range check makes any slot type acceptable, including -1; a type outside the array costs
    // 0.
    float PlayerEconomy::GetHighestModuleSlotCost(int slotType) const
    {
        return slotType >= 0 && slotType < MODULE_SLOT_TYPE_COUNT ? m_HighestModuleSlotCost[slotType] : 0.0f;
    }

    // Calls visit with the reference entity of each name on the page, resolved for this player.
    // Names that resolve to nothing are skipped, so visitors get a valid entity but still have to
    // check for the part they need.
    template <class Visit>
    void PlayerEconomy::ForEachBuildable(const PlayerDefEntities::Group& page, Visit visit) const
    {
        if (g_EntitySystem == nullptr || m_pPlayer == nullptr)
        {
            return;
        }
        const int index = m_pPlayer->GetPlayerIndex();
        for (const EntityDefName& name : page)
        {
            if (const Entity* ref = g_EntitySystem->GetEntityRefForPlayer(name, index))
            {
                visit(*ref);
            }
        }
    }

    namespace
    {
        const IPlanetModuleDefinition* ModuleDefinitionOf(const Entity& module)
        {
            const IPlanetModule* part = module.GetIPlanetModulePtr();
            return part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
        }

        const IPlayerDef* RaceOf(const IPlayer* player)
        {
            return player != nullptr ? player->GetDefinition() : nullptr;
        }
    }

    // Finds the top base prices among all that the race can build, without regard to what is
    // affordable or researched. The results are reset first, so with no race they stay at the
    // empty price instead of keeping old values.
    void PlayerEconomy::UpdateHighestPrices()
    {
        m_HighestPurchasePrice = Price();
        m_HighestFrigatePrice = Price();
        const IPlayerDef* race = RaceOf(m_pPlayer);
        if (race == nullptr)
        {
            return;
        }
        const PlayerDefEntities& entities = race->entities;
        for (const PlayerDefEntities::Group& page : entities.capitalShipInfo.page)
        {
            ForEachBuildable(page, [this](const Entity& ref) {
                const ICapitalShip* ship = ref.GetICapitalShipPtr();
                const ICapitalShipDefinition* def = ship != nullptr ? ship->GetCapitalShipDef() : nullptr;
                if (def != nullptr)
                {
                    m_HighestPurchasePrice.SetToMax(def->basePrice);
                }
            });
        }
        for (const PlayerDefEntities::Group& page : entities.frigateInfo.pages)
        {
            ForEachBuildable(page, [this](const Entity& ref) {
                const IFrigate* frigate = ref.GetIFrigatePtr();
                const IFrigateDefinition* def = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
                if (def != nullptr)
                {
                    // Frigates count towards both results: the overall highest price and the one
                    // kept for frigates alone.
                    m_HighestPurchasePrice.SetToMax(def->basePrice);
                    m_HighestFrigatePrice.SetToMax(def->basePrice);
                }
            });
        }
        for (const PlayerDefEntities::Group& page : entities.planetModuleInfo.pages)
        {
            ForEachBuildable(page, [this](const Entity& ref) {
                if (const IPlanetModuleDefinition* def = ModuleDefinitionOf(ref))
                {
                    m_HighestPurchasePrice.SetToMax(def->basePrice);
                }
            });
        }
    }

    // Does for slot costs what UpdateHighestPrices does for prices, with one maximum each for
    // capital ships and frigates and one per module slot type. The reset matters because std::max
    // could otherwise never lower a value after the race's entities change.
    void PlayerEconomy::UpdateHighestSlotCosts()
    {
        m_HighestCapitalShipSlotCost = 0.0f;
        m_HighestFrigateSlotCost = 0.0f;
        for (float& cost : m_HighestModuleSlotCost)
        {
            cost = 0.0f;
        }
        const IPlayerDef* race = RaceOf(m_pPlayer);
        if (race == nullptr)
        {
            return;
        }
        const PlayerDefEntities& entities = race->entities;
        for (const PlayerDefEntities::Group& page : entities.capitalShipInfo.page)
        {
            ForEachBuildable(page, [this](const Entity& ref) {
                m_HighestCapitalShipSlotCost = std::max(m_HighestCapitalShipSlotCost, GetSupplyCost(&ref));
            });
        }
        for (const PlayerDefEntities::Group& page : entities.frigateInfo.pages)
        {
            ForEachBuildable(page, [this](const Entity& ref) {
                m_HighestFrigateSlotCost = std::max(m_HighestFrigateSlotCost, GetSupplyCost(&ref));
            });
        }
        for (const PlayerDefEntities::Group& page : entities.planetModuleInfo.pages)
        {
            ForEachBuildable(page, [this](const Entity& ref) {
                const IPlanetModuleDefinition* def = ModuleDefinitionOf(ref);
                // A missing definition becomes type -1 and fails the range test, so def is
                // dereferenced below only when it exists. Modules of one type costing 3, 5 and 4
                // leave 5 for that type.
                const int type = def != nullptr ? int(def->planetUpgradeSlotType) : -1;
                if (type >= 0 && type < MODULE_SLOT_TYPE_COUNT)
                {
                    float& highest = m_HighestModuleSlotCost[type];
                    highest = std::max(highest, def->planetUpgradeSlotCount);
                }
            });
        }
    }

    // Adds up the owned planets anew at each call, so lost planets drop out by themselves. The
    // total enters GetCheckSum and float addition depends on the order, so the planets have to be
    // walked in the same order wherever checksums are compared.
    void PlayerEconomy::UpdatePopulation()
    {
        m_Population = 0.0f;
        if (m_pPlayer == nullptr)
        {
            return;
        }
        for (const Entity* planet : m_pPlayer->GetOwnedPlanets())
        {
            if (const IPlanet* iPlanet = planet->GetIPlanetPtr())
            {
                m_Population += iPlanet->GetPopulation();
            }
        }
    }

    // Clears the buff credits once more than 60 units of time have gathered. The clock restarts at
    // 0 and does not carry the rest over: 59.9 plus a step of 0.2 gives 60.1 and becomes 0, while
    // exactly 60 does not yet reset.
    void PlayerEconomy::UpdateIncomeWindow(float timeStep)
    {
        m_BuffMinuteClock += timeStep;
        if (m_BuffMinuteClock > 60.0f)
        {
            m_BuffMinuteClock = 0.0f;
            m_BuffCreditsThisMinute = 0.0f;
        }
    }
}
