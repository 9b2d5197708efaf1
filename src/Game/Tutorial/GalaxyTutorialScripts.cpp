/*
 * Holds the step lists of the four tutorials as constant tables and turns the chosen one into
 * state objects. Build fetches the table with GetRows and calls MakeState for each row in turn, so
 * the order of the rows is the order of the states; MakeState resolves the local player and picks
 * the state class and its arguments by the row's kind. Prepare stands apart and touches only the
 * settings and the skybox. Many steps lean on what earlier rows built, opened or selected, so
 * moving or removing a row can leave a later one with nothing to act on.
 */
#include "Game/Tutorial/GalaxyTutorialScripts.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Game/Tutorial/GalaxyTutorialForceStates.h"
#include "Game/Tutorial/GalaxyTutorialScriptRows.h"
#include "Game/Tutorial/GalaxyTutorialState.h"
#include "Game/Tutorial/GalaxyTutorialView.h"
#include "Game/Tutorial/GalaxyTutorialWatchStates.h"

#include <array>

// The tables stand in the row makers' namespace, so that a row reads as its
// maker's name and parameters.
namespace Kvar::GalaxyTutorialScripts::Rows
{
    namespace
    {
        // Used where any owner will do, as in the row that waits for something under the cursor.
        // PlayerOf passes it on as it is, since it replaces LOCAL_PLAYER alone.
        constexpr int ANY_PLAYER = GalaxyTutorialState::ANY_PLAYER;
        // Nothing checks these names at compile time, so a misspelt one still compiles and shows
        // up only when the tutorial is run.
        constexpr const char16_t* COLONY = u"CAPITALSHIP_TECHCOLONY";
        constexpr const char16_t* LIGHT = u"FrigateTechLight";
        constexpr const char16_t* SIEGE = u"FrigateTechSiege";
        constexpr const char16_t* FACTORY = u"PLANETMODULE_TECHORBITALFRIGATEFACTORY";
        constexpr const char16_t* CONSTRUCTOR = u"FrigateTechModuleConstructor";
        // TERRAN_HOME and TERRAN are different definitions: the resourcing table works with the
        // first, the two advanced tables with the second.
        constexpr const char16_t* TERRAN_HOME = u"PlanetTerranHome";
        constexpr const char16_t* TERRAN = u"PlanetTerran";
        // Two rows in succession share this text, one for each planet that is to get a trade port,
        // so the instruction has to fit both.
        constexpr const char16_t* TRADE_PORTS_TEXT = u"IDS_TUTORIAL_ADVANCEDRESOURCING_BUILDTRADEPORTS";

