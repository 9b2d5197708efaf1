#pragma once
// Tutorial steps that change the game directly, without commands (a
// tutorial is a single-player game): the camera, the selection, pings, the
// scenario's ships and their experience and abilities, resources, research,
// the research screen, the action grid, the empire window, settings, the
// debug toggles and the hyperspace nodes. Each completes on its first
// update, except the give and ability kinds, which wait until their ship
// exists. A planet design name that no planet has is reported once when the
// step is built (three kinds); at update time a missing planet changes
// nothing.

#include "Game/Tutorial/GalaxyTutorialSearch.h"
#include "Game/Tutorial/GalaxyTutorialState.h"

namespace Kvar
{
    using TutorialDesignName = GalaxyTutorialSearch::DesignName;

    struct ForceFocusOnPlanetChildGalaxyTutorialState : GalaxyTutorialState
    {
        ForceFocusOnPlanetChildGalaxyTutorialState(const EntityDefName& planetDefName,
                                                   const EntityDefName& childDefName, int playerIndex,
                                                   float zoomDistance)
            : m_PlanetDefName(planetDefName)
            , m_ChildDefName(childDefName)
            , m_PlayerIndex(playerIndex)
            , m_ZoomDistance(zoomDistance)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_PlanetDefName;
        EntityDefName m_ChildDefName;
        int m_PlayerIndex;
        float m_ZoomDistance;
    };

    struct ForceSelectEntityIfNecessaryTutorialState : GalaxyTutorialState
    {
        ForceSelectEntityIfNecessaryTutorialState(const EntityDefName& planetDefName, const EntityDefName& childDefName,
                                                  int playerIndex)
            : m_PlanetDefName(planetDefName), m_ChildDefName(childDefName), m_PlayerIndex(playerIndex)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_PlanetDefName;
        EntityDefName m_ChildDefName;
        int m_PlayerIndex;
    };

    struct ForceClearSelectionTutorialState : GalaxyTutorialState
    {
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;
    };

    // Pings the player's entity of the definition at every planet (with
    // player -1, the unowned planets of the definition themselves).
    struct ForcePingEntityTutorialState : GalaxyTutorialState
    {
        ForcePingEntityTutorialState(const EntityDefName& entityDefName, const EntityDefName& planetDefName,
                                     int playerIndex)
            : m_EntityDefName(entityDefName), m_PlanetDefName(planetDefName), m_PlayerIndex(playerIndex)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_EntityDefName;
        EntityDefName m_PlanetDefName;
        int m_PlayerIndex;
    };

    // Every entity below the planet that can die is set dead.
    struct ForceKillAllEntitiesTutorialState : GalaxyTutorialState
    {
        ForceKillAllEntitiesTutorialState(const Galaxy& galaxy, const char16_t* planetDesignName);
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        TutorialDesignName m_PlanetDesignName;
    };

    // A frigate made at once for the player: at the named planet, or (with a
    // builder definition) at the planet of each of the player's builders.
    struct InstantBuildFrigateTutorialState : GalaxyTutorialState
    {
        InstantBuildFrigateTutorialState(const Galaxy& galaxy, const char16_t* planetDesignName, int playerIndex,
                                         const EntityDefName& frigateDefName);
        InstantBuildFrigateTutorialState(const EntityDefName& builderDefName, int playerIndex,
                                         const EntityDefName& frigateDefName);
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        TutorialDesignName m_PlanetDesignName;
        EntityDefName m_BuilderDefName;
        int m_PlayerIndex;
        EntityDefName m_FrigateDefName;
    };

    // Moves one entity of the definition per planet to the edge of that
    // planet's move area, towards the destination.
    struct ForceExitGravityWellTutorialState : GalaxyTutorialState
    {
        ForceExitGravityWellTutorialState(const Galaxy& galaxy, const EntityDefName& entityDefName,
                                          const char16_t* destinationDesignName);
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_EntityDefName;
        TutorialDesignName m_PlanetDesignName;
        int m_PlayerIndex = 1;
    };

    // Orders one entity of the definition per planet to the destination.
    struct ForceHyperspaceToTargetTutorialState : GalaxyTutorialState
    {
        ForceHyperspaceToTargetTutorialState(const EntityDefName& entityDefName, const char16_t* destinationDesignName)
            : m_EntityDefName(entityDefName), m_PlanetDesignName(destinationDesignName)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_EntityDefName;
        TutorialDesignName m_PlanetDesignName;
        int m_PlayerIndex = 1;
    };

    struct ForceQueueFrigateGalaxyTutorialState : GalaxyTutorialState
    {
        ForceQueueFrigateGalaxyTutorialState(const EntityDefName& frigateDefName, const EntityDefName& planetDefName)
            : m_FrigateDefName(frigateDefName), m_PlanetDefName(planetDefName)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_FrigateDefName;
        EntityDefName m_PlanetDefName;
    };

