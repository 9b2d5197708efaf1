#pragma once
// The real galaxy with what the tests add. Its systems are started (no
// generator; no pip clouds until a test starts the galaxy's). The test world
// makes every entity itself (from kinds, from a definition name, or adopted)
// and hands it to the galaxy with its type (the definition's, a player for a
// player part, else one its kinds stand for): outside a tick it is
// registered with the systems at once, inside a tick, a step or a release
// flush at the flush that ends it. IDs start at 1. Find and Entities() go
// through the galaxy's index: Find answers a registered entity until it is
// destroyed (its release asked for or not), Entities() lists the registered
// ones in creation order.
//
// A release goes through the galaxy's release flush (ProcessReleases), whose
// removal steps take the entity out of every system; the first of them,
// OnEntityReleased, has the test doubles let go of what they hold of it
// (what the game's classes drop in their own release). The galaxy then hands
// it back to the world, which destroys it.
//
// What only the tests have: test players 0 to playerCount - 1 (outside the
// type lists, IDs from PLAYER_ENTITY_ID), the local player, gameplay
// constants the test sets, the sensor frame, the later subsystems' switches
// and recorders (a recorder over a real operation records, then calls it),
// both of Core's random streams seeded by the test, the game events posted
// and the sync log written. It is the running galaxy while it lives, and its
// game time starts at tick 0 (the time system's is put back when it goes).
// Its players' owned lists are kept by the galaxy's ownership and release
// steps (every owner change reaches every player's PlayerEntities, every
// release takes the entity out of them).
//
//     TestWorld world(2);                                     // two players
//     TestEntity& star = world.Create(TestKind::Star);
//     TestEntity& ship = world.Create(TestKind::Frigate);
//     ship.SetParent(&star);
//
// Entities are also made by definition name, from the definitions of
// g_EntitySystem (TestDefinitions): the class registered for the
// definition's type builds it.
//
//     TestEntity& scout = world.Create<TestEntity>(u"Frigate_Scout");
//
// Write and Read are the galaxy's saved form: its rows with every entity in
// ID order (one made from kinds saves its kinds and mass after its empty
// definition name). Read stops the empty world first, as a saved game is
// read into a stopped galaxy, registers the test players under their IDs,
// reads the galaxy, fixes the saved pointers up (the galaxy's post-load
// pass) and rebuilds the derived state and the owners, as the saved-game
// reader does. GetCheckSum is the galaxy's full checksum; the sync log
// holds the entities' own lines in the galaxy's dump order. The test
// classes save and sum through TestSavedState (their IArchive and
// ICheckSum), the game's through their own.
//
// A world goes quietly: its destructor drops every report of the teardown.
// ReleaseAll (which a fixture whose definitions go first calls itself) has
// the players' lists let go of every entity and squads, owners, planets and
// modules let go of each other, then releases the entities type by type in
// the galaxy's shut-down order (ShutdownReleaseOrder.h) and every other
// entity after them (units before their wells, pip clouds, players last);
// then Galaxy::Shutdown ends it. A fixture keeps its world after (below) the
// definitions its entities were made from.
//
// Tick runs the galaxy's buff step, then its damage step (see DamageStep):
// buffs applied since the last tick are merged into their containers, then every container (in creation order)
// updates its buffs with the tick's length; then the tick's flushes
// register what was made and release what was let go (a released buff leaves
// its owner's container, and no buff keeps pointing at a released entity).
//
// Tests make buffs with TestBuff over the game's BuffDef (definitions written
// from a record built in the test, TestBuffFile.h); a TestEntity made with
// TestKind::Buffs carries a container, saved and checksummed with it and
// writing its "BC:" sync-log line. The test players' entity IDs from
// TestWorld::PLAYER_ENTITY_ID let saved pointers to them load.
//
// TestKind::Damage gives a TestEntity real damage, statistics, scuttling and
// (with a star base or module kind) construction over time, saved and
// checksummed with it; TestWorld::Tick runs the damage step (fast and slow
// updates, UpdateDead, detaching the dead) and the debris step after the buff
// step. Debris pieces are the Debris class made from the "Debris" definition
// through the galaxy's CreateEntity (CreateDebrisPiece,
// src/Game/Galaxy/DebrisCreation.h), so a test that kills a unit with debris
// loads that definition. A unit drawn in a frame renews its buffs' persistent
// effects (IBuffContainer::KeepBuffEffectsAlive) from its UpdateMeshState.
//
// TestKind::AntiMatter and TestKind::Abilities give a TestEntity a pool and
// the five slots (abilityContainerDefinition), saved and checksummed with it;
// tests/Support/TestAbility.h is the ability entity over the game's
// AbilityDef, whose file RecordFileBody writes from a record built in the
// test.
//
// In the tests a TestEntity with isSquadOwner carries squads
// (squadOwnerDefinition, maxNumSquads); squads and fighters come from "Squad"
// and "Fighter" definitions (TestEntityDef::squadDefinition,
// fighterDefinition) or from TestKind::Squad and TestKind::Fighter.
// TestWorld::SquadStep and SquadLastKnownBasesStep are the galaxy's squad step
// and last known bases.
//
// Entities are handed in through AddCreatedEntity; releases end in
// DestroyEntity. OnEntityReleased clears only what test doubles hold (test
// entities' vehicles, cargo parts, ports' and refineries' lists, upgrades; a
// test fleet or formation member leaves its group). Its steps call the
// systems' operations. The shut-down order is SHUTDOWN_RELEASE_ORDER, the one
// list Galaxy::Shutdown walks too. Read runs Galaxy::Read, ResolveFixups
// (PostLoadEntities), then RecalculateDerivedState and RefreshEntityOwners.
// An entity made from kinds saves its kinds and mass through the galaxy's
// protected WriteUndefinedEntity/CreateUndefinedEntity. CaptureSyncLog writes
// the entities' lines in the dump order. A galaxy being read ignores settings
// notices, so a load keeps the stars' saved skyboxes; a container writes
// buffs still pending a merge after its merged ones.
//
// GetPlayerCount counts test players or the player system's players. Its
// sensorFrame is opt-in (unset, the sensor system answers);
// isFullVisibilityEnabled is the "All Entities Visible" switch; its local
// player is the active player. TestWorld::StartUp(setup) runs the generator
// into a world made without test players (the player system holds the setup);
// tests/Support/MiniGalaxy.h is a two-star, six-planet, three-race fixture
// with a random-map setup.

