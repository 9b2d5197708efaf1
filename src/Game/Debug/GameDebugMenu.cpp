/*
 * Assembles the debug menu and answers the queries about its state. Construction makes the entries
 * but leaves the pages empty; BuildTree links them once, when the root is asked for or the menu is
 * opened or drawn. Most flags live in m_Switches, indexed by Switch, and the global inputs change
 * them through Toggle; others are read from the engine's DebugVariables at each call. IsLocked is
 * the common gate: it refuses openings, toggles and engine menu keys, while RenderMenus and
 * OnGameStarted close what is already open.
 */
#include "Game/Debug/GameDebugMenu.h"

#include "Engine/Debug/DebugMenu.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Interaction/Selection.h"

namespace Kvar
{
    namespace
    {
        // Matched to Switch by position alone: entry 1 is the label of DamageDisabled, entry 2
        // that of HyperspaceDisabled. Insert or move a name together with its enumerator. The
        // array has a fixed size, so a forgotten name compiles and leaves a null at the end, with
        // each label after the gap shifted onto the wrong switch.
        constexpr const char16_t* GAME_DEBUG_SWITCH_NAMES[GameDebugMenu::Switch::EnumSize] = {
            u"Take ScreenShot On SingleStep",
            u"Damage Disabled",
            u"Hyperspace Disabled",
            u"Instant Build Times",
            u"Instant Ability Cooldowns",
            u"No Slot Restrictions",
            u"Infinite AntiMatter",
            u"Max Planet Population",
            u"Weapons Disabled",
            u"AI Disabled",
            u"Auto Cast Disabled",
            u"Auto Attack Disabled",
            u"AI Always Accept Alliances",
            u"Show FPS",
            u"Show Profiler",
            u"Show Memory",
            u"Show EntityType Counts",
            u"Show Times",
            u"Show Network State",
            u"Show Commands",
            u"Show Client Update Status",
            u"Show Effect Stats",
            u"Show Particle Stats",
            u"Show Bloom Composition Steps",
            u"Show Shaders",
            u"Show Direct3D Setup",
            u"Show Textures",
            u"Show Sounds",
            u"Show Music",
            u"Show Entity Create Counts",
            u"Show Market status",
            u"Show Window Areas",
            u"Show Window Status",
            u"Show Window Overlay",
            u"Show Window Tab Order",
            u"Show Brushes Under Cursor",
            u"Show Brushes Rendered",
            u"Show FrontEnd Status",
            u"Show Cursor HotSpot",
            u"Show Mesh Picking",
            u"Show XInput Status",
            u"Output Console Selection",
            u"Alternate Z Interface",
            u"MinDistance Disabled",
            u"Show State",
            u"Show Stored Position",
            u"Show Zoom Position",
            u"Dump MultiPlayer Updates",
            u"Show Entity Internals",
            u"Show Spatial Sphere",
            u"Show Bounding Box",
            u"Show Entity Shield",
            u"Show Far Orbit Sphere",
            u"Show Movement State",
            u"Show Movement Path",
            u"Show Formation Connections",
            u"Show Fleet Connections",
            u"Show Physics - Velocity",
            u"Show Physics - Destination",
            u"Show Physics - Other",
            u"Show Orders",
            u"Show Target Lines",
            u"Show Pre Auto Attack Positions",
            u"Show Hangar Points",
            u"Show Weapon State",
            u"Show Weapon Ranges",
            u"Show Asteroids",
            u"Show Dust Clouds",
            u"Show Collision Bubbles",
            u"Show Point of Approach",
            u"Show Distances",
            u"Show Entry Vehicle Positions",
            u"Show Entity IDs",
            u"Show Mesh Points",
            u"Show IShipBuilder Info",
            u"showClosestAdjacentPlanetsInEmpireThatAreColonizeable",
            u"showClosestAdjacentPlanetsInEmpireThatAreAttackable",
            u"showAllThreatenedFrontierPlanetsInEmpire",
            u"Show Mission Queue",
            u"Show Fleet Comparison",
            u"Show Combat State",
            u"Show Economy",
            u"Show Spending",
            u"Show Build Lists",
            u"Show Research",
            u"Show Diplomacy AI",
            u"Show Pirates",
            u"Show GreenScreen",
            u"All Entities Visible",
            u"Force Mesh Visible - Star",
            u"Force Mesh Visible - Planet",
            u"Force Mesh Visible - Other",
            u"Show Bottom Bar",
            u"Show Top Bar",
            u"Show Chat Window",
            u"Show Playback Window",
            u"Show Linear Path Effects",
            u"Show Elevator Connections",
            u"Show valid music tracks",
            u"Skip to next track",
            u"Play activeplayer announcement",
            u"Stop all sounds",
            u"Server Migration - Block New Clients",
            u"Server Migration - Use Old Server",
            u"Force show simulation values",
        };

