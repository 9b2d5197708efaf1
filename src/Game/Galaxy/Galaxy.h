#pragma once
// The part of the galaxy that the entity interfaces reach before the galaxy
// simulation exists: its players, the local player, the sensor system's
// full-visibility switch, the owner-change and selection hooks, the gameplay
// constants, the per-player knowledge of an orbit body, the view switch of
// the orbit bodies' view offsets, the game events, the sync log, the
// creation and release of entities and the buff system's merge list. Each
// operation answers neutrally here
// (no players, no local player, nothing to notify); the galaxy simulation
// derives from this class and gives the real answers, as the tests' world
// does.
//
// The running game's galaxy is the one lookups fall back to for an entity
// that is in no galaxy; there is none until one is set.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/EntityType.h"

#include <cstdint>

namespace Kvar
{
    class AllPlayerOrbitBodyInfo;
    class CheckSumSystem;
    class Entity;
    class EntityDefName;
    class GalaxyBasis;
    class SpawnShipsWithInternalFleetPoints;
    class Vector3;
    class GameEventSystem;
    class GameplayConstants;
    class Market;
    class PirateRaidSystem;
    class PlayerSetup;
    struct PathFinderParams;
    class PlayerSystem;
    struct RebellionInfo;

    class Galaxy
    {
    public:
        Galaxy() = default;
        virtual ~Galaxy();
        Galaxy(const Galaxy&) = delete;
        Galaxy& operator=(const Galaxy&) = delete;

        static Galaxy* GetRunningGalaxy() { return s_pRunningGalaxy; }
        static void SetRunningGalaxy(Galaxy* galaxy) { s_pRunningGalaxy = galaxy; }

        // The player entities, by player index (normal players 0 to 9 first).
        // Neutral until the galaxy core (E1): no players, no local player, no full visibility, no setup, no player
        // system; GetPlayer asks the player system.
        virtual int GetPlayerCount() const { return 0; }
        // NULL for an index that no player has; by default the player
        // system's player of that index.
        virtual Entity* GetPlayer(int playerIndex) const;
        // The player whose machine this is, -1 for none (a dedicated host, a replay).
        virtual int GetLocalPlayerIndex() const { return -1; }
        virtual bool IsFullVisibilityEnabled() const { return false; }
        // The setup the in-game checks consult (a slot Human or AI takes
        // part); NULL before the players exist.
        virtual const PlayerSetup* GetPlayerSetup() const { return nullptr; }

        // The galaxy's players (NULL before the galaxy simulation) and its
        // list of player entities in creation order (NULL for none).
        virtual PlayerSystem* GetPlayerSystem() const { return nullptr; }
        virtual const EntityList* GetPlayerEntities() const { return nullptr; }
        // The active player changed: the HUD sees a new selection and the
        // research, player and relationships screens are built again.
        // Neutral until the HUD and the screens (V, S): nothing is rebuilt.
        virtual void OnActivePlayerChanged() {}

        // After an entity's owner index changed (the per-player entity lists).
        // Neutral until the galaxy core (E1): the per-player lists are the player system's.
        virtual void OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex);
        // A selected entity changed owner: the user actions and then the HUD
        // see a new selection.
        // Neutral until the selection and the user actions (G9, G10): nothing sees the change.
        virtual void OnSelectionChanged() {}
        // An entity of the local player changed owner: the bottom bar's
        // action grid is built again.
        // Neutral until the user actions (G10): no grid to rebuild.
        virtual void RefreshActionGrid() {}
        // The switch that puts every new fleet into a formation by itself.
        // Neutral until the game options (G3): off.
        virtual bool IsAutomaticFormationOn() const { return false; }

        // Neutral until the gameplay constants are loaded (G3): NULL, and each reader falls back to the neutral
        // GameplayConstants.
        virtual const GameplayConstants* GetGameplayConstants() const { return nullptr; }
        // What each player knows of an orbit body, made when the body enters
        // the galaxy; NULL keeps the body without knowledge.
        // Neutral until the galaxy core (E1) owns the knowledge; by default made here for the players that exist.
        virtual AllPlayerOrbitBodyInfo* CreateAllPlayerOrbitBodyInfo(Entity& orbitBody);
        // Whether the galaxy view shows the orbit bodies' view offsets.
        // Neutral until the galaxy view (V): off.
        virtual bool IsOrbitBodyViewOffsetEnabled() const { return false; }
        // Where game events for the local player go; NULL posts none.
        // Neutral until the game events (G12): NULL, no event is posted.
        virtual GameEventSystem* GetGameEventSystem() const { return nullptr; }
        // The sync log's writer; NULL writes no line.
        // Neutral until the running core's sync log (G2): NULL, no line is written.
        virtual CheckSumSystem* GetCheckSumSystem() const { return nullptr; }
        // False while a saved game is read: what the state restores is not
        // acted on until the galaxy is started up.
        // Neutral until the galaxy core and the saved games (E1, G4): always started, never running.
        virtual bool IsStartedUp() const { return true; }
        // The game's simulation runs: the statistics and notices that only
        // the running game adds to act only then.
        virtual bool IsSimulationRunning() const { return false; }
        // The planet connections (phase lanes and wormholes); NULL for none.
        // Neutral until the galaxy core (E1): no lanes, nothing queued for release.
        virtual const EntityList* GetPlanetConnections() const { return nullptr; }
        // Whether the entity waits in the release queue (effects are no
        // longer hung on it).
        virtual bool IsEntityBeingReleased(const Entity& entity) const;