        // KillAll must come before the BuildAt rows for Asteroid-0, as it would kill the new
        // frigates too. Damage is off from the start and goes on just before each FrigatesGone
        // row, so that ships built in advance last until their fight; after the third it stays on
        // for the bombing. Node opens Asteroid-0, and later Volcanic-0, right before the rows that
        // send the player there. The scout built at Volcanic-0 near the top is the ship that
        // ExitWell and Jump later send to Asteroid-0, the jump that ExitHyperspace then watches
        // for.
        constexpr std::array BASIC_GAMEPLAY = {
            Damage(false),
            KillAll(u"Asteroid-0"),
            BuildAt(u"Asteroid-0", 2, LIGHT),
            BuildAt(u"Asteroid-0", 2, LIGHT),
            BuildAt(u"Asteroid-0", 2, SIEGE),
            BuildAt(u"Volcanic-0", 1, u"FrigateTechScout"),
            BuildAt(u"Volcanic-0", 1, u"FrigateTechHeavy"),
            Experience(COLONY, L, 100.0f),
            UpgradeAbility(COLONY, u"AbilityTechCapitalShipColonize", L),
            AutocastOff(COLONY, u"AbilityTechCapitalShipColonize", L),
            Focus(ANY, FACTORY, L, 3000.0f),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_START"),
            Watch(Kind::WatchForEntityUnderCursor, u"IDS_TUTORIAL_BASICGAMEPLAY_MOUSEOVEROBJECT", 10, ANY_PLAYER, ANY),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_MOUSEOVEROBJECTDONE"),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_INTRODUCEEMPIREWINDOW0", 0),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_INTRODUCEEMPIREWINDOW1"),
            Focus(ANY, COLONY, L, 5000.0f),
            Ping(COLONY, ANY, L),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_INTRODUCECAPITALSHIP"),
            ClearSelection(),
            Watch(Kind::WatchForEntitySelected, u"IDS_TUTORIAL_BASICGAMEPLAY_SELECTOBJECT", 9, L, COLONY),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_SELECTOBJECTDONE"),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_DESCRIBEACTIONGRID", 1),
            BuildAt(u"Home-0", L, LIGHT),
            BuildAt(u"Home-0", L, LIGHT),
            BuildAt(u"Home-0", L, LIGHT),
            BuildAt(u"Home-0", L, LIGHT),
            BuildAt(u"Home-0", L, LIGHT),
            Focus(ANY, LIGHT, L, 3000.0f),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_INTRODUCEFRIGATES"),
            Focus(ANY, LIGHT, L, 8000.0f),
            MultiSelect(u"IDS_TUTORIAL_BASICGAMEPLAY_MULTIPLESELECTION", COLONY, LIGHT, 2),
            Watch(Kind::WatchForEntityFocused, u"IDS_TUTORIAL_BASICGAMEPLAY_FOCUSCAMERA", 1, L, COLONY),
            ZoomOut(20000.0f),
            Rotate(),
            Select(ANY, COLONY, L),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_DESCRIBEGRAVITYWELL"),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_DESCRIBECONNECTIONS"),
            LanePing(u"Home-0", u"Asteroid-0"),
            Watch(Kind::WatchForMoveToArbitrary, u"IDS_TUTORIAL_BASICGAMEPLAY_GIVEMOVEORDER", 18, L, ANY),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINORDERPROGRESS"),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_DEFAULTORDERS"),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_INTRODUCEFIGHTERS"),
            GridInput(u"IDS_TUTORIAL_BASICGAMEPLAY_OPENMANAGESQUADS", 64),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINFIGHTERDIFFERENCES"),
            SquadBuilt(),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_BUILDFIGHTERSPROCESS"),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_FOGOFWAR0"),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_FOGOFWAR1"),
            Ping(u"PlanetAsteroid", ANY, -1),
            Grid(0),
            Node(u"Asteroid-0"),
            Watch(Kind::WatchForMoveToTarget, u"IDS_TUTORIAL_BASICGAMEPLAY_HYPERSPACETOASTEROID", 19, L,
                  u"PlanetAsteroid"),
            Children(u"IDS_TUTORIAL_BASICGAMEPLAY_STARTHYPERSPACE", u"PlanetAsteroid"),
            Damage(true),
            FrigatesGone(u"IDS_TUTORIAL_BASICGAMEPLAY_DESTROYPIRATES", 2, u"Asteroid-0"),
            Damage(false),
            ReachLevel(COLONY, L),
            Focus(ANY, COLONY, L, 5000.0f),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_LEVELUP"),
            GridInput(u"IDS_TUTORIAL_BASICGAMEPLAY_OPENINTERNALS", 66),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINABILITYTYPES0"),
            NoAbilityPoints(L),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINAUTOCAST0"),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINAUTOCAST1"),
            Grid(0),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINCOLONIZE"),
            Ownership(u"IDS_TUTORIAL_BASICGAMEPLAY_DOCOLONIZE", L, u"PlanetAsteroid"),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_COLONIZEDONE"),
            Focus(u"PlanetAsteroid", CONSTRUCTOR, L, 5000.0f),
            Ping(CONSTRUCTOR, u"PlanetAsteroid", L),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINBUILDERSHIP0"),
            ResearchTier(1),
            ExitWell(u"FrigateTechScout", u"Asteroid-0"),
            Jump(u"FrigateTechScout", u"Asteroid-0"),
            BuildAt(u"Volcanic-0", 1, LIGHT),
            BuildAt(u"Volcanic-0", 1, LIGHT),
            ExitHyperspace(),
            Damage(true),
            FrigatesGone(u"IDS_TUTORIAL_BASICGAMEPLAY_ENEMYSCOUTING", 1, u"Asteroid-0"),
            Damage(false),
            Node(u"Volcanic-0"),
            Children(u"IDS_TUTORIAL_BASICGAMEPLAY_GOTOENEMYPLANET", u"PlanetVolcanic"),
            Damage(true),
            FrigatesGone(u"IDS_TUTORIAL_BASICGAMEPLAY_ARRIVEENEMYPLANET", 1, u"Volcanic-0"),
            Bombed(L),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINBOMBING"),
            BuildBy(COLONY, L, SIEGE),
            BuildBy(COLONY, L, SIEGE),
            BuildBy(COLONY, L, SIEGE),
            BuildBy(COLONY, L, SIEGE),
            BuildBy(COLONY, L, SIEGE),
            Ownership(u"IDS_TUTORIAL_BASICGAMEPLAY_INTROSIEGEFRIGATES", -1, ANY),
            OK(u"IDS_TUTORIAL_BASICGAMEPLAY_FINISH"),
        };

        // Give rows stand ahead of the steps that spend, for instance 4000 credits, 500 metal and
        // 500 crystal before the population upgrade, so that a lack of resources does not hold the
        // player up. Each Grid(5) or Grid(9) directly follows a Select, so the grid is set for the
        // right entity. AutoPlaceOff precedes the gauss build because the player is to place it by
        // hand, which the Modules row waits for. Three research lab rows share one text while two
        // inputs and then a count of 2 are awaited. OpenResearch is repeated between texts, so
        // each starts on its own field.
        constexpr std::array RESOURCING = {
            OK(u"IDS_TUTORIAL_RESOURCING_START"),
            OK(u"IDS_TUTORIAL_RESOURCING_INTRORESOURCES"),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINCREDITS"),
            Focus(ANY, TERRAN_HOME, L, 15000.0f),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINCREDITSSOURCE0"),
            Select(ANY, TERRAN_HOME, L),
            GridInput(u"IDS_TUTORIAL_RESOURCING_EXPLAINCREDITSSOURCE1", 209),
            Give(L, 4000.0f, 500.0f, 500.0f),
            GridInput(u"IDS_TUTORIAL_RESOURCING_DOPLANETUPGRADEPOPULATION", 211),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINPOPUPGRADE0"),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINPOPUPGRADE1"),
            Focus(ANY, u"ResourceAsteroidMetal", L, 5000.0f),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINMETAL"),
            Focus(ANY, u"ResourceAsteroidCrystal", L, 5000.0f),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINCRYSTAL"),
            OK(u"IDS_TUTORIAL_RESOURCING_HIGHLIGHTRESOURCEAREA", 2),
            Focus(ANY, CONSTRUCTOR, L, 3000.0f),
            Watch(Kind::WatchForEntitySelected, u"IDS_TUTORIAL_RESOURCING_SELECTBUILDERFRIGATE", 9, L, CONSTRUCTOR),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINMODULES"),
            GridInput(u"IDS_TUTORIAL_RESOURCING_OPENTACTICALMODULES", 127),
            Give(L, 200.0f, 50.0f, 20.0f),
            AutoPlaceOff(),
            GridInput(u"IDS_TUTORIAL_RESOURCING_BUILDGAUSS", 179),
            OK(u"IDS_TUTORIAL_RESOURCING_BUILDCURSOR"),
            Focus(ANY, CONSTRUCTOR, L, 35000.0f),
            Modules(u"IDS_TUTORIAL_RESOURCING_BUILDEXTENTS", u"Home-0", PlanetModuleRoleType::WEAPONDEFENSE, 1),
            Select(ANY, TERRAN_HOME, L),
            OK(u"IDS_TUTORIAL_RESOURCING_DESCRIBEBUILDPROCESS"),
            Focus(ANY, TERRAN_HOME, L, 15000.0f),
            Select(ANY, TERRAN_HOME, L),
            Grid(0),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINSTRUCTURESLOTS0"),
            GridInput(u"IDS_TUTORIAL_RESOURCING_EXPLAINSTRUCTURESLOTS1", 209),
            OKGrid(u"IDS_TUTORIAL_RESOURCING_EXPLAINSTRUCTURESLOTS2", 214, 213),
            Give(L, 250.0f, 0.0f, 0.0f),
            Select(ANY, CONSTRUCTOR, L),
            GridInput(u"IDS_TUTORIAL_RESOURCING_OPENPRODUCTIONMODULES", 125),
            GridInput(u"IDS_TUTORIAL_RESOURCING_BUILDMEX", 169),
            Focus(ANY, u"PLANETMODULE_TECHORBITALMETALEXTRACTOR", L, 5000.0f),
            OK(u"IDS_TUTORIAL_RESOURCING_BUILDMEXDONE"),
            Grid(0),
            Give(L, 300.0f, 60.0f, 0.0f),
            Focus(ANY, FACTORY, L, 5000.0f),
            Watch(Kind::WatchForEntitySelected, u"IDS_TUTORIAL_RESOURCING_EXPLAINSHIPBUILDING0", 9, L, FACTORY),
            GridInput(u"IDS_TUTORIAL_RESOURCING_EXPLAINSHIPBUILDING1", 121),
            OK(u"IDS_TUTORIAL_RESOURCING_BUILDSCOUT0"),
            GridInput(u"IDS_TUTORIAL_RESOURCING_BUILDSCOUT1", 149),
            Select(ANY, TERRAN_HOME, L),
            Grid(9),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINSHIPSLOTS1", 4),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINSHIPSLOTS2", 5),
            Select(ANY, u"PLANETMODULE_TECHORBITALGAUSSDEFENSE", L),
            OK(u"IDS_TUTORIAL_RESOURCING_SCUTTLE0", 6),
            OK(u"IDS_TUTORIAL_RESOURCING_SCUTTLE1"),
            Give(L, 500.0f, 150.0f, 150.0f),
            Select(ANY, FACTORY, L),
            Grid(5),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHPREREQ"),
            Give(L, 600.0f, 50.0f, 100.0f),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHLAB0"),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHLAB1"),
            NoSlotRestrictions(),
            GridInput(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHLAB2", 125),
            GridInput(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHLAB2", 171),
            Modules(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHLAB2", u"Home-0", PlanetModuleRoleType::RESEARCHCOMBAT, 2),
            Grid(0),
            OpenResearchInput(),
            OpenResearch(0),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHTREES0"),
            OpenResearch(0),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHTREES1"),
            OpenResearch(5),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHTREES2"),
            OpenResearch(4),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINRESEARCHTREES3"),
            OpenResearch(0),
            OK(u"IDS_TUTORIAL_RESOURCING_EXPLAINTIERS0"),
            Give(L, 1200.0f, 0.0f, 75.0f),
            OpenResearch(0),
            Watch(Kind::WatchForResearchQueued, u"IDS_TUTORIAL_RESOURCING_DORESEARCH", 22, L,
                  u"RESEARCHSUBJECT_FRIGATEACCESS_SIEGETECH"),
            Give(L, 400.0f, 80.0f, 60.0f),
            CloseResearch(),
            Select(ANY, FACTORY, L),
            Grid(5),
            OK(u"IDS_TUTORIAL_RESOURCING_TRYQUEUESIEGE"),
            Grid(0),
            Focus(ANY, TERRAN_HOME, L, 15000.0f),
            Select(ANY, TERRAN_HOME, L),
            Grid(9),
            OKGrid(u"IDS_TUTORIAL_RESOURCING_EXPLAINARTIFACTDIG", 216, 216),
            Grid(0),
            OK(u"IDS_TUTORIAL_RESOURCING_FINISH"),
        };

        // ExpandEmpire runs first, so the planet's entry is open when ToggleExpand(false) asks for
        // it to be closed; the row with true then asks for it to be opened again. Focus goes out
        // to 700000 for the text on the pip ring and must come back to 3000 before MultiSelect,
        // where four light frigates have to be picked. ControlGroup follows that selection and can
        // build on it. Give comes before QueueFrigate so that the scout can be paid for, and both
        // come before the rows on the events window.
        constexpr std::array ADVANCED_INTERFACE = {
            ExpandEmpire(),
            Focus(ANY, LIGHT, L, 3000.0f),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_START"),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_ALTINFO"),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINPINNING0"),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINPINNING1"),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINPINNING2", 7),
            OKPip(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINPIPGROUPS0", TERRAN),
            OKPip(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINPIPGROUPS1", TERRAN),
            Select(ANY, TERRAN, L),
            ToggleExpand(false),
            ToggleExpand(true),
            Focus(ANY, LIGHT, L, 700000.0f),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINPIPRING"),
            Focus(ANY, LIGHT, L, 3000.0f),
            MultiSelect(u"IDS_TUTORIAL_ADVANCEDINTERFACE_GROUPSELECT", LIGHT, ANY, 4),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_CYCLESUBSELECTEDEXPLAIN"),
            SubSelect(),
            ControlGroup(LIGHT, ANY),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_FORMCONTROLGROUPDONE"),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINATTACKRANGES0"),
            GridInput(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINATTACKRANGES1", 68),
            GridInput(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINATTACKRANGES2", 72),
            OKGrid(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINRETREAT", 80),
            OKGrid(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINFLEET0", 78),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINFLEET1"),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINFLEET2"),
            Grid(0),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINQUEUEDACTIONS0"),
            QueuedOrders(),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINGROUPMOVE0"),
            GridInput(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINGROUPMOVE1", 77),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINGROUPMOVE2"),
            Focus(ANY, TERRAN, L, 25000.0f),
            Select(ANY, TERRAN, L),
            Grid(0),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINRALLYPOINT0"),
            GridInput(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINRALLYPOINT1", 243),
            Rally(),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINRALLYPOINT2"),
            Give(L, 300.0f, 100.0f, 100.0f),
            QueueFrigate(u"FrigateTechScout", TERRAN),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_INTROEVENTSWINDOW0", 9),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_INTROEVENTSWINDOW1", 9),
            GameEvent(),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_GOTOEVENTDONE"),
            SearchMenu(),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINSEARCHMENU1"),
            OK(u"IDS_TUTORIAL_ADVANCEDINTERFACE_FINISH"),
        };

        // Node and Modules take planet design names, while Focus and Select take definitions; here
        // both are spelled PlanetTerran, so TERRAN serves for either. A planet renamed in the
        // scenario would need new names in the Node and Modules rows only. ResearchTier(1) comes
        // before the trade ports and ResearchTier(3) before the refinery and the culture module,
        // so that the research is in place when the player comes to build them. The two Give rows
        // hand out 10000 credits, 4000 metal and 2000 crystal in all.
        constexpr std::array ADVANCED_RESOURCING = {
            NoSlotRestrictions(),
            Node(TERRAN),
            Node(u"PlanetDesert"),
            Node(u"PlanetIce"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_START"),
            Focus(ANY, TERRAN, L, 15000.0f),
            Select(ANY, TERRAN, L),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_EXPLAINHOMEPLANET0"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_EXPLAINHOMEPLANET1"),
            Select(ANY, TERRAN, L),
            Grid(9),
            OKGrid(u"IDS_TUTORIAL_ADVANCEDRESOURCING_EXPLAINHOMEPLANET2", 215),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROTRADEPORT0"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROTRADEPORT1"),
            Give(L, 5000.0f, 2000.0f, 1000.0f),
            ResearchTier(1),
            Grid(0),
            Modules(TRADE_PORTS_TEXT, TERRAN, PlanetModuleRoleType::TRADEPORT, 1),
            Modules(TRADE_PORTS_TEXT, u"PlanetDesert", PlanetModuleRoleType::TRADEPORT, 1),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROTRADEPORT2"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROREFINERY0"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROREFINERY1"),
            ResearchTier(3),
            Give(L, 5000.0f, 2000.0f, 1000.0f),
            Modules(u"IDS_TUTORIAL_ADVANCEDRESOURCING_BUILDREFINERY", u"PlanetDesert", PlanetModuleRoleType::REFINERY,
                    1),
            Modules(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROCULTURE0", TERRAN, PlanetModuleRoleType::CULTURE, 1),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROCULTURE1"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROCULTURE2"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROCULTURE3"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROCULTURE4"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_INTROCULTURE5"),
            OK(u"IDS_TUTORIAL_ADVANCEDRESOURCING_FINISH"),
        };

    }
}

namespace Kvar::GalaxyTutorialScripts
{
    namespace
    {
        // With localPlayerIndex 0, a row made with L gives 0, while the 2 in
        // BuildAt(u"Asteroid-0", 2, LIGHT) stays 2.
        int PlayerOf(const Row& row, int localPlayerIndex)
        {
            // The fixed indices 1 and 2 in the basic table are opponents, so the scenario has to
            // give the local player another index; otherwise those rows would act on the player's
            // own ships.
            return row.player == LOCAL_PLAYER ? localPlayerIndex : row.player;
        }
    }

    // The span points at a table with static storage, so it stays valid for the whole run and
    // nobody has to free it. A type without a table gives an empty span, and Build then adds
    // nothing.
    std::span<const Row> GetRows(GalaxyTutorialType::Enum type)
    {
        switch (type)
        {
            // Each table is a std::array with its own deduced length, so adding a row needs no
            // count to be changed. The span keeps the length out of the type, which lets one
            // function return tables of different sizes.
            case GalaxyTutorialType::BasicGameplay:
                return Rows::BASIC_GAMEPLAY;
            case GalaxyTutorialType::Resourcing:
                return Rows::RESOURCING;
            case GalaxyTutorialType::AdvancedResourcing:
                return Rows::ADVANCED_RESOURCING;
            case GalaxyTutorialType::AdvancedInterface:
                return Rows::ADVANCED_INTERFACE;
            default:
                return {};
        }
    }

    // Writes straight into the global settings and does not keep the former values; a caller that
    // wants them back must save them first.
    void Prepare(GalaxyTutorialType::Enum type, GalaxyTutorialView& view)
    {
        using I = Settings::Index;
        switch (type)
        {
            // The empire window setting is left as the player has it; the other three types all
            // turn stacking off.
            case GalaxyTutorialType::BasicGameplay:
                view.SetSkyboxBackdrop(u"SkyboxBackdrop5");
                break;
            // The skybox stays as it is here, while the other three types each set one.
            case GalaxyTutorialType::Resourcing:
                g_Settings.SetBool(I::IsEmpireWindowStacked, false);
                // The table goes straight from the extractor's grid input to focusing the
                // extractor, with no row in between that waits for the player to pick a place.
                g_Settings.SetBool(I::AlwaysAutoPlaceExtractors, true);
                break;
            case GalaxyTutorialType::AdvancedInterface:
                g_Settings.SetBool(I::IsEmpireWindowStacked, false);
                g_Settings.SetBool(I::ShowNames, false);
                view.SetSkyboxBackdrop(u"SkyboxBackdrop2");
                break;
            case GalaxyTutorialType::AdvancedResourcing:
                g_Settings.SetBool(I::IsEmpireWindowStacked, false);
                view.SetSkyboxBackdrop(u"SkyboxBackdrop2");
                break;
            // A type without a table gets no preparation either, so a new tutorial needs a case
            // both here and in GetRows.
            default:
                break;
        }
    }

    // Appends to states and keeps what is already there. All states are built in one go, so the
    // galaxy must already hold its planets: the kinds that receive it check their planet design
    // name on construction, and a planet added later would be reported as unknown.
    void Build(GalaxyTutorialType::Enum type, const Galaxy& galaxy, int localPlayerIndex,
               std::vector<std::unique_ptr<GalaxyTutorialState>>& states)
    {
        const std::span<const Row> rows = GetRows(type);
        // reserve takes a total, not an increment, hence the sum: 2 states already there and 10
        // rows ask for room for 12.
        states.reserve(states.size() + rows.size());
        for (const Row& row : rows)
        {
            // One state for each row, in table order, so a position in the table plus the former
            // size gives the position in states.
            states.push_back(MakeState(row, galaxy, localPlayerIndex));
        }
    }

    // Each case reads the fields that the row maker of its kind fills, so a change to a maker's
    // use of fields has to be repeated here. The switch has no default, which lets the compiler
    // warn about a kind without a case. The caller owns the result.
    std::unique_ptr<GalaxyTutorialState> MakeState(const Row& row, const Galaxy& galaxy, int localPlayerIndex)
    {
        // Resolved once, ahead of the switch, so that no state gets to see the local-player mark;
        // a new case must pass player, not row.player.
        const int player = PlayerOf(row, localPlayerIndex);
        // Both names are converted for every row, whatever its kind. Cases that need a definition
        // pass name0 or name1; cases that need a planet design name pass row.name0 or row.name1,
        // the raw string. Take care to pick the right form when adding a case.
        const EntityDefName name0(row.name0);
        const EntityDefName name1(row.name1);
        switch (row.kind)
        {
            case Kind::WaitForClickOK:
                // value0 is the area given to OK. It is -1 when the row names none, while 0 is a
                // real area, used by the first text on the empire window.
                return std::make_unique<WaitForClickOKGalaxyTutorialState>(row.text, row.value0);
            case Kind::WaitForClickOKWithActionGridHighlights:
                return std::make_unique<WaitForClickOKWithActionGridHighlightsGalaxyTutorialState>(row.text, row.value0,
                                                                                                  row.value1);
            case Kind::WaitForClickOKWithPipHighlights:
                return std::make_unique<WaitForClickOKWithPipHighlightsGalaxyTutorialState>(row.text, name0);
            case Kind::WatchForRallyPointSet:
                // States built without a text argument, here and below, take no wording from the
                // row, so a new text id has to be set in the state class; a change in the table
                // alone does not reach them.
                return std::make_unique<WatchForRallyPointSetGalaxyTutorialState>();
            case Kind::WatchForRespondToGameEvent:
                return std::make_unique<WatchForRespondToGameEventTutorialState>();
            case Kind::WatchForToggleSearchWindow:
                return std::make_unique<WatchForToggleSearchWindowTutorialState>();
            case Kind::WatchForSubSelectedEntityChanged:
                // Takes the index directly instead of player; SubSelect gives L, so both come to
                // the same.
                return std::make_unique<WatchForSubSelectedEntityChanged>(localPlayerIndex);
            case Kind::WatchForPlanetBombed:
                return std::make_unique<WatchForPlanetBombedTutorialState>(player);
            case Kind::WatchForExitHyperspace:
                return std::make_unique<WatchForExitHyperspaceTutorialState>();
            case Kind::WatchForEntitySelected:
                // The six event watchers from here on share the order text, definition, event,
                // player. Kind and event have to match: the rows for this class all pass 9, so
                // changing the kind of a row means changing its event too.
                return std::make_unique<WatchForEntitySelectedTutorialState>(row.text, name0, row.value0, player);
            case Kind::WatchForEntityFocused:
                return std::make_unique<WatchForEntityFocusedTutorialState>(row.text, name0, row.value0, player);
            case Kind::WatchForEntityUnderCursor:
                return std::make_unique<WatchForEntityUnderCursorTutorialState>(row.text, name0, row.value0, player);
            case Kind::WatchForMoveToTarget:
                return std::make_unique<WatchForMoveToTargetTutorialState>(row.text, name0, row.value0, player);
            case Kind::WatchForResearchQueued:
                // name0 is a research subject here, not a ship or a planet.
                return std::make_unique<WatchForResearchQueuedTutorialState>(row.text, name0, row.value0, player);
            case Kind::WatchForMoveToArbitrary:
                return std::make_unique<WatchForMoveToArbitraryTutorialState>(row.text, name0, row.value0, player);
            case Kind::WatchForUserInputAction:
                return std::make_unique<WatchForUserInputActionTutorialState>();
            case Kind::WatchForActionGridUserInputAction:
                // Unlike the kind above, this one takes the awaited input from the row, so one
                // class serves every grid step, with 64 in one row and 211 in another.
                return std::make_unique<WatchForActionGridUserInputActionTutorialState>(row.text, row.value0);
            case Kind::RotateCamera:
            {
                // The flag is not a constructor argument, so the state is held in a local of its
                // own type and changed before it is returned as the base type.
                auto state = std::make_unique<RotateCameraGalaxyTutorialState>();
                state->m_IsCursorInputBlocked = true;
                return state;
            }
            case Kind::WatchForZoomOutThreshold:
                // The threshold is the only thing taken from the row: ZoomOut(20000.0f) arrives as
                // 20000.
                return std::make_unique<WatchForZoomOutThresholdTutorialState>(row.amount0);
            case Kind::WatchForMultipleSelection:
                // value0 is the count: the basic table asks for 2 with COLONY and LIGHT, the
                // interface table for 4 with LIGHT and ANY.
                return std::make_unique<WatchForMultipleSelectionTutorialState>(row.text, name0, name1, row.value0);
            case Kind::WatchForControlGroupFormed:
                // Only the two definitions come from the row; the size of the group is up to the
                // state.
                return std::make_unique<WatchForControlGroupFormedTutorialState>(name0, name1);
            case Kind::WatchForQueuedOrders:
                return std::make_unique<WatchForQueuedOrdersGalaxyTutorialState>();
            case Kind::WatchForSquadBuilt:
                return std::make_unique<WatchForSquadBuiltTutorialState>();
            case Kind::WatchForNoAbilityPoints:
                return std::make_unique<WatchForNoAbilityPointsTutorialState>(player);
            case Kind::WatchForPlanetOwnership:
                // The player may be -1, as in the row on siege frigates, and reaches the state
                // unchanged.
                return std::make_unique<WatchForPlanetOwnershipTutorialState>(row.text, name0, player);
            case Kind::WatchForPlayerChildrenCount:
                return std::make_unique<WatchForPlayerChildrenCountTutorialState>(row.text, name0);
            case Kind::WatchForModuleQueuedCount:
                // The role was stored as an int by Modules, so the cast gives back the same
                // enumerator. Modules(text, u"Home-0", PlanetModuleRoleType::RESEARCHCOMBAT, 2)
                // arrives as that role, the raw planet name and a count of 2.
                return std::make_unique<WatchForModuleQueuedCountTutorialState>(
                    row.text, static_cast<PlanetModuleRoleType::Enum>(row.value0), row.name0, row.value1);
            case Kind::WatchForAllFrigatesDestroyed:
                return std::make_unique<WatchForAllFrigatesDestroyedTutorialState>(row.text, player, row.name0);
            case Kind::ForceFocusOnPlanetChild:
                // name0 is the planet's definition and name1 the child's. Both have the same type,
                // so a swap would compile and search for the wrong thing.
                return std::make_unique<ForceFocusOnPlanetChildGalaxyTutorialState>(name0, name1, player, row.amount0);
            case Kind::ForceSelectEntityIfNecessary:
                return std::make_unique<ForceSelectEntityIfNecessaryTutorialState>(name0, name1, player);
            case Kind::ForceClearSelection:
                return std::make_unique<ForceClearSelectionTutorialState>();
            case Kind::ForcePingEntity:
                // The other way round from the focus and select kinds: the entity comes first and
                // its planet second.
                return std::make_unique<ForcePingEntityTutorialState>(name0, name1, player);
            case Kind::ForceKillAllEntities:
                // The galaxy is passed to just three kinds, this one, InstantBuildFrigate and
                // ForceExitGravityWell, which use it to check the planet's design name while they
                // are built.
                return std::make_unique<ForceKillAllEntitiesTutorialState>(galaxy, row.name0);
            case Kind::InstantBuildFrigate:
                return std::make_unique<InstantBuildFrigateTutorialState>(galaxy, row.name0, player, name1);
            case Kind::InstantBuildFrigateByBuilder:
                // Leaving out the galaxy selects the other constructor, in which name0 is the
                // builder's definition. The step makes a frigate at the planet of each such
                // builder, so the five BuildBy rows give five frigates with one builder and ten
                // with two.
                return std::make_unique<InstantBuildFrigateTutorialState>(name0, player, name1);
            case Kind::ForceExitGravityWell:
                // The destination sits in name1, because name0 holds the ship's definition. The
                // player is not passed, as the state works with its own default of 1.
                return std::make_unique<ForceExitGravityWellTutorialState>(galaxy, name0, row.name1);
            case Kind::ForceHyperspaceToTarget:
                return std::make_unique<ForceHyperspaceToTargetTutorialState>(name0, row.name1);
            case Kind::ForceQueueFrigate:
                return std::make_unique<ForceQueueFrigateGalaxyTutorialState>(name0, name1);
            case Kind::GiveExperience:
                return std::make_unique<GiveExperienceTutorialState>(name0, player, row.amount0);
            case Kind::GiveEnoughExperienceToReachLevel:
                // The target level is the state's own m_Level, 1 by default, so another level has
                // to be set there.
                return std::make_unique<GiveEnoughExperienceToReachLevelState>(name0, player);
            case Kind::ForceUpgradeAbility:
                return std::make_unique<ForceUpgradeAbilityTutorialState>(name0, name1, player);
            case Kind::ForceSetAutocastAbility:
                // The constructor takes the ability first and the ship last, the reverse of the
                // row. All names have one type, so passing them in row order would compile and
                // look for a ship named after the ability.
                return std::make_unique<ForceSetAutocastAbilityTutorialState>(name1, player, name0);
            case Kind::GiveResources:
                return std::make_unique<GiveResourcesTutorialState>(player, row.amount0, row.amount1, row.amount2);
            case Kind::ForceDoAllResearchUpToTier:
                return std::make_unique<ForceDoAllResearchUpToTier>(row.value0);
            case Kind::ForceOpenResearchScreen:
                return std::make_unique<ForceOpenResearchScreenTutorialState>(row.value0);
            case Kind::ForceCloseResearchWindow:
                return std::make_unique<ForceCloseResearchWindowTutorialState>();
            case Kind::ForceActionGrid:
                // The number goes to the state unchecked, so the table has to hold a valid grid
                // state.
                return std::make_unique<ForceActionGridTutorialState>(row.value0);
            case Kind::ForceExpandEmpireWindowPlanet:
                return std::make_unique<ForceExpandEmpireWindowPlanetGalaxyTutorialState>();
            case Kind::EmpireWindowToggleExpandPlanet:
                // Any value but 0 counts as expanded; ToggleExpand writes 1 or 0.
                return std::make_unique<EmpireWindowToggleExpandPlanetGalaxyTutorialState>(row.value0 != 0);
            case Kind::ForceSettingBool:
                // The state carries both the setting's index and the value false, so this kind can
                // only turn that one setting off.
                return std::make_unique<ForceSettingBoolTutorialState>();
            case Kind::ChangeEnableDamage:
                return std::make_unique<ChangeEnableDamageTutorialState>(row.value0 != 0);
            case Kind::ChangeEnableNoSlotRestrictions:
                // Uses the state's default of true; there is no row that puts the restrictions
                // back, so they stay lifted for the rest of the table.
                return std::make_unique<ChangeEnableNoSlotRestrictionsState>();
            case Kind::EnableHyperspaceNode:
                // Without the galaxy the name is not checked on construction: a name that no
                // planet has changes nothing at update time and is not reported.
                return std::make_unique<EnableHyperspaceNodeTutorialState>(row.name0);
            case Kind::DoPingAtEndOfPhaseLane:
                // Planet A, where the rally point is set, comes first.
                return std::make_unique<DoPingAtEndOfPhaseLaneTutorialState>(row.name0, row.name1);
        }
        // Reached only with a kind that has no case above, for instance a new one that was added
        // to the tables but not here.
        Verify(false);
        // Still gives the caller a real state, so the list keeps one entry for each row and holds
        // no null pointer; the step then shows the row's text and waits for OK.
        return std::make_unique<WaitForClickOKGalaxyTutorialState>(row.text);
    }
}
