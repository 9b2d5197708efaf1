#pragma once
// The game's developer menu: a fixed tree of pages whose leaves are actions
// and on/off switches, drawn over everything by DebugMenu2. The switches are
// the game's debug flags: the galaxy, the user actions, the network, the
// window kit, the sound system and the device layer read them through the
// narrow interfaces this object answers, which the game object installs at
// start-up and takes back at shut-down. The game object owns the one menu;
// the menu changes this machine's state directly and sends no command.
//
// Developer powers are for single player only. While the game is played
// over the network neither this menu nor the engine's opens (an open one
// closes) and the global debug inputs change nothing; starting such a game
// turns every switch off, the lags to 0 and the engine variables the
// simulation reads back to their first values, so every machine simulates
// the same rules. Starting any other game turns "Damage Disabled" and "No
// Slot Restrictions" off.
//
// Built with the game object without allocating: the pages' entry lists
// are filled the first time the tree is used.

#include "Engine/DirectX/ScreenShotDebugVariables.h"
#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Engine/Debug/DebugMenu2.h"
#include "Engine/Debug/DebugMenuPage.h"
#include "Engine/Debug/DebugNameList.h"
#include "Engine/Sound/SoundDebugOptions.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Game/Debug/DebugMenuState.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Render/GalaxyViewDebugOptions.h"
#include "Game/Debug/LagTimeDebugMenuItem.h"
#include "Game/Debug/DumpDebugMenuItem.h"
#include "Game/Debug/LaterDebugMenuItem.h"
#include "Game/Debug/NetworkFakeLag.h"

#include <utility>

namespace Kvar
{
    class GalaxyGame;