#include "Engine/Archive/Archivable.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/GalaxyViewData.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"
#include "Support/TestConstants.h"
#include "Support/TestEntity.h"
#include "Support/TestGameEvents.h"
#include "Support/TestPlayer.h"
#include "Support/TestSyncLog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    class GalaxyScenarioDef;
    class GalaxySetup;
}

namespace Kvar::Test
{
    // The world answers what later subsystems answer itself (the switches and
    // recorders below) and installs itself in its galaxy for each of them.
    class TestWorld final : public Galaxy,
                            public GalaxyGame,
                            public GalaxyGameOptions,
                            public GalaxyDebugSwitches,
                            public GalaxyHudNotices,
                            public GalaxyChatMessages,
                            public GalaxySelectionNotices,
                            public GalaxyTutorialNotices,
                            public GalaxyViewData
    {
    public:
        // The entity ID of player 0; the others follow.
        static constexpr int PLAYER_ENTITY_ID = 100000;

        explicit TestWorld(int playerCount = 0, int seed = 1);
        ~TestWorld() override;

        TestEntity& Create(unsigned kinds, float mass = 1.0f);
        // One of many that share a set of definition parts (a benchmark's
        // crowd); the set must outlive the world's entities.
        TestEntity& Create(unsigned kinds, TestEntityDefinitionParts& sharedParts);
        // By definition name; NULL (reported) for a name without a
        // definition or a type without a class.
        Entity* Create(const char16_t* definitionName);
        // The same, of a class the test knows the definition's type has;
        // another class fails the test.
        template <class Class>
        Class& Create(const char16_t* definitionName);
        // As a load makes them: under a given ID.
        TestEntity& CreateWithID(unsigned kinds, float mass, int entityID);
        Entity* CreateWithID(const char16_t* definitionName, int entityID);
        // A new galaxy built into the world by the galaxy generator from the
        // setup and the scenario definitions (scenarioDef), for the players
        // of the setup the player system holds (SetPlayerSetup); false,
        // with nothing made, when the scenario cannot be had. The world is
        // made without test players for it (TestWorld(0)); MiniGalaxy
        // (Support/MiniGalaxy.h) holds a small galaxy's records.
        bool StartUp(const GalaxySetup& setup);
        // An entity the test made itself (a player of its own), registered
        // and owned by the world from now on.
        Entity& Adopt(std::unique_ptr<Entity> entity) { return Add(std::move(entity), GetNextEntityID()); }
        // The live entity of the ID, its release asked for or not; NULL for
        // an ID no registered entity has.
        Entity* Find(int entityID) const;
        TestPlayer& Player(int index) { return *m_Players[index]; }
        // The test players alone (GetPlayerCount counts the player system's too).
        int GetTestPlayerCount() const { return int(m_Players.size()); }
        AllPlayerOrbitBodyInfo& Knowledge(Entity& orbitBody);
        // An alliance change: every orbit body's attackable lists again.
        void RebuildAttackableLists();
        // Every registered entity, in creation order.
        std::vector<Entity*> Entities() const { return GetRegisteredEntities(); }
        // The teardown's quiet release of every entity (squads, owners,
        // planets and modules let go of each other first), for a fixture
        // whose definitions go before its world.
        void ReleaseAll();

        // The buff, damage and debris steps, the flushes, then the time
        // system's tick + 1 and game seconds + 0.01.
        void Tick();
        // The galaxy's buff step alone: the merge, then every living
        // container's update.
        void BuffStep(float timeStep);
        // The damage step: the fast and the slow update of every entity with
        // damage (a test entity only with TestKind::Damage), every dead
        // entity's UpdateDead, then the galaxy's dead-entity pass takes the
        // newly dead out of the systems of the living.
        void DamageStep(float timeStep);
        const EntityList& DeadEntities() const;
        // The debris system's step: each tick every piece (made from the
        // "Debris" definition, see SpawnDebris) moves and an expired one is
        // released.
        void DebrisStep();
        // Tick until the game time reaches the seconds (rounded to ticks).
        void TickUntil(double seconds);
        int GetTickCount() const { return m_TickCount; }

        // The galaxy's motion passes over every entity in creation order: the
        // movement step, the dynamics pass with dt, then the collision pass
        // of every planet and star (looking ahead when asked).
        void MotionStep(float dt, bool lookAhead);
        // Every entity's orders updated with the elapsed time, in creation order.
        void OrderStep(float elapsed);
        // The entry vehicles' update when the world's tick count is a multiple of 10.
        void EntryVehicleStep();
        // The galaxy's squad step, in creation order: every squad owner that
        // holds squads updates, then every squad (its scuttle countdown,
        // decay without owner, expired illusions, parent).
        void SquadStep(float elapsed);
        // Every squad's last known basis from its first undocked fighter,
        // else its owner.
        void SquadLastKnownBasesStep();

        // The bounding spheres are not saved: a load refreshes them, and so
        // does the save harness on the world it saves.
        void RefreshBoundingSpheres();
        // The galaxy's full checksum.
        uint32_t GetCheckSum() const { return Galaxy::GetCheckSum(true); }
        // The entities' sync-log lines in the galaxy's dump order (type
        // order, then list order; the log's earlier text is dropped first).
        std::string CaptureSyncLog();
        // The galaxy's whole dump (Galaxy::DumpCheckSums: its own lines, the
        // players' and their computer players', then the entities').
        std::string CaptureGalaxyDump();

        // Galaxy and what later subsystems answer
        // Every player: the test players, or those the player system made.
        int GetPlayerCount() const override;
        PlayerSystem* GetPlayerSystem() const override { return &playerSystem; }
        const EntityList* GetPlayerEntities() const override { return &m_PlayerEntities; }
        void OnActivePlayerChanged() override { ++activePlayerChanges; }
        // The galaxy's first removal step (the game's): the test doubles let
        // go of what they hold of the entity, while it still stands in its well.
        void OnEntityReleased(Entity& entity) override;
        // Entities made while the releases go register once they are done.
        void ProcessReleases() override;
        Entity* GetPlayer(int playerIndex) const override;
        int GetLocalPlayerIndex() const override { return localPlayerIndex; }
        // The local viewer is the local player.
        int GetActivePlayerIndex() const override { return localPlayerIndex; }
        // "All Entities Visible".
        bool AreAllEntitiesVisible() const override { return isFullVisibilityEnabled; }
        const PlayerSetup* GetPlayerSetup() const override { return &playerSetup; }
        void OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex) override;
        void OnSelectionChanged() override { ++selectionChanges; }
        void RefreshActionGrid() override { ++actionGridRefreshes; }
        void OnLastAbilityPointSpent(Entity& capitalShip) override
        {
            lastAbilityPointShips.push_back(capitalShip.GetEntityID());
        }
        bool IsAutomaticFormationOn() const override { return isAutomaticFormationOn; }
        const GameplayConstants* GetGameplayConstants() const override { return &constants; }
        unsigned int GetSensorFrame() const override { return sensorFrame ? *sensorFrame : Galaxy::GetSensorFrame(); }
        bool IsOrbitBodyViewOffsetEnabled() const override { return isViewOffsetEnabled; }
        Entity* CreateEntity(const EntityDefName& name) override;
        void OnEntityPhasedOut(Entity& entity) override
        {
            phasedOut.push_back(entity.GetEntityID());
            Galaxy::OnEntityPhasedOut(entity);
        }
        // Records "<dead ID> <mesh name>" per piece, then the galaxy's debris
        // system makes them.
        void SpawnDebris(Entity& entity) override;
        bool IsDamageDisabled() const override { return isDamageDisabled; }
        void SetDamageDisabled(bool disabled) override { isDamageDisabled = disabled; }
        bool AreBuildTimesInstant() const override { return areBuildTimesInstant; }
        bool IsMaxPlanetPopulationOn() const override { return isMaxPlanetPopulationOn; }
        bool AreAbilityCooldownsInstant() const override { return areAbilityCooldownsInstant; }
        bool IsAntiMatterInfinite() const override { return isAntiMatterInfinite; }
        bool IsAutoCastDisabled() const override { return isAutoCastDisabled; }
        bool ShowsSimulationValuesOnly() const override { return showsSimulationValuesOnly; }
        bool AreSlotRestrictionsOff() const override { return areSlotRestrictionsOff; }
        void SetSlotRestrictionsOff(bool off) override { areSlotRestrictionsOff = off; }
        bool AreUpgradeSlotsUnrestricted() const override { return areUpgradeSlotsUnrestricted; }
        // Recorded: "spawn <player> <well ID> <min> <max> <delay> <kind>";
        // then spawned.
        void SpawnShips(const SpawnShipsWithInternalFleetPoints& ships, int playerIndex, Entity& gravityWell,
                        float minFleetPoints, float maxFleetPoints, float scale, float arrivalDelay,
                        int hyperspaceSpawnType) override;
        // Counted; the galaxy's detection pass, then the pip cloud refill.
        void UpdateVisibility() override;
        int GetFleetTypeAt(int, const Entity&) const override { return fleetType; }
        const char16_t* GetFleetTypeText(int) const override { return u"Fleet"; }
        // The galaxy's route finder answers unless the test scripts the
        // answer (isPathScripted, findPath), for a caller's reaction to a code.
        int FindPath(EntityList& route, const PathFinderParams& params) override;
        bool IsHyperspaceDisabled() const override { return isHyperspaceDisabled; }
        // "AI Disabled".
        bool IsAIDisabled() const override { return isAIDisabled; }
        bool isAIDisabled = false;
        // The tutorial's notices are recorded, then reach the galaxy's own runner.
        void OnTutorialHyperspaceBegun(int playerIndex) override
        {
            tutorial.push_back("begun " + std::to_string(playerIndex));
            GetTutorial().OnTutorialHyperspaceBegun(playerIndex);
        }
        void OnTutorialHyperspaceExited(int playerIndex) override
        {
            tutorial.push_back("exited " + std::to_string(playerIndex));
            GetTutorial().OnTutorialHyperspaceExited(playerIndex);
        }
        void OnUserActionExecuted(int userInputID) override { GetTutorial().OnUserActionExecuted(userInputID); }
        void OnGalaxyStartup() override { GetTutorial().OnGalaxyStartup(); }
        void OnGalaxyShutdown() override { GetTutorial().OnGalaxyShutdown(); }
        const EntityList& ShipsInHyperspace() const { return *GetShipsInHyperspace(); }
        bool IsForceShowSimulationValues() const override { return forceShowSimulationValues; }
        bool IsNetworkGame() const override { return isNetworkGame; }
        bool IsPlayingBackRecording() const override { return isPlayingBackRecording; }
        bool IsPlaybackAllVisible() const override { return isPlaybackAllVisible; }
        bool HasHostMigrated() const override { return hasHostMigrated; }
        bool AreWinLostConditionsIgnored() const override { return areWinLostConditionsIgnored; }
        void OnPlayerWon(int playerIndex) override { endOfGame.push_back("achievement won " + std::to_string(playerIndex)); }
        void OpenGameOverWindow() override { endOfGame.push_back("game over"); }
        void RebuildPlayerScreen() override { endOfGame.push_back("player screen"); }
        // The player screen's quest notice: the sender of each quest the local player received.
        void OnQuestReceived(int senderIndex) override { questNotices.push_back(senderIndex); }
        // The alliance notices: each (player, other) pair whose alliance changed.
        void OnAllianceChanged(int playerIndex, int otherIndex) override
        {
            allianceNotices.push_back({playerIndex, otherIndex});
        }
        void OnAllianceChangedAttackSystem() override
        {
            ++attackSystemAllianceNotices;
            Galaxy::OnAllianceChangedAttackSystem();
        }
        void OnAllianceChangedOrbitSystem() override
        {
            ++orbitSystemAllianceNotices;
            Galaxy::OnAllianceChangedOrbitSystem();
        }
        // Records "<rebel index> <planet ID> <strength>", then spawns.
        void SpawnRebellion(const RebellionInfo& info, int rebelPlayerIndex, Entity& planet) override;
        // Records "<event> <definition name> <player index>" ("<event>  <player
        // index>" for a report without a name, "<event>  -" for one of nothing).
        void NotifyTutorialEvent(int event, const EntityDefName& name, int playerIndex) override;
        void NotifyTutorialPlayerEvent(int event, int playerIndex) override;
        void RaiseTutorialEvent(int event) override;
        // The economy's seams: a market and pirate raids the test owns (none
        // by default; without its own the galaxy's, if it has them), and
        // whether the game's simulation has started.
        Market* GetMarket() const override { return market != nullptr ? market : Galaxy::GetMarket(); }
        PirateRaidSystem* GetPirateRaidSystem() const override
        {
            return pirateRaids != nullptr ? pirateRaids : Galaxy::GetPirateRaidSystem();
        }
        TestGameEvents& GameEvents() { return m_GameEvents; }
        TestSyncLog& SyncLog() { return m_SyncLog; }

