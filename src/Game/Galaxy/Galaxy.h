#pragma once
// The world of one game: it owns the bookkeeping of every entity of the
// running game, registers each with the systems that concern it, finds it by
// ID, releases it at the end of the tick that asked for it, and runs one
// simulation tick (Update) in a fixed order of steps (GalaxySystems).
//
// How entities flow. CreateEntity makes an entity through the EntityPool the
// owner handed in (the game object, the test world) and lists it as created:
// it has its ID and galaxy, but no system and no lookup sees it until
// FlushCreatedEntities registers it (AddEntityToSystems). ReleaseEntity marks
// it and lists it once; ProcessReleases (the release flush) detaches every
// listed entity from its type list and its systems, lets it release what it
// owns, destroys it, and goes on in a loop while destructions release more.
// The tick ends with both flushes, so the systems walk their lists while
// entities come and go.
//
// Lookup by ID goes through an index kept at the flushes: an entity is found
// from its registration until it is destroyed, and answers NULL once its
// release was asked for. IDs read from a saved game may be anything; the
// index is keyed, never sized, by them, and with duplicate IDs it answers as
// a walk of the type lists in type order would (the last type with a match,
// within a type the earliest registered).
//
// Nothing allocates at construction: the lists and the systems are made at
// start-up (or when a load or an owner first hands in an entity), so an idle
// galaxy constructs and destructs silently. Two galaxies may live in one
// process; GetRunningGalaxy is only the fallback for an entity in no galaxy.
//
// What later subsystems answer comes through one narrow interface per owner
// (the game object, its options, the debug menu, the HUD, the chat, the
// selection, the tutorial, the galaxy view), each with neutral answers while
// its owner has installed none (SetGame, SetDebugSwitches, ...); the galaxy hands them
// out. What the E issues fill (routes, sensors, spawns, the market) stays in
// the galaxy's own virtual operations below.
//
// The saved form (GalaxySavedForm.cpp). Write gives the galaxy's rows in a
// fixed order with every entity in ascending ID order between them; Read
// makes each entity from its definition name under its saved ID, registers
// it with the entity archive, reads its state and registers them all at
// once. The galaxy is the entity archive's post-load hook for the read: once
// every saved pointer is filled, PostLoadEntities rebinds what a save does
// not hold; the saved-game reader then runs RecalculateDerivedState and
// RefreshEntityOwners. A read that names a definition that is not loaded,
// gives an ID that is negative, repeated or not below the saved next ID, or
// counts more entities than its input can hold fails the archive's read with
// one report and leaves the galaxy empty and not started.
//
// The checksum sums 32-bit terms that wrap, so the order of entities within
// their type lists does not change it; the dump follows list order.
//
// The contents (GalaxyContents: the lists and the systems) are also made when
// the player system is first reached: the game hands it its player setup
// before start-up. Each entity's record (type, list places, marks) is found
// through an AddressMap (open-addressed, keyed by address, backward-shift
// erase, no allocation once grown) and kept in a store that never moves it,
// so the ID index points at it; the basis sample schedule, the buff system's
// held entities and every IndexedEntityList's index use the same map.
//
// The owners' interfaces: GetGame (GalaxyGame, Game/Core), GetGameOptions
// (GalaxyGameOptions, Game/Core), GetDebugSwitches (GalaxyDebugSwitches,
// Game/Debug), GetHudNotices, GetChatMessages, GetSelectionNotices
// (Game/HUD), GetTutorialNotices (GalaxyTutorialNotices, Game/Tutorial),
// GetViewData (GalaxyViewData, Game/Render), plus the GetGameEventSystem and
// GetCheckSumSystem pointers. The owner installs its own with the matching
// setter; NULL restores the shared neutral instance. Start-up resets the
// music system; the galaxy keeps the lost-planet record until shut-down.
//
// Galaxy keeps a copy of its GalaxySetup from Startup (or a load) to
// shut-down; AreTeamsLocked reads the setup's option. A setup read from a
// peer or a file is checked once read; a refused one fails the read and gives
// no scenario (IsValid). The end-of-game rules live in
// GalaxySetupEndOfGame.cpp. GalaxyGenerator (items in
// GalaxyGeneratorItems.cpp) builds a new galaxy from its setup; Startup runs
// it, and a scenario that cannot be had leaves the galaxy empty and not
// started. It works only through the galaxy's virtual operations, so the real
// galaxy and the test world build alike.
//
// The saved form's other members (checksums, dump, bounds, post-load passes)
// are in GalaxySavedForm.cpp too. PostLoadEntities also refills every fleet's
// pip clouds, whose lists are not saved. A refused read rolls the entity
// archive back to its mark (GetMark/RollBack). A counted list of a record
// that its owner rebuilds (the planet upgrade updater's lists) reads in the
// kept-plain form (FixedVectorForm::PlainKept): a longer saved list keeps
// what fits, reports, and the load goes on.
//
// Tests of the real galaxy use TestGalaxy (its own pool,
// SaveGalaxy/LoadGalaxy) with TestGalaxyRecords; TestGameOptions gives it
// TestConstants, and EndOfGameIgnoredSwitches keeps the end-of-game rules
// from defeating the planetless players of a scene not about them;
// TestGalaxyRecords::AddExploredLane joins two bodies with a phase lane (the
// generator's own CreatePlanetConnection), explored by the players named.
// tests/Game/Galaxy/GalaxyRemovalTest.cpp proves that after the release flush
// no list, index entry or other entity keeps a released entity.