        using MenuSwitch = GameDebugMenu::Switch;
    }

    // Delegates with the indices 0 to EnumSize - 1 so that the private constructor can expand them
    // into one initializer per switch; each label is thus given at construction and no second pass
    // is needed.
    GameDebugMenu::GameDebugMenu(const GalaxyGame& game)
        : GameDebugMenu(game, std::make_index_sequence<Switch::EnumSize>{})
    {
    }

    // Members are built in the order the class declares them, not in the order of this list.
    // m_SetupQuickPlay is declared before m_Switches, so it gets the addresses of switches that do
    // not exist yet and must not read them while it is being constructed. The three gifts passed
    // with them are declared earlier and are ready by then.
    template <std::size_t... I>
    GameDebugMenu::GameDebugMenu(const GalaxyGame& game, std::index_sequence<I...>)
        : m_Game(game)
        , m_Root(this, u"Root", false)
        , m_ChangeGalaxy(this, u"Change Galaxy", true)
        , m_ChangeEntity(this, u"Change Entity", true)
        , m_ChangePlayer(this, u"Change Player", true)
        , m_SpawnEntity(this)
        , m_Overrides(this, u"Overrides", true)
        , m_ChangeAI(this, u"Change AI", true)
        , m_Overlays(this, u"Overlays", true)
        , m_Windows(this, u"Windows", true)
        , m_Dump(this, u"Dump", true)
        , m_UserInput(this, u"User Input", true)
        , m_Camera(this, u"Camera", true)
        , m_EntityInfo(this, u"Entity Info", true)
        , m_PlayerInfo(this, u"Player Info", true)
        , m_Rendering(this, u"Rendering", true)
        , m_Sound(this, u"Sound", true)
        , m_Network(this, u"Network", true)
        , m_ChangeAsteroids(this, u"Change Asteroids", GalaxyViewData::PlanetLayer::AsteroidField)
        , m_ChangeDustClouds(this, u"Change DustClouds", GalaxyViewData::PlanetLayer::DustCloud)
        , m_PlayEffectSound(this, u"Play Effect Sound", PlaySoundDebugMenuPage::Kind::Effect)
        , m_PlayWeaponSound(this, u"Play Weapon Sound", PlaySoundDebugMenuPage::Kind::Weapon)
        , m_PlayDialogueSound(this, u"Play Dialogue Sound", PlaySoundDebugMenuPage::Kind::Dialogue)
        , m_PlayUISound(this, u"Play UI Sound", PlaySoundDebugMenuPage::Kind::Interface)
        , m_PlayMusic(this, u"Play music", PlaySoundDebugMenuPage::Kind::Music)
        , m_ChangeSkybox(this)
        , m_Settings(this)
        , m_DumpItems{{u"Dump Memory", DumpDebugMenuItem::Kind::Memory},
                      {u"Dump Watched Files", DumpDebugMenuItem::Kind::WatchedFiles},
                      {u"Dump Icon Rendering", DumpDebugMenuItem::Kind::IconRendering},
                      {u"Dump IconOverlay Rendering", DumpDebugMenuItem::Kind::IconOverlayRendering},
                      {u"Dump Window Rendering", DumpDebugMenuItem::Kind::WindowRendering},
                      {u"Dump Textures", DumpDebugMenuItem::Kind::Textures},
                      {u"Dump Meshes", DumpDebugMenuItem::Kind::Meshes}}
        , m_GameSpeedItems{{u"Change Build Speed", ChangeGameSpeedDebugMenuItem::Option::Build},
                           {u"Change Culture Speed", ChangeGameSpeedDebugMenuItem::Option::Culture},
                           {u"Change Income Rate Speed", ChangeGameSpeedDebugMenuItem::Option::IncomeRate},
                           {u"Change Research Speed", ChangeGameSpeedDebugMenuItem::Option::Research},
                           {u"Change Ship Physics Speed", ChangeGameSpeedDebugMenuItem::Option::ShipPhysics},
                           {u"Change Fleet Supply Scalar", ChangeGameSpeedDebugMenuItem::Option::FleetSupplyScalar}}
        , m_ChangeAIItems{AIGiveRelationshipDebugMenuItem(true), AIGiveRelationshipDebugMenuItem(false)}
        , m_SetupQuickPlay({&m_Switches[Switch::InstantBuildTimes], &m_Switches[Switch::InfiniteAntiMatter],
                            &m_Switches[Switch::InstantAbilityCooldowns], &m_Switches[Switch::NoSlotRestrictions]},
                           {&m_GiveAllResearch, &m_GiveResources, &m_GiveCredits})
        , m_Switches{BoolDebugMenuItem(GAME_DEBUG_SWITCH_NAMES[I])...}
        , m_LagToServer(u"Fake Lag to Server", 100)
        , m_LagToClients(u"Fake Lag to Clients", 100)
        , m_LagOfCPU(u"Fake Lag of CPU", 1)
    {
        // The root has no entries yet at this point. The pointer leads into this very object, as
        // do the pages' links to their menu, so a copied menu would still refer to the first one.
        m_pCurrentPage = &m_Root;
    }