        // Archivable: the galaxy's saved form (Read: see above).
        void Read(Archive& archive) override;

        int localPlayerIndex = -1;
        bool isFullVisibilityEnabled = false;
        // What StartUp builds with (not owned): the scenario definitions and
        // the string-table indices of star and planet names.
        const GalaxyScenarioDef* scenarioDef = nullptr;
        std::vector<int> starNames;
        std::vector<int> planetNames;
        const GalaxyScenarioDef* GetScenarioDef() const override { return scenarioDef; }
        std::span<const int> GetStarNames() const override { return starNames; }
        std::span<const int> GetPlanetNames() const override { return planetNames; }
        bool isViewOffsetEnabled = false;
        TestConstants constants;
        // Type -1, ten Available slots until the test sets it up.
        PlayerSetup playerSetup;
        // Saved with the world. The world's player list holds its test
        // players and every entity made with a player part, in creation
        // order; the system reaches them all with the ownership and release
        // hooks. It holds no player until a test creates them through it or
        // calls OnPlayersCreated.
        mutable PlayerSystem playerSystem{this};
        int activePlayerChanges = 0;
        // What the hooks saw: "ID:old->new" per owner change.
        std::vector<std::string> ownerChanges;
        int selectionChanges = 0;
        // The IDs of the entities that phased out, in order.
        std::vector<int> phasedOut;
        int actionGridRefreshes = 0;
        // The capital ships whose last ability point the local player spent.
        std::vector<int> lastAbilityPointShips;
        bool isDamageDisabled = false;
        bool areBuildTimesInstant = false;
        bool isMaxPlanetPopulationOn = false;
        // The ability debug switches.
        bool areAbilityCooldownsInstant = false;
        bool isAntiMatterInfinite = false;
        bool isAutoCastDisabled = false;
        bool showsSimulationValuesOnly = false;
        bool areSlotRestrictionsOff = false;
        bool areUpgradeSlotsUnrestricted = false;
        std::vector<std::string> creations;
        int visibilityUpdates = 0;
        // Run on every entity the galaxy's CreateEntity makes.
        std::function<void(Entity&)> onCreated;
        // What GetFleetTypeAt answers for every player and well.
        int fleetType = 0;
        // "<dead ID> <mesh name>" per piece spawned.
        std::vector<std::string> debris;
        // The searches asked of the route finder; with isPathScripted every
        // one is answered with pathResult and, on success, pathRoute.
        bool isPathScripted = false;
        int pathResult = 0;
        std::vector<Entity*> pathRoute;
        int pathSearches = 0;
        // When set, answers the searches in place of the route finder.
        std::function<int(EntityList& route, const PathFinderParams& params)> findPath;
        // The game's simulation runs (statistics that only it adds are kept).
        bool isSimulationRunning = true;
        bool IsSimulationRunning() const override { return isSimulationRunning; }
        bool isStartedUp = true;
        bool IsStartedUp() const override { return isStartedUp; }
        // The planet connections the galaxy answers (not owned).
        EntityList planetConnections;
        const EntityList* GetPlanetConnections() const override { return &planetConnections; }
        bool lastPathFailIfEnemyPlanetFound = false;
        bool isHyperspaceDisabled = false;
        // "begun <player>" and "exited <player>", in order.
        std::vector<std::string> tutorial;
        // The players' switches and what the galaxy's systems heard of them
        // (the game options are the galaxy setup's: GetGalaxySetup().gameOptions).
        bool forceShowSimulationValues = false;
        // The end-of-game rules' switches, and what they told the game, the
        // HUD and the screens in order: "achievement won <player>", "game
        // over", "player screen" (their chat lines are planetNotices').
        bool isNetworkGame = false;
        bool isPlayingBackRecording = false;
        bool isPlaybackAllVisible = false;
        bool hasHostMigrated = false;
        bool areWinLostConditionsIgnored = false;
        std::vector<std::string> endOfGame;
        std::vector<int> questNotices;
        std::vector<std::pair<int, int>> allianceNotices;
        int attackSystemAllianceNotices = 0;
        int orbitSystemAllianceNotices = 0;
        std::vector<std::string> rebellions;
        std::vector<std::string> tutorialEvents;
        // Not owned.
        Market* market = nullptr;
        PirateRaidSystem* pirateRaids = nullptr;
        // A sensor frame the test scripts in place of the sensor system's
        // (for the knowledge tests); unset, the galaxy's answers.
        std::optional<unsigned int> sensorFrame;
        // New fleets form up by themselves.
        bool isAutomaticFormationOn = false;
        // What the planets told the game core, the HUD and the galaxy view,
        // in order: "lost <owner>", "chat <text>", "pin <ID>",
        // "elevators <ID> <pips of the seven slots>", "asteroids <ID> <seconds>",
        // "dust <ID>".
        std::vector<std::string> planetNotices;
        // Recorded, then kept in the galaxy's lost-planet record.
        void OnPlanetLostByBombing(int ownerPlayerIndex) override;
        void AddChatSystemMessage(const char16_t* text) override;
        // The players' chat lines, "<player> <context> <text>", in order.
        std::vector<std::string> chatPlayerMessages;
        void AddChatPlayerMessage(const char16_t* text, int playerIndex, ChatTextContext::Enum context) override;
        void PinInEmpireWindow(Entity& entity) override;
        void SetPlanetElevatorPips(Entity& planet, const int* pipsPerSlot, int slotCount) override;
        void StepPlanetAsteroidField(Entity& planet, float seconds) override;
        void StepPlanetDustClouds(Entity& planet) override;