        // A new entity of the definition, registered with the galaxy; NULL
        // when none can be made.
        // Neutral until the galaxy core (E1): made without a galaxy to register in; releases, flushes, phase-outs
        // and buff merges do nothing.
        virtual Entity* CreateEntity(const EntityDefName& name);
        // Queued for release at the end of the tick, once.
        virtual void ReleaseEntity(Entity&) {}
        // The creations still pending are finished now.
        virtual void FlushCreatedEntities() {}
        // A saved game's entities are being made: what they own comes from
        // the save, not made anew. Neutral until the galaxy: nothing loads here.
        virtual bool IsLoadingSavedGame() const { return false; }
        // The queued releases happen now.
        virtual void ProcessReleases() {}
        // The entity phases out: the galaxy and the players let go of it.
        virtual void OnEntityPhasedOut(Entity&) {}
        // The buff system: the container entity received a buff to merge at
        // the next flush (listed once per buff).
        virtual void OnBuffAdded(Entity&) {}
        // The route finder: a PathFindResult, the route (without the source)
        // appended to route on success. Without one every search fails.
        // Neutral until the route finder (E5): every search fails.
        virtual int FindPath(EntityList& route, const PathFinderParams& params);

        // The damage system: a dead entity joins the dead-entity list, whose
        // entities the galaxy updates until they are released.
        // Neutral until the galaxy core (E1): no dead-entity list, no debris.
        virtual void AddDeadEntity(Entity&) {}
        // The debris system: the pieces a dead entity leaves (DebrisMeshes).
        virtual void SpawnDebris(Entity&) {}
        // The debug switches: every new damage dropped (a tutorial step sets
        // it too); build and scuttle times of 0.
        // Neutral until the debug menu (V): every debug switch below is off.
        virtual bool IsDamageDisabled() const { return false; }
        virtual bool AreBuildTimesInstant() const { return false; }
        // The debug menu's "Max Planet Population": every planet grows to its maximum at once.
        virtual bool IsMaxPlanetPopulationOn() const { return false; }
        // The ability debug switches: cooldowns end at the next update, pools
        // fill at their next update, auto-cast is off, and the user interface
        // shows committed values only (also while the network asks for them).
        virtual bool AreAbilityCooldownsInstant() const { return false; }
        virtual bool IsAntiMatterInfinite() const { return false; }
        virtual bool IsAutoCastDisabled() const { return false; }
        virtual bool ShowsSimulationValuesOnly() const { return false; }
        // The debug switch that lets every ship slot check pass.
        virtual bool AreSlotRestrictionsOff() const { return false; }
        // The checksum of the whole galaxy's state (the forced sync-log
        // checksum adds it at the higher detail settings); 0 here.
        // Neutral until the galaxy core (E1): 0.
        virtual uint32_t GetGalaxyCheckSum() const { return 0; }
        // The debug switch that lets star bases take any number of upgrade stages.
        virtual bool AreUpgradeSlotsUnrestricted() const { return false; }

        // What the creation actions ask of later subsystems, neutral here.
        // The ship spawning: the record's ships for the player, arriving at
        // the gravity well through hyperspace after the delay.
        // Neutral until the spawning (E6): nothing arrives.
        virtual void SpawnShips(const SpawnShipsWithInternalFleetPoints& /*ships*/, int /*playerIndex*/,
                                Entity& /*gravityWell*/, float /*minFleetPoints*/, float /*maxFleetPoints*/,
                                float /*scale*/, float /*arrivalDelay*/, int /*hyperspaceSpawnType*/)
        {
        }
        // An entry vehicle of the type launched from the launcher's point
        // (its galaxy basis) at the planet's surface point (an offset in
        // galaxy axes from the planet's centre); NULL when none was made.
        // Neutral until the galaxy core (E1): no vehicle.
        virtual Entity* CreateEntryVehicle(const EntityDefName& /*type*/, Entity& /*launcher*/, Entity& /*planet*/,
                                           const GalaxyBasis& /*launchPoint*/, const Vector3& /*aimOffset*/)
        {
            return nullptr;
        }
        // The sensors look at every entity again.
        // Neutral until the sensor system (E5): nothing is looked at.
        virtual void UpdateVisibility() {}
        // The game core's fleet type of a player's ships at a gravity well
        // (0 for none) and its display text.
        // Neutral until the game object's fleet names (G1): no type, no text.
        virtual int GetFleetTypeAt(int /*playerIndex*/, const Entity& /*gravityWell*/) const { return 0; }
        virtual const char16_t* GetFleetTypeText(int /*fleetType*/) const { return u""; }

