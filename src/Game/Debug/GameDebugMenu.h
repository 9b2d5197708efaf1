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
// are filled the first time the tree is used, and the self-filling pages
// (spawns, sounds, settings) make their entries at each opening. The
// entries reach the game through DebugMenuGame.

#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Engine/Debug/DebugMenu2.h"
#include "Engine/Debug/DebugMenuPage.h"
#include "Engine/Debug/DebugNameList.h"
#include "Engine/DirectX/ScreenShotDebugVariables.h"
#include "Engine/Sound/SoundDebugOptions.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Game/Debug/AIForceSendHostileFleetArrivedTauntDebugMenuItem.h"
#include "Game/Debug/AIGiveEnvoyBonusDebugMenuItem.h"
#include "Game/Debug/AIGiveQuestDebugMenuItem.h"
#include "Game/Debug/AIGiveRelationshipDebugMenuItem.h"
#include "Game/Debug/AutoSingleStepDebugMenuItem.h"
#include "Game/Debug/ChangeActivePlayerDebugMenuItem.h"
#include "Game/Debug/ChangeActivePlayerIsAIDebugMenuItem.h"
#include "Game/Debug/ChangeGameSpeedDebugMenuItem.h"
#include "Game/Debug/ChangePlayerColorDebugMenuItem.h"
#include "Game/Debug/ChangePlayerPictureDebugMenuItem.h"
#include "Game/Debug/ChangePlayerRaceDebugMenuItem.h"
#include "Game/Debug/ChangePlayerThemeDebugMenuItem.h"
#include "Game/Debug/ChangeSettingDebugMenuPage.h"
#include "Game/Debug/ChangeSkyboxDebugMenuPage.h"
#include "Game/Debug/ColonizePlanetDebugMenuItem.h"
#include "Game/Debug/DamageEntityDebugMenuItem.h"
#include "Game/Debug/DebugMenuState.h"
#include "Game/Debug/DoPhysicsTestBedDebugMenuItem.h"
#include "Game/Debug/DumpDebugMenuItem.h"
#include "Game/Debug/ForceAllEntitiesDetectedDebugMenuItem.h"
#include "Game/Debug/ForceEscapeMenuNetworkStatusActionDebugMenuItem.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Debug/GiveEntityExperienceDebugMenuItem.h"
#include "Game/Debug/GiveEntityMaxPlanetUpgradesDebugMenuItem.h"
#include "Game/Debug/GivePlayerCreditsDebugMenuItem.h"
#include "Game/Debug/GivePlayerMaxResearchLevelsDebugMenuItem.h"
#include "Game/Debug/GivePlayerResourcesDebugMenuItem.h"
#include "Game/Debug/KillAllPiratesDebugMenuItem.h"
#include "Game/Debug/KillEntityDebugMenuItem.h"
#include "Game/Debug/LagTimeDebugMenuItem.h"
#include "Game/Debug/NetworkFakeLag.h"
#include "Game/Debug/PlaySoundDebugMenuPage.h"
#include "Game/Debug/PlaySoundStressTestDebugMenuItem.h"
#include "Game/Debug/RemoveAllBuffsDebugMenuItem.h"
#include "Game/Debug/ResetCameraAnglesDebugMenuItem.h"
#include "Game/Debug/ResetEntityCreateCountsDebugMenuItem.h"
#include "Game/Debug/RotateEntityDebugMenuItem.h"
#include "Game/Debug/SelectPlanetLayerDebugMenuPage.h"
#include "Game/Debug/SetupQuickPlayDebugMenuItem.h"
#include "Game/Debug/ShakeCameraDebugMenuItem.h"
#include "Game/Debug/ShowLoadScreenDebugMenuItem.h"
#include "Game/Debug/SingleStepDebugMenuItem.h"
#include "Game/Debug/SpawnEntityRootPage.h"
#include "Game/Debug/SpawnPirateRaidDebugMenuItem.h"
#include "Game/Debug/StoreCameraPosDebugMenuItem.h"
#include "Game/Render/GalaxyViewDebugOptions.h"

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
        // What the escape menu shows in place of its network status (0: its own).
        int GetForcedEscapeMenuNetworkStatus() const { return m_ForceEscapeMenuNetworkStatus.GetValue(); }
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
        SpawnEntityRootPage m_SpawnEntity;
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
        SelectPlanetLayerDebugMenuPage m_ChangeAsteroids;
        SelectPlanetLayerDebugMenuPage m_ChangeDustClouds;
        PlaySoundDebugMenuPage m_PlayEffectSound;
        PlaySoundDebugMenuPage m_PlayWeaponSound;
        PlaySoundDebugMenuPage m_PlayDialogueSound;
        PlaySoundDebugMenuPage m_PlayUISound;
        PlaySoundDebugMenuPage m_PlayMusic;
        ChangeSkyboxDebugMenuPage m_ChangeSkybox;
        ChangeSettingDebugMenuPage m_Settings;
        // The dump entries, then the action entries, each in its page's order.
        DumpDebugMenuItem m_DumpItems[7];
        SingleStepDebugMenuItem m_SingleStep;
        AutoSingleStepDebugMenuItem m_AutoSingleStep;
        ChangeGameSpeedDebugMenuItem m_GameSpeedItems[6];
        // "Give Relationship", then "Take Relationship".
        AIGiveRelationshipDebugMenuItem m_ChangeAIItems[2];
        AIGiveQuestDebugMenuItem m_GiveQuest;
        AIGiveEnvoyBonusDebugMenuItem m_GiveEnvoyBonus;
        AIForceSendHostileFleetArrivedTauntDebugMenuItem m_SendTaunt;
        ChangeActivePlayerDebugMenuItem m_ChangeActivePlayer;
        ChangePlayerColorDebugMenuItem m_ChangeColor;
        GivePlayerResourcesDebugMenuItem m_GiveResources;
        GivePlayerCreditsDebugMenuItem m_GiveCredits;
        GivePlayerMaxResearchLevelsDebugMenuItem m_GiveAllResearch;
        // After the gifts it hands out.
        SetupQuickPlayDebugMenuItem m_SetupQuickPlay;
        ChangeActivePlayerIsAIDebugMenuItem m_ChangeActivePlayerIsAI;
        ChangePlayerRaceDebugMenuItem m_ChangeRace;
        ChangePlayerThemeDebugMenuItem m_ChangeTheme;
        ChangePlayerPictureDebugMenuItem m_ChangePicture;
        KillEntityDebugMenuItem m_Kill;
        KillAllPiratesDebugMenuItem m_KillAllPirates;
        SpawnPirateRaidDebugMenuItem m_SpawnPirateRaid;
        GiveEntityExperienceDebugMenuItem m_GiveExperience;
        GiveEntityMaxPlanetUpgradesDebugMenuItem m_GiveAllPlanetUpgrades;
        RemoveAllBuffsDebugMenuItem m_RemoveAllBuffs;
        RotateEntityDebugMenuItem m_RotateEntity;
        DamageEntityDebugMenuItem m_Damage;
        ColonizePlanetDebugMenuItem m_ColonizePlanet;
        DoPhysicsTestBedDebugMenuItem m_PhysicsTestBed;
        ResetEntityCreateCountsDebugMenuItem m_ResetEntityCreateCounts;
        ForceEscapeMenuNetworkStatusActionDebugMenuItem m_ForceEscapeMenuNetworkStatus;
        ShowLoadScreenDebugMenuItem m_ShowLoadScreen;
        StoreCameraPosDebugMenuItem m_StoreCameraPosition;
        ResetCameraAnglesDebugMenuItem m_ResetCameraAngles;
        ShakeCameraDebugMenuItem m_ShakeCamera;
        PlaySoundStressTestDebugMenuItem m_PlayStressTest;
        ForceAllEntitiesDetectedDebugMenuItem m_AllEntitiesDetected;
        BoolDebugMenuItem m_Switches[Switch::EnumSize];
        LagTimeDebugMenuItem m_LagToServer;
        LagTimeDebugMenuItem m_LagToClients;
        LagTimeDebugMenuItem m_LagOfCPU;
    };
}