    protected:
        // A test entity made from kinds: its kinds and mass.
        void WriteUndefinedEntity(Archive& archive, Entity& entity) override;
        Entity* CreateUndefinedEntity(Archive& archive) override;

    private:
        // Handed in to the galaxy, which registers it at once outside a
        // tick and a load.
        Entity& Add(std::unique_ptr<Entity> entity, int entityID);
        bool DefersRegistration() const { return m_DefersRegistration || IsLoadingSavedGame(); }
        static bool TakesDamageSteps(const Entity& entity);
        // The world's entities are its own: they go back to the heap.
        void DestroyEntity(Entity& entity) override;

        std::vector<std::unique_ptr<TestPlayer>> m_Players;
        EntityList m_PlayerEntities;
        // Inside a tick or a release flush: new entities wait for the flush
        // that ends it.
        bool m_DefersRegistration = false;
        int m_TickCount = 0;
        Galaxy* m_pPreviousRunningGalaxy;
        int m_PreviousGameTimeTick;
        double m_PreviousGameSeconds;
        mutable TestGameEvents m_GameEvents;
        mutable TestSyncLog m_SyncLog;
    };

    template <class Class>
    Class& TestWorld::Create(const char16_t* definitionName)
    {
        Entity* entity = Create(definitionName);
        Class* made = dynamic_cast<Class*>(entity);
        // The test cannot go on without its class: GoogleTest fails it with this.
        if (made == nullptr)
        {
            throw std::logic_error("no entity of the expected class for the definition");
        }
        return *made;
    }

    // Refreshes the world's bounding spheres, saves it as a saved game in
    // both file forms (the saved-game files of a user folder of its own),
    // loads each into a fresh world with as many players and saves that
    // again: the same bytes, the same world checksum (the load compares the
    // stored one too), the same sync-log text (with withGalaxyDump, the
    // galaxy's whole dump). The load's clock line is taken; every other
    // report reaches the test.
    void ExpectSaveLoadSave(TestWorld& world, bool withGalaxyDump = false);

    // The time system's game time, without its announcement (a loaded world
    // goes on at the saved time; a new world starts at 0).
    void SetGameTimeQuietly(int tick, double seconds);

    // The IDs of a list's entities, in list order, for comparing lists.
    template <class ListType>
    std::vector<int> IDs(const ListType& list)
    {
        std::vector<int> ids;
        for (const Entity* entity : list)
        {
            ids.push_back(entity->GetEntityID());
        }
        return ids;
    }
}
