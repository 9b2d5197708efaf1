/*
 * Builds, at compile time, the plain-data rows that the script tables are made of: a maker picks a
 * kind and puts its arguments into the row's general fields for text, names, player, integers and
 * amounts. What a field means depends on the kind alone, so a maker and the case for its kind in
 * MakeState must agree on which field holds what; a mismatch often still compiles. Every maker
 * goes through Named or, with at most a text to give, through Make. Nothing is looked up here:
 * names stay string pointers until the state is built.
 */
#pragma once
// The row makers of the script tables (GalaxyTutorialScripts.cpp): one per
// kind, taking the kind's parameters in their order, so that each table
// row reads as the step it is.

#include "Game/Tutorial/GalaxyTutorialScripts.h"

namespace Kvar::GalaxyTutorialScripts::Rows
{
    // A mark, not a real index: PlayerOf swaps it for the local player's index when the state is
    // built, which lets the tables stay constant.
    constexpr int L = LOCAL_PLAYER;
    // Stands where a row names no particular definition, such as Focus(ANY, COLONY, L, 5000.0f),
    // which names the child but no planet.
    constexpr const char16_t* ANY = u"";

    // Fields other than kind and text keep the defaults that Row itself gives them.
    constexpr Row Make(Kind kind, const char16_t* text = u"")
    {
        Row row{kind};
        row.text = text;
        return row;
    }
    // Leaves amount1 and amount2 alone, so a maker with more than one amount sets those itself, as
    // Give does. An integer left out becomes -1 even where the kind reads it.
    constexpr Row Named(Kind kind, const char16_t* text, const char16_t* name0, const char16_t* name1 = u"",
                        int player = -1, int value0 = -1, int value1 = -1, float amount0 = 0.0f)
    {
        Row row = Make(kind, text);
        row.name0 = name0;
        row.name1 = name1;
        row.player = player;
        row.value0 = value0;
        row.value1 = value1;
        row.amount0 = amount0;
        return row;
    }