    // An index outside the enum is clamped to 0, so -1 and EnumSize both give the first label
    // instead of reading past the table.
    const char16_t* GameDebugMenu::GetSwitchName(int which)
    {
        return GAME_DEBUG_SWITCH_NAMES[Clamped(which)];
    }

    // Filling comes before the return, so a caller that walks the tree does not meet an empty
    // root, even if the menu was never opened.
    DebugMenuPage& GameDebugMenu::GetRoot()
    {
        BuildTree();
        return m_Root;
    }

    // Links the member entries into their pages. The order of the calls is the order on screen,
    // and an entry that is added nowhere cannot be reached from the menu.
    void GameDebugMenu::BuildTree()
    {
        if (m_IsTreeBuilt)
        {
            return;
        }
        // Set once for the life of the menu. Without it each opening and each drawn frame would
        // append all the entries again.
        m_IsTreeBuilt = true;
        // Pages are menu items themselves, so the same helper links submenus and leaves. Only
        // pointers are passed; the entries remain members of this object.
        const auto add = [](DebugMenuPage& page, std::initializer_list<DebugMenuItem2*> items) {
            for (DebugMenuItem2* item : items)
            {
                page.AddItem(item);
            }
        };
        // Returns the base pointer so that a switch can stand in the same list as pages and
        // actions of other types.
        const auto sw = [this](int which) -> DebugMenuItem2* { return &GetSwitch(which); };
        // Adds the switches from first to last, both included. This relies on the enum keeping the
        // switches of a page next to each other: a new enumerator placed inside a range shows up
        // on that page with no change here, and one placed between two ranges shows up nowhere.
        const auto range = [this](DebugMenuPage& page, int first, int last) {
            for (int which = first; which <= last; ++which)
            {
                page.AddItem(&GetSwitch(which));
            }
        };

        add(m_Root, {&m_ChangeGalaxy, &m_Overlays, &m_EntityInfo, &m_PlayerInfo, &m_Rendering, &m_Windows, &m_Camera,
                     &m_UserInput, &m_Sound, &m_Dump, &m_Settings, &m_Network});
        // Six entries in the order the constructor lists them, from build speed at 0 to the fleet
        // supply scalar at 5.
        ChangeGameSpeedDebugMenuItem* speed = m_GameSpeedItems;
        add(m_ChangeGalaxy, {&m_SetupQuickPlay, &m_Overrides, &m_ChangeEntity, &m_ChangePlayer, &m_ChangeAI,
                             &m_SpawnEntity, &m_SingleStep, &m_AutoSingleStep,
                             sw(MenuSwitch::TakeScreenShotOnSingleStep), &speed[0], &speed[1], &speed[2], &speed[3],
                             &speed[4], &speed[5]});
        // Added by hand because this switch has its own class and is not part of m_Switches, so no
        // range can reach it.
        m_Overrides.AddItem(&m_AllEntitiesDetected);
        // Indices 1 to 8, which makes eight switches. Index 0, the screenshot switch, was placed
        // on the "Change Galaxy" page above.
        range(m_Overrides, MenuSwitch::DamageDisabled, MenuSwitch::WeaponsDisabled);
        // Indices 9 to 12; the actions follow in the next call, so the page shows its switches
        // first.
        range(m_ChangeAI, MenuSwitch::AIDisabled, MenuSwitch::AIAlwaysAcceptAlliances);
        add(m_ChangeAI, {&m_ChangeAIItems[0], &m_ChangeAIItems[1], &m_GiveEnvoyBonus, &m_GiveQuest, &m_SendTaunt});
        add(m_ChangePlayer, {&m_ChangeActivePlayer, &m_ChangeActivePlayerIsAI, &m_ChangeRace, &m_ChangeColor,
                             &m_ChangeTheme, &m_ChangePicture, &m_GiveResources, &m_GiveCredits, &m_GiveAllResearch});
        add(m_ChangeEntity, {&m_Damage, &m_Kill, &m_KillAllPirates, &m_SpawnPirateRaid, &m_ColonizePlanet,
                             &m_GiveExperience, &m_GiveAllPlanetUpgrades, &m_RemoveAllBuffs, &m_PhysicsTestBed,
                             &m_ChangeAsteroids, &m_ChangeDustClouds, &m_RotateEntity});
        range(m_Overlays, MenuSwitch::ShowFPS, MenuSwitch::ShowEntityCreateCounts);
        // The range above stops one switch short of ShowMarketStatus so that the reset action can
        // stand directly below the counts it belongs to.
        add(m_Overlays, {&m_ResetEntityCreateCounts, sw(MenuSwitch::ShowMarketStatus)});
        range(m_Windows, MenuSwitch::ShowWindowAreas, MenuSwitch::ShowFrontEndStatus);
        add(m_Windows, {&m_ForceEscapeMenuNetworkStatus, &m_ShowLoadScreen});
        range(m_UserInput, MenuSwitch::ShowCursorHotSpot, MenuSwitch::AlternateZInterface);
        range(m_Camera, MenuSwitch::MinDistanceDisabled, MenuSwitch::ShowZoomPosition);
        add(m_Camera, {&m_StoreCameraPosition, &m_ResetCameraAngles, &m_ShakeCamera});
        for (DumpDebugMenuItem& item : m_DumpItems)
        {
            m_Dump.AddItem(&item);
        }
        // The one switch of this page, placed after the seven dump actions.
        m_Dump.AddItem(sw(MenuSwitch::DumpMultiPlayerUpdates));
        range(m_EntityInfo, MenuSwitch::ShowEntityInternals, MenuSwitch::ShowThreatenedFrontierPlanets);
        range(m_PlayerInfo, MenuSwitch::ShowMissionQueue, MenuSwitch::ShowPirates);
        // Added ahead of the range to keep the skybox page at the top.
        m_Rendering.AddItem(&m_ChangeSkybox);
        range(m_Rendering, MenuSwitch::ShowGreenScreen, MenuSwitch::ShowElevatorConnections);
        // ShowSounds and ShowMusic are also on the "Overlays" page, and the active player entry is
        // also on "Change Player". Both places point to the same object, so a change made on one
        // page shows on the other.
        add(m_Sound, {sw(MenuSwitch::ShowSounds), sw(MenuSwitch::ShowMusic), sw(MenuSwitch::ShowValidMusicTracks), &m_PlayEffectSound,
                      &m_PlayWeaponSound, &m_PlayDialogueSound, &m_PlayUISound, &m_PlayMusic, sw(MenuSwitch::SkipToNextTrack),
                      sw(MenuSwitch::PlayActivePlayerAnnouncement), &m_ChangeActivePlayer, sw(MenuSwitch::StopAllSounds),
                      &m_PlayStressTest});
        add(m_Network, {&m_LagToServer, &m_LagToClients, &m_LagOfCPU, sw(MenuSwitch::ServerMigrationBlockNewClients),
                        sw(MenuSwitch::ServerMigrationUseOldServer), sw(MenuSwitch::ForceShowSimulationValues)});
    }

