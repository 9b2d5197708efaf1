/*
 * Runs the simulation tick of a galaxy and keeps its entities registered with the systems that
 * work on them. Update walks the STEPS table in order and calls the steps whose interval divides
 * the tick; the small Update methods pass the call on to a system, the players, the rankings or
 * the galaxy's setup. Entities enter through AddEntityToSystems and leave through
 * RemoveEntityFromSystems, with separate notices for a change of owner or targetability in
 * between. Wells that need to grow queue up in AskForRoom during a tick, and MakeRoom serves them
 * a few at a time.
 */
#include "Game/Galaxy/GalaxySystems.h"

#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICannonShell.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IMovingSound.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Support/ShipGroups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/PlayerRanking.h"
#include "Game/Render/Effect/EffectSystems.h"

#include <cstddef>
#include <vector>

namespace Kvar
{
    // The tick, in order. Every N: when the tick is a multiple of N, with N x 0.01 s.
    const GalaxySystems::Step GalaxySystems::STEPS[] = {
        {u"spatial", 1, &GalaxySystems::UpdateSpatial},
        {u"sensor", 1, &GalaxySystems::UpdateSensors},
        {u"research", 100, &GalaxySystems::UpdateResearch},
        {u"players", 100, &GalaxySystems::UpdatePlayers},
        {u"rankings", PlayerRanking::UPDATE_TICKS, &GalaxySystems::UpdateRankings},
        {u"capitalShips", 100, &GalaxySystems::UpdateCapitalShips},
        {u"orbit", 50, &GalaxySystems::UpdateOrbits},
        {u"planets", 50, &GalaxySystems::UpdatePlanets},
        {u"ai", 1, &GalaxySystems::UpdateAI},
        {u"spaceMines", 100, &GalaxySystems::UpdateSpaceMines},
        {u"stars", 1, &GalaxySystems::UpdateStars},
        {u"starBases", 1, &GalaxySystems::UpdateStarBases},
        {u"squads", 50, &GalaxySystems::UpdateSquads},
        {u"squadPositions", 10, &GalaxySystems::UpdateSquadPositions},
        {u"entryVehicles", 10, &GalaxySystems::UpdateEntryVehicles},
        {u"frigates", 100, &GalaxySystems::UpdateFrigates},
        {u"damage", 1, &GalaxySystems::UpdateDamage},
        {u"shipPhysics", 10, &GalaxySystems::UpdateShipPhysics},
        {u"collisions", 10, &GalaxySystems::UpdateCollisions},
        {u"smallShipPhysics", 10, &GalaxySystems::UpdateSmallShipPhysics},
        {u"antiMatterPools", 50, &GalaxySystems::UpdateAntiMatterPools},
        {u"buffs", 50, &GalaxySystems::UpdateBuffs},
        {u"cannonShells", 10, &GalaxySystems::UpdateCannonShells},
        {u"abilities", 50, &GalaxySystems::UpdateAbilities},
        {u"cargoShips", 100, &GalaxySystems::UpdateCargoShips},
        {u"pirateRaids", 100, &GalaxySystems::UpdatePirateRaids},
        {u"debris", 1, &GalaxySystems::UpdateDebris},
        {u"planetModules", 1, &GalaxySystems::UpdatePlanetModules},
        {u"market", 1, &GalaxySystems::UpdateMarket},
        {u"diplomaticVictory", 1, &GalaxySystems::UpdateDiplomaticVictory},
        {u"victoryConditions", 1, &GalaxySystems::UpdateVictoryConditions},
    };
    // Counted from the table, so a new step needs no second change here.
    const int GalaxySystems::STEP_COUNT = int(sizeof(STEPS) / sizeof(STEPS[0]));

