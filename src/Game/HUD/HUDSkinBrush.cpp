/*
 * Turns game values into HUD icons in two steps. An Of function maps the value to a brush index,
 * with -1 for nothing to show, and Resolve hands a usable index to GetHUDSkinBrush, which takes
 * the brush from the local player's definition. Nothing is cached, so each call follows the galaxy
 * and player of that moment. Some mappings add the value to the first brush of a run, so they
 * depend on the order of the brush enum; the others name each brush in a table or a switch.
 */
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
        using SkinID = HUDSkinBrushID;

        // One row of the user action table: an input and the brush that stands for it.
        struct HUDSkinUserActionIcon
        {
            UserInputID::Enum input;
            SkinID::Enum brush;
        };

        // The pairs are spelled out, so neither enum's order matters here, unlike in the mappings
        // that add an offset. OfUserAction scans from the top and takes the first matching row. An
        // input without a row is reported, so a new action that shows an icon needs one here.
        constexpr HUDSkinUserActionIcon USER_ACTION_ICONS[] = {
            {UserInputID::ActionIncreaseGameSpeed, SkinID::UserActionIconIncreaseGameSpeed},
            {UserInputID::ActionDecreaseGameSpeed, SkinID::UserActionIconDecreaseGameSpeed},
            {UserInputID::ActionOpenGameMenuScreen, SkinID::UserActionIconOpenEscapeMenuScreen},
            {UserInputID::ActionOpenPlayerScreen, SkinID::UserActionIconOpenPlayerScreen},
            {UserInputID::ActionOpenResearchScreen, SkinID::UserActionIconOpenResearchScreen},
            {UserInputID::ActionOpenNPCScreen, SkinID::UserActionIconOpenNPCScreen},
            {UserInputID::ActionOpenRelationshipsScreen, SkinID::UserActionIconOpenRelationshipsScreen},
            {UserInputID::ActionCameraToggleZoomToCursor, SkinID::UserActionIconToggleZoomToCursor},
            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, SkinID::UserActionIconOpenSquadManagement},
            {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS, SkinID::UserActionIconCloseSquadManagement},
            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, SkinID::UserActionIconOpenShipAbilityManagement},
            {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS, SkinID::UserActionIconCloseShipAbilityManagement},
            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGETACTICS, SkinID::UserActionIconOpenShipTacticsManagement},
            {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS, SkinID::UserActionIconCloseShipTacticsManagement},
            {UserInputID::ActionOpenRenameWindow, SkinID::UserActionIconOpenRenameWindow},
            {UserInputID::ACTION_CAPITALSHIP_ATTACK, SkinID::UserActionIconAttack},
            {UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE, SkinID::UserActionIconChangeAutoAttackRange},
            {UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE, SkinID::UserActionIconChangeCohesionRange},
            {UserInputID::ActionCreateFleet, SkinID::UserActionIconCreateFleet},
            {UserInputID::ActionDisbandFleet, SkinID::UserActionIconDisbandFleet},
            {UserInputID::ActionRetreat, SkinID::UserActionIconRetreat},
            {UserInputID::ACTION_CAPITALSHIP_STOP, SkinID::UserActionIconStop},
            {UserInputID::ActionToggleScuttle, SkinID::UserActionIconToggleScuttle},
            {UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL, SkinID::UserActionIconPurchaseCapitalShipLevel},
            {UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, SkinID::UserActionIconOpenPlanetCapitalShipManagement},
            {UserInputID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT, SkinID::UserActionIconClosePlanetCapitalShipManagement},
            {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, SkinID::UserActionIconOpenPlanetFrigateManagement0},
            {UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0, SkinID::UserActionIconClosePlanetFrigateManagement0},
            {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1, SkinID::UserActionIconOpenPlanetFrigateManagement1},
            {UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1, SkinID::UserActionIconClosePlanetFrigateManagement1},
            {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, SkinID::UserActionIconOpenModulePage0},
            {UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0, SkinID::UserActionIconCloseModulePage0},
            {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1, SkinID::UserActionIconOpenModulePage1},
            {UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1, SkinID::UserActionIconCloseModulePage1},
            {UserInputID::ActionPlanetOpenUpgradeManagement, SkinID::UserActionIconOpenPlanetUpgradeManagement},
            {UserInputID::ActionPlanetCloseUpgradeManagement, SkinID::UserActionIconClosePlanetUpgradeManagement},
            {UserInputID::ActionPlanetUpgradePopulation, SkinID::UserActionIconUpgradePlanetPopulation},
            {UserInputID::ActionPlanetUpgradeInfrastructure, SkinID::UserActionIconUpdatePlanetInfrastructure},
            {UserInputID::ActionPlanetUpgradeCivilianModules, SkinID::UserActionIconUpgradePlanetCivilianModules},
            {UserInputID::ActionPlanetUpgradeTacticalModules, SkinID::UserActionIconUpgradePlanetTacticalModules},
            {UserInputID::ActionPlanetUpgradeHome, SkinID::UserActionIconUpgradePlanetHome},
            {UserInputID::ActionPlanetUpgradeArtifactLevel, SkinID::UserActionIconUpgradePlanetArtifactLevel},
            {UserInputID::ActionBuildResourceAsteroidExtractor, SkinID::UserActionIconBuildResourceAsteroidExtractor},
            {UserInputID::ActionToggleIsAutoPlaceModuleActive, SkinID::UserActionIconToggleIsAutoPlaceModuleActive},
            {UserInputID::ActionToggleEmpireWindowStacked, SkinID::UserActionIconToggleEmpireWindowStacked},
            {UserInputID::ActionPing, SkinID::UserActionIconPing},
            {UserInputID::ActionPingAllyAttack, SkinID::UserActionIconPingAllyAttack},
            {UserInputID::ActionPingAllyDefend, SkinID::UserActionIconPingAllyDefend},
            {UserInputID::ActionPingAllyStop, SkinID::UserActionIconPingAllyStop},
            {UserInputID::ActionSetRallyPoint, SkinID::UserActionIconSetRallyPoint},
            {UserInputID::ActionStarBaseOpenUpgradeManagement, SkinID::UserActionIconOpenStarBaseUpgradeManagement},
            {UserInputID::ActionStarBaseCloseUpgradeManagement, SkinID::UserActionIconCloseStarBaseUpgradeManagement},
        };

        // The value's entry of a table indexed from 0; -1 outside it.
        template <size_t N>
        int Lookup(const int (&table)[N], int value)
        {
            // The lower bound is tested first so that a negative value never indexes the table. N
            // is cast to int to keep the comparison signed. With nine entries, 8 reads the last
            // one and 9 gives -1, in both cases without a report.
            return value >= 0 && value < static_cast<int>(N) ? table[value] : -1;
        }

        // Four consecutive brushes for the states 0 to 3; -1 means there is nothing to show.
        int RangeState(int first, int state)
        {
            // -1 is an expected input here, so it leaves before the Verify below, which would
            // report it.
            if (state == -1)
            {
                return -1;
            }
            // State 0 gives the first brush itself and state 3 gives first + 3. The four
            // enumerators must therefore stay adjacent and in state order.
            return Verify(state >= 0 && state <= 3) ? first + state : -1;
        }

        // Stops -1 here, because GetHUDSkinBrush would report a negative index once a local player
        // exists. A value that simply has no icon thus ends quietly as NULL.
        Brush* Resolve(int index) { return index >= 0 ? GetHUDSkinBrush(index) : nullptr; }
    }

    const char16_t* HUDSkinBrushToString(int index)
    {
        // NAMES is indexed by the brush ID itself, so it has to keep the enum's order. The bounds
        // are checked before the read.
        return Verify(index >= 0 && index < SkinID::EnumSize) ? SkinID::NAMES[index] : nullptr;
    }

    int HUDSkinBrushIndex::OfUserAction(int userInputID)
    {
        for (const HUDSkinUserActionIcon& icon : USER_ACTION_ICONS)
        {
            // The input arrives as a plain int and is compared with the enumerator's value, so no
            // cast of an unknown number to the enum is needed.
            if (icon.input == userInputID)
            {
                return icon.brush;
            }
        }
        // Reached only when no row matched. The report names what was expected, and the -1 makes
        // the caller draw nothing.
        VerifyText(false, u"a user action with an icon");
        return -1;
    }

    int HUDSkinBrushIndex::OfGroupMoveState(int state)
    {
        // The three brushes follow GroupMoveStateNone in state order, so state 2 gives
        // GroupMoveStateNone + 2. Unlike the range states, -1 is reported here too.
        return Verify(state >= 0 && state <= 2) ? SkinID::GroupMoveStateNone + state : -1;
    }

    // The run begins with the Mixed brush, so state 0 means mixed and states 1 to 3 select the
    // three brushes after it.
    int HUDSkinBrushIndex::OfAutoAttackRangeState(int state) { return RangeState(SkinID::AutoAttackRangeStateMixed, state); }

    // Uses the same state numbering as the auto-attack range, but over its own run of four
    // brushes.
    int HUDSkinBrushIndex::OfCohesionRangeState(int state) { return RangeState(SkinID::CohesionRangeStateMixed, state); }

    int HUDSkinBrushIndex::OfGameEventCategory(int category)
    {
        // The run of brushes starts at the Ping category and not at category 0, hence the
        // subtraction: Ping gives offset 0 and the category after it offset 1. The brushes must
        // follow the category order from Ping through Threat, and a category added between them
        // needs a brush at the same place.
        return Verify(category >= GameEventCategory::Ping && category <= GameEventCategory::Threat)
                   ? SkinID::GameEventCategoryPing + category - GameEventCategory::Ping
                   : -1;
    }

    int HUDSkinBrushIndex::OfResource(int resource)
    {
        // Resource 0 is credits, and 1 and 2 take the two brushes after it. Any other number gives
        // -1 without a report, so a caller may pass a value that is no resource.
        return resource >= 0 && resource <= 2 ? SkinID::ResourceHUDIconCredits + resource : -1;
    }

    int HUDSkinBrushIndex::OfResourceInfoCard(int resource)
    {
        // Same numbering as OfResource, but the info card has its own run of three brushes, so
        // both runs must keep the same resource order.
        return resource >= 0 && resource <= 2 ? SkinID::ResourceInfoCardIconCredits + resource : -1;
    }

    int HUDSkinBrushIndex::OfPact(int pactType)
    {
        // The number of pact types is the distance between the first and last pact brush, both
        // included. A pact brush inserted between them widens the accepted range by itself, but it
        // also shifts the later ones, so the pact types must shift with them. One added after the
        // last name here stays out of range.
        constexpr int count = SkinID::AllianceHUDIconTradeIncomePact - SkinID::AllianceHUDIconTrade + 1;
        return Verify(pactType >= 0 && pactType < count) ? SkinID::AllianceHUDIconTrade + pactType : -1;
    }

    int HUDSkinBrushIndex::OfQuestStatus(int questType)
    {
        // Type 1, the resource gift, has no status icon.
        static constexpr int TABLE[] = {
            SkinID::QuestStatusIconBombAnyPlanet,           -1,
            SkinID::QuestStatusIconKillShips,               SkinID::QuestStatusIconKillCapitalShips,
            SkinID::QuestStatusIconKillCivilianStructures,  SkinID::QuestStatusIconKillTacticalStructures,
            SkinID::QuestStatusIconSendEnvoy,
        };
        // Lookup gives -1 both for the hole at type 1 and for a type past the end, such as 7, so
        // the single check below reports both. Type 2 reads the kill-ships icon.
        const int index = Lookup(TABLE, questType);
        VerifyText(index != -1, u"a quest type with a status icon");
        return index;
    }

    int HUDSkinBrushIndex::OfOrderInfoCard(int order)
    {
        // Checks the range first because the default case below would otherwise give any stray
        // number the move icon.
        if (!Verify(order >= 0 && order < Order::EnumSize))
        {
            return -1;
        }
        // Several orders share an icon, so this is a switch and not an offset. The automatic
        // variants of attack, bomb and ability use show the same icon as the ordered ones.
        switch (order)
        {
        case Order::NONE:
            return SkinID::OrderInfoCardIconNone;
        case Order::ATTACK:
        case Order::ATTACKAUTO:
        case Order::BOMB:
        case Order::BOMBAUTO:
            return SkinID::OrderInfoCardIconAttack;
        case Order::USETARGETABILITY:
        case Order::USETARGETABILITYAUTO:
            return SkinID::OrderInfoCardIconAbility;
        case Order::Retreat:
            return SkinID::OrderInfoCardIconRetreat;
        // Every valid order not named above shows the move icon, including any order later added
        // to the enum, so a new order that is not a movement needs its own case.
        default:
            return SkinID::OrderInfoCardIconMove;
        }
    }

    int HUDSkinBrushIndex::OfCanRequestShipStatus(int status)
    {
        // Indexed by the status number, so the rows must keep the order of the status values.
        // Status 0 shows no overlay, 4 shows not enough credits, and 9 lies past the end and shows
        // none.
        static constexpr int TABLE[] = {
            -1,
            SkinID::HUDIconOverlayPlanetBuildShipNoFrigateFactories,
            SkinID::HUDIconOverlayPlanetBuildShipNoCapitalShipFactories,
            SkinID::HUDIconOverlayNotResearched,
            SkinID::HUDIconOverlayNotEnoughCredits,
            SkinID::HUDIconOverlayNotEnoughMetal,
            SkinID::HUDIconOverlayNotEnoughCrystal,
            SkinID::HUDIconOverlayPlanetBuildShipNotEnoughShipSlots,
            SkinID::HUDIconOverlayPlanetBuildShipNotEnoughCapitalShipSlots,
        };
        return Lookup(TABLE, status);
    }

    int HUDSkinBrushIndex::OfCanBuildPlanetModuleStatus(int status)
    {
        // The numbering differs from the ship request's: credits are status 1 here and 4 there, so
        // the tables can't be shared. Statuses 0, 5 and 6 have no overlay, and their -1 entries
        // must stay to keep 7 on the resource asteroid icon.
        static constexpr int TABLE[] = {
            -1,
            SkinID::HUDIconOverlayNotEnoughCredits,
            SkinID::HUDIconOverlayNotEnoughMetal,
            SkinID::HUDIconOverlayNotEnoughCrystal,
            SkinID::HUDIconOverlayNotResearched,
            -1,
            -1,
            SkinID::HUDIconOverlayPlanetModuleNoAvailableResourceAsteroids,
            SkinID::HUDIconOverlayPlanetModuleNoTacticalSlotsAvailable,
            SkinID::HUDIconOverlayPlanetModuleNoCivilianSlotsAvailable,
        };
        return Lookup(TABLE, status);
    }

    int HUDSkinBrushIndex::OfPlanetUpgradeStatus(int status)
    {
        // The first two statuses show nothing, so the resource shortages begin at 2. Statuses 5
        // and 6 both show the last-stage icon.
        static constexpr int TABLE[] = {
            -1,
            -1,
            SkinID::HUDIconOverlayNotEnoughCredits,
            SkinID::HUDIconOverlayNotEnoughMetal,
            SkinID::HUDIconOverlayNotEnoughCrystal,
            SkinID::HUDIconOverlayPlanetUpgradePathLastStageUpgraded,
            SkinID::HUDIconOverlayPlanetUpgradePathLastStageUpgraded,
        };
        return Lookup(TABLE, status);
    }

    int HUDSkinBrushIndex::OfStarBaseUpgradeStatus(int status)
    {
        // Only status 0 is without an overlay. Statuses 5 and 6 share the last-stage icon as in
        // the planet table, while 4 is the shortage of upgrade points and 7 a missing research.
        static constexpr int TABLE[] = {
            -1,
            SkinID::HUDIconOverlayNotEnoughCredits,
            SkinID::HUDIconOverlayNotEnoughMetal,
            SkinID::HUDIconOverlayNotEnoughCrystal,
            SkinID::HUDIconOverlayStarBaseUpgradeNotEnoughUpgradePoints,
            SkinID::HUDIconOverlayStarBaseUpgradePathLastStageUpgraded,
            SkinID::HUDIconOverlayStarBaseUpgradePathLastStageUpgraded,
            SkinID::HUDIconOverlayNotResearched,
        };
        return Lookup(TABLE, status);
    }

    int HUDSkinBrushIndex::OfEmpireWindowFind(int kind)
    {
        // Ten consecutive brushes starting with the owned colony ships: kind 0 gives that one and
        // kind 9 the last. Other kinds give -1 without a report.
        return kind >= 0 && kind <= 9 ? SkinID::EmpireWindowFindIconOwnedColonyShips + kind : -1;
    }

    Brush* GetHUDSkinBrush(int index)
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        // A missing galaxy becomes -1, so the range test below covers both cases and the galaxy
        // can be used after it without another NULL check.
        const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        if (local < 0 || local >= AllPlayerSensorInfo::MAX_NORMAL_PLAYER_COUNT)
        {
            return nullptr;
        }
        const PlayerSystem* players = galaxy->GetPlayerSystem();
        // The player system may be absent and the slot may hold no player; either case leaves
        // player NULL and ends in the NULL return below.
        const IPlayer* player = players != nullptr ? PlayerOf(players->GetNormalPlayer(local)) : nullptr;
        IPlayerDef* def = player != nullptr ? const_cast<IPlayerDef*>(player->GetDefinition()) : nullptr;
        // The definition is tested first, so without a local player even a bad index returns NULL
        // with no report. Only with a definition at hand is the index verified.
        if (def == nullptr || !Verify(index >= 0 && index < SkinID::EnumSize))
        {
            return nullptr;
        }
        // The check above must come before this cast, since a negative index would turn into a
        // huge unsigned one.
        return def->hudSkinData.skinBrushes[size_t(index)].GetBrush();
    }

    // This and the functions below only join an index mapping to Resolve. Reports about bad values
    // come from the mapping, and NULL can mean either no icon for the value or no brush in the
    // current skin.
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
        // For this and the next three status lookups, a status with no overlay and one outside the
        // table both end as NULL, so a caller can't tell them apart.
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
