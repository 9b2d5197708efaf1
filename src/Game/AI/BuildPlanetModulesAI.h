#pragma once
// The computer players' module building: one updater of the build AI per
// kind of module (research, civilian, defence), and where a planet module
// goes. The updater keeps its saved lists (module reference entities, saved
// by definition name), the planet that last refused a module and its kind.
//
// Neutral until the module updaters (A8): the lists stay as loaded and are
// never rebuilt, so the updater never wants to run, hands over at once and
// needs no research.

#include "Engine/Math/Point.h"
#include "Engine/Render/Color.h"
#include "Game/AI/BuildAIUpdater.h"
#include "Game/AI/BuildPlanetModulesType.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"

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

        bool WantsToRun() const override { return !m_PriorityBuildList.IsEmpty() && !m_StateSkipped; }

        void SetBuildType(BuildPlanetModulesType::Enum type) { m_BuildType = type; }
        BuildPlanetModulesType::Enum GetBuildType() const { return m_BuildType; }
        uint32_t GetCheckSum() const;
        // The research subject the next module of the list needs; NULL for none.
        Entity* GetNeededResearch(bool /*priority*/) const { return nullptr; }
        const EntityList& GetPriorityBuildList() const { return m_PriorityBuildList; }
        const EntityList& GetExtraBuildList() const { return m_ExtraBuildList; }
        void DebugRender(int x, const Color& color) const;

        // What the planet upgrades updater asks. The planet that last refused
        // a module for a reason other than money; NULL for none.
        Entity* GetPlanetToUpgrade() const { return m_pPlanetToUpgrade; }
        // The list's first module takes a slot of the type and finds none
        // free on the planet to upgrade, or on any owned planet when none is
        // remembered; false for an empty list or another slot type.
        bool NeedsPlanetUpgrade(PlanetUpgradeModuleSlotType::Enum slotType, bool priority) const;
        // The orbit body's threat search for the player finds a threat.
        static bool IsPlanetThreatened(Entity& planet, const Entity* player);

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

        EntityList m_PriorityBuildList;
        EntityList m_ExtraBuildList;
        Entity* m_pPlanetToUpgrade = nullptr;
        BuildPlanetModulesType::Enum m_BuildType = BuildPlanetModulesType::Research;
    };
}
