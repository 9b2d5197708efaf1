#include "Game/HUD/HUDSkinBrush.h"

#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameEventDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Player/AllPlayerSensorInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

#include <iterator>

namespace Kvar
{
    namespace
    {
        using ID = HUDSkinBrushID;

        struct HUDSkinUserActionIcon
        {
            UserInputID::Enum input;
            ID::Enum brush;
        };

        constexpr HUDSkinUserActionIcon USER_ACTION_ICONS[] = {
            {UserInputID::ActionIncreaseGameSpeed, ID::UserActionIconIncreaseGameSpeed},
            {UserInputID::ActionDecreaseGameSpeed, ID::UserActionIconDecreaseGameSpeed},
            {UserInputID::ActionOpenGameMenuScreen, ID::UserActionIconOpenEscapeMenuScreen},
            {UserInputID::ActionOpenPlayerScreen, ID::UserActionIconOpenPlayerScreen},
            {UserInputID::ActionOpenResearchScreen, ID::UserActionIconOpenResearchScreen},
            {UserInputID::ActionOpenNPCScreen, ID::UserActionIconOpenNPCScreen},
            {UserInputID::ActionOpenRelationshipsScreen, ID::UserActionIconOpenRelationshipsScreen},
            {UserInputID::ActionCameraToggleZoomToCursor, ID::UserActionIconToggleZoomToCursor},
            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, ID::UserActionIconOpenSquadManagement},
            {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS, ID::UserActionIconCloseSquadManagement},
            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, ID::UserActionIconOpenShipAbilityManagement},
            {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS, ID::UserActionIconCloseShipAbilityManagement},
            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGETACTICS, ID::UserActionIconOpenShipTacticsManagement},
            {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS, ID::UserActionIconCloseShipTacticsManagement},
            {UserInputID::ActionOpenRenameWindow, ID::UserActionIconOpenRenameWindow},
            {UserInputID::ACTION_CAPITALSHIP_ATTACK, ID::UserActionIconAttack},
            {UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE, ID::UserActionIconChangeAutoAttackRange},
            {UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE, ID::UserActionIconChangeCohesionRange},
            {UserInputID::ActionCreateFleet, ID::UserActionIconCreateFleet},
            {UserInputID::ActionDisbandFleet, ID::UserActionIconDisbandFleet},
            {UserInputID::ActionRetreat, ID::UserActionIconRetreat},
            {UserInputID::ACTION_CAPITALSHIP_STOP, ID::UserActionIconStop},
            {UserInputID::ActionToggleScuttle, ID::UserActionIconToggleScuttle},
            {UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL, ID::UserActionIconPurchaseCapitalShipLevel},
            {UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, ID::UserActionIconOpenPlanetCapitalShipManagement},
            {UserInputID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT, ID::UserActionIconClosePlanetCapitalShipManagement},
            {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, ID::UserActionIconOpenPlanetFrigateManagement0},
            {UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0, ID::UserActionIconClosePlanetFrigateManagement0},
            {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1, ID::UserActionIconOpenPlanetFrigateManagement1},
            {UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1, ID::UserActionIconClosePlanetFrigateManagement1},
            {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, ID::UserActionIconOpenModulePage0},
            {UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0, ID::UserActionIconCloseModulePage0},
            {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1, ID::UserActionIconOpenModulePage1},
            {UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1, ID::UserActionIconCloseModulePage1},
            {UserInputID::ActionPlanetOpenUpgradeManagement, ID::UserActionIconOpenPlanetUpgradeManagement},
            {UserInputID::ActionPlanetCloseUpgradeManagement, ID::UserActionIconClosePlanetUpgradeManagement},
            {UserInputID::ActionPlanetUpgradePopulation, ID::UserActionIconUpgradePlanetPopulation},
            {UserInputID::ActionPlanetUpgradeInfrastructure, ID::UserActionIconUpdatePlanetInfrastructure},
            {UserInputID::ActionPlanetUpgradeCivilianModules, ID::UserActionIconUpgradePlanetCivilianModules},
            {UserInputID::ActionPlanetUpgradeTacticalModules, ID::UserActionIconUpgradePlanetTacticalModules},
            {UserInputID::ActionPlanetUpgradeHome, ID::UserActionIconUpgradePlanetHome},
            {UserInputID::ActionPlanetUpgradeArtifactLevel, ID::UserActionIconUpgradePlanetArtifactLevel},
            {UserInputID::ActionBuildResourceAsteroidExtractor, ID::UserActionIconBuildResourceAsteroidExtractor},
            {UserInputID::ActionToggleIsAutoPlaceModuleActive, ID::UserActionIconToggleIsAutoPlaceModuleActive},
            {UserInputID::ActionToggleEmpireWindowStacked, ID::UserActionIconToggleEmpireWindowStacked},
            {UserInputID::ActionPing, ID::UserActionIconPing},
            {UserInputID::ActionPingAllyAttack, ID::UserActionIconPingAllyAttack},
            {UserInputID::ActionPingAllyDefend, ID::UserActionIconPingAllyDefend},
            {UserInputID::ActionPingAllyStop, ID::UserActionIconPingAllyStop},
            {UserInputID::ActionSetRallyPoint, ID::UserActionIconSetRallyPoint},
            {UserInputID::ActionStarBaseOpenUpgradeManagement, ID::UserActionIconOpenStarBaseUpgradeManagement},
            {UserInputID::ActionStarBaseCloseUpgradeManagement, ID::UserActionIconCloseStarBaseUpgradeManagement},
        };

        // The value's entry of a table indexed from 0; -1 outside it.
        template <size_t N>
        int Lookup(const int (&table)[N], int value)
        {
            return value >= 0 && value < static_cast<int>(N) ? table[value] : -1;
        }

        // Four consecutive brushes for the states 0 to 3; -1 means there is nothing to show.
        int RangeState(int first, int state)
        {
            if (state == -1)
            {
                return -1;
            }
            return Verify(state >= 0 && state <= 3) ? first + state : -1;
        }

        Brush* Resolve(int index) { return index >= 0 ? GetHUDSkinBrush(index) : nullptr; }
    }

    const char16_t* HUDSkinBrushToString(int index)
    {
        return Verify(index >= 0 && index < ID::EnumSize) ? ID::NAMES[index] : nullptr;
    }

    int HUDSkinBrushIndex::OfUserAction(int userInputID)
    {
        for (const HUDSkinUserActionIcon& icon : USER_ACTION_ICONS)
        {
            if (icon.input == userInputID)
            {
                return icon.brush;
            }
        }
        VerifyText(false, u"a user action with an icon");
        return -1;
    }

    int HUDSkinBrushIndex::OfGroupMoveState(int state)
    {
        return Verify(state >= 0 && state <= 2) ? ID::GroupMoveStateNone + state : -1;
    }

    int HUDSkinBrushIndex::OfAutoAttackRangeState(int state) { return RangeState(ID::AutoAttackRangeStateMixed, state); }

    int HUDSkinBrushIndex::OfCohesionRangeState(int state) { return RangeState(ID::CohesionRangeStateMixed, state); }

    int HUDSkinBrushIndex::OfGameEventCategory(int category)
    {
        return Verify(category >= GameEventCategory::Ping && category <= GameEventCategory::Threat)
                   ? ID::GameEventCategoryPing + category - GameEventCategory::Ping
                   : -1;
    }

    int HUDSkinBrushIndex::OfResource(int resource)
    {
        return resource >= 0 && resource <= 2 ? ID::ResourceHUDIconCredits + resource : -1;
    }

    int HUDSkinBrushIndex::OfResourceInfoCard(int resource)
    {
        return resource >= 0 && resource <= 2 ? ID::ResourceInfoCardIconCredits + resource : -1;
    }

    int HUDSkinBrushIndex::OfPact(int pactType)
    {
        constexpr int count = ID::AllianceHUDIconTradeIncomePact - ID::AllianceHUDIconTrade + 1;
        return Verify(pactType >= 0 && pactType < count) ? ID::AllianceHUDIconTrade + pactType : -1;
    }

    int HUDSkinBrushIndex::OfQuestStatus(int questType)
    {
        // Type 1, the resource gift, has no status icon.
        static constexpr int TABLE[] = {
            ID::QuestStatusIconBombAnyPlanet,           -1,
            ID::QuestStatusIconKillShips,               ID::QuestStatusIconKillCapitalShips,
            ID::QuestStatusIconKillCivilianStructures,  ID::QuestStatusIconKillTacticalStructures,
            ID::QuestStatusIconSendEnvoy,
        };
        const int index = Lookup(TABLE, questType);
        VerifyText(index != -1, u"a quest type with a status icon");
        return index;
    }

    int HUDSkinBrushIndex::OfOrderInfoCard(int order)
    {
        if (!Verify(order >= 0 && order < Order::EnumSize))
        {
            return -1;
        }
        switch (order)
        {
        case Order::NONE:
            return ID::OrderInfoCardIconNone;
        case Order::ATTACK:
        case Order::ATTACKAUTO:
        case Order::BOMB:
        case Order::BOMBAUTO:
            return ID::OrderInfoCardIconAttack;
        case Order::USETARGETABILITY:
        case Order::USETARGETABILITYAUTO:
            return ID::OrderInfoCardIconAbility;
        case Order::Retreat:
            return ID::OrderInfoCardIconRetreat;
        default:
            return ID::OrderInfoCardIconMove;
        }
    }

    int HUDSkinBrushIndex::OfCanRequestShipStatus(int status)
    {
        static constexpr int TABLE[] = {
            -1,
            ID::HUDIconOverlayPlanetBuildShipNoFrigateFactories,
            ID::HUDIconOverlayPlanetBuildShipNoCapitalShipFactories,
            ID::HUDIconOverlayNotResearched,
            ID::HUDIconOverlayNotEnoughCredits,
            ID::HUDIconOverlayNotEnoughMetal,
            ID::HUDIconOverlayNotEnoughCrystal,
            ID::HUDIconOverlayPlanetBuildShipNotEnoughShipSlots,
            ID::HUDIconOverlayPlanetBuildShipNotEnoughCapitalShipSlots,
        };
        return Lookup(TABLE, status);
    }

    int HUDSkinBrushIndex::OfCanBuildPlanetModuleStatus(int status)
    {
        static constexpr int TABLE[] = {
            -1,
            ID::HUDIconOverlayNotEnoughCredits,
            ID::HUDIconOverlayNotEnoughMetal,
            ID::HUDIconOverlayNotEnoughCrystal,
            ID::HUDIconOverlayNotResearched,
            -1,
            -1,
            ID::HUDIconOverlayPlanetModuleNoAvailableResourceAsteroids,
            ID::HUDIconOverlayPlanetModuleNoTacticalSlotsAvailable,
            ID::HUDIconOverlayPlanetModuleNoCivilianSlotsAvailable,
        };
        return Lookup(TABLE, status);
    }

    int HUDSkinBrushIndex::OfPlanetUpgradeStatus(int status)
    {
        static constexpr int TABLE[] = {
            -1,
            -1,
            ID::HUDIconOverlayNotEnoughCredits,
            ID::HUDIconOverlayNotEnoughMetal,
            ID::HUDIconOverlayNotEnoughCrystal,
            ID::HUDIconOverlayPlanetUpgradePathLastStageUpgraded,
            ID::HUDIconOverlayPlanetUpgradePathLastStageUpgraded,
        };
        return Lookup(TABLE, status);
    }

    int HUDSkinBrushIndex::OfStarBaseUpgradeStatus(int status)
    {
        static constexpr int TABLE[] = {
            -1,
            ID::HUDIconOverlayNotEnoughCredits,
            ID::HUDIconOverlayNotEnoughMetal,
            ID::HUDIconOverlayNotEnoughCrystal,
            ID::HUDIconOverlayStarBaseUpgradeNotEnoughUpgradePoints,
            ID::HUDIconOverlayStarBaseUpgradePathLastStageUpgraded,
            ID::HUDIconOverlayStarBaseUpgradePathLastStageUpgraded,
            ID::HUDIconOverlayNotResearched,
        };
        return Lookup(TABLE, status);
    }

    int HUDSkinBrushIndex::OfEmpireWindowFind(int kind)
    {
        return kind >= 0 && kind <= 9 ? ID::EmpireWindowFindIconOwnedColonyShips + kind : -1;
    }

    Brush* GetHUDSkinBrush(int index)
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        if (local < 0 || local >= AllPlayerSensorInfo::MAX_NORMAL_PLAYER_COUNT)
        {
            return nullptr;
        }
        const PlayerSystem* players = galaxy->GetPlayerSystem();
        const IPlayer* player = players != nullptr ? PlayerOf(players->GetNormalPlayer(local)) : nullptr;
        IPlayerDef* def = player != nullptr ? const_cast<IPlayerDef*>(player->GetDefinition()) : nullptr;
        if (def == nullptr || !Verify(index >= 0 && index < ID::EnumSize))
        {
            return nullptr;
        }
        return def->hudSkinData.skinBrushes[size_t(index)].GetBrush();
    }

    Brush* GetUserActionHUDSkinBrush(int userInputID) { return Resolve(HUDSkinBrushIndex::OfUserAction(userInputID)); }
    Brush* GetGroupMoveStateHUDSkinBrush(int state) { return Resolve(HUDSkinBrushIndex::OfGroupMoveState(state)); }
    Brush* GetAutoAttackRangeStateHUDSkinBrush(int state)
    {
        return Resolve(HUDSkinBrushIndex::OfAutoAttackRangeState(state));
    }
    Brush* GetCohesionRangeStateHUDSkinBrush(int state) { return Resolve(HUDSkinBrushIndex::OfCohesionRangeState(state)); }
    Brush* GetGameEventCategoryHUDSkinBrush(int category)
    {
        return Resolve(HUDSkinBrushIndex::OfGameEventCategory(category));
    }
    Brush* GetResourceHUDSkinBrush(int resource) { return Resolve(HUDSkinBrushIndex::OfResource(resource)); }
    Brush* GetResourceInfoCardHUDSkinBrush(int resource)
    {
        return Resolve(HUDSkinBrushIndex::OfResourceInfoCard(resource));
    }
    Brush* GetPactHUDSkinBrush(int pactType) { return Resolve(HUDSkinBrushIndex::OfPact(pactType)); }
    Brush* GetQuestStatusHUDSkinBrush(int questType) { return Resolve(HUDSkinBrushIndex::OfQuestStatus(questType)); }
    Brush* GetOrderInfoCardHUDSkinBrush(int order) { return Resolve(HUDSkinBrushIndex::OfOrderInfoCard(order)); }
    Brush* GetCanRequestShipStatusHUDSkinBrush(int status)
    {
        return Resolve(HUDSkinBrushIndex::OfCanRequestShipStatus(status));
    }
    Brush* GetCanBuildPlanetModuleStatusHUDSkinBrush(int status)
    {
        return Resolve(HUDSkinBrushIndex::OfCanBuildPlanetModuleStatus(status));
    }
    Brush* GetPlanetUpgradeStatusHUDSkinBrush(int status)
    {
        return Resolve(HUDSkinBrushIndex::OfPlanetUpgradeStatus(status));
    }
    Brush* GetStarBaseUpgradeStatusHUDSkinBrush(int status)
    {
        return Resolve(HUDSkinBrushIndex::OfStarBaseUpgradeStatus(status));
    }
    Brush* GetEmpireWindowFindHUDSkinBrush(int kind) { return Resolve(HUDSkinBrushIndex::OfEmpireWindowFind(kind)); }
}