    // Asks the game at each call instead of keeping a copy, so the answer follows the game from
    // one frame to the next.
    bool GameDebugMenu::IsLocked() const
    {
        return m_Game.IsNetworkGame();
    }

    void GameDebugMenu::RenderMenus()
    {
        if (IsLocked())
        {
            // Closing comes before both draws, so a menu left open when the game becomes a network
            // game is not drawn for even one more frame.
            g_DebugMenu.SetVisible(false);
            SetVisible(false);
        }
        g_DebugMenu.Render();
        if (IsVisible())
        {
            // The menu may have been made visible without ToggleGameDebugMenu; its pages would
            // then still be empty when drawn below.
            BuildTree();
        }
        DebugMenu2::Render();
    }

    void GameDebugMenu::OnGameStarted(bool isNetworkGame)
    {
        // These two are reset for every kind of game because tutorial steps also set them, and a
        // value left by a tutorial would carry over into the next game.
        SetDamageDisabled(false);
        SetSlotRestrictionsOff(false);
        // Outside network play the remaining switches keep their values, so a developer's setup
        // lasts from one game to the next.
        if (!isNetworkGame)
        {
            return;
        }
        SetVisible(false);
        g_DebugMenu.SetVisible(false);
        for (BoolDebugMenuItem& item : m_Switches)
        {
            // Writes the value instead of calling Execute, which performs one use of the entry and
            // so does not lead to a known state.
            item.m_Value = false;
        }
        // Not covered by the loop, since it lies outside m_Switches. Its Execute would also mark
        // orbit bodies as detected, so here too only the value is written.
        m_AllEntitiesDetected.m_Value = false;
        m_LagToServer.SetValue(0);
        m_LagToClients.SetValue(0);
        m_LagOfCPU.SetValue(0);
        // The engine's variables are stored apart from the switches, so clearing the switches does
        // not reach them.
        g_DebugMenu.ResetSimulationVariables();
    }

