#pragma once
// The entities a player owns, by kind, its home planet, the orbit bodies and
// hyperspacing ships it detects, the wormholes it has travelled, its phase
// gate end points, and the random name pools of its capital ships and star
// bases. The ownership and release hooks of the player system keep the
// owned lists in step (OnEntityOwnerChanged, OnEntityRemoved); an entity is
// at most once in each list. The planet lists hold, once each, the orbit
// body of the entities of their list: a body stays while another entity of
// the list stands at it.
//
// Saved straight into the player's record (see Transfer) and part of its
// checksum. The galaxy empties the lists before the player goes.
//
// Every released entity is taken off the lists of every player that may
// hold it (MayHold), so the long lists (the detected bodies and ships, the
// owned planets, fleets, frigates, capital ships and modules) know where
// each entity stands (IndexedEntityList): it leaves, and membership is
// answered, without a walk. A read fills them as saved; they are indexed
// before their first change, and answer by a walk until then.
//
// Only the owner lists an entity under ownership; any player may list an
// orbit body (detected, a phase gate end point, the home planet), a ship
// that hyperspaces (detected) or a connection (travelled). A fighter, a
// buff or a squad is then on its owner's lists alone, which spares the
// other players a lookup in each list for every one that goes; its owner
// looks it up only in the owned lists of its kinds. A read may list any kind
// anywhere: once its pointers are resolved, a player whose lists hold
// another kind where only those kinds belong hears of every release and
// looks in every list, as before.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"
#include "Game/Entity/Interfaces/FrigateRoleCounts.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class IPlayerDef;

    class PlayerEntities : public Archivable
    {
    public:
        static constexpr int MAX_RANDOM_NAMES = 512;
        using NameIndexes = FixedVector<unsigned int, MAX_RANDOM_NAMES>;

        explicit PlayerEntities(Entity* player) : m_pPlayer(player) {}
        virtual ~PlayerEntities();
        PlayerEntities(const PlayerEntities&) = delete;
        PlayerEntities& operator=(const PlayerEntities&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        // The entity's owner index changed from previousOwnerIndex.
        void OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex);
        // Whether an owner lists the kind (capital ships, frigates, trade
        // ports, modules, planets, fleets, star bases): an owner change of
        // any other kind (a fighter, a buff, a weapon) changes no list.
        static bool IsListedByOwner(const Entity& entity);
        // The galaxy releases the entity: it leaves every list.
        void OnEntityRemoved(Entity& entity);
        // The player entity that owns the entity, as the entity's galaxy
        // (else the running one) names it; NULL for none.
        static const Entity* OwningPlayer(const Entity& entity);
        // Whether any player may list the entity, whoever owns it (an orbit
        // body, a ship that hyperspaces, a connection).
        static bool IsListedByAnyPlayer(const Entity& entity);
        // Whether OnEntityRemoved could change anything for an entity whose
        // owning player is ownerPlayer (NULL for none) and that answers
        // listedByAnyPlayer (IsListedByAnyPlayer, asked once for all players).
        // Inline: every release asks it of every player. Lists read but not
        // yet checked may hold anything.
        bool MayHold(const Entity* ownerPlayer, bool listedByAnyPlayer) const
        {
            return listedByAnyPlayer || (ownerPlayer != nullptr && ownerPlayer == m_pPlayer) || !m_AreListsIndexed ||
                   m_HoldsOtherKinds;
        }

        Entity* GetHomePlanet() const { return m_pHomePlanet; }
        // Tells the local player of a new home planet, then every owned
        // planet measures its jumps to the home again (its base allegiance
        // follows from them).
        void SetHomePlanet(Entity* planet);
        // The sensors' pass starts both detected lists anew.
        void ClearDetected();
        void AddDetectedOrbitBody(Entity& orbitBody);
        void AddDetectedShip(Entity& ship);
        // The pass itself examines each body and each ship once after
        // ClearDetected, so it appends without the membership walk, which
        // made a pass quadratic in the ships in hyperspace.
        void AppendDetectedOrbitBody(Entity& orbitBody);
        void AppendDetectedShip(Entity& ship);
        void AddTravelledWormHole(Entity& connection);
        bool HasTravelledWormHole(const Entity* connection) const;
        bool HasTravelledAnyWormHole() const { return !m_TravelledWormHoleConnections.IsEmpty(); }
        void AddPhaseGateEndPoint(Entity& orbitBody);
        // With refresh, every end point (the leaving one included) updates
        // its links before the body leaves; an owner going away skips it.
        void RemovePhaseGateEndPoint(Entity& orbitBody, bool refresh);
        const EntityList& GetPhaseGateEndPoints() const { return m_PhaseGateEndPoints; }

        // The galaxy builder fills both name pools from the string table:
        // every string whose ID holds the race's name prefix, in table
        // order, at most 512 each; then each pool's next name is drawn from
        // Core's deterministic stream. A race without a prefix (or a pool
        // without names) has no random names and draws nothing.
        void SetupRandomNames();
        // For the tests and the loading of setups: the pools as given.
        void SetRandomNames(const NameIndexes& capitalShipNames, unsigned int capitalShipNameIndex,
                            const NameIndexes& starBaseNames, unsigned int starBaseNameIndex);
        // The string-table index of the next name, -1 for an empty pool.
        int GetNextCapitalShipName();
        int GetNextStarBaseName();

        // Whether the player sees the entity now: an orbit body whose
        // knowledge carries the current sensor frame; a body in its gravity
        // well when that orbit body is detected; a ship, squad or star base
        // when the player owns it or detects it in hyperspace.
        virtual bool IsDetected(const Entity& entity) const;
        // Owned frigates whose definition lists the role (a FrigateRoleType),
        // appended in list order.
        void GetOwnedFrigatesWithRole(EntityList& destination, int role) const;
        // Owned frigates that fight, appended in list order.
        void GetOwnedCombatFrigates(EntityList& destination) const;
        // How many owned frigates list each role: kept as frigates join and
        // leave the owned list, so the computer players' steps read no
        // frigate to know it. The lists of a read are counted by a walk
        // until they are indexed.
        FrigateRoleCounts GetOwnedFrigateRoleCounts() const;
        // Living owned planet modules of the role; with onlyFinished, only
        // those not under construction.
        int CountOwnedPlanetModules(PlanetModuleRoleType::Enum role, bool onlyFinished) const;
        // Living, functional owned planet modules of the upgrade slot type.
        int CountOwnedFunctionalModules(PlanetUpgradeModuleSlotType::Enum slotType) const;
        // Owned planets with a living trade port module, finished or not.
        int CountOwnedPlanetsWithTradePort() const;
        // The player's ship requests queued at its planets and at the stars;
        // the frigates only those on the race's build page.
        int CountCapitalShipRequests() const;
        int CountFrigateRequests(int page) const;
        // Queued frigate requests whose type the race lists under the role
        // (a FrigateRoleType); 0 without a race.
        int CountFrigateRequestsWithRole(int role) const;

        const EntityList& GetOwnedFleets() const { return m_OwnedFleets.GetList(); }
        const EntityList& GetOwnedPlanets() const { return m_OwnedPlanets.GetList(); }
        const EntityList& GetOwnedResourceExtractorPlanets() const { return m_OwnedResourceExtractorPlanets; }
        const EntityList& GetOwnedRefineryPlanets() const { return m_OwnedRefineryPlanets; }
        const EntityList& GetOwnedFrigates() const { return m_OwnedFrigates.GetList(); }
        const EntityList& GetOwnedCapitalShips() const { return m_OwnedCapitalShips.GetList(); }
        const EntityList& GetOwnedPlanetModules() const { return m_OwnedPlanetModules.GetList(); }
        const EntityList& GetOwnedResourceExtractors() const { return m_OwnedResourceExtractors; }
        const EntityList& GetOwnedRefineries() const { return m_OwnedRefineries; }
        const EntityList& GetOwnedStarBases() const { return m_OwnedStarBases; }
        const EntityList& GetOwnedTradePortOrbitBodies() const { return m_OwnedTradePortOrbitBodies; }
        // The trade ports (modules and star bases) the player owns.
        virtual const EntityList& GetOwnedTradePorts() const { return m_OwnedTradePorts; }
        const EntityList& GetDetectedOrbitBodies() const { return m_DetectedOrbitBodies.GetList(); }
        const EntityList& GetDetectedShips() const { return m_DetectedShips.GetList(); }
        unsigned int GetMaxOwnedPlanetsCount() const { return m_MaxOwnedPlanetsCount; }
        bool HasTravelledStarLane() const { return m_HasTravelledStarLane; }
        void SetHasTravelledStarLane(bool value) { m_HasTravelledStarLane = value; }

        // A star base joins the trade ports when an upgrade gives it trade
        // income and leaves when one takes it away; an entity is listed once.
        void AddTradePort(Entity& port);
        void RemoveTradePort(Entity& port);

    protected:
        // The index of the player whose part this is.
        virtual int GetOwnPlayerIndex() const = 0;
        // The race of the player whose part this is; NULL for none.
        virtual const IPlayerDef* GetOwnPlayerDef() const { return nullptr; }
        // A trade port joined or left the owned list: the trade network
        // measures its routes again.
        virtual void OnTradePortsChanged() {}
        // An extractor or a refinery joined or left the owned lists: the
        // refineries are assigned their extractors again.
        virtual void OnRefiningChanged() {}

    private:
        template <class IO>
        void Transfer(IO& io);
        void PostHomePlanetChanged(Entity& planet) const;
        int CountShipRequests(bool isCapitalShip, int page) const;
        // The ship builders of the owned planets, then of the stars.
        template <class Visit>
        void ForEachShipBuilder(Visit visit) const;
        void RefreshPhaseGateEndPoints() const;
        bool IsOwnedByThisPlayer(const Entity& entity) const;
        void Add(EntityList& list, Entity& entity);
        void Add(IndexedEntityList& list, Entity& entity);
        // The owned frigates change only through these, which keep their
        // role counts with them; false when the entity is (not) listed.
        bool AddOwnedFrigate(Entity& frigate);
        bool EraseOwnedFrigate(const Entity& frigate);
        // The lists of a read are indexed before their first change.
        void IndexReadLists();
        // Notes an entity put where any player may list it that is of none
        // of those kinds.
        void NoteListedByAnyPlayer(const Entity* entity);
        // Whether the indexed list holds the entity: by a walk until the
        // lists of a read are indexed.
        bool Holds(const IndexedEntityList& list, const Entity& entity) const;
        void AddModule(Entity& module);
        void RemoveModule(Entity& module);
        // Takes the entity's orbit body off the planet list unless another
        // entity of the list stands at it.
        static void RemoveOrbitBodyOf(EntityList& planets, const EntityList& entities, Entity& leaving);

        Entity* m_pPlayer;
        Entity* m_pHomePlanet = nullptr;
        IndexedEntityList m_OwnedFleets;
        IndexedEntityList m_OwnedPlanets;
        EntityList m_OwnedResourceExtractorPlanets;
        EntityList m_OwnedTradePortOrbitBodies;
        EntityList m_OwnedRefineryPlanets;
        IndexedEntityList m_OwnedFrigates;
        FrigateRoleCounts m_OwnedFrigateRoles;
        IndexedEntityList m_OwnedCapitalShips;
        IndexedEntityList m_OwnedPlanetModules;
        EntityList m_OwnedResourceExtractors;
        EntityList m_OwnedTradePorts;
        EntityList m_OwnedRefineries;
        EntityList m_OwnedStarBases;
        EntityList m_TravelledWormHoleConnections;
        IndexedEntityList m_DetectedOrbitBodies;
        IndexedEntityList m_DetectedShips;
        EntityList m_PhaseGateEndPoints;
        NameIndexes m_CapitalShipRandomNames;
        unsigned int m_CapitalShipNameIndex = 0;
        NameIndexes m_StarBaseRandomNames;
        unsigned int m_StarBaseNameIndex = 0;
        unsigned int m_MaxOwnedPlanetsCount = 0;
        bool m_HasTravelledStarLane = false;
        bool m_AreListsIndexed = true;
        // A list that any player may fill holds another kind (a read put it
        // there): MayHold answers yes for everything.
        bool m_HoldsOtherKinds = false;
        // An owned list holds another kind than the one it is filled with (a
        // read put it there): a release then asks every owned list.
        bool m_OwnedHoldOtherKinds = false;
    };
}
