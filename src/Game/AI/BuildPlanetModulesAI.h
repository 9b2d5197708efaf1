#pragma once
// The computer players' module building: one updater of the build AI per
// kind of module (research labs, civilian modules, defences), and where a
// planet module goes. Each keeps two lists of module reference entities
// (saved by definition name; a type may stand in them several times):
// priorityBuildList, rebuilt at every build AI refresh from what the player
// lacks now, and extraBuildList, rebuilt and shuffled when the updater
// becomes current with nothing urgent, from the style's weights. A step
// builds from the front of a list: it chooses one of the player's planets
// for the module, a free position near it, buys what the market can add and
// starts the construction through the planet's module container.
//
// It works with its neighbours: a front module whose research is missing,
// or whose slot type has no free slot on any owned planet, hands over at
// once (the research and planet upgrade updaters act next); a planet that
// refuses a module for anything but money is kept in planetToUpgrade for
// the planet upgrade updater. The research kind follows the research
// updater's lab needs.
//
// Every draw is on Core's deterministic stream, and how many are drawn
// depends only on the game state: a pick of a role the race lacks draws
// nothing, the defence kind's cannon draw is taken for both lists.
//
// Where a planet module goes is BuildPlanetModulesAI's static placement
// block: GetModulePlacementPosition picks a desired place by the module's
// role (GetPlacementPositionForRole: defenses by what they guard, jump
// blockers and factories toward the neighbours, the rest near modules there),
// FindFreeModulePosition moves it to the first free place of the well's
// search (IOrbitBody::FindPlacementPosition). The generator's planet items
// (FindModulePosition), the copies of a module type
// (PlanetModules::BuildRemainingCopies) and the star base spot
// (FindFreeOrbitPosition, Game/AI, the space mine rule without its offset)
// use it; the star base ability keeps GravityWellPlacement's band. A planet
// without an owner uses only the rules that need no player.

