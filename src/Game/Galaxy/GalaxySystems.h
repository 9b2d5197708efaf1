#pragma once
// The systems a galaxy drives and the order it drives them in: the
// registration of an entity (AddEntity) and its removal (RemoveEntity), each
// a fixed list of steps; the owner-change and lost-targetability steps; and
// the tick, one table of steps (GalaxySystems.cpp) each running every N ticks
// with a time step of N x 0.01 s. The galaxy makes the systems with its
// contents at start-up and calls them; nothing else orders them.
//
// A tick observer (tests) hears every step that runs, in order, before it
// runs; it changes nothing.
//
// Room ahead: last in a tick, the target notes' tables and the indexes of
// the wells that asked for it (a well's own lists, IParent::MakeRoom) grow
// ahead of the next tick (MakeRoom), so that the units' steps do not grow
// them: a mass arrival allocates only when it more than doubles a list
// within one tick. Outside a tick (a set-up, a load) a crowded well grows at
// once and a flush grows the notes' tables and sorts the noted buff
// containers in, and a galaxy's start-up gives the move segments' pool its
// block and first page (Pool::PrepareBlock), so the first tick inherits no
// room to make nor a huge page to clear.
//
// What a pass keeps for speed lives no longer than the pass and is one
// nothing in the pass can change (a unit step's mass and limits, the
// players' mass factors of a physics pass, their culture research in a
// detection pass); a list kept between passes (the potentially-visible list
// of a viewer who sees everything, the buff step's containers) changes with
// the removals that change its source, and a test changes its source
// between two passes. A count a unit keeps of its members (a squad's
// illusions and fighters out of the carrier) is kept by every place that
// changes them and recounted when a load or a change it cannot follow
// leaves it unknown; so is a summary bit an entity keeps in its first line
// for a hot step (whether its buffs touch its motion: set where a buff's
// motion modifiers or physics values are written, cleared only where those
// tables are). A run of one owner's units in one sum shares its owner's
// player and research, looked up once. Long walks over scattered units load
// ahead in stages (PrefetchAheadRange, StagedPrefetchWalk, the dynamics
// pass's own ring): hints only, never a change of the visit order.
//
// Rows of note: the market row updates the market (metal, then crystal),
// then its statistics (a sample every 500 ticks); the last two rows are the diplomatic-victory step
// (GalaxySetup::UpdateDiplomaticVictorySteps) and the end-of-game check
// (GalaxySetup::UpdateVictoryConditions). After the table Galaxy::Update runs
// the dead-entity pass and the two flushes.
//
// Each system is one class in src/Game/Galaxy/ (AttackSystem, DamageSystem,
// OrbitSystem, ...). A system that keeps a list holds it as an
// IndexedEntityList (src/Game/Entity/), appends in AddEntity (the galaxy has
// already checked the interface and that the entity is alive) and erases by
// the entity's recorded position: no removal searches a list
// (EntityStaggerUpdater keeps its entities in an IndexedEntityList and places
// its cursors by list number; each cursor keeps a lower bound of its entity's
// number, so a run of leaving entities before it, the oldest first, costs no
// lookup of the cursor's entity). The index is an AddressMap from each entity
// to its list place and number: it places an address by the product's top
// bits (HomeSlotOfAddress), lives in a DynamicArray, so a large table comes
// from populated pages, and keeps its table through Clear; Reserve sizes it
// once before a known fill (the sensor's potentially-visible rebuild does). A
// list that is saved is read into its plain list (GetListToRead) and indexed
// (Reindex) once its fix-ups are resolved: PlayerOrbitBodyInfo keeps its nine
// lists so and indexes a read's lists before their first change, so a child
// leaving a crowded body (a home well) is found in every player's entry
// without a walk. IParent keeps its eight gravity-well lists so (a ship once
// in its ships even when it answers to two ship kinds), and PlayerEntities
// its long lists (the detected bodies and ships, the owned planets, fleets,
// frigates, capital ships and modules; the short owned lists stay plain): a
// released fighter passes through its home well, and every released entity
// leaves the players that may hold it, without a walk. Only the owner lists
// an entity under ownership, and any player lists only orbit bodies,
// hyperspacing ships and connections (detected, travelled, phase gates, home
// planet), so PlayerSystem::OnEntityReleased calls
// PlayerEntities::OnEntityRemoved for those players alone
// (PlayerEntities::MayHold), and the owner looks in the owned lists of the
// entity's kinds only; a player whose read lists hold another kind there
// hears every release and looks in every list. The missions are walked only
// for a player that has one. A TargetHolders visit of an entity nobody noted
// and not listed itself costs one lookup.
//
// A pip cloud drops a leaving entity from its membership index by backward
// shift rather than placing the cloud again. The pip cloud container system
// notes at each refill which containers it put each entity in
// (PipCloudNotes), so a leaving entity visits those alone; from the removal
// of a noted container's owner to the next refill it walks every orbit body.
// A container's clouds are its own: the galaxy's release flush releases them
// as it detaches their holder (a star, a planet, the hyperspace node, a
// fleet), so a game's end leaves none behind. The attack, move and order systems find who points at a leaving,
// side-changing or untargetable entity through TargetHolders
// (src/Game/Galaxy): a holder tells its system whenever it takes a target
// (attacker targets and banks, move segments, orders and the place before an
// automatic action); joining the list and the post-load pass record what it
// already holds; holders are visited in list order
// (IndexedEntityList::GetOrder), including ones that take the target during
// the visit; the notes are found through a flat AddressMap and their blocks
// come from a pool resource of their own, so taking targets allocates nothing
// once it has grown. The damage system finds who holds damage a released
// dealer queued, the ability system the abilities aiming at a released
// entity, and the squad system the squads whose illusion owner it was,
// through TargetHolders too; for the last two the holders are a galaxy type
// list ordered by Galaxy::GetTypeListOrder (registration order). Each notes
// what a holder already holds at registration (AddEntityToSystems) and in the
// post-load pass. The buff system lists each merged buff under the entities
// it holds (ListLoadedBuffs after a load). The others walk
// Galaxy::GetEntityListOfType. A list refilled every pass takes its nodes
// from a pool of its own through BasicIndexedEntityList<ListType> (the sensor
// system's potentially-visible list does): at pool scale the lasting lists
// share the entity list pool and every node beyond it comes from the heap (a
// list's sentinel lives in the list object and takes no node); a pool keeps
// the heap elements that come back on a free list of their own and hands them
// out again before it asks the heap (they go back at its shut-down).
// SpatialSystem samples through BasisSampleSchedule: the drawn entities
// grouped by sample interval, so a tick walks only the groups it is due for.
// The orbit bodies are one list, the orbit system's;
// Galaxy::GetOrbitBodyEntities answers it. The star, star base and planet
// module systems are called every tick and act only on multiples of 50; the
// sound position system is stepped by the sound system, not by the tick.
// Culture moves only in OrbitSystem::UpdateCulture. The damage system keeps
// the dead until their release and detaches them from the living-only systems
// at the end of the tick.
//
// A cargo ship controller makes frigates only (a cargoShipType of another
// type is reported and makes nothing): a released ship leaves its home's list
// through its cargo part, and a released home (refinery, trade port, star
// base) kills the ships its controller keeps
// (CargoShipController::KillCargoShips), both from the cargo system's removal
// step. On a release an asteroid leaves its planet's resources and a module
// constructor its planet's list by a walk of the planets (both are few); the
// planets and stars whose ship factories rally at a leaving entity
// (RallyTargetHolders, one for each kind of factory) and the asteroids a
// released extractor works are found through TargetHolders over the Planet,
// Star and ResourceAsteroid lists, noted when a ship builder takes a rally
// target or an asteroid an extractor, at registration and after a load. A
// released fleet or formation lets its ships go
// (ShipGroups::LetShipsGoOfReleasedGroup, after the game's removal step); a
// released ship leaves both in its own release.
//
// A squad owner's release, and its destructor as a backstop, disown its
// squads (an empty squad is released, one with fighters flies on with no
// owner); a squad being destroyed only leaves its owner's lists. A loaded
// ship binds the mesh entry its save names (IChangeMesh::RestoreMesh), so its
// radius and mesh points match a built ship's before any frame is drawn.
//
// SensorSystem detects every 50 ticks (presence, vision pacts, arrivals) and
// stamps each detected body with the pass's tick, which
// PlayerEntities::IsDetected compares with. Its potentially-visible list and
// full visibility belong to the local viewer (Galaxy::GetActivePlayerIndex):
// never saved or summed. AIUpdateSystem drives every computer-player step
// through ten stagger updaters; an AIStepObserver (tests) hears each step
// that runs.
//
// The market and its statistics (GalaxySystems::market, marketStats) are
// reset at start-up, saved as their rows and add their terms to the full
// checksum; Galaxy::GetMarket is NULL without the constants' "marketDef".
// ShipSpawner makes the ships of Galaxy::SpawnShips and SpawnRebellion
// through IShipBuilder::CreateShipEntity.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PipCloudContainerSystem.h"
#include "Game/Galaxy/AIUpdateSystem.h"
#include "Game/Galaxy/AbilitySystem.h"
#include "Game/Galaxy/AntiMatterPoolSystem.h"
#include "Game/Galaxy/AttackSystem.h"
#include "Game/Galaxy/BombPlanetSystem.h"
#include "Game/Galaxy/BuffSystem.h"
#include "Game/Galaxy/CannonShellSystem.h"
#include "Game/Galaxy/CapitalShipSystem.h"
#include "Game/Galaxy/CargoSystem.h"
#include "Game/Galaxy/DamageSystem.h"
#include "Game/Galaxy/DebrisSystem.h"
#include "Game/Galaxy/DynamicsSystem.h"
#include "Game/Galaxy/EntryVehicleSystem.h"
#include "Game/Galaxy/Market.h"
#include "Game/Galaxy/MarketStats.h"
#include "Game/Galaxy/FrigateSystem.h"
#include "Game/Galaxy/MoveSystem.h"
#include "Game/Galaxy/OrbitSystem.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Galaxy/OrderSystem.h"
#include "Game/Galaxy/PlanetModuleSystem.h"
#include "Game/Galaxy/PlanetSystem.h"
#include "Game/Galaxy/SensorSystem.h"
#include "Game/Galaxy/SoundPositionSystem.h"
#include "Game/Galaxy/SpaceMineSystem.h"
#include "Game/Galaxy/SpatialSystem.h"
#include "Game/Galaxy/SquadSystem.h"
#include "Game/Galaxy/StarBaseSystem.h"
#include "Game/Galaxy/StarSystem.h"
#include "Game/Player/PlayerSystem.h"

