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
    };
}