    constexpr Row OK(const char16_t* text, int area = -1)
    {
        return Named(Kind::WaitForClickOK, text, u"", u"", -1, area);
    }
    // With one input, as in OKGrid(text, 80), the state gets 80 and -1.
    constexpr Row OKGrid(const char16_t* text, int input0, int input1 = -1)
    {
        return Named(Kind::WaitForClickOKWithActionGridHighlights, text, u"", u"", -1, input0, input1);
    }
    constexpr Row OKPip(const char16_t* text, const char16_t* planetDef)
    {
        return Named(Kind::WaitForClickOKWithPipHighlights, text, planetDef);
    }
    constexpr Row Rally()
    {
        return Make(Kind::WatchForRallyPointSet, u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINRALLYPOINT1");
    }
    constexpr Row GameEvent()
    {
        return Make(Kind::WatchForRespondToGameEvent, u"IDS_TUTORIAL_ADVANCEDINTERFACE_GOTOEVENT");
    }
    constexpr Row SearchMenu()
    {
        return Make(Kind::WatchForToggleSearchWindow, u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINSEARCHMENU0");
    }
    constexpr Row SubSelect()
    {
        return Named(Kind::WatchForSubSelectedEntityChanged, u"IDS_TUTORIAL_ADVANCEDINTERFACE_CYCLESUBSELECTEDACTION",
                     u"", u"", L);
    }
    constexpr Row Bombed(int player)
    {
        return Named(Kind::WatchForPlanetBombed, u"IDS_TUTORIAL_BASICGAMEPLAY_BOMBPLANET", u"", u"", player);
    }
    constexpr Row ExitHyperspace()
    {
        return Named(Kind::WatchForExitHyperspace, u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINBUILDERSHIP1", u"", u"", 1);
    }
    // The watchers of an event by player and definition: event, player, definition.
    constexpr Row Watch(Kind kind, const char16_t* text, int event, int player, const char16_t* definition)
    {
        // The argument order differs from the fields: Watch(kind, text, 9, L, COLONY) gives name0
        // = COLONY, player = L and value0 = 9. Event and player are both ints, so swapping them
        // compiles.
        return Named(kind, text, definition, u"", player, event);
    }
    constexpr Row OpenResearchInput()
    {
        return Named(Kind::WatchForUserInputAction, u"IDS_TUTORIAL_RESOURCING_OPENRESEARCHWINDOW", u"", u"", -1, 26);
    }
    constexpr Row GridInput(const char16_t* text, int input)
    {
        return Named(Kind::WatchForActionGridUserInputAction, text, u"", u"", -1, input);
    }
    constexpr Row Rotate() { return Make(Kind::RotateCamera, u"IDS_TUTORIAL_BASICGAMEPLAY_ZOOMOUTICONTHRESHOLDDONE"); }
    constexpr Row ZoomOut(float distance)
    {
        // The two -1 values only fill the integer places that stand before the amount.
        return Named(Kind::WatchForZoomOutThreshold, u"IDS_TUTORIAL_BASICGAMEPLAY_ZOOMOUTICONTHRESHOLD", u"", u"", -1,
                     -1, -1, distance);
    }
    constexpr Row MultiSelect(const char16_t* text, const char16_t* def0, const char16_t* def1, int count)
    {
        return Named(Kind::WatchForMultipleSelection, text, def0, def1, -1, count);
    }
    constexpr Row ControlGroup(const char16_t* def0, const char16_t* def1)
    {
        return Named(Kind::WatchForControlGroupFormed, u"IDS_TUTORIAL_ADVANCEDINTERFACE_FORMCONTROLGROUP", def0, def1,
                     -1, 4);
    }
    constexpr Row QueuedOrders()
    {
        return Named(Kind::WatchForQueuedOrders, u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINQUEUEDACTIONS1", u"", u"", -1,
                     2);
    }
    constexpr Row SquadBuilt()
    {
        return Named(Kind::WatchForSquadBuilt, u"IDS_TUTORIAL_BASICGAMEPLAY_PICKSQUAD", u"", u"", -1, 1);
    }
    constexpr Row NoAbilityPoints(int player)
    {
        return Named(Kind::WatchForNoAbilityPoints, u"IDS_TUTORIAL_BASICGAMEPLAY_PICKABILITY", u"", u"", player);
    }
    constexpr Row Ownership(const char16_t* text, int player, const char16_t* planetDef)
    {
        return Named(Kind::WatchForPlanetOwnership, text, planetDef, u"", player);
    }
    constexpr Row Children(const char16_t* text, const char16_t* planetDef)
    {
        return Named(Kind::WatchForPlayerChildrenCount, text, planetDef, u"", -1, 1);
    }
    // The planet is a design name such as Home-0, not a definition. The role goes to value0 and
    // the count to value1.
    constexpr Row Modules(const char16_t* text, const char16_t* planet, int role, int count)
    {
        return Named(Kind::WatchForModuleQueuedCount, text, planet, u"", -1, role, count);
    }
    // The player is the owner of the frigates that must go, not the one who destroys them: 2 and
    // later 1 at Asteroid-0.
    constexpr Row FrigatesGone(const char16_t* text, int player, const char16_t* planet)
    {
        return Named(Kind::WatchForAllFrigatesDestroyed, text, planet, u"", player);
    }
    constexpr Row Focus(const char16_t* planetDef, const char16_t* child, int player, float zoom)
    {
        return Named(Kind::ForceFocusOnPlanetChild, u"", planetDef, child, player, -1, -1, zoom);
    }
    constexpr Row Select(const char16_t* planetDef, const char16_t* child, int player)
    {
        return Named(Kind::ForceSelectEntityIfNecessary, u"", planetDef, child, player);
    }
    constexpr Row ClearSelection() { return Make(Kind::ForceClearSelection); }
    constexpr Row Ping(const char16_t* entity, const char16_t* planetDef, int player)
    {
        return Named(Kind::ForcePingEntity, u"", entity, planetDef, player);
    }
    constexpr Row KillAll(const char16_t* planet) { return Named(Kind::ForceKillAllEntities, u"", planet); }
    // The planet is a design name, whereas BuildBy takes the builder's definition. Both are plain
    // strings here, and the kind alone tells MakeState which constructor to call.
    constexpr Row BuildAt(const char16_t* planet, int player, const char16_t* frigate)
    {
        return Named(Kind::InstantBuildFrigate, u"", planet, frigate, player);
    }
    constexpr Row BuildBy(const char16_t* builder, int player, const char16_t* frigate)
    {
        return Named(Kind::InstantBuildFrigateByBuilder, u"", builder, frigate, player);
    }
    // The state holds player 1 as its own default, as it does for Jump, so another player needs a
    // change there too.
    constexpr Row ExitWell(const char16_t* entity, const char16_t* destination)
    {
        return Named(Kind::ForceExitGravityWell, u"", entity, destination, 1);
    }
    constexpr Row Jump(const char16_t* entity, const char16_t* destination)
    {
        return Named(Kind::ForceHyperspaceToTarget, u"", entity, destination, 1);
    }
    constexpr Row QueueFrigate(const char16_t* frigate, const char16_t* planetDef)
    {
        return Named(Kind::ForceQueueFrigate, u"", frigate, planetDef);
    }
    constexpr Row Experience(const char16_t* ship, int player, float experience)
    {
        return Named(Kind::GiveExperience, u"", ship, u"", player, -1, -1, experience);
    }
    // The 1 matches m_Level in the state, which is the level the step works with.
    constexpr Row ReachLevel(const char16_t* ship, int player)
    {
        return Named(Kind::GiveEnoughExperienceToReachLevel, u"", ship, u"", player, 1);
    }
    constexpr Row UpgradeAbility(const char16_t* ship, const char16_t* ability, int player)
    {
        return Named(Kind::ForceUpgradeAbility, u"", ship, ability, player);
    }
    // Ship first and ability second, as in UpgradeAbility, though the state's constructor takes
    // them the other way round; MakeState makes the swap.
    constexpr Row AutocastOff(const char16_t* ship, const char16_t* ability, int player)
    {
        return Named(Kind::ForceSetAutocastAbility, u"", ship, ability, player, 0);
    }
    constexpr Row Give(int player, float credits, float metal, float crystal)
    {
        // Named has room for one amount, so credits travel through it and the others are set
        // afterwards: Give(L, 4000, 500, 500) ends with amounts 4000, 500 and 500.
        Row row = Named(Kind::GiveResources, u"", u"", u"", player, -1, -1, credits);
        row.amount1 = metal;
        row.amount2 = crystal;
        return row;
    }
    constexpr Row ResearchTier(int tier) { return Named(Kind::ForceDoAllResearchUpToTier, u"", u"", u"", -1, tier); }
    constexpr Row OpenResearch(int field) { return Named(Kind::ForceOpenResearchScreen, u"", u"", u"", -1, field); }
    constexpr Row CloseResearch() { return Make(Kind::ForceCloseResearchWindow); }
    constexpr Row Grid(int state) { return Named(Kind::ForceActionGrid, u"", u"", u"", -1, state); }
    constexpr Row ExpandEmpire() { return Make(Kind::ForceExpandEmpireWindowPlanet); }
    // The bool travels as 1 or 0 in value0 and is read back by a test against 0, so a value left
    // at -1 would read as true.
    constexpr Row ToggleExpand(bool expanded)
    {
        return Named(Kind::EmpireWindowToggleExpandPlanet, u"IDS_TUTORIAL_ADVANCEDINTERFACE_EMPIREWINDOWEXPANDPLANET",
                     u"", u"", -1, expanded ? 1 : 0);
    }
    constexpr Row AutoPlaceOff() { return Named(Kind::ForceSettingBool, u"", u"", u"", -1, 0); }
    constexpr Row Damage(bool enabled) { return Named(Kind::ChangeEnableDamage, u"", u"", u"", -1, enabled ? 1 : 0); }
    constexpr Row NoSlotRestrictions() { return Named(Kind::ChangeEnableNoSlotRestrictions, u"", u"", u"", -1, 1); }
    constexpr Row Node(const char16_t* planet) { return Named(Kind::EnableHyperspaceNode, u"", planet); }
    // The order matters: the rally point is set at A, on the way to B, so LanePing(u"Home-0",
    // u"Asteroid-0") sets it at Home-0.
    constexpr Row LanePing(const char16_t* planetA, const char16_t* planetB)
    {
        return Named(Kind::DoPingAtEndOfPhaseLane, u"", planetA, planetB);
    }
}