    class GameDebugMenu final : public DebugMenu2,
                                public GalaxyDebugSwitches,
                                public DebugMenuState,
                                public NetworkFakeLag,
                                public WindowDebugOptions,
                                public SoundDebugOptions,
                                public ScreenShotDebugVariables,
                                public GalaxyViewDebugOptions,
                                public DebugNameList
    {
    public:
        // The switches, in the order of the pages that list them.
        struct Switch
        {
            enum Enum : int
            {
                TakeScreenShotOnSingleStep,
                // "Overrides".
                DamageDisabled,
                HyperspaceDisabled,
                InstantBuildTimes,
                InstantAbilityCooldowns,
                NoSlotRestrictions,
                InfiniteAntiMatter,
                MaxPlanetPopulation,
                WeaponsDisabled,
                // "Change AI".
                AIDisabled,
                AutoCastDisabled,
                AutoAttackDisabled,
                AIAlwaysAcceptAlliances,
                // "Overlays".
                ShowFPS,
                ShowProfiler,
                ShowMemory,
                ShowEntityTypeCounts,
                ShowTimes,
                ShowNetworkState,
                ShowCommands,
                ShowClientUpdateStatus,
                ShowEffectStats,
                ShowParticleStats,
                ShowBloomCompositionSteps,
                ShowShaders,
                ShowDirect3DSetup,
                ShowTextures,
                ShowSounds,
                ShowMusic,
                ShowEntityCreateCounts,
                ShowMarketStatus,
                // "Windows".
                ShowWindowAreas,
                ShowWindowStatus,
                ShowWindowOverlay,
                ShowWindowTabOrder,
                ShowBrushesUnderCursor,
                ShowBrushesRendered,
                ShowFrontEndStatus,
                // "User Input".
                ShowCursorHotSpot,
                ShowMeshPicking,
                ShowXInputStatus,
                OutputConsoleSelection,
                AlternateZInterface,
                // "Camera".
                MinDistanceDisabled,
                ShowCameraState,
                ShowStoredPosition,
                ShowZoomPosition,
                // "Dump".
                DumpMultiPlayerUpdates,
                // "Entity Info".
                ShowEntityInternals,
                ShowSpatialSphere,
                ShowBoundingBox,
                ShowEntityShield,
                ShowFarOrbitSphere,
                ShowMovementState,
                ShowMovementPath,
                ShowFormationConnections,
                ShowFleetConnections,
                ShowPhysicsVelocity,
                ShowPhysicsDestination,
                ShowPhysicsOther,
                ShowOrders,
                ShowTargetLines,
                ShowPreAutoAttackPositions,
                ShowHangarPoints,
                ShowWeaponState,
                ShowWeaponRanges,
                ShowAsteroids,
                ShowDustClouds,
                ShowCollisionBubbles,
                ShowPointOfApproach,
                ShowDistances,
                ShowEntryVehiclePositions,
                ShowEntityIDs,
                ShowMeshPoints,
                ShowIShipBuilderInfo,
                ShowClosestColonizeablePlanets,
                ShowClosestAttackablePlanets,
                ShowThreatenedFrontierPlanets,
                // "Player Info".
                ShowMissionQueue,
                ShowFleetComparison,
                ShowCombatState,
                ShowEconomy,
                ShowSpending,
                ShowBuildLists,
                ShowResearch,
                ShowDiplomacyAI,
                ShowPirates,
                // "Rendering".
                ShowGreenScreen,
                AllEntitiesVisible,
                ForceMeshVisibleStar,
                ForceMeshVisiblePlanet,
                ForceMeshVisibleOther,
                ShowBottomBar,
                ShowTopBar,
                ShowChatWindow,
                ShowPlaybackWindow,
                ShowLinearPathEffects,
                ShowElevatorConnections,
                // "Sound".
                ShowValidMusicTracks,
                SkipToNextTrack,
                PlayActivePlayerAnnouncement,
                StopAllSounds,
                // "Network".
                ServerMigrationBlockNewClients,
                ServerMigrationUseOldServer,
                ForceShowSimulationValues,
                EnumSize,
            };
        };

        explicit GameDebugMenu(const GalaxyGame& game);
        ~GameDebugMenu() override = default;

        BoolDebugMenuItem& GetSwitch(int which) { return m_Switches[Clamped(which)]; }
        bool IsOn(int which) const { return m_Switches[Clamped(which)].m_Value; }
        // The tree's pages, filled on first use.
        DebugMenuPage& GetRoot();
        LagTimeDebugMenuItem& GetLagToServer() { return m_LagToServer; }
        LagTimeDebugMenuItem& GetLagToClients() { return m_LagToClients; }
        LagTimeDebugMenuItem& GetLagOfCPU() { return m_LagOfCPU; }
        BoolDebugMenuItem& GetAllEntitiesDetected() { return m_AllEntitiesDetected; }
        // Whether the game is played over the network now.
        bool IsLocked() const;

        // The engine's menu, then this one, on top of the frame; either is
        // closed first while the game is played over the network.
        void RenderMenus();
        // The start-game command: a networked game turns every power off.
        void OnGameStarted(bool isNetworkGame);
        // What the "Dump" page's entries write (the game's own).
        void SetDumps(DebugDumps* dumps, GameWatchedFiles* watchedFiles)
        {
            for (DumpDebugMenuItem& item : m_DumpItems)
            {
                item.SetDumps(dumps, watchedFiles);
            }
        }
        // "Fake Lag of CPU": the multiplayer tick's sleep.
        int GetCPULagMilliseconds() const { return m_LagOfCPU.GetValue(); }

        // GalaxyViewDebugOptions: "LockCamera" is the engine's variable, the
        // shield shows on a selected entity.
        bool IsCameraLocked() const override;
        bool IsMinimumDistanceDisabled() const override { return IsOn(Switch::MinDistanceDisabled); }
        bool IsMeshForcedVisible(ForcedMesh kind) const override;
        bool IsEntityShieldShown(const Entity& entity) const override;
        bool IsElevatorConnectionsShown() const override { return IsOn(Switch::ShowElevatorConnections); }

        // GalaxyDebugSwitches.
        bool IsDamageDisabled() const override { return IsOn(Switch::DamageDisabled); }
        void SetDamageDisabled(bool disabled) override { GetSwitch(Switch::DamageDisabled).m_Value = disabled; }
        void SetSlotRestrictionsOff(bool off) override { GetSwitch(Switch::NoSlotRestrictions).m_Value = off; }
        bool AreBuildTimesInstant() const override { return IsOn(Switch::InstantBuildTimes); }
        bool IsMaxPlanetPopulationOn() const override { return IsOn(Switch::MaxPlanetPopulation); }
        bool AreAbilityCooldownsInstant() const override { return IsOn(Switch::InstantAbilityCooldowns); }
        bool IsAntiMatterInfinite() const override { return IsOn(Switch::InfiniteAntiMatter); }
        bool IsAutoCastDisabled() const override { return IsOn(Switch::AutoCastDisabled); }
        bool ShowsSimulationValuesOnly() const override { return IsOn(Switch::ForceShowSimulationValues); }
        bool IsForceShowSimulationValues() const override { return IsOn(Switch::ForceShowSimulationValues); }
        bool AreSlotRestrictionsOff() const override { return IsOn(Switch::NoSlotRestrictions); }
        bool AreUpgradeSlotsUnrestricted() const override { return IsOn(Switch::NoSlotRestrictions); }
        bool IsHyperspaceDisabled() const override { return IsOn(Switch::HyperspaceDisabled); }
        bool AreAllEntitiesVisible() const override { return IsOn(Switch::AllEntitiesVisible); }
        bool AreAllEntitiesDetected() const override { return m_AllEntitiesDetected.m_Value; }
        bool IsAIDisabled() const override { return IsOn(Switch::AIDisabled); }
        bool AlwaysAcceptAlliances() const override { return IsOn(Switch::AIAlwaysAcceptAlliances); }
        bool IsAutoAttackDisabled() const override { return IsOn(Switch::AutoAttackDisabled); }
        bool AreWeaponsDisabled() const override { return IsOn(Switch::WeaponsDisabled); }
        bool AreWinLostConditionsIgnored() const override;

        // DebugMenuState.
        bool IsGameDebugMenuOpen() const override { return IsVisible(); }
        bool IsEngineDebugMenuOpen() const override;
        bool IsProfilerVisible() const override { return IsOn(Switch::ShowProfiler); }
        void ToggleEngineDebugMenu() override;
        void ToggleGameDebugMenu() override;
        bool ToggleDisableMinimumDistanceToTarget() override;
        bool TogglePlayerAI() override;
        bool ToggleAllEntitiesVisible() override;
        void ToggleShowEntityIDs() override;
        void ExecuteProfilerItem(int value) override;
        void ExecuteEntityStateItem(int value) override;
        void OnEngineMenuKey(MenuKey key, bool isDown) override;
        bool IsScreenshotToggleWhenHUDDisabled() const override;
        void SetShowMoveToRenderer(bool isShown) override;

        // NetworkFakeLag.
        float GetLagToServerMilliseconds() const override { return float(m_LagToServer.GetValue()); }
        float GetLagToClientsMilliseconds() const override { return float(m_LagToClients.GetValue()); }

        // WindowDebugOptions: no entry shows the focus outline.
        bool IsWindowOutlineShown() const override { return IsOn(Switch::ShowWindowAreas); }

        // SoundDebugOptions.
        bool IsStopAllSoundsRequested() const override { return IsOn(Switch::StopAllSounds); }
        void ClearStopAllSoundsRequest() override { GetSwitch(Switch::StopAllSounds).m_Value = false; }
        bool IsShowValidMusicTracksOn() const override { return IsOn(Switch::ShowValidMusicTracks); }

        // ScreenShotDebugVariables.
        bool IsTakeScreenshotsWithAllSkyboxesOn() override;
        void SetHideSkybox(bool isHidden) override;

        // DebugNameList: the buff definitions' names the game loaded, for
        // the engine menu's "ApplyBuffSelectType".
        int GetNameCount() const override;
        const char16_t* GetName(int index) const override;

        static const char16_t* GetSwitchName(int which);

    private:
        template <std::size_t... I>
        GameDebugMenu(const GalaxyGame& game, std::index_sequence<I...>);

        static int Clamped(int which) { return which >= 0 && which < Switch::EnumSize ? which : 0; }
        void BuildTree();
        // The global inputs act only while no network game runs.
        bool Toggle(int which);

        const GalaxyGame& m_Game;
        bool m_IsTreeBuilt = false;

        DebugMenuPage m_Root;
        DebugMenuPage m_ChangeGalaxy;
        DebugMenuPage m_ChangeEntity;
        DebugMenuPage m_ChangePlayer;
        DebugMenuPage m_SpawnEntity;
        DebugMenuPage m_Overrides;
        DebugMenuPage m_ChangeAI;
        DebugMenuPage m_Overlays;
        DebugMenuPage m_Windows;
        DebugMenuPage m_Dump;
        DebugMenuPage m_UserInput;
        DebugMenuPage m_Camera;
        DebugMenuPage m_EntityInfo;
        DebugMenuPage m_PlayerInfo;
        DebugMenuPage m_Rendering;
        DebugMenuPage m_Sound;
        DebugMenuPage m_Network;
        // Neutral until V10: the self-filling pages stay empty.
        DebugMenuPage m_ChangeAsteroids;
        DebugMenuPage m_ChangeDustClouds;
        DebugMenuPage m_PlayEffectSound;
        DebugMenuPage m_PlayWeaponSound;
        DebugMenuPage m_PlayDialogueSound;
        DebugMenuPage m_PlayUISound;
        DebugMenuPage m_PlayMusic;
        DebugMenuPage m_ChangeSkybox;
        DebugMenuPage m_Settings;
        // The dump entries, then the action entries, each in its page's order.
        DumpDebugMenuItem m_DumpItems[7];
        LaterDebugMenuItem m_ChangeGalaxyItems[9];
        LaterDebugMenuItem m_ChangeAIItems[5];
        LaterDebugMenuItem m_ChangePlayerItems[9];
        LaterDebugMenuItem m_ChangeEntityItems[10];
        LaterDebugMenuItem m_OverlayItems[1];
        LaterDebugMenuItem m_WindowItems[2];
        LaterDebugMenuItem m_CameraItems[3];
        LaterDebugMenuItem m_SoundItems[1];
        BoolDebugMenuItem m_AllEntitiesDetected;
        BoolDebugMenuItem m_Switches[Switch::EnumSize];
        LagTimeDebugMenuItem m_LagToServer;
        LagTimeDebugMenuItem m_LagToClients;
        LagTimeDebugMenuItem m_LagOfCPU;
    };
}
