#pragma once
// The part of a player that adds up, once per game second, what it earns and
// pays per second (planet tax and upkeep, star-base tax, trade income,
// extraction on resource asteroids, refinery income) and pays that into the
// economy's stocks, each payment booked under its context. The rates are
// recomputed from scratch every update; what is saved is only what the last
// update found.
//
// Income loss: the player's IncomePercLost research share is taken off every
// income, never off the upkeep or the credits that buffs granted.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/Resource.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class IPlayer;

    class PlayerEconomyRates : public Archivable
    {
    public:
        PlayerEconomyRates() : PlayerEconomyRates(nullptr, nullptr) {}
        PlayerEconomyRates(Entity* owner, IPlayer* player) : m_pOwner(owner), m_pPlayer(player) {}
        virtual ~PlayerEconomyRates() = default;
        PlayerEconomyRates(const PlayerEconomyRates&) = delete;
        PlayerEconomyRates& operator=(const PlayerEconomyRates&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        // The float checksums of the eight rates.
        uint32_t GetCheckSum() const;

        // The whole update of one game second of the given length: the
        // rates from their sources in this order, then the payments.
        void Update(float timeStep);
        virtual void ClearUpdateTotals();
        virtual void UpdatePlanetTax();
        virtual void UpdateTradeIncome();
        virtual void UpdateStarBaseTax();
        virtual void UpdateExtraction();
        virtual void UpdateRefineryIncome();
        // Pay the income of that many seconds.
        virtual void ApplyCreditIncome(float seconds);
        virtual void ApplyMetalIncome(float seconds);
        virtual void ApplyCrystalIncome(float seconds);

        // The net income per second of a resource; 0 for another value.
        float GetIncomeRate(Resource::Enum resource, bool withIncomeLoss) const;
        float GetIncomeRateAfterLoss(Resource::Enum resource) const { return GetIncomeRate(resource, true); }
        float GetPlanetTaxIncomeRate(bool withIncomeLoss) const;
        float GetPlanetUpkeepRate() const { return m_PlanetUpkeepRate; }
        float GetStarBaseTaxIncomeRate(bool withIncomeLoss) const;
        float GetTradeNetworkIncomeRate(bool withIncomeLoss) const;
        // Metal or crystal; another resource is reported and gives 0.
        float GetExtractionRate(Resource::Enum resource, bool withIncomeLoss) const;
        float GetRefineryIncomeRate(Resource::Enum resource, bool withIncomeLoss) const;
        // One star base's tax per second.
        float GetStarBaseTaxIncome(const Entity& starBase) const;
        // The income in credits per second, metal and crystal at the market's value.
        float GetIncomeValue() const;
        // A player's income value plus that of every normal player it holds a
        // cease-fire or peace treaty with or is in a grace period with.
        static float GetCombinedIncomeValue(const IPlayer& player);
        // The largest combined value over the normal players (at least 0).
        static float GetHighestCombinedIncomeValue();

        // What the HUD shows of one orbit body: the trade income of this
        // player's ports there (the planet's modules and the body's own
        // entities), and the income of the planet's refinery modules.
        float GetTradeIncomeAt(const Entity& orbitBody) const;
        float GetRefineryIncomeAt(const Entity& planet, Resource::Enum resource) const;

        // Which refinery serves which of this player's extractors: a refinery
        // serves the extractors of its planet and of every planet connected
        // to it; each asteroid counts the refineries serving it. Only while
        // the galaxy is started.
        void AssignExtractorsToRefineries();

    private:
        template <class IO>
        void Transfer(IO& io);
        float AfterLoss(float value, bool withIncomeLoss) const;
        // The difficulty factor of a normal player a computer player plays; 1 otherwise.
        float GetComputerPlayerFactor(bool resourceIncome) const;

        Entity* m_pOwner;
        IPlayer* m_pPlayer;
        float m_PlanetTaxIncomeRate = 0.0f;
        float m_PlanetUpkeepRate = 0.0f;
        float m_StarBaseTaxIncomeRate = 0.0f;
        float m_TradeNetworkIncomeRate = 0.0f;
        float m_MetalExtractionRate = 0.0f;
        float m_CrystalExtractionRate = 0.0f;
        float m_MetalRefineryIncomeRate = 0.0f;
        float m_CrystalRefineryIncomeRate = 0.0f;
    };
}