        // Hyperspace. The debug menu's "Hyperspace Disabled" switch (off by
        // default) refuses every jump. The orbit system moves a ship into
        // hyperspace (out of its parent's children, into its destination's
        // incoming hyperspacers) and out again (a child of the target); the
        // tutorial hears when a player's ship begins a jump and when one
        // leaves hyperspace.
        // Neutral until the galaxy core's orbit system (E1) and the tutorials (G13): jumps allowed, nothing moved
        // or told.
        virtual bool IsHyperspaceDisabled() const { return false; }
        virtual void AddShipInHyperspace(Entity& /*ship*/, Entity* /*destination*/) {}
        virtual void RemoveShipInHyperspace(Entity& /*ship*/, Entity& /*target*/) {}
        virtual void OnTutorialHyperspaceBegun(int /*playerIndex*/) {}
        virtual void OnTutorialHyperspaceExited(int /*playerIndex*/) {}
        // The galaxy's entity lists in list order, which the pip clouds and
        // the players' knowledge read: every orbit body, every star, every
        // planet, and the orbit system's ships in hyperspace; NULL for none.
        // Neutral until the galaxy core (E1): no lists.
        // Every live entity of one type, in order of registration; NULL for a
        // type outside the table. The systems that hold only a back pointer
        // walk these.
        // Neutral until the galaxy core (E1): no lists.
        virtual const EntityList* GetEntityListOfType(EntityType::Enum /*type*/) const { return nullptr; }
        virtual const EntityList* GetOrbitBodyEntities() const { return nullptr; }
        virtual const EntityList* GetStarEntities() const { return nullptr; }
        virtual const EntityList* GetPlanetEntities() const { return nullptr; }
        virtual const EntityList* GetShipsInHyperspace() const { return nullptr; }
        // What the players ask of the game core and the galaxy's systems:
        // the debug switch "Force show simulation values" (the user interface
        // shows the committed values), the game option "areTeamsLocked", the
        // attack and orbit systems' notice that relations between players
        // changed, a rebellion's ships spawned for the rebel player at a
        // planet (the info's strength, kind 2, scale 1), and the tutorial's
        // watched events.
        // Neutral until the debug menu (V), the game options (G3), the attack and orbit systems (E1), the
        // rebellions' spawning (E6) and the tutorials (G13): off, unlocked, nothing spawned or told.
        virtual bool IsForceShowSimulationValues() const { return false; }
        virtual bool AreTeamsLocked() const { return false; }
        virtual void OnAllianceChangedAttackSystem() {}
        virtual void OnAllianceChangedOrbitSystem() {}
        virtual void SpawnRebellion(const RebellionInfo& /*info*/, int /*rebelPlayerIndex*/,
                                    Entity& /*planet*/)
        {
        }
        virtual void NotifyTutorialEvent(int /*event*/, const EntityDefName& /*name*/, int /*playerIndex*/) {}
        // What the players' economy asks of the galaxy: its resource market
        // and its pirate raids (NULL: none).
        // Neutral until the market and the pirates (E6): none.
        virtual Market* GetMarket() const { return nullptr; }
        virtual PirateRaidSystem* GetPirateRaidSystem() const { return nullptr; }

        // The sensor system's current frame (0 here), which a player's
        // knowledge of the orbit bodies reads.
        // Neutral until the sensor system (E5): frame 0.
        virtual unsigned int GetSensorFrame() const { return 0; }

        // What a planet tells the game core and the HUD, nothing here: a
        // planet of the player was lost by bombing (the galaxy's lost-planet
        // record), a line for the chat window's system messages, an entity
        // pinned in the empire window; and the galaxy view's render data of
        // a planet: its elevator pips per slot, its asteroid field stepped
        // by game seconds, its dust clouds stepped.
        // Neutral until the galaxy core's lost-planet record (E1) and the HUD (V): nothing is told or drawn.
        virtual void OnPlanetLostByBombing(int /*ownerPlayerIndex*/) {}
        virtual void AddChatSystemMessage(const char16_t* /*text*/) {}
        virtual void PinInEmpireWindow(Entity& /*entity*/) {}
        virtual void SetPlanetElevatorPips(Entity& /*planet*/, const int* /*pipsPerSlot*/, int /*slotCount*/) {}
        virtual void StepPlanetAsteroidField(Entity& /*planet*/, float /*seconds*/) {}
        virtual void StepPlanetDustClouds(Entity& /*planet*/) {}

    private:
        static inline Galaxy* s_pRunningGalaxy = nullptr;
    };
}
