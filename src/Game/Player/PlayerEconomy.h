#pragma once
// The part of a player that holds its stocks of credits, metal and crystal,
// pays for and refunds purchases, moves resources to other players, keeps
// the bounties this player has put on others and the notice of bounties put
// on it, and counts its supply and capital-ship slots.
//
// Every change of a stock goes through AddResourceAmount, which books it in
// the player's statistics under its context. Everything here runs in the
// synchronised simulation; the pending changes of the stocks and counters
// are what the local player's sent requests add, read only in the
// user-interface context. The income per second comes from the rates part
// (PlayerEconomyRates), which pays through AddResourceAmount too.
//
// PlayerEconomy holds the stocks (with the local requests' pending changes,
// UISimulationValue.h), the bounties (Bounty: amounts saved, notice timers on
// real time, never saved), the ship slot record and the market bucket's saved
// data; every stock change goes through AddResourceAmount, which books it in
// PlayerStats. PlayerEconomyRates gathers the income of the owned planets
// (IPlanet::GetTaxIncome, GetExtractionIncome), trade ports (ITradePort), star
// bases and refineries (IRefinery) every game second and pays it; upkeep never
// takes a player below 0. The player system settles bounties on kills
// (OnEntityKilled, reached through IPlayer::CollectBounty) and shares
// purchases' derivative credits. The market and the pirate raids are narrow
// seams on Galaxy (Market, PirateRaidSystem, NULL until built). Ship building
// reads the economy's slot record (IPlayer::GetShipSlots) as the player
// system's update or the last request left it; the highest prices and slot
// costs are taken from the race's build pages once the galaxy is built
// (PlayerSystem::OnGalaxyBuilt). A gift of resources is told to the computer
// players (PlayerAI::OnResourceGift): the receiver's diplomacy and quests,
// and every other computer player's quests.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Player/Bounty.h"
#include "Game/Player/PlayerDefEntities.h"
#include "Game/Player/PlayerEconomyShipSlots.h"
#include "Game/Player/PlayerMarketBucket.h"
#include "Game/Player/Price.h"
#include "Game/Player/ResourceChangeContext.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class CheckSumSystem;
    class Entity;
    class IPlayer;
    class IShipBuilder;

    class PlayerEconomy : public Archivable
    {
    public:
        static constexpr int MODULE_SLOT_TYPE_COUNT = 2;

        // A player without entity (a stand-in of the tests) has stocks but
        // books nothing and reaches no other player.
        PlayerEconomy() : PlayerEconomy(nullptr, nullptr) {}
        PlayerEconomy(Entity* owner, IPlayer* player);
        virtual ~PlayerEconomy() = default;
        PlayerEconomy(const PlayerEconomy&) = delete;
        PlayerEconomy& operator=(const PlayerEconomy&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;
        // The sync-log line, one field per checksum term.
        void WriteCheckSumDump(CheckSumSystem& dump) const;

        // Stocks. Another resource is reported and gives -1 / changes
        // nothing (the change is booked all the same).
        virtual float GetResourceAmount(Resource::Enum resource) const;
        float GetResourceAmountInContext(Resource::Enum resource, UISimulationContext::Enum context) const;
        // A signed change of one stock, not clamped, booked under the context.
        virtual void AddResourceAmount(Resource::Enum resource, float amount, ResourceChangeContext::Enum context);
        // NULL (reported) for another resource.
        UISimulationValue<float>* GetPendingResourceChanges(Resource::Enum resource);
        // Credits plus metal and crystal at the market's unit values for this player.
        float GetPriceValueInCredits(const Price& price) const;

        // Purchases. Every part of the price above 0 is covered; the first
        // part that is not stops the check, with showMessage told to the
        // local player.
        virtual bool CanMakePurchase(const Price& price, bool showMessage, UISimulationContext::Enum context) const;
        // Pays the price even when it cannot be afforded (reported, except
        // for the pirates); the other players take their derivative share.
        virtual void MakePurchase(const Price& price, ResourceChangeContext::Enum context);
        // What a purchase built to the fraction gives back (entity NULL
        // where nothing was built).
        Price GetRefundPrice(const Entity* entity, const Price& price, float builtFraction) const;
        virtual void RefundPurchase(Entity* entity, const Price& price, float builtFraction);
        // Each part less the player's IncomePercLost share.
        Price ApplyIncomeLoss(const Price& price) const;
        // Seconds until the income (or a trade at the market) covers the
        // price; the largest float when it never does.
        float GetTimeToAfford(const Price& price) const;

        // What may be given is what the stock holds; the receiver gets it
        // less the giver's IncomePercLost share.
        void GiveResourceToPlayer(int receiverIndex, Resource::Enum resource, float amount);

        // Bounty this player has put on a normal player (with its pending
        // changes in the user-interface context); 0 outside 0 to 9.
        float GetBountyOnPlayer(int playerIndex, UISimulationContext::Enum context) const;
        // With the pay flag the bounty costs its credits, as far as they go.
        virtual void ChangeBountyOnPlayer(int playerIndex, float amount, bool pay);
        void ReduceBountyOnPlayer(int playerIndex, float amount);
        bool CanChangeBountyOn(int playerIndex) const;
        // The credits a destroyer of the entity (owned by ownerIndex) is paid.
        float GetBountyForDestroying(const Entity& entity, int ownerIndex) const;
        Bounty& GetBounty() { return m_Bounty; }
        const Bounty& GetBounty() const { return m_Bounty; }

        // The steps of every game second, in the player system's order: ship
        // slots, the bounty notice, population, then the one-minute window
        // of buff credits grows by the time step (and starts again past 60
        // seconds).
        virtual void UpdateShipSlots();
        virtual void UpdateBountyNotice();
        virtual void UpdatePopulation();
        virtual void UpdateIncomeWindow(float timeStep);
        // Credits a buff granted: they show in the credit income rate for
        // the rest of the minute.
        void AddBuffCredits(float credits) { m_BuffCreditsThisMinute += credits; }
        float GetBuffCreditsThisMinute() const { return m_BuffCreditsThisMinute; }

        const PlayerEconomyShipSlots& GetShipSlotRecord() const { return m_ShipSlots; }
        PlayerEconomyShipSlots& GetShipSlotRecord() { return m_ShipSlots; }
        // A ship's supply cost: its frigate or capital-ship definition's slot count; 0 for none.
        static float GetSupplyCost(const Entity* ship);
        float GetPopulation() const { return m_Population; }
        bool HasBuiltFirstCapitalShip() const { return m_HasBuiltFirstCapitalShip; }
        void SetHasBuiltFirstCapitalShip() { m_HasBuiltFirstCapitalShip = true; }
        const Price& GetHighestPurchasePrice() const { return m_HighestPurchasePrice; }
        const Price& GetHighestFrigatePrice() const { return m_HighestFrigatePrice; }
        float GetHighestCapitalShipSlotCost() const { return m_HighestCapitalShipSlotCost; }
        float GetHighestFrigateSlotCost() const { return m_HighestFrigateSlotCost; }
        // 0 for a slot type outside Civilian and Tactical.
        float GetHighestModuleSlotCost(int slotType) const;
        // Once the galaxy is built, from the definitions (through this
        // player's reference entities) of everything the race's build pages
        // list: the part-by-part highest price of all of them and of the
        // frigates, and the largest supply cost of a capital ship and of a
        // frigate and slot count of a module per slot type. The computer
        // player keeps that much in stock and plans slots by them.
        void UpdateHighestPrices();
        void UpdateHighestSlotCosts();
        PlayerMarketBucket& GetMarketBucket() { return m_MarketBucket; }

    protected:
        // The player the economy belongs to (NULL for a stand-in).
        IPlayer* GetEconomyPlayer() const { return m_pPlayer; }
        Entity* GetEconomyOwner() const { return m_pOwner; }

    private:
        template <class IO>
        void Transfer(IO& io);
        float* StockOf(Resource::Enum resource);
        const UISimulationValue<float>* PendingOf(Resource::Enum resource) const;
        float GetModifier(int type) const;
        bool IsSimulationRunning() const;
        void PostBountyNotice(float increase) const;
        void CountQueuedRequests(const IShipBuilder* builder, int playerIndex);
        // The reference entities of this player for a build page's names.
        template <class Visit>
        void ForEachBuildable(const PlayerDefEntities::Group& page, Visit visit) const;

        Entity* m_pOwner;
        IPlayer* m_pPlayer;
        float m_Credits = 0.0f;
        UISimulationValue<float> m_PendingCredits;
        float m_Metal = 0.0f;
        UISimulationValue<float> m_PendingMetal;
        float m_Crystal = 0.0f;
        UISimulationValue<float> m_PendingCrystal;
        Bounty m_Bounty;
        Price m_HighestPurchasePrice;
        Price m_HighestFrigatePrice;
        // Not set before the first update; a load always takes the file's.
        float m_HighestCapitalShipSlotCost = 0.0f;
        float m_HighestFrigateSlotCost = 0.0f;
        FixedArray<float, MODULE_SLOT_TYPE_COUNT> m_HighestModuleSlotCost;
        float m_Population = 0.0f;
        PlayerEconomyShipSlots m_ShipSlots;
        bool m_HasBuiltFirstCapitalShip = false;
        PlayerMarketBucket m_MarketBucket;
        float m_BuffCreditsThisMinute = 0.0f;
        float m_BuffMinuteClock = 0.0f;
    };
}