#include <vector>

namespace Kvar
{
    class Entity;
    class Galaxy;

    class GalaxyTickObserver
    {
    public:
        virtual void OnStep(const char16_t* name, float timeStep) = 0;

    protected:
        ~GalaxyTickObserver() = default;
    };

    class GalaxySystems
    {
    public:
        explicit GalaxySystems(Galaxy& galaxy);
        GalaxySystems(const GalaxySystems&) = delete;
        GalaxySystems& operator=(const GalaxySystems&) = delete;

        // Registration after the type list, in order (an entity that has
        // died joins only the systems of the dead and the dying).
        void AddEntityToSystems(Entity& entity);
        // Released: the entity leaves the galaxy; otherwise it has just died
        // and leaves only the systems of the living.
        void RemoveEntityFromSystems(Entity& entity, bool released);
        // Loads the places the systems' lists keep for the entity, ahead of
        // its registration or removal (AddressMap::Prefetch).
        void PrefetchPlaces(const Entity& entity) const;
        // isListed: the entity is registered (or in no record), so the
        // attackers may hold it.
        void OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex, bool isListed);
        void OnEntityLostTargetability(Entity& entity);
        void OnAllianceChangedAttackSystem() { attack.ValidateTargets(); }
        void OnAllianceChangedOrbitSystem() { orbit.RefreshOrbitBodyInfos(); }
        // The start-up's check: nothing is left from an earlier game.
        bool IsEmpty() const { return antiMatterPools.GetAntiMatterPoolList().Size() == 0; }
        // The start-up's market step: both prices start again, no samples.
        void ResetMarket()
        {
            market.Reset();
            marketStats.Reset();
        }
        // The shut-down's reset.
        void Reset()
        {
            damage.ResetLastUpdateTime();
            sensors.ResetLastUpdateFrame();
        }