    struct GiveExperienceTutorialState : GalaxyTutorialState
    {
        GiveExperienceTutorialState(const EntityDefName& shipDefName, int playerIndex, float experience)
            : m_ShipDefName(shipDefName), m_PlayerIndex(playerIndex), m_Experience(experience)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_ShipDefName;
        int m_PlayerIndex;
        float m_Experience;
    };

    // Raises the player's first ship of the definition below the level to it.
    struct GiveEnoughExperienceToReachLevelState : GalaxyTutorialState
    {
        GiveEnoughExperienceToReachLevelState(const EntityDefName& shipDefName, int playerIndex)
            : m_ShipDefName(shipDefName), m_PlayerIndex(playerIndex)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_ShipDefName;
        int m_PlayerIndex;
        int m_Level = 1;
    };

    struct ForceUpgradeAbilityTutorialState : GalaxyTutorialState
    {
        ForceUpgradeAbilityTutorialState(const EntityDefName& shipDefName, const EntityDefName& abilityDefName,
                                         int playerIndex)
            : m_ShipDefName(shipDefName), m_AbilityDefName(abilityDefName), m_PlayerIndex(playerIndex)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_ShipDefName;
        EntityDefName m_AbilityDefName;
        int m_PlayerIndex;
    };

    struct ForceSetAutocastAbilityTutorialState : GalaxyTutorialState
    {
        ForceSetAutocastAbilityTutorialState(const EntityDefName& abilityDefName, int playerIndex,
                                             const EntityDefName& shipDefName)
            : m_AbilityDefName(abilityDefName), m_PlayerIndex(playerIndex), m_ShipDefName(shipDefName)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_AbilityDefName;
        int m_PlayerIndex;
        EntityDefName m_ShipDefName;
        bool m_IsAutoCastEnabled = false;
    };

    struct GiveResourcesTutorialState : GalaxyTutorialState
    {
        GiveResourcesTutorialState(int playerIndex, float credits, float metal, float crystal)
            : m_PlayerIndex(playerIndex), m_Credits(credits), m_Metal(metal), m_Crystal(crystal)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_PlayerIndex;
        float m_Credits;
        float m_Metal;
        float m_Crystal;
    };

    // Every research subject of the local player up to the tier at its
    // last level (artifacts and pact bonuses aside).
    struct ForceDoAllResearchUpToTier : GalaxyTutorialState
    {
        explicit ForceDoAllResearchUpToTier(int tier) : m_Tier(tier) {}
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_Tier;
    };

    struct ForceOpenResearchScreenTutorialState : GalaxyTutorialState
    {
        explicit ForceOpenResearchScreenTutorialState(int researchField) : m_ResearchField(researchField) {}
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_ResearchField;
    };

    struct ForceCloseResearchWindowTutorialState : GalaxyTutorialState
    {
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;
    };

    struct ForceActionGridTutorialState : GalaxyTutorialState
    {
        explicit ForceActionGridTutorialState(int actionGridState) : m_ActionGridState(actionGridState) {}
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_ActionGridState;
    };

    struct ForceExpandEmpireWindowPlanetGalaxyTutorialState : GalaxyTutorialState
    {
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;
    };

    // Turns automatic module placement off.
    struct ForceSettingBoolTutorialState : GalaxyTutorialState
    {
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_SettingIndex;
        bool m_Value = false;
        ForceSettingBoolTutorialState();
    };

    struct ChangeEnableDamageTutorialState : GalaxyTutorialState
    {
        explicit ChangeEnableDamageTutorialState(bool isDamageEnabled) : m_IsDamageEnabled(isDamageEnabled) {}
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        bool m_IsDamageEnabled;
    };

    struct ChangeEnableNoSlotRestrictionsState : GalaxyTutorialState
    {
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        bool m_Value = true;
    };

    // Lets routes lead to the planet again.
    struct EnableHyperspaceNodeTutorialState : GalaxyTutorialState
    {
        explicit EnableHyperspaceNodeTutorialState(const char16_t* planetDesignName)
            : m_PlanetDesignName(planetDesignName)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        TutorialDesignName m_PlanetDesignName;
    };

    // Sets A's rally point for the local player where the phase lane to B
    // leaves A's gravity well.
    struct DoPingAtEndOfPhaseLaneTutorialState : GalaxyTutorialState
    {
        DoPingAtEndOfPhaseLaneTutorialState(const char16_t* planetDesignNameA, const char16_t* planetDesignNameB)
            : m_PlanetDesignNameA(planetDesignNameA), m_PlanetDesignNameB(planetDesignNameB)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        TutorialDesignName m_PlanetDesignNameA;
        TutorialDesignName m_PlanetDesignNameB;
    };
}