#include "Engine/Math/Point.h"
#include "Engine/Render/Color.h"
#include "Game/AI/BuildAIUpdater.h"
#include "Game/AI/BuildPlanetModulesType.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Research/ResearchField.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class GalaxyPosition;
    class IPlanetModuleDefinition;
    class RandomStream;

    class BuildPlanetModulesAI : public BuildAIUpdater
    {
    public:
        BuildPlanetModulesAI() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void Refresh() override;
        bool WantsToRun() const override { return !m_PriorityBuildList.IsEmpty() && !m_StateSkipped; }
        bool Step() override;
        void Begin() override;

        void SetBuildType(BuildPlanetModulesType::Enum type) { m_BuildType = type; }
        BuildPlanetModulesType::Enum GetBuildType() const { return m_BuildType; }
        uint32_t GetCheckSum() const;
        // The research subject the list's first module lacks (its first
        // prerequisite only); NULL for none or an empty list.
        Entity* GetNeededResearch(bool priority) const;
        // The list's first module is of the slot type and finds no free slot
        // on planetToUpgrade or, without one, on any owned planet.
        bool NeedsPlanetUpgrade(PlanetUpgradeModuleSlotType::Enum slotType, bool priority) const;
        // The planet that last refused a module for something other than money.
        Entity* GetPlanetToUpgrade() const { return m_pPlanetToUpgrade; }
        const EntityList& GetPriorityBuildList() const { return m_PriorityBuildList; }
        const EntityList& GetExtraBuildList() const { return m_ExtraBuildList; }

        // The rules' terms, for the other updaters and the tests.
        // A module of the race's role group (only a reachable one unless
        // any), drawn uniformly; NULL, without a draw, when none qualifies.
        Entity* PickModuleOfRole(PlanetModuleRoleType::Enum role, bool any) const;
        bool IsModuleReachable(const Entity& module) const;
        bool WantsLab(ResearchField::Enum field, bool priority) const;
        bool WantsFrigateFactory() const;
        bool WantsTradePort(bool priority) const;
        bool WantsRefinery(bool priority) const;
        bool WantsCulture() const;
        // Weapon and hangar defences and mines weigh three times as much as
        // the other defences.
        Entity* PickDefenseModule(bool any) const;
        // The owned planet the module would be built at; NULL for none.
        Entity* FindBuildPlanet(const Entity& module) const;
        // The strength of the player's units at the planet over that of the
        // enemies it last saw there is above the threshold.
        bool IsPlanetSafeEnough(Entity& planet, float threshold) const;
        // The player sees enemy planets within reach of the planet.
        static bool IsPlanetThreatened(Entity& planet, const Entity* playerEntity);
        // The planet's upgrade path of the module's slot type can still add a stage.
        static bool CanGrowSlots(const Entity& module, const Entity& planet);

        void DebugRender(int x, const Color& color) const;

        // Two lists of reference entities (definition names) as one text
        // block at (x, 10): the first in the colour, the second in it with
        // red, green and blue halved. The ships and research updaters'
        // columns use it too.
        static void RenderEntityLists(const EntityList& first, const EntityList& second, int x, const Color& color);

        // Where planet modules and star bases go: a desired position by the
        // module's role (defences by what they guard, jump blockers and
        // factories toward the neighbours, the rest near the modules there),
        // then a free place near it from the well's search. Every draw is on
        // the stream given or, for the desired position, Core's deterministic
        // stream. A planet without an owner tries only the rules that need no
        // player.
        static GalaxyPosition GetModulePlacementPosition(Entity& planet, const EntityDefName& moduleType);
        // False, with out unchanged, when the well has no free place (or the
        // body is no planet).
        static bool FindFreeModulePosition(Entity& planet, GalaxyPosition& out, RandomStream& stream,
                                           const EntityDefName& moduleType, const GalaxyPosition& desired);
        static bool FindModulePosition(Entity& planet, const EntityDefName& moduleType, GalaxyPosition& out,
                                       RandomStream& stream);
        // The reference entity (NULL for none) is the module's, for its
        // weapons' and its ability's reach.
        static GalaxyPosition GetPlacementPositionForRole(const Entity* player, PlanetModuleRoleType::Enum role,
                                                          Entity& planet, float minDistance, float maxDistance,
                                                          const Entity* reference);

    private:
        template <class IO>
        void Transfer(IO& io);
        EntityList& ListOf(bool priority) { return priority ? m_PriorityBuildList : m_ExtraBuildList; }
        const EntityList& ListOf(bool priority) const { return priority ? m_PriorityBuildList : m_ExtraBuildList; }
        void RebuildList(bool priority);
        void AddResearchModules(bool priority, EntityList& list) const;
        void AddCivilianModules(bool priority, EntityList& list) const;
        void AddDefenseModules(bool priority, EntityList& list) const;
        void OfferModule(Entity* module, EntityList& list) const;
        Entity* PickLab(ResearchField::Enum field, bool priority) const;
        int GetStyleCount(bool priority, int entry) const;
        void CollectCandidatePlanets(const Entity& module, bool allowGrowth, EntityList& out) const;
        Entity* ChooseTacticalPlanet(const Entity& module, EntityList& candidates) const;
        Entity* ChooseCivilianPlanet(const Entity& module, EntityList& candidates) const;
        bool PassesTacticalRoleTest(const Entity& planet, PlanetModuleRoleType::Enum role) const;
        Entity* FindNearestToAttackTarget(const EntityList& candidates) const;
        bool TryList(EntityList& list, bool priority);
        int BuildModuleAt(const Entity& module, Entity& planet);

        EntityList m_PriorityBuildList;
        EntityList m_ExtraBuildList;
        Entity* m_pPlanetToUpgrade = nullptr;
        BuildPlanetModulesType::Enum m_BuildType = BuildPlanetModulesType::Research;
    };
}