    void GalaxySystems::Update(int tick)
    {
        // Set before the first step, for those that need the tick itself and not just their
        // interval: the sensors, the collisions and the market statistics.
        m_Tick = tick;
        for (const Step& step : STEPS)
        {
            // At tick 150 the steps of 1, 10 and 50 are due and those of 100 are not. Tick 0 is a
            // multiple of everything, so the whole table runs.
            if (tick % step.interval != 0)
            {
                continue;
            }
            // N x 0.01 s, formed in double from the single-precision tick length.
            const float timeStep = float(double(step.interval) * double(0.01f));
            // The observer hears of a step just before it runs, with the same time step; steps
            // that are not due go unreported.
            if (m_pObserver != nullptr)
            {
                m_pObserver->OnStep(step.name, timeStep);
            }
            (this->*step.run)(timeStep);
        }
    }

    // Systems missing from this list, such as attack, buffs and damage, are built without the
    // galaxy. Members are initialised in the order of their declaration, not in the order written
    // here.
    GalaxySystems::GalaxySystems(Galaxy& galaxy)
        : players(&galaxy)
        , pipClouds(galaxy)
        , abilities(galaxy)
        , capitalShips(galaxy)
        , dynamics(galaxy)
        , entryVehicles(galaxy)
        , frigates(galaxy)
        , orbit(galaxy)
        , planets(galaxy)
        , sensors(galaxy)
        , ai(galaxy)
        , squads(galaxy)
        , spaceMines(galaxy)
        , stars(galaxy)
        , starBases(galaxy)
        , market(&galaxy)
        , pirateRaids(&galaxy)
        , m_Galaxy(galaxy)
    {
    }

    // Registers an entity by the interfaces it has. A dead one is kept from acting (no attack,
    // bombing, buffs, moves, orders or moving sound) but still goes to the others, such as damage,
    // spatial and squads.
    void GalaxySystems::AddEntityToSystems(Entity& entity)
    {
        const IDamage* damageOf = entity.GetIDamagePtr();
        // Without a damage interface there is nothing to be dead by, so the entity counts as
        // alive.
        const bool isAlive = damageOf == nullptr || !damageOf->IsDead();
        if (entity.GetIAttackerPtr() != nullptr && isAlive)
        {
            attack.AddEntity(entity);
        }
        if (entity.GetIBombPlanetPtr() != nullptr && isAlive)
        {
            bombPlanet.AddEntity(entity);
        }
        if (entity.GetIBuffContainerPtr() != nullptr && isAlive)
        {
            buffs.AddEntity(entity);
        }
        if (entity.GetICannonShellPtr() != nullptr)
        {
            cannonShells.AddEntity(entity);
        }
        if (damageOf != nullptr)
        {
            damage.AddEntity(entity);
        }
        // The anti-matter pools are handed each entity without a test here, as are orbit, planets,
        // stars, squads, abilities and ai further down.
        antiMatterPools.AddEntity(entity);
        if (entity.GetIMovePtr() != nullptr && isAlive)
        {
            moves.AddEntity(entity);
        }
        orbit.AddEntity(entity);
        planets.AddEntity(entity);
        stars.AddEntity(entity);
        if (entity.GetIOrderPtr() != nullptr && isAlive)
        {
            orders.AddEntity(entity);
        }
        if (entity.GetICargoShipPtr() != nullptr)
        {
            cargo.AddEntity(entity);
        }
        if (entity.GetIDebrisPtr() != nullptr)
        {
            debris.AddEntity(entity);
        }
        if (entity.GetISpatialPtr() != nullptr)
        {
            spatial.AddEntity(entity);
        }
        if (entity.GetIMovingSoundPtr() != nullptr && isAlive)
        {
            soundPositions.AddEntity(entity);
        }
        squads.AddEntity(entity);
        abilities.AddEntity(entity);
        if (entity.GetIPlanetModulePtr() != nullptr)
        {
            planetModules.AddEntity(entity);
        }
        // Orbit bodies are what the sensors are given here; a ship without that interface is not
        // registered with them.
        if (entity.GetIOrbitBodyPtr() != nullptr)
        {
            sensors.AddEntity(entity);
        }
        ai.AddEntity(entity);
    }

