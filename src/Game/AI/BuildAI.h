#pragma once
// A computer player's spending: eight updaters, each a kind of purchase
// (ships, research, three kinds of planet module, planet upgrades, star
// base upgrades, bounties), run as a cycle in which one is current at a
// time. Each update (no more often than the owner's difficulty allows)
// refreshes every updater, may put the planet upgrades updater (no home
// planet) or the bounty updater (a raid is coming) first, then steps the
// current updater until one stays current, at most 19 hand-overs per
// update. The current updater is not saved: a loaded game starts the cycle
// again at the ships updater on every machine alike.
//
// Before paying, an updater asks the build AI to buy a shortfall of metal
// and crystal on the market (only when income would take longer than the
// difficulty's threshold) and to sell a surplus for missing credits. Every
// purchase adds its price's credits to its kind's spending entry.
//
// Its keys go straight into the computer player's record (no sub-object of
// their own): "spending", the updaters' sub-objects, "lastTimeUpdated".

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/AI/BuildAIUpdater.h"
#include "Game/AI/BuildBountyAI.h"
#include "Game/AI/BuildPlanetModulesAI.h"
#include "Game/AI/BuildPlanetUpgradesAI.h"
#include "Game/AI/BuildResearchAI.h"
#include "Game/AI/BuildShipsAI.h"
#include "Game/AI/BuildSpendingType.h"
#include "Game/AI/BuildStarBaseUpgradesAI.h"
#include "Game/Entity/Support/Resource.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class IPlayer;
    class Price;

    class BuildAI : public Archivable
    {
    public:
        static constexpr int PLANET_MODULE_UPDATER_COUNT = 3;
        static constexpr int MAX_TRANSITIONS_PER_UPDATE = 19;
        // The updaters a cycle visits.
        static constexpr int CYCLE_LENGTH = 8;

        explicit BuildAI(Entity* owner = nullptr);
        virtual ~BuildAI() = default;
        BuildAI(const BuildAI&) = delete;
        BuildAI& operator=(const BuildAI&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        // Once the galaxy is made, or once a loaded galaxy has every entity:
        // the research updater sorts the race's subjects into its lists.
        void OnGalaxyCreated();
        void OnGalaxyLoaded() { m_BuildResearchAI.Prepare(); }
        // At shut-down: the research subjects the lists hold go.
        void ReleaseReferences() { m_BuildResearchAI.ReleaseReferences(); }
        void Update();
        // Seconds between two updates at the owner's difficulty.
        float GetUpdateInterval() const;
        BuildAIUpdater* GetNextState() const;
        bool DoesAnyStateWantToRun() const;
        BuildAIUpdater* GetCurrentState() const { return m_pCurrentState; }

        // The market help an updater asks for before it pays the price.
        void BuyMissingResource(Resource::Enum resource, const Price& price);
        void SellResourcesForCredits(const Price& price);
        // Metal or crystal, whichever has the larger surplus over what the
        // price and the dearest purchase need (metal on a tie); -1 with a
        // surplus of 0 when neither has any.
        int ChooseResourceToSell(const Price& price, float& surplus) const;
        // The owner has a capital ship factory and its frigates take at
        // least two thirds of the supply of frigates and capital ship requests.
        bool IsCapitalShipSupplyShareLow() const;

        void AddSpending(BuildSpendingType::Enum type, float amount) { m_Spending[type] += amount; }
        float GetSpending(BuildSpendingType::Enum type) const { return m_Spending[type]; }
        float GetLastTimeUpdated() const { return m_LastTimeUpdated; }

        BuildShipsAI& GetShipsAI() { return m_BuildShipsAI; }
        const BuildShipsAI& GetShipsAI() const { return m_BuildShipsAI; }
        BuildResearchAI& GetResearchAI() { return m_BuildResearchAI; }
        const BuildResearchAI& GetResearchAI() const { return m_BuildResearchAI; }
        BuildPlanetModulesAI& GetPlanetModulesAI(int index) { return m_PlanetModulesAIs[index]; }
        const BuildPlanetModulesAI& GetPlanetModulesAI(int index) const { return m_PlanetModulesAIs[index]; }
        BuildPlanetUpgradesAI& GetPlanetUpgradesAI() { return m_BuildPlanetUpgradesAI; }
        BuildStarBaseUpgradesAI& GetStarBaseUpgradesAI() { return m_BuildStarBaseUpgradesAI; }
        BuildBountyAI& GetBountyAI() { return m_BuildBountyAI; }
        Entity* GetOwner() const { return m_pOwner; }

        void RenderDebug() const;
        void RenderSpendingDebug() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        IPlayer* GetPlayer() const;
        void MakeCurrent(BuildAIUpdater& updater);
        // The updater at a place in the cycle (NULL outside it), and the
        // place of an updater (-1 for none).
        BuildAIUpdater* GetCycleUpdater(int index) const;
        int GetCycleIndex(const BuildAIUpdater* updater) const;
        // The eight updaters in cycle order.
        template <class Visit>
        void ForEachUpdater(Visit visit) const;

        FixedArray<float, BuildSpendingType::EnumSize> m_Spending;
        Entity* m_pOwner;
        float m_LastTimeUpdated = 0.0f;
        BuildAIUpdater* m_pCurrentState = nullptr;
        BuildShipsAI m_BuildShipsAI;
        BuildResearchAI m_BuildResearchAI;
        FixedArray<BuildPlanetModulesAI, PLANET_MODULE_UPDATER_COUNT> m_PlanetModulesAIs;
        BuildPlanetUpgradesAI m_BuildPlanetUpgradesAI;
        BuildStarBaseUpgradesAI m_BuildStarBaseUpgradesAI;
        BuildBountyAI m_BuildBountyAI;
    };
}
