#pragma once
// The local player's HUD skin: the brush of each HUDSkinBrushID, taken from
// the race definition of the player whose machine this is, and the small
// tables that turn a game value (a user action, a range or move state, an
// event category, a resource, a pact, a quest, an order, a build or upgrade
// status, an empire window find kind) into the index of the brush that shows
// it. Every answer is NULL without a local normal player (before a game, a
// replay watched without a seat) or when the race names no such brush; a
// value that no caller should pass is reported where noted, and also gives
// NULL.

#include "Game/HUD/HUDSkinBrushID.h"

namespace Kvar
{
    class Brush;

    // The label of the index in the race definition; an index outside the
    // table is reported and has no name (NULL).
    const char16_t* HUDSkinBrushToString(int index);
    // The index the brush shows, or -1 when the value has none. The mapping
    // functions below are these indices resolved with GetHUDSkinBrush.
    namespace HUDSkinBrushIndex
    {
        int OfUserAction(int userInputID);
        int OfGroupMoveState(int state);
        int OfAutoAttackRangeState(int state);
        int OfCohesionRangeState(int state);
        int OfGameEventCategory(int category);
        int OfResource(int resource);
        int OfResourceInfoCard(int resource);
        int OfPact(int pactType);
        int OfQuestStatus(int questType);
        int OfOrderInfoCard(int order);
        int OfCanRequestShipStatus(int status);
        int OfCanBuildPlanetModuleStatus(int status);
        int OfPlanetUpgradeStatus(int status);
        int OfStarBaseUpgradeStatus(int status);
        int OfEmpireWindowFind(int kind);
    }

    Brush* GetHUDSkinBrush(int index);
    // Any other user input is reported.
    Brush* GetUserActionHUDSkinBrush(int userInputID);
    // 0 none, 1 some, 2 all; others are reported.
    Brush* GetGroupMoveStateHUDSkinBrush(int state);
    // -1 (no ship to ask) is NULL without a report; other values outside 0 to 3 are reported.
    Brush* GetAutoAttackRangeStateHUDSkinBrush(int state);
    Brush* GetCohesionRangeStateHUDSkinBrush(int state);
    // Ping to Threat; Default and others are reported.
    Brush* GetGameEventCategoryHUDSkinBrush(int category);
    Brush* GetResourceHUDSkinBrush(int resource);
    Brush* GetResourceInfoCardHUDSkinBrush(int resource);
    // Pact types 0 to 22; others are reported.
    Brush* GetPactHUDSkinBrush(int pactType);
    // Every quest type but the resource gift; others are reported.
    Brush* GetQuestStatusHUDSkinBrush(int questType);
    // Orders above the last are reported.
    Brush* GetOrderInfoCardHUDSkinBrush(int order);
    Brush* GetCanRequestShipStatusHUDSkinBrush(int status);
    Brush* GetCanBuildPlanetModuleStatusHUDSkinBrush(int status);
    Brush* GetPlanetUpgradeStatusHUDSkinBrush(int status);
    Brush* GetStarBaseUpgradeStatusHUDSkinBrush(int status);
    Brush* GetEmpireWindowFindHUDSkinBrush(int kind);
}