    // Covers part of the systems that AddEntityToSystems fills: bombPlanet, cannonShells,
    // antiMatterPools, orbit, cargo, debris and planetModules are not asked.
    void GalaxySystems::PrefetchPlaces(const Entity& entity) const
    {
        abilities.Prefetch(entity);
        attack.Prefetch(entity);
        buffs.Prefetch(entity);
        damage.Prefetch(entity);
        moves.Prefetch(entity);
        orders.Prefetch(entity);
        planets.Prefetch(entity);
        spatial.Prefetch(entity);
        soundPositions.Prefetch(entity);
        sensors.Prefetch(entity);
        squads.Prefetch(entity);
        stars.Prefetch(entity);
        ai.Prefetch(entity);
    }

    // Removal comes in two degrees. With released false the entity leaves attack, moves, orders
    // and the like but stays with spatial, sensors, squads, ai, debris and planetModules; with
    // released true it leaves those too. The entity must still be whole here, since its interfaces
    // are asked along the way.
    void GalaxySystems::RemoveEntityFromSystems(Entity& entity, bool released)
    {
        // The players and the game are told first, while the entity is still registered with the
        // systems.
        if (PlayerSystem* galaxyPlayers = m_Galaxy.GetPlayerSystem())
        {
            galaxyPlayers->OnEntityReleased(entity, released ? 1 : 0);
        }
        m_Galaxy.GetGame().OnEntityReleased(entity);
        if (released)
        {
            ShipGroups::LetShipsGoOfReleasedGroup(entity);
        }
        EffectSystems::OnEntityRemoved(entity, released ? EffectSystems::REMOVAL_KIND_RELEASE : 0);
        abilities.OnEntityRemoved(entity);
        // There is no test for being alive as in AddEntityToSystems: the entity may have died
        // since it was added and must still come out. The call therefore also comes for entities
        // that were not added.
        attack.RemoveEntity(entity);
        bombPlanet.RemoveEntity(entity);
        buffs.RemoveEntity(entity, released);
        if (entity.GetICannonShellPtr() != nullptr)
        {
            cannonShells.RemoveEntity(entity);
        }
        damage.RemoveEntity(entity, released);
        antiMatterPools.RemoveEntity(entity);
        moves.RemoveEntity(entity);
        orbit.RemoveEntity(entity);
        orders.RemoveEntity(entity);
        planets.RemoveEntity(entity, released);
        cargo.RemoveEntity(entity, released);
        if (released)
        {
            // Raids hear of a release but not of the lesser removal, and so do the debris and
            // spatial systems below.
            pirateRaids.OnEntityReleased(entity);
            if (entity.GetIDebrisPtr() != nullptr)
            {
                debris.RemoveEntity(entity);
            }
            spatial.RemoveEntity(entity);
        }
        if (entity.GetIMovingSoundPtr() != nullptr)
        {
            soundPositions.RemoveEntity(entity);
        }
        if (released)
        {
            sensors.RemoveEntity(entity);
            squads.RemoveEntity(entity);
            // The queue holds bare pointers, so a released well has to leave it, or MakeRoom would
            // later follow a pointer to a released entity. Asking the well first saves the search
            // when it is not waiting.
            if (const IParent* parent = entity.GetIParentPtr(); parent != nullptr && parent->IsWaitingForRoom())
            {
                std::erase(m_WellsWantingRoom, &entity);
            }
        }
        stars.RemoveEntity(entity);
        if (released && entity.GetIPlanetModulePtr() != nullptr)
        {
            planetModules.RemoveEntity(entity);
        }
        pipClouds.OnEntityRemoved(entity);
        if (released)
        {
            ai.RemoveEntity(entity);
        }
        // The tie to the parent is cut last, after the systems above have dealt with the entity.
        if (IChild* child = entity.GetIChildPtr())
        {
            child->OnEntityDetached(released ? 1 : 0);
        }
    }

