#pragma once
// The four tutorial scripts as data: one row per step, in order, naming its
// kind, its text key and its parameters; Build makes the steps of a script
// from its rows, and Prepare sets the settings and the skybox the script
// plays with. The rows are rebuilt into fresh steps at every start.

#include "Game/Tutorial/GalaxyTutorialType.h"

#include <memory>
#include <span>
#include <vector>

namespace Kvar
{
    class Galaxy;
    class GalaxyTutorialView;
    struct GalaxyTutorialState;

    namespace GalaxyTutorialScripts
    {
        // The local player, read when the script is built.
        constexpr int LOCAL_PLAYER = -100;

        enum class Kind
        {
            WaitForClickOK,
            WaitForClickOKWithActionGridHighlights,
            WaitForClickOKWithPipHighlights,
            WatchForRallyPointSet,
            WatchForRespondToGameEvent,
            WatchForToggleSearchWindow,
            WatchForSubSelectedEntityChanged,
            WatchForPlanetBombed,
            WatchForExitHyperspace,
            WatchForEntitySelected,
            WatchForEntityFocused,
            WatchForEntityUnderCursor,
            WatchForMoveToTarget,
            WatchForResearchQueued,
            WatchForMoveToArbitrary,
            WatchForUserInputAction,
            WatchForActionGridUserInputAction,
            RotateCamera,
            WatchForZoomOutThreshold,
            WatchForMultipleSelection,
            WatchForControlGroupFormed,
            WatchForQueuedOrders,
            WatchForSquadBuilt,
            WatchForNoAbilityPoints,
            WatchForPlanetOwnership,
            WatchForPlayerChildrenCount,
            WatchForModuleQueuedCount,
            WatchForAllFrigatesDestroyed,
            ForceFocusOnPlanetChild,
            ForceSelectEntityIfNecessary,
            ForceClearSelection,
            ForcePingEntity,
            ForceKillAllEntities,
            InstantBuildFrigate,
            InstantBuildFrigateByBuilder,
            ForceExitGravityWell,
            ForceHyperspaceToTarget,
            ForceQueueFrigate,
            GiveExperience,
            GiveEnoughExperienceToReachLevel,
            ForceUpgradeAbility,
            ForceSetAutocastAbility,
            GiveResources,
            ForceDoAllResearchUpToTier,
            ForceOpenResearchScreen,
            ForceCloseResearchWindow,
            ForceActionGrid,
            ForceExpandEmpireWindowPlanet,
            EmpireWindowToggleExpandPlanet,
            ForceSettingBool,
            ChangeEnableDamage,
            ChangeEnableNoSlotRestrictions,
            EnableHyperspaceNode,
            DoPingAtEndOfPhaseLane,
        };

        // One step. The names are design or definition names in the order
        // the kind takes them (u"" for any); value0 and value1 are the
        // kind's whole numbers in order (area, event, input, count, tier,
        // state, field, role, flag); amounts its numbers with a fraction
        // (zoom distance, experience, credits, metal, crystal).
        struct Row
        {
            Kind kind;
            const char16_t* text = u"";
            const char16_t* name0 = u"";
            const char16_t* name1 = u"";
            int player = -1;
            int value0 = -1;
            int value1 = -1;
            float amount0 = 0.0f;
            float amount1 = 0.0f;
            float amount2 = 0.0f;
        };

        // The rows of a type; empty for a type outside 0 to 3.
        std::span<const Row> GetRows(GalaxyTutorialType::Enum type);

        // The settings and skybox of the type's script.
        void Prepare(GalaxyTutorialType::Enum type, GalaxyTutorialView& view);
        // Appends the type's steps; names of planets the galaxy lacks are
        // reported as the steps are made.
        void Build(GalaxyTutorialType::Enum type, const Galaxy& galaxy, int localPlayerIndex,
                   std::vector<std::unique_ptr<GalaxyTutorialState>>& states);
        std::unique_ptr<GalaxyTutorialState> MakeState(const Row& row, const Galaxy& galaxy, int localPlayerIndex);
    }
}
