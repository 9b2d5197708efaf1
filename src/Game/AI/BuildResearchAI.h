#pragma once
// The research updater of a computer player's build AI: it buys research
// levels. Eleven category lists sort the race's subjects once per game
// (Prepare; never saved). Two saved lists of subjects: priorityBuildList,
// rebuilt at every build AI refresh from what the player needs now
// (colonisation, the next ship's research and supply, capital ship slots,
// module research, prerequisites ahead of what needs them, travel, star
// bases, envoys, pacts, relationships), and extraBuildList, rebuilt when the
// updater becomes current with nothing urgent, from the same rules plus
// weighted random picks (one draw on Core's deterministic stream each, made
// even when nothing is eligible).
//
// A step buys from the front of the priority list, or with it empty and no
// other updater asking, from the extra list: a first subject that lacks labs
// hands over at once (the module updaters build them); a price that cannot
// be paid keeps the updater current; any other refusal hands over.

#include "Engine/Render/Color.h"
#include "Game/AI/BuildAIUpdater.h"
#include "Game/Entity/EntityList.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class IResearchSubject;

    class BuildResearchAI : public BuildAIUpdater
    {
    public:
        using BuildAIUpdater::BuildAIUpdater;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        void Refresh() override;
        bool WantsToRun() const override { return !m_PriorityBuildList.IsEmpty() && !m_StateSkipped; }
        bool Step() override;
        void Begin() override;

        // Appends the player's subjects to the category lists.
        void Prepare();
        // The player's subjects go: every list is emptied.
        void ReleaseReferences();
        // The research field whose labs the list's first subject lacks; -1
        // for none or an empty list.
        int GetFirstNeededLabField(bool priority) const;
        bool IsStarBaseResearchComplete() const;
        bool HasMineResearch() const;
        bool IsEnvoyResearchComplete() const;
        // Friendly planets of the home star over its colonisable ones, in
        // whole numbers; 0 without a home planet.
        float GetHomeSystemFriendlyShare() const;

        const EntityList& GetPriorityBuildList() const { return m_PriorityBuildList; }
        const EntityList& GetExtraBuildList() const { return m_ExtraBuildList; }
        void DebugRender(int x, const Color& color) const;

        // The category lists, for the tests and the overlay.
        enum Category
        {
            ShipSlot,
            CapitalShipSlot,
            GalaxyTravel,
            WormHoleTravel,
            PopulationCap,
            StarBase,
            Mine,
            Cannon,
            Envoy,
            Pact,
            Relationship,
            CategoryCount,
        };
        const EntityList& GetCategory(Category category) const { return m_Categories[category]; }

    private:
        template <class IO>
        void Transfer(IO& io);
        void ClearCategories();
        bool IsCandidate(const Entity* subject) const;
        void AddSubject(Entity* subject, EntityList& target) const;
        void AddCandidates(Category category, EntityList& target) const;
        void RebuildList(bool priority);
        void AddColonizationResearch(EntityList& target) const;
        void AddShipResearch(bool priority, EntityList& target) const;
        void AddShipSlotResearch(bool priority, EntityList& target) const;
        void AddCapitalShipSlotResearch(EntityList& target) const;
        void AddModuleResearch(bool priority, EntityList& target) const;
        void AddPrerequisites(EntityList& target) const;
        void AddGalaxyTravelResearch(EntityList& target) const;
        void AddStarBaseResearch(EntityList& target) const;
        void AddWormHoleTravelResearch(bool priority, EntityList& target);
        void AddPactResearch(EntityList& target) const;
        void AddLowestTierSubject(Category category, EntityList& target) const;
        void AddRandomResearch();
        float GetRandomWeight(const Entity& subject) const;
        bool IsTravelTime() const;
        bool TryList(EntityList& list, bool priority);
        int TryResearch(Entity& subject);
        int GetNeededLabField(const Entity* subject) const;
        // Every subject of the category at its maximum level (true when empty).
        bool IsCategoryComplete(Category category) const;

        EntityList m_Categories[CategoryCount];
        EntityList m_PriorityBuildList;
        EntityList m_ExtraBuildList;
        bool m_HasDetectedWormHole = false;
    };
}
