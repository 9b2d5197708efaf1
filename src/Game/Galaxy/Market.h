#pragma once
// The galaxy's resource market: players turn credits into metal or crystal
// and back, and park metal or crystal in buckets that other players' buys
// drain, cheapest first, before the market's own stock moves the price.
//
// Each traded resource has a price state whose shift (0 to 1) follows a
// chain of straight legs towards randomly drawn targets, one leg after the
// other; net buying or selling beyond a threshold starts a boom (high
// targets) or a crash (low targets) for a random time. The galaxy resets
// both states at start-up, updates metal then crystal every tick, sums their
// checksums (crystal first) and saves them under "market". A trade moves the
// shift only until the next update sets it from the curve again.
//
// The tuning values are the gameplay constants' "marketDef"; without them
// (GameplayConstants::GetMarketDef NULL) the galaxy answers no market
// (Galaxy::GetMarket NULL), nothing trades and no price moves, so no draw is
// made.
//
// Trades come from the market command, which names its acting player: a
// player index naming no player or a lost one, a resource other than metal
// or crystal, a negative amount and an amount that is not a finite number
// are refused with one report and change nothing. The economy reads the
// prices through the virtual operations, so its tests may put a double in
// the market's place.

#include "Engine/Archive/Archivable.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/MarketState.h"

#include <cstdint>

namespace Kvar
{
    class Galaxy;
    class IPlayer;
    class MarketDef;

    // A base price and the player's shift of it (Market::ApplyShift).
    struct ShiftedPrice
    {
        float price = 0.0f;
        float shift = 0.0f;
    };

    class Market : public Archivable
    {
    public:
        // One traded resource's price curve and trade tally.
        class ResourceState : public Archivable
        {
        public:
            ResourceState(const Galaxy* galaxy, Resource::Enum resourceType);

            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            // A new galaxy: shift 0.5, a leg that ends now, Normal.
            void Reset();
            // Every tick: the players' holdings, a boom or crash begun or
            // ended, a new leg when the current one is over, the shift on it.
            void Update();
            uint32_t GetCheckSum() const;

            // Minus the player's research adjustment; 0 for player -1 and an
            // index that names no player.
            float GetPlayerBuyShift(int playerIndex) const;
            float GetPlayerSellShift(int playerIndex) const;
            float GetBuyBase() const;
            float GetSellBase() const;
            float GetBoomThreshold() const;
            float GetCrashThreshold() const;
            // Takes the amount out of the other players' buckets, cheapest
            // first, paying their owners; what no bucket held is returned.
            float SellFromBuckets(float amount, int buyerIndex);
            // Clamped to [0, 1].
            void AddToShift(float delta);
            void AddToNetChange(float delta) { m_NetChange += delta; }

            Resource::Enum GetResourceType() const { return m_ResourceType; }
            float GetShift() const { return m_Shift; }
            float GetShiftAtLerpStart() const { return m_ShiftAtLerpStart; }
            float GetTimeOfLerpStart() const { return m_TimeOfLerpStart; }
            float GetShiftAtLerpEnd() const { return m_ShiftAtLerpEnd; }
            float GetTimeOfLerpEnd() const { return m_TimeOfLerpEnd; }
            float GetNetChange() const { return m_NetChange; }
            float GetTotalAvailable() const { return m_TotalAvailable; }
            float GetStateStartTime() const { return m_StateStartTime; }
            float GetStateEndTime() const { return m_StateEndTime; }
            MarketState::Enum GetMarketState() const { return m_MarketState; }
            // The gameplay constants' "marketDef"; NULL without them.
            const MarketDef* GetDef() const;

        private:
            template <class IO>
            void Transfer(IO& io);
            float GetResearchShift(int playerIndex, int modifierType) const;
            void UpdateTotalAvailable();
            // A boom or crash begins now: its clock, the event, a new leg at once.
            void BeginBoomOrCrash(const MarketDef& def, MarketState::Enum state, float now);
            void PostBoomOrCrashEvent(MarketState::Enum state) const;
            void StartLeg(const MarketDef& def, float now, float legMin, float legMax);

            const Galaxy* m_pGalaxy;
            Resource::Enum m_ResourceType;
            float m_TotalAvailable = 0.0f;
            float m_Shift = 0.0f;
            float m_ShiftAtLerpStart = 0.0f;
            float m_TimeOfLerpStart = -1.0f;
            float m_ShiftAtLerpEnd = 0.0f;
            float m_TimeOfLerpEnd = 0.0f;
            float m_NetChange = 0.0f;
            float m_StateStartTime = 0.0f;
            float m_StateEndTime = -1.0f;
            MarketState::Enum m_MarketState = MarketState::Normal;
        };

        // A market without a galaxy (a double of the tests) has no players
        // and no tuning values.
        explicit Market(const Galaxy* galaxy = nullptr);
        virtual ~Market() = default;
        Market(const Market&) = delete;
        Market& operator=(const Market&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // What the economy asks. The current unit buy price of the resource
        // for the player (0 for credits or another value, and without tuning
        // values); the credits the amount costs and brings: the player's
        // unit price times the amount.
        virtual float GetUnitValue(Resource::Enum resource, int playerIndex) const;
        virtual float GetBuyPrice(Resource::Enum resource, float amount, int playerIndex) const;
        virtual float GetSellPrice(Resource::Enum resource, float amount, int playerIndex) const;

        // (buy base, player buy shift) and (sell base, player sell shift).
        ShiftedPrice GetBuyPrice(Resource::Enum resource, int playerIndex) const;
        ShiftedPrice GetSellPrice(Resource::Enum resource, int playerIndex) const;
        // price x (1 + shift) for a shift of 0 or more, price / (1 - shift) below.
        static float ApplyShift(const ShiftedPrice& shifted);

        // A player buys the amount, as far as its credits go; sells up to
        // the amount, as far as its stock goes.
        void BuyResource(int playerIndex, Resource::Enum resource, float amount);
        void SellResource(int playerIndex, Resource::Enum resource, float amount);

        // The unit price of a bucket at perc (0: the sell base, 1: the buy base).
        float GetBucketPrice(Resource::Enum resource, float perc) const;
        // The player of slots 0 to 9 whose bucket offers the resource
        // cheapest (lost players and the asker included; ties to the lower
        // slot); -1 for none.
        int FindCheapestBucketSeller(Resource::Enum resource) const;
        // Parked in the buckets of the normal players who have not lost.
        float GetTotalBucketAmount(Resource::Enum resource) const;

        // NULL (reported "false") for a resource other than metal or crystal.
        ResourceState* GetResourceState(Resource::Enum resource);
        const ResourceState* GetResourceState(Resource::Enum resource) const;
        ResourceState& GetMetalState() { return m_MetalState; }
        ResourceState& GetCrystalState() { return m_CrystalState; }

        // The galaxy's steps: both states reset, metal then crystal updated;
        // the checksum of the crystal state plus the metal state.
        void Reset();
        void Update();
        uint32_t GetCheckSum() const;

        // The debug overlay's market status: four lines for metal, then four
        // for crystal.
        void ShowDebugText(DebugTextRender::StringList& lines) const;

    private:
        template <class IO>
        void Transfer(IO& io);
        // The trading player for a trade of the resource and amount, or NULL
        // with one report.
        IPlayer* GetTrader(int playerIndex, Resource::Enum resource, float amount) const;

        const Galaxy* m_pGalaxy;
        ResourceState m_MetalState;
        ResourceState m_CrystalState;
    };
}