#include "Engine/Archive/Archivable.h"
#include "Engine/Core/SettingsCallback.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityType.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Tutorial/GalaxyTutorial.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kvar
{
    class AllPlayerOrbitBodyInfo;
    class CheckSumSystem;
    class Entity;
    class EntityDefName;
    class EntityPool;
    class GalaxyChatMessages;
    struct GalaxyContents;
    class GalaxyDebugSwitches;
    class GalaxyGame;
    class GalaxyGameOptions;
    class GalaxyHudNotices;
    class GalaxySelectionNotices;
    class GalaxySystems;
    class GalaxyPosition;
    class GalaxyTutorialNotices;
    class GalaxyViewData;
    class SpawnShipsWithInternalFleetPoints;
    class GameEventSystem;
    class Market;
    class MarketStats;
    class PirateRaidSystem;
    class OrbitBodyRingSearch;
    class PathFinder;
    struct PathFinderParams;
    class PlayerSystem;
    struct RebellionInfo;

    class Galaxy : public Archivable, public SettingsCallback, public EntityArchive::PostLoadHook
    {
    public:
        // Entities are made by the pool (not owned; NULL makes none).
        explicit Galaxy(EntityPool* entityPool = nullptr);
        // The galaxy must be shut down and empty.
        virtual ~Galaxy();
        Galaxy(const Galaxy&) = delete;
        Galaxy& operator=(const Galaxy&) = delete;

        static Galaxy* GetRunningGalaxy() { return s_pRunningGalaxy; }
        static void SetRunningGalaxy(Galaxy* galaxy) { s_pRunningGalaxy = galaxy; }

        // A new galaxy from the setup (kept as the galaxy's own copy): the
        // systems start, the generator fills it, the pip clouds start. A
        // galaxy started twice is reported and kept; one whose scenario
        // cannot be had is reported and left empty and not started.
        void Startup(const GalaxySetup& setup);
        // Every entity goes; the players' shut-down hears the flag.
        void Shutdown(bool isQuitting);
        // The lists and systems go (they come back at the next reach): the
        // owner's shut-down, so that a galaxy living as long as the program
        // holds no list node past the pools that function-local statics
        // keep. Refused (reported) while the galaxy is started.
        void FreeContents();
        // One simulation tick (GalaxySystems); before start-up only the
        // pending load screen stop runs.
        void Update();
        // Set by the start-game command; the next Update hides the load screen.
        void RequestLoadScreenStop() { m_IsLoadScreenStopPending = true; }
        bool IsLoadScreenStopPending() const { return m_IsLoadScreenStopPending; }

        // The entity of the ID: NULL for none, for one created and not yet
        // flushed, and for one whose release was asked for.
        Entity* GetEntityByID(int entityID) const;
        // The entity of the list nearest the position (the first of equals);
        // NULL for an empty list. Every entity of the list has an ISpatial.
        static Entity* FindNearestEntity(const EntityList& entities, const GalaxyPosition& position);
        Entity* FindNearestStar(const GalaxyPosition& position) const;
        // "Type: <name> | Count: <n>" per entity type, in type order.
        void PrintEntityCounts(DebugTextRender::StringList& lines) const;
        // The skybox settings make every star choose and load its skybox again.
        void OnSettingChanged(int index) override;
        // The entities created since the last flush, and those whose release
        // was asked for since the last release flush (empty lists before start-up).
        int GetCreatedEntityCount() const;
        int GetReleasedEntityCount() const;
        int GetNextEntityID() const { return m_NextEntityID; }

        // How this galaxy was set up: its copy from start-up (or a load) to
        // shut-down, default before and after. Its game options are the
        // game's: AreTeamsLocked is the option "areTeamsLocked".
        const GalaxySetup& GetGalaxySetup() const { return m_GalaxySetup; }
        GalaxySetup& GetGalaxySetup() { return m_GalaxySetup; }
        bool AreTeamsLocked() const { return m_GalaxySetup.gameOptions.areTeamsLocked; }

        // What later subsystems answer, neutral while no owner has installed
        // its own (not owned; NULL puts the neutral one back).
        GalaxyGame& GetGame() const { return *m_pGame; }
        void SetGame(GalaxyGame* game);
        GalaxyGameOptions& GetGameOptions() const { return *m_pGameOptions; }
        void SetGameOptions(GalaxyGameOptions* options);
        GalaxyDebugSwitches& GetDebugSwitches() const { return *m_pDebugSwitches; }
        void SetDebugSwitches(GalaxyDebugSwitches* switches);
        GalaxyHudNotices& GetHudNotices() const { return *m_pHudNotices; }
        void SetHudNotices(GalaxyHudNotices* notices);
        GalaxyChatMessages& GetChatMessages() const { return *m_pChatMessages; }
        void SetChatMessages(GalaxyChatMessages* messages);
        GalaxySelectionNotices& GetSelectionNotices() const { return *m_pSelectionNotices; }
        void SetSelectionNotices(GalaxySelectionNotices* notices);
        // The galaxy's own tutorial runner hears the notices unless the owner
        // installs others (NULL puts the runner back).
        GalaxyTutorialNotices& GetTutorialNotices() const { return *m_pTutorialNotices; }
        void SetTutorialNotices(GalaxyTutorialNotices* notices);
        GalaxyTutorial& GetTutorial() { return m_Tutorial; }
        const GalaxyTutorial& GetTutorial() const { return m_Tutorial; }
        GalaxyViewData& GetViewData() const { return *m_pViewData; }
        void SetViewData(GalaxyViewData* viewData);
        // Where game events for the local player go, and the sync log's
        // writer; NULL (as until the owner sets them) posts and writes nothing.
        GameEventSystem* GetGameEventSystem() const { return m_pGameEventSystem; }
        void SetGameEventSystem(GameEventSystem* events) { m_pGameEventSystem = events; }
        CheckSumSystem* GetCheckSumSystem() const { return m_pCheckSumSystem; }
        void SetCheckSumSystem(CheckSumSystem* checkSums) { m_pCheckSumSystem = checkSums; }

        // The player entities, by player index (normal players 0 to 9 first).
        virtual int GetPlayerCount() const;
        // NULL for an index that no player has; by default the player
        // system's player of that index.
        virtual Entity* GetPlayer(int playerIndex) const;

        // The galaxy's players (never NULL: the game hands them their setup
        // before start-up) and its list of player entities in creation
        // order (NULL for none).
        virtual PlayerSystem* GetPlayerSystem() const;
        virtual const EntityList* GetPlayerEntities() const;
        // The systems and their tick; NULL before start-up.
        GalaxySystems* GetSystems() const;

        // After an entity's owner index changed: no attacker keeps it as a
        // target, a module's planet hears of it, the players refile it, and
        // an orbit body's knowledge files its child again.
        virtual void OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex);

        // What each player knows of an orbit body, made when the body enters
        // the galaxy: one entry per player of GetPlayer(0 .. count - 1).
        virtual AllPlayerOrbitBodyInfo* CreateAllPlayerOrbitBodyInfo(Entity& orbitBody);
        // Between start-up (or a completed load) and shut-down; false while a
        // saved game is read, so that what the state restores is not acted on.
        virtual bool IsStartedUp() const { return m_IsStartedUp; }
        // Whether Update runs (its steps, flushes and room making); false
        // while a game is set up, loaded or handled between ticks.
        bool IsInTick() const { return m_IsInTick; }
        // The planet connections (phase lanes and wormholes) in registration
        // order; NULL before start-up.
        virtual const EntityList* GetPlanetConnections() const { return GetEntityListOfType(EntityType::PlanetConnection); }
        // Whether the entity's release was asked for and it waits for the
        // release flush (effects are no longer hung on it).
        virtual bool IsEntityBeingReleased(const Entity& entity) const;

        // A new entity of the definition from the pool, with its ID and
        // galaxy, registered at the next flush; NULL (reported) when none can
        // be made or the galaxy neither runs nor reads.
        virtual Entity* CreateEntity(const EntityDefName& name);
        // Listed for the release flush, once.
        virtual void ReleaseEntity(Entity& entity);
        // The entities created since the last flush join their systems.
        virtual void FlushCreatedEntities();
        // A saved game's entities are being made: what they own comes from
        // the save, not made anew.
        virtual bool IsLoadingSavedGame() const { return m_IsInReadContents; }
        // The release flush: every listed entity is detached, releases what
        // it owns and is destroyed, until no release is pending.
        virtual void ProcessReleases();
        // The entity can no longer be targeted: the players drop it, no
        // attacker keeps it, no move queue heads for it.
        virtual void OnEntityPhasedOut(Entity& entity);
        // The buff system: the container entity received a buff to merge at
        // the next flush (listed once per buff).
        virtual void OnBuffAdded(Entity& container);
        // The route finder (PathFinder): a PathFindResult; route is emptied,
        // then holds the bodies after the source, in travel order.
        virtual int FindPath(EntityList& route, const PathFinderParams& params);
        // Made at its first use; it allocates its storage at the first search.
        PathFinder& GetPathFinder();
        // The neighbourhood searches' working storage; made at its first use.
        OrbitBodyRingSearch& GetRingSearch();

        // The damage system: a dead entity joins the dead-entity list, whose
        // entities the galaxy updates until they are released.
        virtual void AddDeadEntity(Entity& entity);
        // The debris system: the pieces a dead entity leaves (DebrisMeshes).
        virtual void SpawnDebris(Entity& entity);
        // The checksum of the whole galaxy's state (the forced sync-log
        // checksum adds it at the higher detail settings): the full GetCheckSum.
        virtual uint32_t GetGalaxyCheckSum() const { return GetCheckSum(true); }

        // The ship spawning (ShipSpawner) of the creation actions: the
        // record's ships for the player, arriving at the gravity well
        // through hyperspace after the delay.
        virtual void SpawnShips(const SpawnShipsWithInternalFleetPoints& ships, int playerIndex, Entity& gravityWell,
                                float minFleetPoints, float maxFleetPoints, float scale, float arrivalDelay,
                                int hyperspaceSpawnType);
        // The sensors' detection pass now (SensorSystem); nothing before start-up.
        virtual void UpdateVisibility();
        // The local viewer's player: the player system's active player
        // index, -1 for none.
        virtual int GetActivePlayerIndex() const;
        // What the local viewer is shown: everything, or what its player
        // detects (SensorSystem).
        bool IsFullVisibilityEnabled() const;
        bool IsVisibleToActivePlayer(const Entity& entity) const;

        // Hyperspace. The orbit system moves a ship into hyperspace (out of
        // its parent's children, into its destination's incoming
        // hyperspacers) and out again (a child of the target).
        virtual void AddShipInHyperspace(Entity& ship, Entity* destination);
        virtual void RemoveShipInHyperspace(Entity& ship, Entity& target);
        // Every registered entity of one type, in order of registration (the
        // released ones until the release flush); NULL for a type outside the
        // table and before start-up. The systems that hold only a back
        // pointer walk these.
        virtual const EntityList* GetEntityListOfType(EntityType::Enum type) const;
        // The entity's number in its type list's order, never reused; 0 when
        // it is not listed there. The address is only looked up, so it may be
        // one that left.
        uint64_t GetTypeListOrder(const Entity* entity, EntityType::Enum type) const;
        // The galaxy's entity lists in list order, which the pip clouds and
        // the players' knowledge read: every orbit body (stars and planets in
        // registration order, the orbit system's list), every star, every
        // planet, and the ships in hyperspace; NULL before start-up.
        virtual const EntityList* GetOrbitBodyEntities() const;
        virtual const EntityList* GetStarEntities() const { return GetEntityListOfType(EntityType::Star); }
        virtual const EntityList* GetPlanetEntities() const { return GetEntityListOfType(EntityType::Planet); }
        virtual const EntityList* GetShipsInHyperspace() const;
        // What the players ask of the galaxy's systems: the attack and orbit
        // systems' notice that relations between players changed, and a
        // rebellion's ships spawned for the rebel player at a planet (the
        // info's record and fleet points, its strength as the arrival delay,
        // kind Rebellion, scale 1).
        virtual void OnAllianceChangedAttackSystem();
        virtual void OnAllianceChangedOrbitSystem();
        virtual void SpawnRebellion(const RebellionInfo& info, int rebelPlayerIndex, Entity& planet);
        // What the players' economy asks of the galaxy: its resource market
        // and its pirate raids (NULL before start-up and without their
        // tuning values).
        virtual Market* GetMarket() const;
        MarketStats* GetMarketStats() const;
        virtual PirateRaidSystem* GetPirateRaidSystem() const;

        // The sensor system's current frame (the tick of its last detection
        // pass; 0 before start-up), which a player's knowledge of the orbit
        // bodies reads.
        virtual unsigned int GetSensorFrame() const;

        // The lost-planet record: a planet of the owner was lost by bombing
        // (its update sets the record). It holds the last such loss until
        // the galaxy shuts down; -1 while no planet was lost.
        virtual void OnPlanetLostByBombing(int ownerPlayerIndex);
        bool IsPlanetLost() const { return m_IsPlanetLost; }
        int GetLostPlanetPlayerIndex() const { return m_LostPlanetPlayerIndex; }

        // The saved form: the rows in order, the entities by ascending ID.
        // The galaxy is written shut down or between ticks (no entity waits
        // for a flush); it is read empty and not started.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        // The entity archive's post-load hook: PostLoadEntities, once.
        void OnFixupsResolved() override;
        // Once every saved pointer is filled: weapons bind again, the stagger
        // updaters put their cursors back, the bounding spheres are refreshed.
        void PostLoadEntities();
        // What a save does not hold and the entities' state decides: every
        // buff container's modifiers, every player's research sums and slot
        // tables.
        void RecalculateDerivedState();
        // Every owned entity hears that its owner index settled.
        void RefreshEntityOwners();
        // The viewer's potentially-visible list, which a save does not hold,
        // from the loaded detection; the simulation's state stays as read.
        void RebuildPotentiallyVisibleEntities();

        // The state the machines of a game compare: full adds the systems'
        // terms and every entity's own checksum; short, every entity's basis
        // and mesh data. 32-bit sums that wrap.
        uint32_t GetCheckSum(bool full) const;
        // Adds, over every entity, the entity checksums, the bases, the
        // damage and the orders (each term of an entity that has it).
        void GetCheckSumDetail(uint32_t& entities, uint32_t& transforms, uint32_t& damage, uint32_t& orders) const;
        // The lines of the desynchronisation report, through the galaxy's
        // check-sum system (the entities write their own there too); nothing
        // without one.
        void DumpCheckSums() const;

        // The centre of the stars and the radius about it that holds each
        // star with its system radius; without stars the radius is 0 and the
        // centre stays.
        void UpdateSpatialBounds();
        float GetSpatialRadius() const { return m_SpatialRadius; }
        const GalaxyPosition& GetCenter() const { return m_Center; }

    protected:
        // The start-up of the systems alone (no generator, no pip clouds):
        // the test world starts this way.
        void StartUpSystems();
        // An entity its owner made rather than the pool (the test world's),
        // of the type, listed as created; the owner gives it its ID and
        // galaxy first, and destroys it in DestroyEntity.
        void AddCreatedEntity(Entity& entity, EntityType::Enum type);
        // Destroys a released entity: the pool's, by default.
        virtual void DestroyEntity(Entity& entity);
        // The created entities join their systems, without the buff merge
        // that ends FlushCreatedEntities (an owner that registers at once).
        void RegisterCreatedEntities();
        // The entity of the ID from its registration until it is destroyed,
        // its release asked for or not (GetEntityByID's choice among equal IDs).
        Entity* FindRegisteredEntity(int entityID) const;
        // Every registered entity, in order of registration.
        std::vector<Entity*> GetRegisteredEntities() const;
        // True while a saved game's entities are made (they keep their saved IDs).
        void SetInReadContents(bool isInReadContents) { m_IsInReadContents = isInReadContents; }
        // For an owner that gives its entities their IDs itself.
        void SetNextEntityID(int nextEntityID) { m_NextEntityID = nextEntityID; }
        // An entity that no named definition makes (an owner's own, as the test
        // world's made from what they stand for): after its empty definition
        // name the owner writes what makes it again, and a read makes it from
        // that. By default nothing is written and the read fails (reported):
        // the game's entities all have definitions.
        virtual void WriteUndefinedEntity(Archive& archive, Entity& entity);
        virtual Entity* CreateUndefinedEntity(Archive& archive);

    private:
        // Inline: every registration, removal and lookup asks for it.
        GalaxyContents& GetContents() const { return m_pContents != nullptr ? *m_pContents : MakeContents(); }
        GalaxyContents& MakeContents() const;
        void CheckIsEmpty() const;
        void AddEntityToSystems(Entity& entity);
        void RemoveEntityFromSystems(Entity& entity, bool released);
        void DetachReleasedEntity(Entity& entity);
        void ReleaseAllEntitiesOfType(EntityType::Enum type);
        // The saved form's parts (GalaxySavedForm.cpp).
        template <class Visit>
        void ForEachEntity(Visit&& visit) const;
        bool ReadEntities(Archive& archive);
        bool IsSavedIDAccepted(Archive& archive, int entityID, const char16_t* label) const;
        void DiscardCreatedEntities();
        // Started as a completed load leaves it: registered with the
        // settings, the moving sounds stepped.
        void MarkStarted();

        static inline Galaxy* s_pRunningGalaxy = nullptr;

        GalaxySetup m_GalaxySetup;
        EntityPool* m_pEntityPool;
        GalaxyGame* m_pGame;
        GalaxyGameOptions* m_pGameOptions;
        GalaxyDebugSwitches* m_pDebugSwitches;
        GalaxyHudNotices* m_pHudNotices;
        GalaxyChatMessages* m_pChatMessages;
        GalaxySelectionNotices* m_pSelectionNotices;
        GalaxyTutorial m_Tutorial;
        GalaxyTutorialNotices* m_pTutorialNotices;
        GalaxyViewData* m_pViewData;
        GameEventSystem* m_pGameEventSystem = nullptr;
        CheckSumSystem* m_pCheckSumSystem = nullptr;
        // Made at the first start-up, read, hand-in or reach for the player
        // system; never before.
        mutable std::unique_ptr<GalaxyContents> m_pContents;
        std::unique_ptr<PathFinder> m_pPathFinder;
        std::unique_ptr<OrbitBodyRingSearch> m_pRingSearch;
        GalaxyPosition m_Center;
        float m_SpatialRadius = 0.0f;
        int m_NextEntityID = 0;
        bool m_IsStartedUp = false;
        bool m_IsInReadContents = false;
        bool m_IsLoadScreenStopPending = false;
        bool m_IsPlanetLost = false;
        bool m_IsInTick = false;
        int m_LostPlanetPlayerIndex = -1;
    };
}