    // Backed by an engine variable, not by a switch, so IsOn has no index for it and the loop in
    // OnGameStarted does not clear it.
    bool GameDebugMenu::AreWinLostConditionsIgnored() const
    {
        return DebugVariables::GetBool(DebugVariable::IgnoreWinLostConditions);
    }

    bool GameDebugMenu::IsEngineDebugMenuOpen() const
    {
        return g_DebugMenu.IsVisible();
    }

    void GameDebugMenu::ToggleEngineDebugMenu()
    {
        // While locked the result is false whatever the menu's state, so this input can still
        // close the menu but cannot open it. Unlocked, it simply inverts the state.
        g_DebugMenu.SetVisible(!g_DebugMenu.IsVisible() && !IsLocked());
    }

    void GameDebugMenu::ToggleGameDebugMenu()
    {
        SetVisible(!IsVisible() && !IsLocked());
        // Tested after SetVisible, so the pages are filled only when the menu really opened and
        // not when it closed or was locked.
        if (IsVisible())
        {
            BuildTree();
        }
    }

    // Returns the value that holds afterwards. While locked nothing runs and the caller gets the
    // unchanged value, so it can report the true state either way. An index outside the enum acts
    // on switch 0, through the clamp in GetSwitch.
    bool GameDebugMenu::Toggle(int which)
    {
        BoolDebugMenuItem& item = GetSwitch(which);
        if (!IsLocked())
        {
            item.Execute(true);
        }
        return item.m_Value;
    }