    void GalaxySystems::OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex, bool isListed)
    {
        // An entity that is not listed skips the notice to the attackers; the planets and players
        // below are told regardless.
        if (isListed)
        {
            attack.OnTargetInvalidated(entity);
        }
        // A module not yet placed at a planet has no planet to recount it.
        const IPlanetModule* module = entity.GetIPlanetModulePtr();
        if (module != nullptr && module->GetPlanet() != nullptr)
        {
            planets.OnModuleOwnerChanged(entity);
        }
        if (PlayerSystem* galaxyPlayers = m_Galaxy.GetPlayerSystem())
        {
            galaxyPlayers->OnEntityOwnerChanged(entity, oldPlayerIndex);
        }
    }

    // The entity stays registered with its systems. What gets dropped is its role as a target: in
    // the players' missions, in attacks and in moves.
    void GalaxySystems::OnEntityLostTargetability(Entity& entity)
    {
        if (PlayerSystem* galaxyPlayers = m_Galaxy.GetPlayerSystem())
        {
            galaxyPlayers->ForgetMissionTarget(entity);
        }
        attack.OnTargetInvalidated(entity);
        moves.OnEntityLostTargetability(entity);
    }

    // A nameless float marks a step that makes no use of its time step. The parameter stays
    // because the table calls its steps through one kind of member pointer.
    void GalaxySystems::UpdateSpatial(float) { spatial.Update(); }
    void GalaxySystems::UpdateDiplomaticVictory(float)
    {
        m_Galaxy.GetGalaxySetup().UpdateDiplomaticVictorySteps(m_Galaxy);
    }
    // The setup's rules act every 100 ticks by themselves.
    void GalaxySystems::UpdateVictoryConditions(float)
    {
        m_Galaxy.GetGalaxySetup().UpdateVictoryConditions(m_Galaxy);
    }
    void GalaxySystems::UpdateSensors(float) { sensors.Update(m_Tick); }
    void GalaxySystems::UpdateResearch(float timeStep)
    {
        // Without a player system the step does nothing; UpdatePlayers holds to the same rule.
        if (PlayerSystem* galaxyPlayers = m_Galaxy.GetPlayerSystem())
        {
            galaxyPlayers->UpdateResearch(timeStep);
        }
    }
    void GalaxySystems::UpdatePlayers(float timeStep)
    {
        // Due at the same ticks as the research and listed after it, so the players' update finds
        // that tick's research done.
        if (PlayerSystem* galaxyPlayers = m_Galaxy.GetPlayerSystem())
        {
            galaxyPlayers->UpdatePlayers(timeStep);
        }
    }
    void GalaxySystems::UpdateRankings(float) { PlayerRanking::UpdateRankings(m_Galaxy); }
    void GalaxySystems::UpdateCapitalShips(float) { capitalShips.Update(); }
    // Called with 0.5 s at every 50th tick, ahead of the planets, which are due at the same ticks.
    void GalaxySystems::UpdateOrbits(float timeStep) { orbit.Update(timeStep); }
    void GalaxySystems::UpdatePlanets(float timeStep) { planets.Update(timeStep); }
    void GalaxySystems::UpdateAI(float) { ai.Update(); }
    void GalaxySystems::UpdateSpaceMines(float timeStep) { spaceMines.Update(timeStep); }
    void GalaxySystems::UpdateStars(float) { stars.Update(); }
    void GalaxySystems::UpdateStarBases(float) { starBases.Update(); }
    // The entity must have a parent interface, which is used unchecked here and in MakeRoom. The
    // queue does not look for duplicates, so a well that asks twice is entered twice.
    void GalaxySystems::AskForRoom(Entity& well)
    {
        // Outside a tick (a set-up placing thousands of units, a load) the
        // well grows at once: the first tick finds it ready.
        if (!m_Galaxy.IsInTick())
        {
            well.GetIParentPtr()->MakeRoom();
            return;
        }
        m_WellsWantingRoom.push_back(&well);
    }

    void GalaxySystems::MakeRoom()
    {
        // A galaxy set up at once asks for every well at its first tick, and
        // a mass arrival asks for its home wells at once: the growth is
        // spread over the ticks that follow, the first asked first. Its cost
        // goes with the children: the new indexes are fresh memory, faulted
        // in a page at a time (about 50 bytes of index a child; a fault
        // costs tens of microseconds on these virtual machines), so a tick
        // grows about one crowded well: ten home wells after a fleet's
        // arrival take ten ticks, well before the squads' next mass move
        // fifty ticks on.
        constexpr int CHILDREN_GROWN_PER_TICK = 2048;
        int grown = 0;
        size_t done = 0;
        // The limit is tested before a well is taken, not after. With wells of 1500, 900 and 300
        // children, the first gives 1500, the second is still taken and gives 2400, and the third
        // waits for the next call. One well of 5000 is grown whole, so a large well cannot block
        // the queue.
        while (done < m_WellsWantingRoom.size() && grown < CHILDREN_GROWN_PER_TICK)
        {
            IParent& well = *m_WellsWantingRoom[done++]->GetIParentPtr();
            // A well without children adds nothing to the count, so empty wells do not use up the
            // limit.
            grown += well.GetChildren().Size();
            well.MakeRoom();
        }
        // Dropping the served ones from the front keeps the others in the order they asked.
        m_WellsWantingRoom.erase(m_WellsWantingRoom.begin(), m_WellsWantingRoom.begin() + std::ptrdiff_t(done));
        // Reserves an entry for each orbit body, so that AskForRoom can queue wells during a tick
        // without the vector having to reallocate, as long as a well is queued once at a time.
        if (const EntityList* wells = m_Galaxy.GetOrbitBodyEntities())
        {
            m_WellsWantingRoom.reserve(size_t(wells->Size()));
        }
        // The systems' own room is made at each call and is not counted against the limit on
        // children.
        abilities.MakeRoom();
        attack.MakeRoom();
        damage.MakeRoom();
        moves.MakeRoom();
        orders.MakeRoom();
        planets.MakeRoom();
        squads.MakeRoom();
        stars.MakeRoom();
    }

    // The squads have two steps, this one every 50 ticks and the positions every 10. Where both
    // are due, as at tick 100, this one runs first.
    void GalaxySystems::UpdateSquads(float timeStep) { squads.Update(timeStep); }
    void GalaxySystems::UpdateSquadPositions(float) { squads.UpdatePositions(); }
    void GalaxySystems::UpdateEntryVehicles(float) { entryVehicles.Update(); }
    void GalaxySystems::UpdateFrigates(float) { frigates.Update(); }
    void GalaxySystems::UpdateDamage(float) { damage.Update(); }
    // The dynamics system has three steps at the same ticks: ships, then collisions, then small
    // ships. The collisions therefore work on what the ships' physics of that tick left, before
    // the small ships' physics runs.
    void GalaxySystems::UpdateShipPhysics(float timeStep) { dynamics.UpdateShipPhysics(timeStep); }
    // The slow checks join every 100th tick's pass.
    void GalaxySystems::UpdateCollisions(float) { dynamics.UpdateCollisions(m_Tick % 100 == 0); }
    void GalaxySystems::UpdateSmallShipPhysics(float timeStep) { dynamics.UpdateSmallShipPhysics(timeStep); }
    // Steps of 50 ticks receive 0.5 s, as the buffs and abilities below do, so amounts per second
    // have to be scaled by the time step.
    void GalaxySystems::UpdateAntiMatterPools(float timeStep) { antiMatterPools.Update(timeStep); }
    void GalaxySystems::UpdateBuffs(float timeStep) { buffs.Update(timeStep); }
    // Called every 10 ticks with 0.1 s, after the buffs when both are due.
    void GalaxySystems::UpdateCannonShells(float timeStep) { cannonShells.Update(timeStep); }
    void GalaxySystems::UpdateAbilities(float timeStep) { abilities.Update(timeStep); }
    void GalaxySystems::UpdateCargoShips(float) { cargo.Update(); }
    void GalaxySystems::UpdatePirateRaids(float timeStep) { pirateRaids.Update(timeStep); }
    void GalaxySystems::UpdateDebris(float) { debris.Update(); }
    void GalaxySystems::UpdatePlanetModules(float) { planetModules.Update(); }
    void GalaxySystems::UpdateMarket(float)
    {
        market.Update();
        // Follows the market's own update, so the statistics see the market as this tick leaves
        // it.
        marketStats.Update(market, m_Tick);
    }
}