        // The tick's table of steps at the given tick.
        void Update(int tick);
        // The damage system's dead-entity pass, after the table.
        void DetachDeadEntities() { damage.DetachDeadEntities(*this); }
        // After the tick's flushes: the tables that the next tick's steps fill
        // grow here, ahead of them, instead of inside a unit's step.
        void MakeRoom();
        // A well's lists want room to double (IParent::MakeRoom): inside a
        // tick they get it in a coming MakeRoom (the next one unless many
        // wells wait), or the well leaves this list on release; outside a
        // tick (a set-up, a load) at once.
        void AskForRoom(Entity& well);
        void SetTickObserver(GalaxyTickObserver* observer) { m_pObserver = observer; }

        // One step of the table: a name, every N ticks, N x 0.01 s.
        struct Step
        {
            const char16_t* name;
            int interval;
            void (GalaxySystems::*run)(float timeStep);
        };
        static const Step STEPS[];
        static const int STEP_COUNT;

        PlayerSystem players;
        PipCloudContainerSystem pipClouds;
        AbilitySystem abilities;
        AntiMatterPoolSystem antiMatterPools;
        AttackSystem attack;
        BombPlanetSystem bombPlanet;
        BuffSystem buffs;
        CannonShellSystem cannonShells;
        CapitalShipSystem capitalShips;
        DynamicsSystem dynamics;
        EntryVehicleSystem entryVehicles;
        FrigateSystem frigates;
        MoveSystem moves;
        OrbitSystem orbit;
        OrderSystem orders;
        PlanetSystem planets;
        SensorSystem sensors;
        AIUpdateSystem ai;
        DamageSystem damage;
        DebrisSystem debris;
        SpatialSystem spatial;
        SoundPositionSystem soundPositions;
        SquadSystem squads;
        SpaceMineSystem spaceMines;
        StarSystem stars;
        StarBaseSystem starBases;
        CargoSystem cargo;
        PlanetModuleSystem planetModules;
        Market market;
        MarketStats marketStats;
        PirateRaidSystem pirateRaids;

