/*
 * Fills an info card for one user input, optionally paired with a second one: icon and name,
 * status lines, description, then the mapped inputs. A sorted constant table gives the string keys
 * and the kind of icon for an input. FindRow searches that table, and GetEntry turns the row into
 * an Entry, resolving the icon and the planet wording of the scuttle action from the current game
 * state. Fill drives this path and leaves the mapping section to AddMappingLines. Results depend
 * on globals such as g_Selection and g_UserActionSystem at the time of the call, so the same input
 * can give different entries.
 */
#include "Game/HUD/UserInputInfoCard.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/Support/Order.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/TopWindow.h"
#include "Game/HUD/UserInputActionButton.h"
#include "Game/HUD/UserInputStatusLines.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        using Icon = UserInputInfoCard::Icon;
        using InputRow = UserInputInfoCard::Row;

        // In id order, one row per input that has a card.
        constexpr InputRow INPUT_ROWS[] = {
            {UserInputID::ActionIncreaseGameSpeed, u"IDS_INFOCARD_INCREASEGAMESPEED_NAME", u"IDS_INFOCARD_INCREASEGAMESPEED_DESC", nullptr, Icon::ById},
            {UserInputID::ActionDecreaseGameSpeed, u"IDS_INFOCARD_DECREASEGAMESPEED_NAME", u"IDS_INFOCARD_DECREASEGAMESPEED_DESC", nullptr, Icon::ById},
            {UserInputID::ActionOpenGameMenuScreen, u"IDS_INFOCARD_OPENESCAPEMENUSCREEN_NAME", u"IDS_INFOCARD_OPENESCAPEMENUSCREEN_DESC", nullptr, Icon::ById},
            {UserInputID::ActionOpenPlayerScreen, u"IDS_INFOCARD_OPENPLAYERSCREEN_NAME", u"IDS_INFOCARD_OPENPLAYERSCREEN_DESC", nullptr, Icon::ById},
            {UserInputID::ActionOpenResearchScreen, u"IDS_INFOCARD_OPENRESEARCHSCREEN_NAME", u"IDS_INFOCARD_OPENRESEARCHSCREEN_DESC", nullptr, Icon::ById},
            {UserInputID::ActionOpenNPCScreen, u"IDS_INFOCARD_OPENNPCSCREEN_NAME", u"IDS_INFOCARD_OPENNPCSCREEN_DESC", nullptr, Icon::ById},
            {UserInputID::ActionOpenRelationshipsScreen, u"IDS_INFOCARD_OPENRELATIONSHIPSSCREEN_NAME", u"IDS_INFOCARD_OPENRELATIONSHIPSSCREEN_DESC", nullptr, Icon::ById},
            {UserInputID::ActionCameraToggleScreenShotMode, u"IDS_INFOCARD_TOGGLESCREENSHOTMODE_NAME", u"IDS_INFOCARD_TOGGLESCREENSHOTMODE_DESC", nullptr, Icon::ScreenShotButton},
            {UserInputID::ActionCameraToggleZoomToCursor, u"IDS_INFOCARD_CAMERATOGGLEZOOMTOCURSOR_NAME", u"IDS_INFOCARD_CAMERATOGGLEZOOMTOCURSOR_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEZOOMTOCURSOR", Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, u"IDS_INFOCARD_OPENSQUADRONMANAGEMENT_NAME", u"IDS_INFOCARD_OPENSQUADRONMANAGEMENT_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_MANAGESQUADRONS", Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS, u"IDS_INFOCARD_CLOSESQUADRONMANAGEMENT_NAME", u"IDS_INFOCARD_CLOSESQUADRONMANAGEMENT_DESC", nullptr, Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, u"IDS_INFOCARD_CAPITALSHIPOPENCAPITALABILITYMANAGEMENT_NAME", u"IDS_INFOCARD_CAPITALSHIPOPENCAPITALABILITYMANAGEMENT_DESCRIPTION", u"IDS_USERINPUTID_MAPPINGLABEL_MANAGEINTERNALS", Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS, u"IDS_INFOCARD_CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT_NAME", u"IDS_INFOCARD_CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT_DESCRIPTION", nullptr, Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_OPENMANAGETACTICS, u"IDS_INFOCARD_CAPITALSHIPOPENMANAGETACTICS_NAME", u"IDS_INFOCARD_CAPITALSHIPOPENMANAGETACTICS_DESCRIPTION", u"IDS_USERINPUTID_MAPPINGLABEL_MANAGETACTICS", Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS, u"IDS_INFOCARD_CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT_NAME", u"IDS_INFOCARD_CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT_DESCRIPTION", nullptr, Icon::ById},
            {UserInputID::ActionOpenRenameWindow, u"IDS_INFOCARD_OPENRENAMEWINDOW_NAME", u"IDS_INFOCARD_OPENRENAMEWINDOW_DESC", nullptr, Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_ATTACK, u"IDS_INFOCARD_CAPITALSHIPATTACK_NAME", u"IDS_INFOCARD_CAPITALSHIPATTACK_DESCRIPTION", u"IDS_USERINPUTID_MAPPINGLABEL_ATTACK", Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE, u"IDS_INFOCARD_CAPITALSHIPCHANGEAUTOATTACKRANGE_NAME", u"IDS_INFOCARD_CAPITALSHIPCHANGEAUTOATTACKRANGE_DESCRIPTION", u"IDS_USERINPUTID_MAPPINGLABEL_CHANGEAUTOATTACKRANGE", Icon::ById},
            {UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE, u"IDS_INFOCARD_CAPITALSHIPCHANGECOHESIONRANGE_NAME", u"IDS_INFOCARD_CAPITALSHIPCHANGECOHESIONRANGE_DESCRIPTION", u"IDS_USERINPUTID_MAPPINGLABEL_CHANGECOHESIONRANGE", Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEAUTOATTACK", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_MOVE, u"IDS_INFOCARD_CAPITALSHIPMOVE_NAME", u"IDS_INFOCARD_CAPITALSHIPMOVE_DESCRIPTION", nullptr, Icon::GroupMoveState},
            {UserInputID::ActionToggleAutoJoinFleet, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEAUTOJOINFLEET", Icon::None},
            {UserInputID::ActionToggleGroupHyperspaceShortCut, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEGROUPHYPERSPACE", Icon::None},
            {UserInputID::ActionCreateFleet, u"IDS_InfoCardCreateFleetName", u"IDS_InfoCardCreateFleetDescription", nullptr, Icon::ById},
            {UserInputID::ActionDisbandFleet, u"IDS_InfoCardDisbandFleetName", u"IDS_InfoCardDisbandFleetDescription", nullptr, Icon::ById},
            {UserInputID::ActionRetreat, u"IDS_InfoCardRetreatName", u"IDS_InfoCardRetreatDescription", nullptr, Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_STOP, u"IDS_INFOCARD_CAPITALSHIPSTOP_NAME", u"IDS_INFOCARD_CAPITALSHIPSTOP_DESCRIPTION", nullptr, Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_ABILITY", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_ABILITY", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_ABILITY", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_ABILITY", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_ABILITY", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEABILITYAUTOCAST", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEABILITYAUTOCAST", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEABILITYAUTOCAST", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEABILITYAUTOCAST", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEABILITYAUTOCAST", Icon::None},
            {UserInputID::ActionSquadOwnerBuild0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSQUAD", Icon::None},
            {UserInputID::ActionSquadOwnerBuild1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSQUAD", Icon::None},
            {UserInputID::ActionSquadOwnerBuild2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSQUAD", Icon::None},
            {UserInputID::ActionSquadOwnerBuild3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSQUAD", Icon::None},
            {UserInputID::ActionSquadOwnerRemove0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_REMOVESQUAD", Icon::None},
            {UserInputID::ActionSquadOwnerRemove1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_REMOVESQUAD", Icon::None},
            {UserInputID::ActionSquadOwnerRemove2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_REMOVESQUAD", Icon::None},
            {UserInputID::ActionSquadOwnerRemove3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_REMOVESQUAD", Icon::None},
            {UserInputID::ActionSquadOwnerLaunchAll0, u"IDS_INFOCARD_SQUADOWNERLAUNCHALL_NAME", u"IDS_INFOCARD_SQUADOWNERLAUNCHALL_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_LAUNCHALLSQUADS", Icon::LaunchAll},
            {UserInputID::ActionSquadOwnerLaunchAll1, u"IDS_INFOCARD_SQUADOWNERLAUNCHALL_NAME", u"IDS_INFOCARD_SQUADOWNERLAUNCHALL_DESC", nullptr, Icon::LaunchAll},
            {UserInputID::ActionSquadOwnerLaunchAll2, u"IDS_INFOCARD_SQUADOWNERLAUNCHALL_NAME", u"IDS_INFOCARD_SQUADOWNERLAUNCHALL_DESC", nullptr, Icon::LaunchAll},
            {UserInputID::ActionSquadOwnerLaunchAll3, u"IDS_INFOCARD_SQUADOWNERLAUNCHALL_NAME", u"IDS_INFOCARD_SQUADOWNERLAUNCHALL_DESC", nullptr, Icon::LaunchAll},
            {UserInputID::ActionSquadOwnerDockAll0, u"IDS_INFOCARD_SQUADOWNERDOCKALL_NAME", u"IDS_INFOCARD_SQUADOWNERDOCKALL_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_DOCKALLSQUADS", Icon::DockAll},
            {UserInputID::ActionSquadOwnerDockAll1, u"IDS_INFOCARD_SQUADOWNERDOCKALL_NAME", u"IDS_INFOCARD_SQUADOWNERDOCKALL_DESC", nullptr, Icon::DockAll},
            {UserInputID::ActionSquadOwnerDockAll2, u"IDS_INFOCARD_SQUADOWNERDOCKALL_NAME", u"IDS_INFOCARD_SQUADOWNERDOCKALL_DESC", nullptr, Icon::DockAll},
            {UserInputID::ActionSquadOwnerDockAll3, u"IDS_INFOCARD_SQUADOWNERDOCKALL_NAME", u"IDS_INFOCARD_SQUADOWNERDOCKALL_DESC", nullptr, Icon::DockAll},
            {UserInputID::ActionSquadDock, u"IDS_INFOCARD_SQUADDOCK_NAME", u"IDS_INFOCARD_SQUADDOCK_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_DOCK", Icon::SquadDock},
            {UserInputID::ActionSquadLaunch, u"IDS_INFOCARD_SQUADLAUNCH_NAME", u"IDS_INFOCARD_SQUADLAUNCH_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_LAUNCH", Icon::SquadLaunch},
            {UserInputID::ActionToggleScuttle, u"IDS_INFOCARD_TOGGLESCUTTLE_NAME", u"IDS_INFOCARD_TOGGLESCUTTLE_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLESCUTTLE", Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEAUTOABILITYUPGRADE", Icon::None},
            {UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL, u"IDS_INFOCARD_CAPITALSHIPPURCHASENEXTLEVEL_NAME", u"IDS_INFOCARD_CAPITALSHIPPURCHASENEXTLEVEL_DESCRIPTION", u"IDS_USERINPUTID_MAPPINGLABEL_PURCHASENEXTCAPITALSHIPLEVEL", Icon::ById},
            {UserInputID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELPURCHASENEXTCAPITALSHIPLEVEL", Icon::None},
            {UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, u"IDS_INFOCARD_PLANETOPENCAPITALSHIPMANAGEMENT_NAME", u"IDS_INFOCARD_PLANETOPENCAPITALSHIPMANAGEMENT_DESCRIPTION", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT, u"IDS_INFOCARD_PLANETCLOSECAPITALSHIPMANAGEMENT_NAME", u"IDS_INFOCARD_PLANETCLOSECAPITALSHIPMANAGEMENT_DESCRIPTION", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, u"IDS_INFOCARD_PLANETOPENFRIGATEMANAGEMENT0_NAME", u"IDS_INFOCARD_PLANETOPENFRIGATEMANAGEMENT0_DESC", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0, u"IDS_INFOCARD_PLANETCLOSEFRIGATEMANAGEMENT0_NAME", u"IDS_INFOCARD_PLANETCLOSEFRIGATEMANAGEMENT0_DESC", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1, u"IDS_INFOCARD_PLANETOPENFRIGATEMANAGEMENT1_NAME", u"IDS_INFOCARD_PLANETOPENFRIGATEMANAGEMENT1_DESC", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1, u"IDS_INFOCARD_PLANETCLOSEFRIGATEMANAGEMENT1_NAME", u"IDS_INFOCARD_PLANETCLOSEFRIGATEMANAGEMENT1_DESC", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, u"IDS_INFOCARD_PLANETOPENORBITMODULEMANAGEMENT0_NAME", u"IDS_INFOCARD_PLANETOPENORBITMODULEMANAGEMENT0_DESCRIPTION", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0, u"IDS_INFOCARD_PLANETCLOSEORBITMODULEMANAGEMENT0_NAME", u"IDS_INFOCARD_PLANETCLOSEORBITMODULEMANAGEMENT0_DESCRIPTION", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1, u"IDS_INFOCARD_PLANETOPENORBITMODULEMANAGEMENT1_NAME", u"IDS_INFOCARD_PLANETOPENORBITMODULEMANAGEMENT1_DESCRIPTION", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1, u"IDS_INFOCARD_PLANETCLOSEORBITMODULEMANAGEMENT1_NAME", u"IDS_INFOCARD_PLANETCLOSEORBITMODULEMANAGEMENT1_DESCRIPTION", nullptr, Icon::ById},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_5, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_6, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_7, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_8, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_9, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_5, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_6, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_7, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_8, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_9, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDCAPITALSHIP", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_5, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_6, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_7, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_8, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_BUILD_FRIGATE_9, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_5, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_6, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_7, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_8, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_9, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDFRIGATE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule5, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule6, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule7, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule8, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule9, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule10, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule11, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule12, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule13, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule14, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule15, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule16, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule17, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule18, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetBuildPlanetModule19, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule5, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule6, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule7, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule8, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule9, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule10, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule11, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule12, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule13, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule14, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule15, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule16, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule17, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule18, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetCancelBuildPlanetModule19, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDPLANETMODULE", Icon::None},
            {UserInputID::ActionPlanetOpenUpgradeManagement, u"IDS_INFOCARD_PLANETOPENUPGRADEMANAGEMENT_NAME", u"IDS_INFOCARD_PLANETOPENUPGRADEMANAGEMENT_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_PLANETOPENUPGRADEMANAGEMENT", Icon::ById},
            {UserInputID::ActionPlanetCloseUpgradeManagement, u"IDS_INFOCARD_PLANETCLOSEUPGRADEMANAGEMENT_NAME", u"IDS_INFOCARD_PLANETCLOSEUPGRADEMANAGEMENT_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_PLANETCLOSEUPGRADEMANAGEMENT", Icon::ById},
            {UserInputID::ActionPlanetUpgradePopulation, u"IDS_INFOCARD_PLANETUPGRADEPOPULATION_NAME", u"IDS_INFOCARD_PLANETUPGRADEPOPULATION_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", Icon::ById},
            {UserInputID::ActionPlanetUpgradeInfrastructure, u"IDS_INFOCARD_PLANETUPGRADEINFRASTRUCTURE_NAME", u"IDS_INFOCARD_PLANETUPGRADEINFRASTRUCTURE_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", Icon::ById},
            {UserInputID::ActionPlanetUpgradeCivilianModules, u"IDS_INFOCARD_PLANETUPGRADECIVILIANMODULES_NAME", u"IDS_INFOCARD_PLANETUPGRADECIVILIANMODULES_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", Icon::ById},
            {UserInputID::ActionPlanetUpgradeTacticalModules, u"IDS_INFOCARD_PLANETUPGRADETACTICALMODULES_NAME", u"IDS_INFOCARD_PLANETUPGRADETACTICALMODULES_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", Icon::ById},
            {UserInputID::ActionPlanetUpgradeHome, u"IDS_INFOCARD_PLANETUPGRADEHOME_NAME", u"IDS_INFOCARD_PLANETUPGRADEHOME_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", Icon::ById},
            {UserInputID::ActionPlanetUpgradeArtifactLevel, u"IDS_INFOCARD_PLANETUPGRADEARTIFACTLEVEL_NAME", u"IDS_INFOCARD_PLANETUPGRADEARTIFACTLEVEL_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_PLANETSTARTUPGRADE", Icon::ById},
            {UserInputID::ActionPlanetCancelUpgradePopulation, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_PLANETCANCELUPGRADE", Icon::None},
            {UserInputID::ActionPlanetCancelUpgradeInfrastructure, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_PLANETCANCELUPGRADE", Icon::None},
            {UserInputID::ActionPlanetCancelUpgradeCivilianModules, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_PLANETCANCELUPGRADE", Icon::None},
            {UserInputID::ActionPlanetCancelUpgradeTacticalModules, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_PLANETCANCELUPGRADE", Icon::None},
            {UserInputID::ActionPlanetCancelUpgradeHome, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_PLANETCANCELUPGRADE", Icon::None},
            {UserInputID::ActionPlanetCancelUpgradeArtifactLevel, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_PLANETCANCELUPGRADE", Icon::None},
            {UserInputID::ActionBuildResourceAsteroidExtractor, u"IDS_INFOCARD_BUILDRESOURCEASTEROIDEXTRACTOR_NAME", u"IDS_INFOCARD_BUILDRESOURCEASTEROIDEXTRACTOR_DESCRIPTION", u"IDS_USERINPUTID_MAPPINGLABEL_BUILDRESOURCEASTEROIDEXTRACTOR", Icon::ById},
            {UserInputID::ActionCancelBuildResourceAsteroidExtractor, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDRESOURCEASTEROIDEXTRACTOR", Icon::None},
            {UserInputID::ActionToggleIsAutoPlaceModuleActive, u"IDS_INFOCARD_TOGGLEISAUTOPLACEMODULEACTIVE_NAME", u"IDS_INFOCARD_TOGGLEISAUTOPLACEMODULEACTIVE_DESC", nullptr, Icon::ById},
            {UserInputID::ActionToggleEmpireWindowStacked, u"IDS_INFOCARD_TOGGLEEMPIREWINDOWSTACKED_NAME", u"IDS_INFOCARD_TOGGLEEMPIREWINDOWSTACKED_DESC", nullptr, Icon::ById},
            {UserInputID::ActionPing, u"IDS_INFOCARD_PING_NAME", u"IDS_INFOCARD_PING_DESC", nullptr, Icon::ById},
            {UserInputID::ActionPingAllyAttack, u"IDS_INFOCARD_ACTIONICONPINGALLYATTACK_NAME", u"IDS_INFOCARD_ACTIONICONPINGALLYATTACK_DESC", nullptr, Icon::ById},
            {UserInputID::ActionPingAllyDefend, u"IDS_INFOCARD_ACTIONICONPINGALLYDEFEND_NAME", u"IDS_INFOCARD_ACTIONICONPINGALLYDEFEND_DESC", nullptr, Icon::ById},
            {UserInputID::ActionPingAllyStop, u"IDS_INFOCARD_ACTIONICONPINGALLYSTOP_NAME", u"IDS_INFOCARD_ACTIONICONPINGALLYSTOP_DESC", nullptr, Icon::ById},
            {UserInputID::ActionSetRallyPoint, u"IDS_INFOCARD_SETRALLYPOINT_NAME", u"IDS_INFOCARD_SETRALLYPOINT_DESC", nullptr, Icon::ById},
            {UserInputID::ActionClearRallyPoint, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CLEARRALLYPOINT", Icon::None},
            {UserInputID::ActionStarBaseOpenUpgradeManagement, u"IDS_INFOCARD_STARBASEOPENUPGRADEMANAGEMENT_NAME", u"IDS_INFOCARD_STARBASEOPENUPGRADEMANAGEMENT_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_STARBASEOPENUPGRADEMANAGEMENT", Icon::ById},
            {UserInputID::ActionStarBaseCloseUpgradeManagement, u"IDS_INFOCARD_STARBASECLOSEUPGRADEMANAGEMENT_NAME", u"IDS_INFOCARD_STARBASECLOSEUPGRADEMANAGEMENT_DESC", u"IDS_USERINPUTID_MAPPINGLABEL_STARBASECLOSEUPGRADEMANAGEMENT", Icon::ById},
            {UserInputID::ActionStarBaseBuildUpgrade0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseBuildUpgrade1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseBuildUpgrade2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseBuildUpgrade3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseBuildUpgrade4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseBuildUpgrade5, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseBuildUpgrade6, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseBuildUpgrade7, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseBuildUpgrade8, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseBuildUpgrade9, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_BUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade0, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade1, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade2, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade3, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade4, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade5, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade6, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade7, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade8, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
            {UserInputID::ActionStarBaseCancelBuildUpgrade9, nullptr, nullptr, u"IDS_USERINPUTID_MAPPINGLABEL_CANCELBUILDSTARBASEUPGRADE", Icon::None},
        };
        // Derived from the array, so a new row is counted without touching this line. It is a
        // signed int because GetRow passes it to std::clamp together with an int index, and clamp
        // needs its arguments to be of one type.
        constexpr int ROW_COUNT = int(sizeof(INPUT_ROWS) / sizeof(INPUT_ROWS[0]));

        // Runs at compile time for the static_assert below. It compares neighbours, which is
        // enough to prove the order of the whole table.
        constexpr bool AreRowsInOrder()
        {
            // Starts at 1 because each step looks back at row i - 1; a table with a single row
            // would pass without a comparison.
            for (int i = 1; i < ROW_COUNT; ++i)
            {
                // The test is >= and not >, so equal ids fail as well as falling ones. Neighbours
                // with ids 5 and 7 pass, 7 and 5 fail, and 5 and 5 fail, which rules out two rows
                // for the same input.
                if (INPUT_ROWS[i - 1].userInput >= INPUT_ROWS[i].userInput)
                {
                    return false;
                }
            }
            return true;
        }
        // FindRow does a binary search over the table, which gives wrong answers on unsorted rows.
        // A row inserted in the wrong place, or an id renumbered so that the order changes,
        // therefore stops the build here instead of losing a card at run time.
        static_assert(AreRowsInOrder(), "rows in id order, one per input");

        // The reference squad of the squad type in the slot among the
        // selection's squad owners; NULL without one.
        Entity* GetSquadReferenceForSlot(int slot, bool& hasOwner)
        {
            // The list is filled afresh from the selection on each call, so the result follows the
            // selection and nothing is cached between calls.
            EntityList owners;
            g_Selection.GetEntitiesForAction(owners, SelectionActionType::SquadOwner);
            // Reports whether the selection gave any squad owner at all, not whether one of them
            // has the slot. SquadOwnerIcon needs the difference: no owner is an ordinary case
            // there, while owners without a squad type in the slot fail its check.
            hasOwner = owners.Size() > 0;
            // The first owner with a usable squad type in the slot decides the result, and later
            // owners are not looked at. The order of the list therefore matters when the selected
            // owners have different squad types.
            for (const Entity* owner : owners)
            {
                // A null list element or an entity without the squad owner interface leaves squads
                // null, which in turn leaves def null, so the loop simply moves on to the next
                // owner.
                const ISquadOwner* squads = owner != nullptr ? owner->GetISquadOwnerPtr() : nullptr;
                const ISquadOwnerDef* def = squads != nullptr ? squads->GetSquadOwnerDef() : nullptr;
                // The range tests must come before the indexing, and slot >= 0 must hold before
                // the cast to size_t, where a negative slot would become a huge index. For slot 2,
                // an owner with 2 squad types fails 2 < 2 and is skipped, while a following owner
                // with 4 types passes 2 < 4 and is used if its definition is valid.
                if (def != nullptr && slot >= 0 && slot < int(def->squadTypes.Size()) &&
                    def->squadTypes[size_t(slot)].squadTypeEntityDef.IsValid() && g_EntitySystem != nullptr)
                {
                    // Asks for the entity that stands for this squad type for the local player,
                    // not for a squad that the owner has in the field. The lookup is by definition
                    // and player index, so the owner itself plays no further part.
                    return g_EntitySystem->GetEntityRefForPlayer(def->squadTypes[size_t(slot)].squadTypeEntityDef,
                                                                 HUDWindowPaint::LocalPlayerIndex());
                }
            }
            // Reached with an empty list as well as with owners that lack the slot; hasOwner tells
            // the caller which of the two it was.
            return nullptr;
        }

        // Takes null and entities that are not squads and answers null for both, so callers test
        // only the returned definition.
        ISquadDef* SquadDefOf(const Entity* squad)
        {
            const ISquad* part = squad != nullptr ? squad->GetISquadPtr() : nullptr;
            // The cast drops the const of the definition to match the mutable return type. The
            // callers here use it just to fetch a brush from one of its icons.
            return part != nullptr ? const_cast<ISquadDef*>(part->GetSquadDef()) : nullptr;
        }

        // Shared by the launch and dock icons of a squad owner slot; the two differ only in which
        // icon of the squad definition is read at the end. The slot is zero-based.
        Brush* SquadOwnerIcon(int slot, bool launch)
        {
            bool hasOwner = false;
            Entity* squad = GetSquadReferenceForSlot(slot, hasOwner);
            // Without a squad owner in the selection there is nothing to draw, so this leaves
            // before the check below, which is meant for the case where an owner exists.
            if (!hasOwner)
            {
                return nullptr;
            }
            // Once a squad owner is selected, the slot is expected to name a squad type. A slot
            // beyond the squad types of the selected owners, or one with an invalid definition,
            // gives a null squad and fails this check. SquadDefOf accepts null, so the code after
            // it still ends in a null brush rather than a dereference.
            VerifyText(squad != nullptr, u"squad != 0");
            ISquadDef* def = SquadDefOf(squad);
            if (def == nullptr)
            {
                return nullptr;
            }
            return launch ? def->launchIcon.GetBrush() : def->dockIcon.GetBrush();
        }

        // Unlike SquadOwnerIcon, which goes through the squad types of an owner, this reads the
        // definition of the squad that is itself sub-selected.
        Brush* SubSelectedSquadIcon(bool launch)
        {
            Entity* sub = g_Selection.GetSubSelectedEntity();
            // The tests run from cheap to specific and rely on short-circuiting: the null test has
            // to come first because the squad test dereferences sub. A squad owned by another
            // player, or one whose current order is AUTODOCK, fails IsUnderLocalCommand and gets
            // no icon, which also removes the heading in Fill.
            if (sub == nullptr || sub->GetISquadPtr() == nullptr || !UserInputInfoCard::IsUnderLocalCommand(sub))
            {
                return nullptr;
            }
            ISquadDef* def = SquadDefOf(sub);
            // The squad interface was found above, but its definition pointer can still be null,
            // and the icons are members of that definition.
            if (def == nullptr)
            {
                return nullptr;
            }
            return launch ? def->launchIcon.GetBrush() : def->dockIcon.GetBrush();
        }

        // Borrows the brush that the button in the top window is using at this moment, so the card
        // shows the same picture as the button. Without a top window there is no brush.
        Brush* ScreenShotButtonIcon()
        {
            TopWindow* top = g_HUD.GetTopWindow();
            return top != nullptr ? top->GetScreenShotButton().GetCurrentBrush() : nullptr;
        }

        // Turns the icon kind of a row into a brush. The result can be null for kinds other than
        // None too, for example when no squad is selected, so callers have to test it.
        Brush* RowIcon(const InputRow& row)
        {
            switch (row.icon)
            {
            // The usual case: the input id itself selects the brush from the HUD skin, so such a
            // row needs no further data.
            case Icon::ById: return GetUserActionHUDSkinBrush(row.userInput);
            case Icon::ScreenShotButton: return ScreenShotButtonIcon();
            // The move action has several pictures, and the group hyperspace state picks one. The
            // brush therefore follows the current state and not the input id.
            case Icon::GroupMoveState: return GetGroupMoveStateHUDSkinBrush(g_UserActionSystem.GetGroupHyperspaceState());
            case Icon::LaunchAll:
                // The slot is the distance from the first launch id: ActionSquadOwnerLaunchAll0
                // gives 0 and ActionSquadOwnerLaunchAll2 gives 2. This needs the four launch ids
                // to be consecutive in the enumeration. The static_assert on the table covers only
                // their order, so an id inserted between them would shift the slots without
                // failing the build.
                return UserInputInfoCard::GetLaunchAllSquadsIcon(row.userInput - UserInputID::ActionSquadOwnerLaunchAll0);
            case Icon::DockAll:
                // The same subtraction as for launching, but from the first dock id, so
                // ActionSquadOwnerDockAll3 gives slot 3. The four dock ids have to stay
                // consecutive for the same reason.
                return UserInputInfoCard::GetDockAllSquadsIcon(row.userInput - UserInputID::ActionSquadOwnerDockAll0);
            // The single squad actions have no slot; they work on the sub-selected entity.
            case Icon::SquadDock: return UserInputInfoCard::GetSquadDockIcon();
            case Icon::SquadLaunch: return UserInputInfoCard::GetSquadLaunchIcon();
            // Leaves the switch for the null return below. Table rows of this kind have no name or
            // description key either and serve only to supply a mapping label. The switch has no
            // default, so a new Icon value without a case would also end in null.
            case Icon::None: break;
            }
            return nullptr;
        }

        // Treats a null key, a null string and an empty string alike, so that Fill does not add a
        // blank description with a gap below it.
        bool HasText(const char16_t* key)
        {
            // A null key is filtered out before it can reach the string system.
            const char16_t* text = key != nullptr ? g_StringSystem.GetString(key) : nullptr;
            // The pointer test has to precede the read of the first character.
            return text != nullptr && text[0] != 0;
        }
    }

    // Stores what one card needs while it is being filled. An id of -1 stands for no input:
    // AddMappingLines leaves at once when the primary is -1, and HasMapping answers false for it.
    UserInputInfoCard::UserInputInfoCard(InfoCard& infoCard, float cardAlpha, int primary, int secondary)
        : card(infoCard), alpha(cardAlpha), userInput(primary), secondaryUserInput(secondary)
    {
    }

    // Together with GetRow this lets a caller walk the table by position, from 0 up to this count
    // minus one.
    int UserInputInfoCard::GetRowCount() { return ROW_COUNT; }

    // The index is a position in the table and not an input id; use FindRow for an id. Out of
    // range values are pulled to the nearest end, so -1 returns the first row and GetRowCount()
    // returns the last one. A loop that waits for a failure would not stop, so callers have to
    // bound it by the row count.
    const InputRow& UserInputInfoCard::GetRow(int index) { return INPUT_ROWS[std::clamp(index, 0, ROW_COUNT - 1)]; }

    // Returns null for an input without a row. The pointer refers to the constant table, so it
    // stays valid and must not be freed.
    const InputRow* UserInputInfoCard::FindRow(int userInput)
    {
        const InputRow* end = INPUT_ROWS + ROW_COUNT;
        // Finds the first row whose id is not less than the wanted one. With rows 10, 20 and 30, a
        // search for 20 stops at 20, a search for 15 also stops at 20, and a search for 40 gives
        // end.
        const InputRow* row =
            std::lower_bound(INPUT_ROWS, end, userInput, [](const InputRow& r, int id) { return r.userInput < id; });
        // lower_bound yields only a candidate, so the id has to be compared: in the example above,
        // 15 lands on row 20 and is rejected. The test against end comes first because end points
        // past the array and must not be read.
        return row != end && row->userInput == userInput ? row : nullptr;
    }

    // Decides whether the scuttle action should be worded for a planet. The sub-selected entity
    // must support scuttling, be a planet, not be barred from scuttling by a buff and be under
    // local command; if one of these fails, GetEntry keeps the general wording from the table.
    bool UserInputInfoCard::IsScuttlePlanetForm()
    {
        const Entity* sub = g_Selection.GetSubSelectedEntity();
        if (sub == nullptr || sub->GetIScuttlePtr() == nullptr || sub->GetIPlanetPtr() == nullptr)
        {
            return false;
        }
        // An entity without a buff container has no modifier that could forbid scuttling, so a
        // null container passes this step instead of failing it.
        const IBuffContainer* buffs = sub->GetIBuffContainerPtr();
        if (buffs != nullptr && buffs->IsBoolModifierOn(BuffEntityBoolModifierType::CannotBeScuttled))
        {
            return false;
        }
        return IsUnderLocalCommand(sub);
    }

    // Gathers what a card needs for one input. The keys come from the table, while the icon and
    // the scuttle wording are worked out on the spot, so an entry describes the moment of the call
    // and should not be kept across a change of selection.
    UserInputInfoCard::Entry UserInputInfoCard::GetEntry(int userInput)
    {
        Entry entry;
        // Set before the table lookup so that an input without a row still carries its id.
        // HasMapping and MakeMappingTextItem work from the id alone, so such an input can still
        // show what it is mapped to.
        entry.userInput = userInput;
        const InputRow* row = FindRow(userInput);
        if (row == nullptr)
        {
            // An unknown id is not an error: the entry goes back with its id and the default
            // values of its other fields.
            return entry;
        }
        // Plain pointer copies; the keys are literals in the constant table, so the entry owns
        // nothing. A null key is passed on as it is and means that the row has no such text.
        entry.nameKey = row->nameKey;
        entry.descriptionKey = row->descriptionKey;
        entry.mappingLabelKey = row->mappingLabelKey;
        // The id is compared first, so the selection is examined only for the scuttle action. All
        // three keys are replaced together, which keeps the name, description and mapping label
        // consistent. The icon is still taken from the row below.
        if (userInput == UserInputID::ActionToggleScuttle && IsScuttlePlanetForm())
        {
            entry.nameKey = u"IDS_INFOCARD_TOGGLESCUTTLEPLANET_NAME";
            entry.descriptionKey = u"IDS_INFOCARD_TOGGLESCUTTLEPLANET_DESC";
            entry.mappingLabelKey = u"IDS_USERINPUTID_MAPPINGLABEL_TOGGLESCUTTLEPLANET";
        }
        // Not a plain table read: depending on the row it looks at the selection, the top window
        // or the group hyperspace state. AddMappingLines calls GetEntry as well, so this work is
        // done again for the mapping section.
        entry.icon = RowIcon(*row);
        return entry;
    }

    // The order of the calls is the order of the sections on the card, since each step appends to
    // it. Sections without content are left out together with their gap.
    void UserInputInfoCard::Fill(UserInputInfoCard& record)
    {
        const Entry entry = GetEntry(record.userInput);
        // The heading needs both parts. A row whose icon cannot be resolved, such as the squad
        // dock action without a commanded squad, therefore loses its name line too, although it
        // has a name key. Rows that exist only for their mapping label fail on both.
        if (entry.icon != nullptr && entry.nameKey != nullptr)
        {
            record.card.AddText(entry.icon, g_StringSystem.GetString(entry.nameKey));
            record.card.AddCategoryGap();
        }
        // The status lines are added on two sides of the description, and this call receives the
        // whole record rather than the entry, so it can add to the card itself.
        UserInputStatusLines::AddBeforeDescription(record);
        // Tests the resolved text and not just the key, because a key can lead to an empty string.
        // The gap belongs to the description and is added only along with it.
        if (HasText(entry.descriptionKey))
        {
            record.card.AddMultiLineText(g_StringSystem.GetString(entry.descriptionKey),
                                         g_HUDColor.GetHighlight(record.alpha));
            record.card.AddCategoryGap();
        }
        UserInputStatusLines::AddAfterDescription(record);
        // Comes last so that the mappings close the card. It builds its own entries, because it
        // also needs the one for the secondary input.
        AddMappingLines(record);
    }

    // True when the input system has some mapping text for the input. A mapping label does not
    // count: an input can have a label in the table and still be unmapped.
    bool UserInputInfoCard::HasMapping(const Entry& entry)
    {
        // Keeps the no-input value away from the input system. This matters mostly for the
        // secondary input, since AddMappingLines has already returned for a primary of -1.
        if (entry.userInput == -1)
        {
            return false;
        }
        // The same buffer size is used in MakeMappingTextItem, so the text tested here and the
        // text shown there are produced in the same way.
        FixedString<256> text;
        g_UserInputSystem.GetMappingsText(entry.userInput, text);
        return !text.IsEmpty();
    }

    // Gives the mapped input in the highlight colour, which sets it apart from the label in the
    // normal colour. Call HasMapping first, since an unmapped input would yield an item without
    // text.
    InfoCardStringInfo UserInputInfoCard::MakeMappingTextItem(const Entry& entry, float alpha)
    {
        FixedString<256> text;
        g_UserInputSystem.GetMappingsText(entry.userInput, text);
        return InfoCardStringInfo(text.Get(), g_HUDColor.GetHighlight(alpha));
    }

    // Gives the label that says what the mapping does. AddMappingLines checks the label key before
    // each call; the literal covers a call with an entry that has none.
    InfoCardStringInfo UserInputInfoCard::MakeMappingLabelItem(const Entry& entry, float alpha)
    {
        const char16_t* label = entry.mappingLabelKey != nullptr ? g_StringSystem.GetString(entry.mappingLabelKey) : u"";
        return InfoCardStringInfo(label, g_HUDColor.GetNormal(alpha));
    }

    // Adds at most one line for the primary input and one for the secondary, each chosen by
    // whether there is a label and whether there is a mapping. The two are not treated alike: a
    // primary without a label can still show its mapping, a secondary cannot.
    void UserInputInfoCard::AddMappingLines(UserInputInfoCard& record)
    {
        // With the setting off, or without a primary input, nothing is added, not even the closing
        // gap. A secondary input is thus not shown on its own.
        if (!g_Settings.GetBool(Settings::Index::ShowUserInputOnInfoCards) || record.userInput == -1)
        {
            return;
        }
        const Entry primary = GetEntry(record.userInput);
        // A secondary of -1 needs no test here, because GetEntry accepts ids without a row and
        // HasMapping rejects -1 later.
        const Entry secondary = GetEntry(record.secondaryUserInput);
        const Color plain = InfoCardStringInfo::GetPlainColour();
        // A mapped primary gets a line in either case; the label decides only the format.
        // ActionSquadOwnerLaunchAll0 has a label key and takes the first branch, while
        // ActionSquadOwnerLaunchAll1 has none and takes the second.
        if (HasMapping(primary))
        {
            if (primary.mappingLabelKey != nullptr)
            {
                // The items fill the line in the order given, label first and mapping second, so
                // the localized string has to expect them in that order.
                record.card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_USERINPUT0_MAPPING", plain,
                                                                MakeMappingLabelItem(primary, record.alpha),
                                                                MakeMappingTextItem(primary, record.alpha)));
            }
            else
            {
                // This format has a single item. Using the labelled format here would leave its
                // label place without content.
                record.card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_USERINPUT_MAPPINGWITHNOLABEL",
                                                                plain, MakeMappingTextItem(primary, record.alpha)));
            }
        }
        else if (primary.mappingLabelKey != nullptr)
        {
            // An unmapped primary is still listed when it has a label, so the player can see that
            // the action exists and has no input assigned. With neither mapping nor label there is
            // nothing to say, and no line is added.
            record.card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_USERINPUT0_EMPTYMAPPING", plain,
                                                            MakeMappingLabelItem(primary, record.alpha)));
        }
        // The label is tested first because a second line without one would not tell the player
        // how it differs from the first. Paired with a build action, a cancel row such as
        // ACTION_PLANET_CANCELBUILD_FRIGATE_0 qualifies, since it has a label key.
        if (secondary.mappingLabelKey != nullptr)
        {
            if (HasMapping(secondary))
            {
                record.card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_USERINPUT1_MAPPING", plain,
                                                                MakeMappingLabelItem(secondary, record.alpha),
                                                                MakeMappingTextItem(secondary, record.alpha)));
            }
            else
            {
                // Mirrors the unmapped primary case, but with the string key for the second input.
                record.card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_USERINPUT1_EMPTYMAPPING",
                                                                plain, MakeMappingLabelItem(secondary, record.alpha)));
            }
        }
        // Closes the section once it has been entered, whichever of the branches above added a
        // line.
        record.card.AddCategoryGap();
    }

    // The flag selects the launch icon of the squad definition. RowIcon passes the slot as an
    // offset from the first launch id.
    Brush* UserInputInfoCard::GetLaunchAllSquadsIcon(int slot) { return SquadOwnerIcon(slot, true); }

    Brush* UserInputInfoCard::GetDockAllSquadsIcon(int slot) { return SquadOwnerIcon(slot, false); }

    // Takes no slot because it depends only on the sub-selected entity; the result is null if that
    // is not a squad under local command.
    Brush* UserInputInfoCard::GetSquadLaunchIcon() { return SubSelectedSquadIcon(true); }

    Brush* UserInputInfoCard::GetSquadDockIcon() { return SubSelectedSquadIcon(false); }

    // Answers whether the local player can give commands to the entity now. The checks are ordered
    // so that the null tests come before the first use of either pointer, and each one can only
    // rule the entity out. With shipBuilderVariant set, the ownership rule is relaxed for entities
    // that have a ship builder.
    bool UserInputInfoCard::IsUnderLocalCommand(const Entity* entity, bool shipBuilderVariant)
    {
        const IPlayer* player = HUDWindowPaint::LocalPlayer();
        // A player who has lost commands nothing, even entities that still carry that player as
        // owner.
        if (entity == nullptr || player == nullptr || player->GetVictoryStatus() == IPlayer::VICTORY_LOST)
        {
            return false;
        }
        // The flag alone is not enough; the entity must have a ship builder too. Only the
        // ownership test is waived, so a ship builder of another player still fails below if it is
        // under construction.
        const bool waived = shipBuilderVariant && entity->GetIShipBuilderPtr() != nullptr;
        // Owners are compared as entities, which is why the entity of the player is used here and
        // not the IPlayer pointer.
        if (!waived && IPlayerOwned::GetEntityPlayerOwner(entity) != player->GetEntity())
        {
            return false;
        }
        const IBuildOverTime* build = entity->GetIBuildOverTimePtr();
        // An entity without this interface is not built over time and counts as finished, so only
        // a present and unfinished construction rules it out.
        if (build != nullptr && !build->IsConstructionFinished())
        {
            return false;
        }
        // Single fighters are excluded even when the local player owns them. Squads are handled
        // through their own entity, as SubSelectedSquadIcon does with the squad interface.
        if (entity->GetIFighterPtr() != nullptr)
        {
            return false;
        }
        const IOrder* order = entity->GetIOrderPtr();
        // An entity that takes no orders passes, because it cannot be docking. Otherwise the
        // current order decides: during AUTODOCK the entity does not count as under command, and
        // with another order type it does.
        return order == nullptr || order->GetCurrentOrderType() != Order::AUTODOCK;
    }
}
