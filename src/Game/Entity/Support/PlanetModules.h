#pragma once
// Every planet module in one planet's gravity well, and the frigates that
// build them. The record answers whether a module type can be built at the
// planet (the first failing check decides), what it costs and how long it
// takes for the planet's owner, how many slots of a kind are taken, where a
// module may stand; it builds modules (with the extra copies of a type that
// spawns several), sends idle constructor frigates to modules waiting for
// construction, replaces missing constructors, keeps each player's count of
// modules here and of those with an active resource focus, and saves all of
// it with the planet.
//
// A module is in allModules from its build until RemoveModule detaches it;
// the owner lists (modulesOwnedByPlanet and one list per module page of the
// owner's race) hold the modules of the planet's current owner and are
// rebuilt when the owner changes. The planet lets every module go before the
// record is destroyed. Placement draws only from Core's deterministic
// stream: 1 to 12 values for one placement.
//
// PlanetModules (src/Game/Entity/Support/) is the record of one planet's
// modules, a member of the planet: every module in its well (allModules), the
// current owner's modules and their two HUD pages, the constructor frigates,
// the per-player module counts and resource-focus counts. Build checks run in
// a fixed order and the first failure decides (CanBuildPlanetModuleStatus); an
// owner index without a player is no owner. A build creates the module through
// Galaxy::CreateEntity, links it to the planet (IPlanetModule::SetPlanet, and
// its asteroid for an extractor), places it (1 to 12 draws of the
// deterministic stream through IPlanet::GetRandomEntryOffset), pays, books and
// lists it; extra copies of a type are placed by the computer players'
// free place search near the requested place
// (BuildPlanetModulesAI::FindFreeModulePosition) and are free. What it needs of the
// planet's other records (slot counts, constructor maximum, bonus sums, the
// culture penalty, free asteroids) are neutral virtuals on IPlanet until those
// records are wired in; a test planet answers them from fields and holds a
// record after TestEntity::UsePlanetModules, saved with it. Info card lines go
// through the narrow InfoCard (src/Game/HUD/). A module destroyed while still
// linked to a planet is reported, so a world torn down lets its planets and
// modules go first (ForgetModules).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/CanBuildPlanetModuleStatus.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Player/PerPlayerArray.h"
#include "Game/Player/Price.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class GalaxyPosition;
    class IPlanetModuleDefinition;

    class PlanetModules final : public Archivable
    {
    public:
        static constexpr int PAGE_COUNT = 2;

        explicit PlanetModules(Entity* planet);
        ~PlanetModules();
        PlanetModules(const PlanetModules&) = delete;
        PlanetModules& operator=(const PlanetModules&) = delete;

        // "allModules", "modulesOwnedByPlanet", the two page lists,
        // "cachedResourceFocusScalar", "moduleConstructors",
        // "moduleConstructorLastSpawnTime", "playerModuleCount".
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Queries about a module type (a definition name, read from its
        // reference entity for the planet's owner).
        // Extractors stand on an asteroid instead of a position.
        bool DoesModuleNeedPos(const EntityDefName& moduleType) const;
        Price GetModuleBuildCost(const EntityDefName& moduleType) const;
        float GetModuleBuildTime(const EntityDefName& moduleType) const;
        float GetMinPlacementDistance(const EntityDefName& moduleType) const;
        float GetMaxPlacementDistance(const EntityDefName& moduleType) const;
        bool IsSpaceAvailable(const GalaxyPosition& position, const EntityDefName& moduleType) const;

        // Slot types taken by the live modules of every owner here; without
        // includeUnderConstruction a placeholder does not count.
        float GetUsedSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool includeUnderConstruction) const;
        bool IsSpaceMineLimitOk(bool showMessage) const;
        // 0 for an index outside 0 to 9.
        float GetResourceFocusScalar(int playerIndex) const;
        int GetPlayerModuleCount(int playerIndex) const;

        void CollectModulesOfPlayer(EntityList& out, int playerIndex) const;
        static void CollectModulesByRole(EntityList& out, const EntityList& source, PlanetModuleRoleType::Enum role,
                                         bool onlyFunctional);
        int CountModulesByRole(PlanetModuleRoleType::Enum role) const;
        static void CollectFunctionalModulesBySlotType(EntityList& out, const EntityList& source,
                                                       PlanetUpgradeModuleSlotType::Enum slotType);
        int CountCultureModulesUnderConstruction() const;

        const EntityList& GetAllModules() const { return m_AllModules; }
        const EntityList& GetModulesOwnedByPlanet() const { return m_ModulesOwnedByPlanet; }
        // NULL (reported) for a page outside 0 and 1.
        const EntityList* GetModulesOwnedByPlanetOnPage(int page) const;
        const EntityList& GetModuleConstructors() const { return m_ModuleConstructors; }
        float GetModuleConstructorLastSpawnTime() const { return m_ModuleConstructorLastSpawnTime; }

        uint32_t GetCheckSum() const;

        // Build checks and building.
        CanBuildPlanetModuleStatus::Enum GetCanBuildModuleStatus(const EntityDefName& moduleType, bool ignoreOwner,
                                                                 bool ignoreResearchAndCost, bool ignoreSlots,
                                                                 bool showMessage, Entity* resourceAsteroid) const;
        CanBuildPlanetModuleStatus::Enum GetCanBuildModuleAtPositionStatus(const EntityDefName& moduleType,
                                                                           bool ignoreOwner, bool ignoreResearchAndCost,
                                                                           bool showMessage, Entity* resourceAsteroid,
                                                                           const GalaxyPosition& position) const;
        // status (when given) is left alone when the slots suffice.
        bool CheckModuleSlots(const EntityDefName& moduleType, bool subtractOwn, bool useLastQueued,
                              bool includeUnderConstruction, bool showMessage,
                              CanBuildPlanetModuleStatus::Enum* status) const;
        // The new module, NULL when none was built. With force, cost,
        // research and slots are waived and the construction completes at
        // once; free builds without payment.
        Entity* TryBuildModule(const GalaxyPosition& position, Entity* resourceAsteroid,
                               const EntityDefName& moduleType, bool force, bool ignoreOwner,
                               bool buildRemainingCopies, bool free);
        // A frigate that builds modules joins the planet's constructors.
        void AddModuleConstructor(Entity& entity);
        // A constructor that died or left the planet's side: it leaves the
        // list and belongs to no planet.
        void RemoveModuleConstructor(Entity& entity);
        void RemoveModule(Entity& module, bool detach);
        void ReleaseAllModules();

        // The planet's steps.
        void UpdateResourceFocus();
        void UpdateModuleConstructors();
        void UpdateConstruction(float timeStep);
        void OnPlanetOwnerChanged(int previousOwnerIndex);
        void RecountModules(Entity* changedModule);

        // The galaxy is torn down: every module and constructor is let go
        // quietly (nothing recounted, released or reported).
        void ForgetModules();

    private:
        template <class IO>
        void Transfer(IO& io);

        int GetOwnerIndex() const;
        Entity* GetReferenceModule(const EntityDefName& moduleType) const;
        const IPlanetModuleDefinition* GetReferenceDefinition(const EntityDefName& moduleType) const;
        // The index of the owner race's module page listing the module's
        // definition; -1 for none.
        int FindPage(const Entity& module) const;
        void AddToOwnerLists(Entity& module);
        void PlaceModule(Entity& module, const EntityDefName& moduleType, const GalaxyPosition& requested);
        void BuildRemainingCopies(const GalaxyPosition& position, const EntityDefName& moduleType,
                                  const IPlanetModuleDefinition& definition);
        Entity* FindIdleConstructor(const Entity& module) const;

        Entity* m_pPlanet;
        EntityList m_AllModules;
        EntityList m_ModulesOwnedByPlanet;
        FixedArray<EntityList, PAGE_COUNT> m_ModulesOwnedByPlanetOnPage;
        EntityList m_ModuleConstructors;
        float m_ModuleConstructorLastSpawnTime = 0.0f;
        FloatPerNormalPlayerArray m_CachedResourceFocusScalar;
        IntPerNormalPlayerArray m_PlayerModuleCount;
    };
}