    bool GameDebugMenu::ToggleDisableMinimumDistanceToTarget() { return Toggle(MenuSwitch::MinDistanceDisabled); }
    bool GameDebugMenu::TogglePlayerAI() { return Toggle(MenuSwitch::AIDisabled); }
    bool GameDebugMenu::ToggleAllEntitiesVisible() { return Toggle(MenuSwitch::AllEntitiesVisible); }
    void GameDebugMenu::ToggleShowEntityIDs() { Toggle(MenuSwitch::ShowEntityIDs); }
    // The argument is ignored here and in the next method: each call is one use of the switch, so
    // two calls in a row do not mean "set twice".
    void GameDebugMenu::ExecuteProfilerItem(int /*value*/) { Toggle(MenuSwitch::ShowProfiler); }
    void GameDebugMenu::ExecuteEntityStateItem(int /*value*/) { Toggle(MenuSwitch::ShowEntityInternals); }

    void GameDebugMenu::OnEngineMenuKey(MenuKey key, bool isDown)
    {
        // Keys count only while the engine's menu is on screen. The lock is tested as well,
        // because the menu is closed only at the next RenderMenus or game start and a key may
        // arrive before that.
        if (!g_DebugMenu.IsVisible() || IsLocked())
        {
            return;
        }
        switch (key)
        {
        case MenuKey::Increment:
            // isDown is handed on unchanged, here and below, so the engine's menu hears of presses
            // and releases alike.
            g_DebugMenu.OnIncrementKey(isDown);
            break;
        case MenuKey::Decrement:
            g_DebugMenu.OnDecrementKey(isDown);
            break;
        case MenuKey::Next:
            g_DebugMenu.OnNextKey(isDown);
            break;
        case MenuKey::Previous:
            g_DebugMenu.OnPreviousKey(isDown);
            break;
        }
    }

    bool GameDebugMenu::IsScreenshotToggleWhenHUDDisabled() const
    {
        return DebugVariables::GetBool(DebugVariable::EnableScreenshotToggleWhenHUDDisabled);
    }

    void GameDebugMenu::SetShowMoveToRenderer(bool isShown)
    {
        DebugVariables::SetBool(DebugVariable::ShowMoveToRenderer, isShown);
    }

    bool GameDebugMenu::IsTakeScreenshotsWithAllSkyboxesOn()
    {
        return DebugVariables::GetBool(DebugVariable::TakeScreenshotsWithAllSkyboxes);
    }

    void GameDebugMenu::SetHideSkybox(bool isHidden)
    {
        DebugVariables::SetBool(DebugVariable::HideSkybox, isHidden);
    }

    int GameDebugMenu::GetNameCount() const
    {
        // Before the entity system exists the list counts as empty instead of failing.
        return g_EntitySystem != nullptr ? g_EntitySystem->GetDefNames(AllDefNameEntitySystemHelper::List::Buffs).Size()
                                         : 0;
    }

    const char16_t* GameDebugMenu::GetName(int index) const
    {
        // Also guards the pointer used below: without an entity system the count is 0, so no index
        // passes. With three names, indices 0 to 2 pass and 3 gives the empty text.
        if (index < 0 || index >= GetNameCount())
        {
            return u"";
        }
        return g_EntitySystem->GetDefNames(AllDefNameEntitySystemHelper::List::Buffs)[index].GetText();
    }

    bool GameDebugMenu::IsCameraLocked() const { return DebugVariables::GetBool(DebugVariable::LockCamera); }

    bool GameDebugMenu::IsMeshForcedVisible(ForcedMesh kind) const
    {
        switch (kind)
        {
        case ForcedMesh::Star:
            return IsOn(Switch::ForceMeshVisibleStar);
        case ForcedMesh::Planet:
            return IsOn(Switch::ForceMeshVisiblePlanet);
        case ForcedMesh::Other:
            return IsOn(Switch::ForceMeshVisibleOther);
        }
        // Reached only by a value that matches none of the cases; such a mesh is not forced
        // visible.
        return false;
    }

    bool GameDebugMenu::IsEntityShieldShown(const Entity& entity) const
    {
        // Both conditions are needed, so turning the switch on shows nothing until an entity is
        // selected. The selection is asked only when the switch is on.
        return IsOn(Switch::ShowEntityShield) && g_Selection.IsSelected(&entity);
    }
}
