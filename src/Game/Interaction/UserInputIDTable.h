#pragma once
// The 331 user inputs, written once as data: each row gives the input's name
// (its UserInputID enumerator and the label of its bindings in the mappings
// file), the suffix of its display text id ("IDS_UIMAPPINGNAME_" + suffix) and
// its category on the key-binding page. D(name, suffix, category) is an input
// with a display text; N(name, category) one without. Rows are in id order
// (the comments give the id); inserting or moving one renumbers every later
// input and changes the mappings file.

#define KVAR_USER_INPUT_IDS(D, N) \
    N(CURSOR_MOVE_X, None) /* 0 */ \
    N(CURSOR_MOVE_Y, None) /* 1 */ \
    N(CURSOR_BUTTON_0, None) /* 2 */ \
    N(CURSOR_BUTTON_1, None) /* 3 */ \
    N(CURSOR_BUTTON_2, None) /* 4 */ \
    N(SCROLLWHEEL, None) /* 5 */ \
    N(ShowAllBars, None) /* 6 */ \
    N(ShowAllNames, None) /* 7 */ \
    N(ShowWeaponRanges, None) /* 8 */ \
    N(ShowTacticalGrid, None) /* 9 */ \
    N(ShowTravelLines, None) /* 10 */ \
    N(ShowPlanetConnections, None) /* 11 */ \
    D(TOGGLE_FULLSCREEN, TOGGLE_FULLSCREEN, Globals) /* 12 */ \
    D(ToggleHUD, TOGGLEHUD, Globals) /* 13 */ \
    D(ToggleQuickNPCWindow, TOGGLEQUICKNPCWINDOW, Globals) /* 14 */ \
    D(TakeScreenShot, TAKESCREENSHOT, Globals) /* 15 */ \
    D(TakeHighResScreenShot, TAKEHIGHRESSCREENSHOT, Globals) /* 16 */ \
    D(EnableZOffset, ENABLEZOFFSET, Globals) /* 17 */ \
    D(ActionTogglePaused, TOGGLEPAUSED, Globals) /* 18 */ \
    D(ActionIncreaseGameSpeed, INCREASEGAMESPEED, Globals) /* 19 */ \
    D(ActionDecreaseGameSpeed, DECREASEGAMESPEED, Globals) /* 20 */ \
    D(ActionCycleSubSelected, CYCLESUBSELECTED, Globals) /* 21 */ \
    D(ActionCycleSubSelectedReverse, CYCLESUBSELECTEDREVERSE, Globals) /* 22 */ \
    N(ActionDoEscapeAction, Globals) /* 23 */ \
    N(ActionOpenGameMenuScreen, Screens) /* 24 */ \
    D(ActionOpenPlayerScreen, OPENPLAYERSWINDOW, Screens) /* 25 */ \
    D(ActionOpenResearchScreen, OPENRESEARCHWINDOW, Screens) /* 26 */ \
    D(ActionOpenResearchCombatScreen, OPENRESEARCHCOMBATSCREEN, Screens) /* 27 */ \
    D(ActionOpenResearchDefenseScreen, OPENRESEARCHDEFENSESCREEN, Screens) /* 28 */ \
    D(ActionOpenResearchNonCombatScreen, OPENRESEARCHNONCOMBATSCREEN, Screens) /* 29 */ \
    D(ActionOpenResearchFleetScreen, OPENRESEARCHFLEETSCREEN, Screens) /* 30 */ \
    D(ActionOpenResearchArtifactScreen, OPENRESEARCHARTIFACTSCREEN, Screens) /* 31 */ \
    D(ActionOpenNPCScreen, OPENNPCWINDOW, Screens) /* 32 */ \
    D(ActionOpenMarketScreen, OPENMARKETSCREEN, Screens) /* 33 */ \
    D(ActionOpenPirateScreen, OPENPIRATESCREEN, Screens) /* 34 */ \
    D(ActionOpenNetworkStatusScreen, OPENNETWORKSTATUSWINDOW, Screens) /* 35 */ \
    D(ActionOpenRelationshipsScreen, OPENRELATIONSHIPSCREEN, Screens) /* 36 */ \
    D(ActionBuyMetal, ACTIONBUYMETAL, Market) /* 37 */ \
    D(ActionSellMetal, ACTIONSELLMETAL, Market) /* 38 */ \
    D(ActionIncreaseMarketBucketAmountMetal, ACTIONINCREASEMARKETBUCKETAMOUNTMETAL, Market) /* 39 */ \
    D(ActionDecreaseMarketBucketAmountMetal, ACTIONDECREASEMARKETBUCKETAMOUNTMETAL, Market) /* 40 */ \
    D(ActionIncreaseMarketBucketPriceMetal, ACTIONINCREASEMARKETBUCKETPRICEMETAL, Market) /* 41 */ \
    D(ActionDecreaseMarketBucketPriceMetal, ACTIONDECREASEMARKETBUCKETPRICEMETAL, Market) /* 42 */ \
    D(ActionBuyCrystal, ACTIONBUYCRYSTAL, Market) /* 43 */ \
    D(ActionSellCrystal, ACTIONSELLCRYSTAL, Market) /* 44 */ \
    D(ActionIncreaseMarketBucketAmountCrystal, ACTIONINCREASEMARKETBUCKETAMOUNTCRYSTAL, Market) /* 45 */ \
    D(ActionDecreaseMarketBucketAmountCrystal, ACTIONDECREASEMARKETBUCKETAMOUNTCRYSTAL, Market) /* 46 */ \
    D(ActionIncreaseMarketBucketPriceCrystal, ACTIONINCREASEMARKETBUCKETPRICECRYSTAL, Market) /* 47 */ \
    D(ActionDecreaseMarketBucketPriceCrystal, ACTIONDECREASEMARKETBUCKETPRICECRYSTAL, Market) /* 48 */ \
    D(ActionIncreaseBountyOnHighestEnemy, ACTIONINCREASEBOUNTYONHIGHESTENEMY, Pirates) /* 49 */ \
    D(ActionCameraZoomIn, ZOOMIN, Camera) /* 50 */ \
    D(ActionCameraZoomOut, ZOOMOUT, Camera) /* 51 */ \
    D(ActionCameraZoomInstant0, ZOOMINSTANT0, Camera) /* 52 */ \
    D(ActionCameraZoomInstant1, ZOOMINSTANT1, Camera) /* 53 */ \
    D(ActionCameraZoomInstant2, ZOOMINSTANT2, Camera) /* 54 */ \
    D(ActionCameraZoomInstantWithContext, ZOOMINSTANTWITHCONTEXT, Camera) /* 55 */ \
    D(ActionCameraToggleScreenShotMode, TOGGLESCREENSHOTMODE, Camera) /* 56 */ \
    D(ActionCameraStrafeLeft, STRAFELEFT, Camera) /* 57 */ \
    D(ActionCameraStrafeRight, STRAFERIGHT, Camera) /* 58 */ \
    D(ActionCameraStrafeUp, STRAFEUP, Camera) /* 59 */ \
    D(ActionCameraStrafeDown, STRAFEDOWN, Camera) /* 60 */ \
    D(ActionCameraFocus, FOCUS, Camera) /* 61 */ \
    D(ActionCameraToggleFreeLook, TOGGLEFREELOOK, Camera) /* 62 */ \
    D(ActionCameraToggleZoomToCursor, TOGGLEZOOMTOCURSOR, Camera) /* 63 */ \
    D(ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, OPENSQUADRONMANAGEMENT, SquadActions) /* 64 */ \
    D(ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS, CLOSESQUADRONMANAGEMENT, SquadActions) /* 65 */ \
    D(ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, OPENINTERNALMANAGEMENT, CapitalShipActions) /* 66 */ \
    D(ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS, CLOSEINTERNALMANAGEMENT, CapitalShipActions) /* 67 */ \
    D(ACTION_CAPITALSHIP_OPENMANAGETACTICS, OPENMANAGETACTICS, FleetActions) /* 68 */ \
    D(ACTION_CAPITALSHIP_CLOSEMANAGETACTICS, CLOSEMANAGETACTICS, FleetActions) /* 69 */ \
    D(ActionOpenRenameWindow, ACTIONOPENRENAMEWINDOW, CoreActions) /* 70 */ \
    D(ACTION_CAPITALSHIP_ATTACK, ATTACK, CoreActions) /* 71 */ \
    D(ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE, CHANGEAUTOATTACKRANGE, FleetActions) /* 72 */ \
    D(ACTION_FLEET_CHANGECOHESIONRANGE, CHANGECOHESIONRANGE, FleetActions) /* 73 */ \
    D(ACTION_CAPITALSHIP_TOGGLEAUTOATTACK, TOGGLEAUTOATTACK, CoreActions) /* 74 */ \
    D(ACTION_CAPITALSHIP_MOVE, MOVE, CoreActions) /* 75 */ \
    D(ActionToggleAutoJoinFleet, TOGGLEAUTOJOINFLEET, FleetActions) /* 76 */ \
    D(ActionToggleGroupHyperspaceShortCut, TOGGLEGROUPHYPERSPACE, CoreActions) /* 77 */ \
    D(ActionCreateFleet, CREATEFLEET, FleetActions) /* 78 */ \
    D(ActionDisbandFleet, DISBANDFLEET, FleetActions) /* 79 */ \
    D(ActionRetreat, RETREAT, FleetActions) /* 80 */ \
    D(ACTION_CAPITALSHIP_STOP, STOP, CoreActions) /* 81 */ \
    D(ACTION_CAPITALSHIP_ABILITY_0, USEABILITY0, CoreActions) /* 82 */ \
    D(ACTION_CAPITALSHIP_ABILITY_1, USEABILITY1, CoreActions) /* 83 */ \
    D(ACTION_CAPITALSHIP_ABILITY_2, USEABILITY2, CoreActions) /* 84 */ \
    D(ACTION_CAPITALSHIP_ABILITY_3, USEABILITY3, CoreActions) /* 85 */ \
    D(ACTION_CAPITALSHIP_ABILITY_4, USEABILITY4, CoreActions) /* 86 */ \
    D(ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0, TOGGLEAUTOCASTABILITY0, CoreActions) /* 87 */ \
    D(ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_1, TOGGLEAUTOCASTABILITY1, CoreActions) /* 88 */ \
    D(ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_2, TOGGLEAUTOCASTABILITY2, CoreActions) /* 89 */ \
    D(ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_3, TOGGLEAUTOCASTABILITY3, CoreActions) /* 90 */ \
    D(ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_4, TOGGLEAUTOCASTABILITY4, CoreActions) /* 91 */ \
    D(ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, UPGRADEABILITY0, CapitalShipActions) /* 92 */ \
    D(ACTION_CAPITALSHIP_ABILITY_UPGRADE_1, UPGRADEABILITY1, CapitalShipActions) /* 93 */ \
    D(ACTION_CAPITALSHIP_ABILITY_UPGRADE_2, UPGRADEABILITY2, CapitalShipActions) /* 94 */ \
    D(ACTION_CAPITALSHIP_ABILITY_UPGRADE_3, UPGRADEABILITY3, CapitalShipActions) /* 95 */ \
    D(ACTION_CAPITALSHIP_ABILITY_UPGRADE_4, UPGRADEABILITY4, CapitalShipActions) /* 96 */ \
    D(ActionSquadOwnerBuild0, ADDSQUAD0, SquadActions) /* 97 */ \
    D(ActionSquadOwnerBuild1, ADDSQUAD1, SquadActions) /* 98 */ \
    D(ActionSquadOwnerBuild2, ADDSQUAD2, SquadActions) /* 99 */ \
    D(ActionSquadOwnerBuild3, ADDSQUAD3, SquadActions) /* 100 */ \
    D(ActionSquadOwnerRemove0, REMOVESQUAD0, SquadActions) /* 101 */ \
    D(ActionSquadOwnerRemove1, REMOVESQUAD1, SquadActions) /* 102 */ \
    D(ActionSquadOwnerRemove2, REMOVESQUAD2, SquadActions) /* 103 */ \
    D(ActionSquadOwnerRemove3, REMOVESQUAD3, SquadActions) /* 104 */ \
    D(ActionSquadOwnerLaunchAll0, LAUNCHALLSQUADS0, SquadActions) /* 105 */ \
    D(ActionSquadOwnerLaunchAll1, LAUNCHALLSQUADS1, SquadActions) /* 106 */ \
    D(ActionSquadOwnerLaunchAll2, LAUNCHALLSQUADS2, SquadActions) /* 107 */ \
    D(ActionSquadOwnerLaunchAll3, LAUNCHALLSQUADS3, SquadActions) /* 108 */ \
    D(ActionSquadOwnerDockAll0, DOCKALLSQUADS0, SquadActions) /* 109 */ \
    D(ActionSquadOwnerDockAll1, DOCKALLSQUADS1, SquadActions) /* 110 */ \
    D(ActionSquadOwnerDockAll2, DOCKALLSQUADS2, SquadActions) /* 111 */ \
    D(ActionSquadOwnerDockAll3, DOCKALLSQUADS3, SquadActions) /* 112 */ \
    D(ActionSquadDock, DOCK, SquadActions) /* 113 */ \
    D(ActionSquadLaunch, LAUNCH, SquadActions) /* 114 */ \
    D(ActionToggleScuttle, TOGGLESCUTTLE, CoreActions) /* 115 */ \
    D(ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS, TOGGLEAUTOSPENDABILITYPOINTS, CapitalShipActions) /* 116 */ \
    D(ACTION_CAPITALSHIP_PURCHASENEXTLEVEL, PURCHASENEXTLEVEL, CapitalShipActions) /* 117 */ \
    D(ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL, CANCELPURCHASENEXTLEVEL, CapitalShipActions) /* 118 */ \
    D(ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, OPENCAPITALSHIPMANAGEMENT, PlanetCapitalShips) /* 119 */ \
    D(ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT, CLOSECAPITALSHIPMANAGEMENT, PlanetCapitalShips) /* 120 */ \
    D(ACTION_PLANET_OPENFRIGATEMANAGEMENT0, OPENFRIGATEMANAGEMENT0, PlanetFrigates) /* 121 */ \
    D(ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0, CLOSEFRIGATEMANAGEMENT0, PlanetFrigates) /* 122 */ \
    D(ACTION_PLANET_OPENFRIGATEMANAGEMENT1, OPENFRIGATEMANAGEMENT1, PlanetFrigates) /* 123 */ \
    D(ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1, CLOSEFRIGATEMANAGEMENT1, PlanetFrigates) /* 124 */ \
    D(ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, OPENORBITMANAGEMENT0, PlanetModules) /* 125 */ \
    D(ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0, CLOSEORBITMANAGEMENT0, PlanetModules) /* 126 */ \
    D(ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1, OPENORBITMANAGEMENT1, PlanetModules) /* 127 */ \
    D(ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1, CLOSEORBITMANAGEMENT1, PlanetModules) /* 128 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_0, BUILDCAPITALSHIP0, PlanetCapitalShips) /* 129 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_1, BUILDCAPITALSHIP1, PlanetCapitalShips) /* 130 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_2, BUILDCAPITALSHIP2, PlanetCapitalShips) /* 131 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_3, BUILDCAPITALSHIP3, PlanetCapitalShips) /* 132 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_4, BUILDCAPITALSHIP4, PlanetCapitalShips) /* 133 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_5, BUILDCAPITALSHIP5, PlanetCapitalShips) /* 134 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_6, BUILDCAPITALSHIP6, PlanetCapitalShips) /* 135 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_7, BUILDCAPITALSHIP7, PlanetCapitalShips) /* 136 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_8, BUILDCAPITALSHIP8, PlanetCapitalShips) /* 137 */ \
    D(ACTION_PLANET_BUILD_CAPITALSHIP_9, BUILDCAPITALSHIP9, PlanetCapitalShips) /* 138 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_0, CANCELBUILDCAPITALSHIP0, PlanetCapitalShips) /* 139 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_1, CANCELBUILDCAPITALSHIP1, PlanetCapitalShips) /* 140 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_2, CANCELBUILDCAPITALSHIP2, PlanetCapitalShips) /* 141 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_3, CANCELBUILDCAPITALSHIP3, PlanetCapitalShips) /* 142 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_4, CANCELBUILDCAPITALSHIP4, PlanetCapitalShips) /* 143 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_5, CANCELBUILDCAPITALSHIP5, PlanetCapitalShips) /* 144 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_6, CANCELBUILDCAPITALSHIP6, PlanetCapitalShips) /* 145 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_7, CANCELBUILDCAPITALSHIP7, PlanetCapitalShips) /* 146 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_8, CANCELBUILDCAPITALSHIP8, PlanetCapitalShips) /* 147 */ \
    D(ACTION_PLANET_CANCELBUILD_CAPITALSHIP_9, CANCELBUILDCAPITALSHIP9, PlanetCapitalShips) /* 148 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_0, BUILDFRIGATE0, PlanetFrigates) /* 149 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_1, BUILDFRIGATE1, PlanetFrigates) /* 150 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_2, BUILDFRIGATE2, PlanetFrigates) /* 151 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_3, BUILDFRIGATE3, PlanetFrigates) /* 152 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_4, BUILDFRIGATE4, PlanetFrigates) /* 153 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_5, BUILDFRIGATE5, PlanetFrigates) /* 154 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_6, BUILDFRIGATE6, PlanetFrigates) /* 155 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_7, BUILDFRIGATE7, PlanetFrigates) /* 156 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_8, BUILDFRIGATE8, PlanetFrigates) /* 157 */ \
    D(ACTION_PLANET_BUILD_FRIGATE_9, BUILDFRIGATE9, PlanetFrigates) /* 158 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_0, CANCELBUILDFRIGATE0, PlanetFrigates) /* 159 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_1, CANCELBUILDFRIGATE1, PlanetFrigates) /* 160 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_2, CANCELBUILDFRIGATE2, PlanetFrigates) /* 161 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_3, CANCELBUILDFRIGATE3, PlanetFrigates) /* 162 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_4, CANCELBUILDFRIGATE4, PlanetFrigates) /* 163 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_5, CANCELBUILDFRIGATE5, PlanetFrigates) /* 164 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_6, CANCELBUILDFRIGATE6, PlanetFrigates) /* 165 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_7, CANCELBUILDFRIGATE7, PlanetFrigates) /* 166 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_8, CANCELBUILDFRIGATE8, PlanetFrigates) /* 167 */ \
    D(ACTION_PLANET_CANCELBUILD_FRIGATE_9, CANCELBUILDFRIGATE9, PlanetFrigates) /* 168 */ \
    D(ActionPlanetBuildPlanetModule0, BUILDPLANETMODULE0, PlanetModules) /* 169 */ \
    D(ActionPlanetBuildPlanetModule1, BUILDPLANETMODULE1, PlanetModules) /* 170 */ \
    D(ActionPlanetBuildPlanetModule2, BUILDPLANETMODULE2, PlanetModules) /* 171 */ \
    D(ActionPlanetBuildPlanetModule3, BUILDPLANETMODULE3, PlanetModules) /* 172 */ \
    D(ActionPlanetBuildPlanetModule4, BUILDPLANETMODULE4, PlanetModules) /* 173 */ \
    D(ActionPlanetBuildPlanetModule5, BUILDPLANETMODULE5, PlanetModules) /* 174 */ \
    D(ActionPlanetBuildPlanetModule6, BUILDPLANETMODULE6, PlanetModules) /* 175 */ \
    D(ActionPlanetBuildPlanetModule7, BUILDPLANETMODULE7, PlanetModules) /* 176 */ \
    D(ActionPlanetBuildPlanetModule8, BUILDPLANETMODULE8, PlanetModules) /* 177 */ \
    D(ActionPlanetBuildPlanetModule9, BUILDPLANETMODULE9, PlanetModules) /* 178 */ \
    D(ActionPlanetBuildPlanetModule10, BUILDPLANETMODULE10, PlanetModules) /* 179 */ \
    D(ActionPlanetBuildPlanetModule11, BUILDPLANETMODULE11, PlanetModules) /* 180 */ \
    D(ActionPlanetBuildPlanetModule12, BUILDPLANETMODULE12, PlanetModules) /* 181 */ \
    D(ActionPlanetBuildPlanetModule13, BUILDPLANETMODULE13, PlanetModules) /* 182 */ \
    D(ActionPlanetBuildPlanetModule14, BUILDPLANETMODULE14, PlanetModules) /* 183 */ \
    D(ActionPlanetBuildPlanetModule15, BUILDPLANETMODULE15, PlanetModules) /* 184 */ \
    D(ActionPlanetBuildPlanetModule16, BUILDPLANETMODULE16, PlanetModules) /* 185 */ \
    D(ActionPlanetBuildPlanetModule17, BUILDPLANETMODULE17, PlanetModules) /* 186 */ \
    D(ActionPlanetBuildPlanetModule18, BUILDPLANETMODULE18, PlanetModules) /* 187 */ \
    D(ActionPlanetBuildPlanetModule19, BUILDPLANETMODULE19, PlanetModules) /* 188 */ \
    D(ActionPlanetCancelBuildPlanetModule0, CANCELBUILDPLANETMODULE0, PlanetModules) /* 189 */ \
    D(ActionPlanetCancelBuildPlanetModule1, CANCELBUILDPLANETMODULE1, PlanetModules) /* 190 */ \
    D(ActionPlanetCancelBuildPlanetModule2, CANCELBUILDPLANETMODULE2, PlanetModules) /* 191 */ \
    D(ActionPlanetCancelBuildPlanetModule3, CANCELBUILDPLANETMODULE3, PlanetModules) /* 192 */ \
    D(ActionPlanetCancelBuildPlanetModule4, CANCELBUILDPLANETMODULE4, PlanetModules) /* 193 */ \
    D(ActionPlanetCancelBuildPlanetModule5, CANCELBUILDPLANETMODULE5, PlanetModules) /* 194 */ \
    D(ActionPlanetCancelBuildPlanetModule6, CANCELBUILDPLANETMODULE6, PlanetModules) /* 195 */ \
    D(ActionPlanetCancelBuildPlanetModule7, CANCELBUILDPLANETMODULE7, PlanetModules) /* 196 */ \
    D(ActionPlanetCancelBuildPlanetModule8, CANCELBUILDPLANETMODULE8, PlanetModules) /* 197 */ \
    D(ActionPlanetCancelBuildPlanetModule9, CANCELBUILDPLANETMODULE9, PlanetModules) /* 198 */ \
    D(ActionPlanetCancelBuildPlanetModule10, CANCELBUILDPLANETMODULE10, PlanetModules) /* 199 */ \
    D(ActionPlanetCancelBuildPlanetModule11, CANCELBUILDPLANETMODULE11, PlanetModules) /* 200 */ \
    D(ActionPlanetCancelBuildPlanetModule12, CANCELBUILDPLANETMODULE12, PlanetModules) /* 201 */ \
    D(ActionPlanetCancelBuildPlanetModule13, CANCELBUILDPLANETMODULE13, PlanetModules) /* 202 */ \
    D(ActionPlanetCancelBuildPlanetModule14, CANCELBUILDPLANETMODULE14, PlanetModules) /* 203 */ \
    D(ActionPlanetCancelBuildPlanetModule15, CANCELBUILDPLANETMODULE15, PlanetModules) /* 204 */ \
    D(ActionPlanetCancelBuildPlanetModule16, CANCELBUILDPLANETMODULE16, PlanetModules) /* 205 */ \
    D(ActionPlanetCancelBuildPlanetModule17, CANCELBUILDPLANETMODULE17, PlanetModules) /* 206 */ \
    D(ActionPlanetCancelBuildPlanetModule18, CANCELBUILDPLANETMODULE18, PlanetModules) /* 207 */ \
    D(ActionPlanetCancelBuildPlanetModule19, CANCELBUILDPLANETMODULE19, PlanetModules) /* 208 */ \
    D(ActionPlanetOpenUpgradeManagement, PLANETOPENUPGRADEMANAGEMENT, PlanetUpgrades) /* 209 */ \
    D(ActionPlanetCloseUpgradeManagement, PLANETCLOSEUPGRADEMANAGEMENT, PlanetUpgrades) /* 210 */ \
    D(ActionPlanetUpgradePopulation, PLANETUPGRADEPOPULATION, PlanetUpgrades) /* 211 */ \
    D(ActionPlanetUpgradeInfrastructure, PLANETUPGRADEINFRASTRUCTURE, PlanetUpgrades) /* 212 */ \
    D(ActionPlanetUpgradeCivilianModules, PLANETUPGRADECIVILIANMODULES, PlanetUpgrades) /* 213 */ \
    D(ActionPlanetUpgradeTacticalModules, PLANETUPGRADETACTICALMODULES, PlanetUpgrades) /* 214 */ \
    D(ActionPlanetUpgradeHome, PLANETUPGRADEHOME, PlanetUpgrades) /* 215 */ \
    D(ActionPlanetUpgradeArtifactLevel, PLANETUPGRADEARTIFACTLEVEL, PlanetUpgrades) /* 216 */ \
    D(ActionPlanetCancelUpgradePopulation, PLANETCANCELUPGRADEPOPULATION, PlanetUpgrades) /* 217 */ \
    D(ActionPlanetCancelUpgradeInfrastructure, PLANETCANCELUPGRADEINFRASTRUCTURE, PlanetUpgrades) /* 218 */ \
    D(ActionPlanetCancelUpgradeCivilianModules, PLANETCANCELUPGRADECIVILIANMODULE, PlanetUpgrades) /* 219 */ \
    D(ActionPlanetCancelUpgradeTacticalModules, PLANETCANCELUPGRADETACTICALMODULES, PlanetUpgrades) /* 220 */ \
    D(ActionPlanetCancelUpgradeHome, PLANETCANCELUPGRADEHOME, PlanetUpgrades) /* 221 */ \
    D(ActionPlanetCancelUpgradeArtifactLevel, PLANETCANCELUPGRADEARTIFACTLEVEL, PlanetUpgrades) /* 222 */ \
    D(ActionBuildResourceAsteroidExtractor, ACTIONBUILDRESOURCEASTEROIDEXTRACTOR, PlanetModules) /* 223 */ \
    D(ActionCancelBuildResourceAsteroidExtractor, ACTIONCANCELBUILDRESOURCEASTEROIDEXTRACTOR, PlanetModules) /* 224 */ \
    D(ACTION_RESPOND_TO_GALAXYEVENT, RESPONDTOGALAXYEVENT, Globals) /* 225 */ \
    D(ActionToggleShowInfoCards, TOGGLESHOWINFOCARDS, Overlays) /* 226 */ \
    D(ActionToggleIsAutoPlaceModuleActive, TOGGLEISAUTOPLACEMODULEACTIVE, PlanetModules) /* 227 */ \
    D(ActionToggleShowConnections, TOGGLESHOWCONNECTIONS, Overlays) /* 228 */ \
    D(ActionToggleShowNames, TOGGLESHOWNAMES, Overlays) /* 229 */ \
    D(ActionToggleEmpireWindowStacked, TOGGLEEMPIREWINDOWSTACKED, EmpireWindow) /* 230 */ \
    D(ActionToggleIsPinned, TOGGLEISPINNED, EmpireWindow) /* 231 */ \
    D(ActionSelectAllPinned, SELECTALLPINNED, EmpireWindow) /* 232 */ \
    D(ActionRemoveAllPinned, REMOVEALLPINNED, EmpireWindow) /* 233 */ \
    D(ActionCollapseAllEmpireWindowNodes, COLLAPSEALLEMPIREWINDOWNODES, EmpireWindow) /* 234 */ \
    D(ActionExpandAllEmpireWindowNodes, EXPANDALLEMPIREWINDOWNODES, EmpireWindow) /* 235 */ \
    D(ActionExpandSelectedEmpireWindowNode, EXPANDSELECTEDEMPIREWINDOWNODE, EmpireWindow) /* 236 */ \
    D(ActionToggleShowMainViewIcons, TOGGLESHOWMAINVIEWICONS, Overlays) /* 237 */ \
    D(ActionToggleTeamColors, TOGGLETEAMCOLORS, Overlays) /* 238 */ \
    D(ActionPing, PING, Globals) /* 239 */ \
    D(ActionPingAllyAttack, ACTIONPINGALLYATTACK, AIControl) /* 240 */ \
    D(ActionPingAllyDefend, ACTIONPINGALLYDEFEND, AIControl) /* 241 */ \
    D(ActionPingAllyStop, ACTIONPINGALLYSTOP, AIControl) /* 242 */ \
    D(ActionSetRallyPoint, SETRALLYPOINT, PlanetFrigates) /* 243 */ \
    D(ActionClearRallyPoint, CLEARRALLYPOINT, PlanetFrigates) /* 244 */ \
    D(SelectOwnedColonyShips, SELECTOWNEDCOLONYSHIPS, QuickSelect) /* 245 */ \
    D(SelectOwnedScoutShips, SELECTOWNEDSCOUTSHIPS, QuickSelect) /* 246 */ \
    D(SelectOwnedCapitalShips, SELECTOWNEDCAPITALSHIPS, QuickSelect) /* 247 */ \
    D(SelectOwnedStarbases, SELECTOWNEDSTARBASES, QuickSelect) /* 248 */ \
    D(SelectOwnedEnvoys, SELECTOWNEDENVOYS, QuickSelect) /* 249 */ \
    D(SelectOwnedPlanetsWithResourceAsteroids, SELECTOWNEDPLANETSWITHRESOURCEASTEROIDS, QuickSelect) /* 250 */ \
    D(SelectOwnedPlanetsWithFactories, SELECTOWNEDPLANETSWITHFACTORIES, QuickSelect) /* 251 */ \
    D(SelectOwnedPlanetsWithUpgrades, SELECTOWNEDPLANETSWITHUPGRADES, QuickSelect) /* 252 */ \
    D(SelectOwnedPlanetsWithCivilianSlots, SELECTOWNEDPLANETSWITHCIVILIANSLOTS, QuickSelect) /* 253 */ \
    D(SelectPlanetsWithArtifacts, SELECTPLANETSWITHARTIFACTS, QuickSelect) /* 254 */ \
    D(ActionMapHotKeyGroup0, MAPHOTKEYGROUP0, HotKeyGroups) /* 255 */ \
    D(ActionMapHotKeyGroup1, MAPHOTKEYGROUP1, HotKeyGroups) /* 256 */ \
    D(ActionMapHotKeyGroup2, MAPHOTKEYGROUP2, HotKeyGroups) /* 257 */ \
    D(ActionMapHotKeyGroup3, MAPHOTKEYGROUP3, HotKeyGroups) /* 258 */ \
    D(ActionMapHotKeyGroup4, MAPHOTKEYGROUP4, HotKeyGroups) /* 259 */ \
    D(ActionMapHotKeyGroup5, MAPHOTKEYGROUP5, HotKeyGroups) /* 260 */ \
    D(ActionMapHotKeyGroup6, MAPHOTKEYGROUP6, HotKeyGroups) /* 261 */ \
    D(ActionMapHotKeyGroup7, MAPHOTKEYGROUP7, HotKeyGroups) /* 262 */ \
    D(ActionMapHotKeyGroup8, MAPHOTKEYGROUP8, HotKeyGroups) /* 263 */ \
    D(ActionMapHotKeyGroup9, MAPHOTKEYGROUP9, HotKeyGroups) /* 264 */ \
    D(ActionSelectHotKeyGroup0, SELECTHOTKEYGROUP0, HotKeyGroups) /* 265 */ \
    D(ActionSelectHotKeyGroup1, SELECTHOTKEYGROUP1, HotKeyGroups) /* 266 */ \
    D(ActionSelectHotKeyGroup2, SELECTHOTKEYGROUP2, HotKeyGroups) /* 267 */ \
    D(ActionSelectHotKeyGroup3, SELECTHOTKEYGROUP3, HotKeyGroups) /* 268 */ \
    D(ActionSelectHotKeyGroup4, SELECTHOTKEYGROUP4, HotKeyGroups) /* 269 */ \
    D(ActionSelectHotKeyGroup5, SELECTHOTKEYGROUP5, HotKeyGroups) /* 270 */ \
    D(ActionSelectHotKeyGroup6, SELECTHOTKEYGROUP6, HotKeyGroups) /* 271 */ \
    D(ActionSelectHotKeyGroup7, SELECTHOTKEYGROUP7, HotKeyGroups) /* 272 */ \
    D(ActionSelectHotKeyGroup8, SELECTHOTKEYGROUP8, HotKeyGroups) /* 273 */ \
    D(ActionSelectHotKeyGroup9, SELECTHOTKEYGROUP9, HotKeyGroups) /* 274 */ \
    D(LeftClickActionGridButton00, LEFTCLICKACTIONGRIDBUTTON00, ActionGrid) /* 275 */ \
    D(LeftClickActionGridButton10, LEFTCLICKACTIONGRIDBUTTON10, ActionGrid) /* 276 */ \
    D(LeftClickActionGridButton20, LEFTCLICKACTIONGRIDBUTTON20, ActionGrid) /* 277 */ \
    D(LeftClickActionGridButton30, LEFTCLICKACTIONGRIDBUTTON30, ActionGrid) /* 278 */ \
    D(LeftClickActionGridButton40, LEFTCLICKACTIONGRIDBUTTON40, ActionGrid) /* 279 */ \
    D(LeftClickActionGridButton01, LEFTCLICKACTIONGRIDBUTTON01, ActionGrid) /* 280 */ \
    D(LeftClickActionGridButton11, LEFTCLICKACTIONGRIDBUTTON11, ActionGrid) /* 281 */ \
    D(LeftClickActionGridButton21, LEFTCLICKACTIONGRIDBUTTON21, ActionGrid) /* 282 */ \
    D(LeftClickActionGridButton31, LEFTCLICKACTIONGRIDBUTTON31, ActionGrid) /* 283 */ \
    D(LeftClickActionGridButton41, LEFTCLICKACTIONGRIDBUTTON41, ActionGrid) /* 284 */ \
    D(RightClickActionGridButton00, RIGHTCLICKACTIONGRIDBUTTON00, ActionGrid) /* 285 */ \
    D(RightClickActionGridButton10, RIGHTCLICKACTIONGRIDBUTTON10, ActionGrid) /* 286 */ \
    D(RightClickActionGridButton20, RIGHTCLICKACTIONGRIDBUTTON20, ActionGrid) /* 287 */ \
    D(RightClickActionGridButton30, RIGHTCLICKACTIONGRIDBUTTON30, ActionGrid) /* 288 */ \
    D(RightClickActionGridButton40, RIGHTCLICKACTIONGRIDBUTTON40, ActionGrid) /* 289 */ \
    D(RightClickActionGridButton01, RIGHTCLICKACTIONGRIDBUTTON01, ActionGrid) /* 290 */ \
    D(RightClickActionGridButton11, RIGHTCLICKACTIONGRIDBUTTON11, ActionGrid) /* 291 */ \
    D(RightClickActionGridButton21, RIGHTCLICKACTIONGRIDBUTTON21, ActionGrid) /* 292 */ \
    D(RightClickActionGridButton31, RIGHTCLICKACTIONGRIDBUTTON31, ActionGrid) /* 293 */ \
    D(RightClickActionGridButton41, RIGHTCLICKACTIONGRIDBUTTON41, ActionGrid) /* 294 */ \
    D(ActionStarBaseOpenUpgradeManagement, STARBASEOPENUPGRADEMANAGEMENT, StarBaseUpgrades) /* 295 */ \
    D(ActionStarBaseCloseUpgradeManagement, STARBASECLOSEUPGRADEMANAGEMENT, StarBaseUpgrades) /* 296 */ \
    D(ActionStarBaseBuildUpgrade0, STARBASEBUILDUPGRADE0, StarBaseUpgrades) /* 297 */ \
    D(ActionStarBaseBuildUpgrade1, STARBASEBUILDUPGRADE1, StarBaseUpgrades) /* 298 */ \
    D(ActionStarBaseBuildUpgrade2, STARBASEBUILDUPGRADE2, StarBaseUpgrades) /* 299 */ \
    D(ActionStarBaseBuildUpgrade3, STARBASEBUILDUPGRADE3, StarBaseUpgrades) /* 300 */ \
    D(ActionStarBaseBuildUpgrade4, STARBASEBUILDUPGRADE4, StarBaseUpgrades) /* 301 */ \
    D(ActionStarBaseBuildUpgrade5, STARBASEBUILDUPGRADE5, StarBaseUpgrades) /* 302 */ \
    D(ActionStarBaseBuildUpgrade6, STARBASEBUILDUPGRADE6, StarBaseUpgrades) /* 303 */ \
    D(ActionStarBaseBuildUpgrade7, STARBASEBUILDUPGRADE7, StarBaseUpgrades) /* 304 */ \
    D(ActionStarBaseBuildUpgrade8, STARBASEBUILDUPGRADE8, StarBaseUpgrades) /* 305 */ \
    D(ActionStarBaseBuildUpgrade9, STARBASEBUILDUPGRADE9, StarBaseUpgrades) /* 306 */ \
    D(ActionStarBaseCancelBuildUpgrade0, STARBASECANCELBUILDUPGRADE0, StarBaseUpgrades) /* 307 */ \
    D(ActionStarBaseCancelBuildUpgrade1, STARBASECANCELBUILDUPGRADE1, StarBaseUpgrades) /* 308 */ \
    D(ActionStarBaseCancelBuildUpgrade2, STARBASECANCELBUILDUPGRADE2, StarBaseUpgrades) /* 309 */ \
    D(ActionStarBaseCancelBuildUpgrade3, STARBASECANCELBUILDUPGRADE3, StarBaseUpgrades) /* 310 */ \
    D(ActionStarBaseCancelBuildUpgrade4, STARBASECANCELBUILDUPGRADE4, StarBaseUpgrades) /* 311 */ \
    D(ActionStarBaseCancelBuildUpgrade5, STARBASECANCELBUILDUPGRADE5, StarBaseUpgrades) /* 312 */ \
    D(ActionStarBaseCancelBuildUpgrade6, STARBASECANCELBUILDUPGRADE6, StarBaseUpgrades) /* 313 */ \
    D(ActionStarBaseCancelBuildUpgrade7, STARBASECANCELBUILDUPGRADE7, StarBaseUpgrades) /* 314 */ \
    D(ActionStarBaseCancelBuildUpgrade8, STARBASECANCELBUILDUPGRADE8, StarBaseUpgrades) /* 315 */ \
    D(ActionStarBaseCancelBuildUpgrade9, STARBASECANCELBUILDUPGRADE9, StarBaseUpgrades) /* 316 */ \
    N(DEBUGMENU_TOGGLEOPENCLOSE, None) /* 317 */ \
    N(DEBUGMENU_INCREMENTITEM, None) /* 318 */ \
    N(DEBUGMENU_DECREMENTITEM, None) /* 319 */ \
    N(DEBUGMENU_NEXT, None) /* 320 */ \
    N(DEBUGMENU_PREV, None) /* 321 */ \
    N(ToggleDebugMenu, None) /* 322 */ \
    N(DEBUG_TOGGLE_DISABLEMINIMUMDISTANCETOTARGET, None) /* 323 */ \
    N(DEBUG_ATTEMPT_SINGLESTEP, None) /* 324 */ \
    N(DebugToggleProfiler, None) /* 325 */ \
    N(DebugToggleEntityState, None) /* 326 */ \
    N(DebugToggleEntityIDs, None) /* 327 */ \
    N(DEBUG_TOGGLEPLAYERAI, None) /* 328 */ \
    N(DEBUG_IGNORESENSORS, None) /* 329 */ \
    N(DebugNextMusicTrack, None) /* 330 */ \

