#pragma once
// The computer players' planet upgrades: one updater of the build AI that
// buys the next stage of a planet's upgrade path. It keeps two lists of
// path types (each type at most once, six at most, saved by name): the
// priority list, rebuilt at every build AI refresh from what the player
// needs now (a planet with negative tax income, a module updater that finds
// no free slot, a lost home planet, a bombed planet), and the extra list,
// rebuilt and shuffled when the updater becomes current with nothing
// urgent, from the style's weights and the enemy bombers in sight. The
// planet of a type is chosen afresh each time it is needed, among the
// owned planets whose path has no stage queued and is not at its last.
//
// The priority list never holds ArtifactLevel and the extra list never
// Home. A type that finds no planet any longer leaves its list; one that
// waits for money stays in front and keeps the updater current.
//
// Every draw is on Core's deterministic stream: each planet search shuffles
// its candidates, and each extra-list attempt at ArtifactLevel that finds a
// planet draws whether it enters.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Render/Color.h"
#include "Game/AI/BuildAIUpdater.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Entity/Support/PlanetUpgradePath.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"

#include <cstdint>

namespace Kvar
{
    class BuildPlanetUpgradesAI : public BuildAIUpdater
    {
    public:
        using PathList = FixedVector<PlanetUpgradePathType::Enum, PlanetUpgradePathType::EnumSize>;

        using BuildAIUpdater::BuildAIUpdater;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The priority list is rebuilt; a new first entry (an empty list
        // counting as Population) lets a skipped updater run again.
        void Refresh() override;
        bool WantsToRun() const override { return !m_PriorityList.IsEmpty() && !m_StateSkipped; }
        bool Step() override;
        void Begin() override;

        uint32_t GetCheckSum() const;
        void DebugRender(int x, const Color& color) const;

        const PathList& GetPriorityList() const { return m_PriorityList; }
        const PathList& GetExtraList() const { return m_ExtraList; }
        // The planet whose path of the type should get its next stage, for
        // the priority list or the extra one; NULL for none.
        Entity* FindPlanetToUpgrade(PlanetUpgradePathType::Enum type, bool priority) const;
        // Market help, then the next stage is paid and queued when it can be.
        PlanetUpgradePath::CanQueueNextStageStatus TryUpgrade(PlanetUpgradePathType::Enum type, Entity& planet);

    private:
        template <class IO>
        void Transfer(IO& io);
        void RebuildList(PathList& list);
        int GetAttemptCount(PlanetUpgradePathType::Enum type, bool priority) const;
        bool TryList(PathList& list);
        void CollectUpgradablePlanets(PlanetUpgradePathType::Enum type, EntityList& candidates) const;
        Entity* PickCheapestPlanet(PlanetUpgradePathType::Enum type, const EntityList& candidates) const;
        Entity* PickThreatenedPlanet(const EntityList& candidates) const;
        Entity* PickBombedPlanet(const EntityList& candidates) const;
        // The module-slot rule: the remembered planet of the first module
        // updater that lacks a slot of the type, else the fallback.
        template <class Fallback>
        Entity* PickModuleSlotPlanet(PlanetUpgradeModuleSlotType::Enum slotType, bool priority,
                                     const EntityList& candidates, Fallback fallback) const;
        bool IsEnemyBomberInSight() const;

        PathList m_PriorityList;
        PathList m_ExtraList;
    };
}