    private:
        void UpdateSpatial(float);
        void UpdateDiplomaticVictory(float);
        void UpdateVictoryConditions(float);
        void UpdateSensors(float);
        void UpdateResearch(float timeStep);
        void UpdatePlayers(float timeStep);
        void UpdateRankings(float);
        void UpdateCapitalShips(float);
        void UpdateOrbits(float timeStep);
        void UpdatePlanets(float timeStep);
        void UpdateAI(float);
        void UpdateSpaceMines(float timeStep);
        void UpdateStars(float);
        void UpdateStarBases(float);
        void UpdateSquads(float timeStep);
        void UpdateSquadPositions(float);
        void UpdateEntryVehicles(float);
        void UpdateFrigates(float);
        void UpdateDamage(float);
        void UpdateShipPhysics(float timeStep);
        void UpdateCollisions(float);
        void UpdateSmallShipPhysics(float timeStep);
        void UpdateAntiMatterPools(float timeStep);
        void UpdateBuffs(float timeStep);
        void UpdateCannonShells(float timeStep);
        void UpdateAbilities(float timeStep);
        void UpdateCargoShips(float);
        void UpdatePirateRaids(float timeStep);
        void UpdateDebris(float);
        void UpdatePlanetModules(float);
        void UpdateMarket(float);

        Galaxy& m_Galaxy;
        GalaxyTickObserver* m_pObserver = nullptr;
        int m_Tick = 0;
        // The wells that asked for room since the last MakeRoom, each once;
        // room for every well is kept, so asking allocates nothing.
        std::vector<Entity*> m_WellsWantingRoom;
    };
}
