#pragma once
// Tutorial steps that watch a condition of the game state and complete the
// first tick it holds at their update: the camera's zoom, the selection and
// the hot-key groups, queued orders, squads, ability points, planet owners,
// the player's ships at a planet, planet modules, the enemy's frigates and
// the empire window's planet node.

#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Tutorial/GalaxyTutorialSearch.h"
#include "Game/Tutorial/GalaxyTutorialState.h"

namespace Kvar
{
    struct WatchForZoomOutThresholdTutorialState : GalaxyTutorialState
    {
        explicit WatchForZoomOutThresholdTutorialState(float zoomDistance)
            : GalaxyTutorialState(u"IDS_TUTORIAL_BASICGAMEPLAY_ZOOMOUTICONTHRESHOLD"), m_ZoomDistance(zoomDistance)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        float m_ZoomDistance;
    };

    // At least count entities, one of definition 0 and one of definition 1
    // (one entity may serve both; an empty name matches any).
    struct WatchForMultipleSelectionTutorialState : GalaxyTutorialState
    {
        WatchForMultipleSelectionTutorialState(const char16_t* text, const EntityDefName& defName0,
                                               const EntityDefName& defName1, int count)
            : GalaxyTutorialState(text), m_EntityDefName0(defName0), m_EntityDefName1(defName1), m_Count(count)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;
        // The test on any list, shared with the hot-key group.
        static bool Holds(const EntityList& entities, const EntityDefName& defName0, const EntityDefName& defName1,
                          int count);

        EntityDefName m_EntityDefName0;
        EntityDefName m_EntityDefName1;
        int m_Count;
    };

    struct WatchForControlGroupFormedTutorialState : GalaxyTutorialState
    {
        WatchForControlGroupFormedTutorialState(const EntityDefName& defName0, const EntityDefName& defName1)
            : GalaxyTutorialState(u"IDS_TUTORIAL_ADVANCEDINTERFACE_FORMCONTROLGROUP")
            , m_EntityDefName0(defName0)
            , m_EntityDefName1(defName1)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_EntityDefName0;
        EntityDefName m_EntityDefName1;
        int m_Group = 1;
        int m_Count = 4;
    };

    struct WatchForQueuedOrdersGalaxyTutorialState : GalaxyTutorialState
    {
        WatchForQueuedOrdersGalaxyTutorialState()
            : GalaxyTutorialState(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINQUEUEDACTIONS1")
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_Count = 2;
    };

    // The local player's squads, built and requested, on its capital ships,
    // frigates and star bases.
    struct WatchForSquadBuiltTutorialState : GalaxyTutorialState
    {
        WatchForSquadBuiltTutorialState() : GalaxyTutorialState(u"IDS_TUTORIAL_BASICGAMEPLAY_PICKSQUAD") {}
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_Count = 1;
    };

    struct WatchForNoAbilityPointsTutorialState : GalaxyTutorialState
    {
        explicit WatchForNoAbilityPointsTutorialState(int playerIndex)
            : GalaxyTutorialState(u"IDS_TUTORIAL_BASICGAMEPLAY_PICKABILITY"), m_PlayerIndex(playerIndex)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_PlayerIndex;
    };

    // The player owns a planet of the definition (any when empty); with
    // player -1, some planet of it is unowned.
    struct WatchForPlanetOwnershipTutorialState : GalaxyTutorialState
    {
        WatchForPlanetOwnershipTutorialState(const char16_t* text, const EntityDefName& planetDefName, int playerIndex)
            : GalaxyTutorialState(text), m_PlanetDefName(planetDefName), m_PlayerIndex(playerIndex)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_PlanetDefName;
        int m_PlayerIndex;
    };

    // The local player has count entities at the planet of the definition
    // (the last such planet in list order decides).
    struct WatchForPlayerChildrenCountTutorialState : GalaxyTutorialState
    {
        WatchForPlayerChildrenCountTutorialState(const char16_t* text, const EntityDefName& planetDefName)
            : GalaxyTutorialState(text), m_PlanetDefName(planetDefName)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_PlanetDefName;
        int m_Count = 1;
    };

    // The planet holds count modules of the role, finished or not.
    struct WatchForModuleQueuedCountTutorialState : GalaxyTutorialState
    {
        WatchForModuleQueuedCountTutorialState(const char16_t* text, PlanetModuleRoleType::Enum role,
                                               const char16_t* planetDesignName, int count)
            : GalaxyTutorialState(text), m_Role(role), m_PlanetDesignName(planetDesignName), m_Count(count)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        PlanetModuleRoleType::Enum m_Role;
        GalaxyTutorialSearch::DesignName m_PlanetDesignName;
        int m_Count;
    };

    // No living frigate of the player at the planet but module constructors.
    struct WatchForAllFrigatesDestroyedTutorialState : GalaxyTutorialState
    {
        WatchForAllFrigatesDestroyedTutorialState(const char16_t* text, int playerIndex,
                                                  const char16_t* planetDesignName)
            : GalaxyTutorialState(text), m_PlayerIndex(playerIndex), m_PlanetDesignName(planetDesignName)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_PlayerIndex;
        GalaxyTutorialSearch::DesignName m_PlanetDesignName;
    };

    // Done when the empire-window node of the local player's first planet is
    // expanded (or collapsed) as asked; its button is marked while shown.
    struct EmpireWindowToggleExpandPlanetGalaxyTutorialState : GalaxyTutorialState
    {
        explicit EmpireWindowToggleExpandPlanetGalaxyTutorialState(bool isExpanded)
            : GalaxyTutorialState(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EMPIREWINDOWEXPANDPLANET"), m_IsExpanded(isExpanded)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;
        // NULL without a local player or a planet of his.
        static Entity* GetLocalFirstPlanet(const GalaxyTutorialContext& context);

        bool m_IsExpanded;
    };
}
