#pragma once
// What one player knows about one orbit body and what it has there.
//
// Live lists follow the body's children whatever the player can see: its
// own entities sorted by kind, and the entities it must protect or may
// attack. The body's parent part reports every child that enters or leaves
// (OnEntityAdded / OnEntityRemoved); an alliance change rebuilds the
// attackable lists of every entry of the body. An entity is held at most once
// in each list, and leaves every list when it leaves the body. The lists are
// indexed, so a crowded body (a home well holds a fleet) finds a leaving
// child without a walk; a read leaves its lists to be indexed at the next
// change, when its fix-ups are resolved.
//
// Knowledge from the last detection (sensor frame, explored flag, owner,
// maximum population, three strength summaries) changes only when the player
// detects the body: the sensor system stamps the frame and calls
// UpdateDetectedInfo, other detections call MarkDetected. Exploring a planet
// for the first time counts in the player's statistics and tells the local
// player of it; exploring or detecting another player's body tells the
// player's computer part that it has met that player.
//
// The route finder keeps its caches here; they are neither saved nor
// checksummed. The group of entities the local player last saw at the body
// is built only in that player's entry; it is saved and read back with the
// entry, stays out of the checksum, and is written empty while
// g_IsWritingLocalState is off, so the state the machines compare holds no
// machine's own group.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"
#include "Game/Entity/PooledNodeLists.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/HUD/EntityGroup.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class Entity;
    class Galaxy;

    // The routes one player asked for from one body during one simulation
    // tick, one list per cache type (PathFinderCacheType): the route finder
    // empties both when it first looks in a later tick, so a route lives for
    // the tick that found it. A player's routes from each of its planets to
    // every planet of another player are asked for at every change of a
    // planet's owner, so each list is indexed by destination: an open-
    // addressed table, at most half full, kept through Clear so that a cache
    // refilled every tick allocates nothing once it has grown.
    struct OrbitBodyFindPathCache
    {
        struct CacheItem
        {
            int result = 1;
            Entity* destination = nullptr;
            EntityList path;
        };
        using CacheItemList = FindPathCacheItemList<CacheItem>;
        static constexpr int CACHE_TYPE_COUNT = 2;

        // The first route of the type to destination found this tick; NULL
        // when none was. Only routes added through Add are found.
        CacheItem* Find(int cacheType, const Entity* destination) const;
        // A new route of the type, listed after the others and indexed.
        CacheItem& Add(int cacheType, Entity* destination);
        void Clear();

        int lastTick = -1;
        CacheItemList itemsOfType[CACHE_TYPE_COUNT];

    private:
        void Index(int cacheType, CacheItem& item);

        std::vector<CacheItem*> m_IndexOfType[CACHE_TYPE_COUNT];
    };

    class PlayerOrbitBodyInfo : public Archivable
    {
    public:
        static constexpr unsigned int NEVER_DETECTED = 0xFFFFFFFFu;

        // What the lists ask of an arriving child that no player's view
        // changes: worked out once per child, then filed by every player's
        // entry (a home well's fleet arrives at once: 3,000 squads filed by
        // eleven players).
        struct ChildFacts
        {
            static ChildFacts Of(const Entity& entity);

            int ownerIndex = -1;
            bool isCapitalShip = false;
            bool isFrigate = false;
            bool isStarBase = false;
            bool isMine = false;
            // Damageable or a squad, alive, and not a capturable structure
            // that buffs protect: it may join a side's attackable lists.
            bool isAttackable = false;
            // Not friendly, it is an enemy only with a side and once its
            // construction has begun.
            bool canBeEnemy = false;
            bool isColonyShip = false;
            bool canBombPlanets = false;
        };

        PlayerOrbitBodyInfo() = default;
        virtual ~PlayerOrbitBodyInfo();
        PlayerOrbitBodyInfo(const PlayerOrbitBodyInfo&) = delete;
        PlayerOrbitBodyInfo& operator=(const PlayerOrbitBodyInfo&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void SetOwners(Entity* orbitBody, Entity* player);
        Entity* GetOrbitBody() const { return m_pOrbitBody; }
        Entity* GetPlayer() const { return m_pPlayer; }
        // The player's index; -1 without a player.
        int GetPlayerIndex() const;

        // Which of the view's attackable lists a child joins.
        enum class Side : unsigned char
        {
            None,
            Friendly,
            Enemy,
        };

        void OnEntityAdded(Entity& entity) { OnEntityAdded(entity, ChildFacts::Of(entity)); }
        void OnEntityAdded(Entity& entity, const ChildFacts& facts);
        // Where a view files an arriving child.
        struct Filing
        {
            bool isOwned = false;
            Side side = Side::None;
        };
        // OnEntityAdded in two halves, for a caller that files one child in
        // many views: the first says where the view files it and loads the
        // index slots it will write, changing nothing; the second files it
        // there. Nothing that changes friendliness or owners may come between.
        Filing PrepareToAdd(const Entity& entity, const ChildFacts& facts);
        void AddPrepared(Entity& entity, const ChildFacts& facts, Filing filing);
        void OnEntityRemoved(Entity& entity);
        void AddToAttackableLists(Entity* entity);
        void AddToAttackableLists(Entity& entity, const ChildFacts& facts)
        {
            AddToSide(entity, facts, SideOf(entity, facts));
        }
        void RemoveFromAttackableLists(Entity& entity);
        // The attackable lists emptied; the owned ones stay.
        void ClearAttackableLists();

        void MarkDetected();
        void Explore();
        void UpdateDetectedInfo();
        void UpdateFleetInfo();
        // The local player's own view: the body's ships and modules as last seen.
        void UpdateEntityGroup();
        // Detected in the sensor system's current frame.
        bool IsDetected() const;
        float GetTimeSinceDetected() const;
        // NULL when no owner was detected.
        Entity* GetLastDetectedOwner() const;
        // A star, an explored body, or a body one phase lane away from a body
        // the player has explored.
        bool IsKnownByConnection() const;
        uint32_t GetCheckSum() const;

        const EntityList& GetOwnedChildren() const { return m_OwnedChildren.GetList(); }
        const EntityList& GetOwnedCapitalShips() const { return m_OwnedCapitalShips.GetList(); }
        const EntityList& GetOwnedCapitalShipsAndFrigates() const { return m_OwnedCapitalShipsAndFrigates.GetList(); }
        const EntityList& GetOwnedStarBases() const { return m_OwnedStarBases.GetList(); }
        const EntityList& GetEnemyCapitalShips() const { return m_EnemyCapitalShips.GetList(); }
        const EntityList& GetAttackableFriendlyChildren() const { return m_AttackableFriendlyChildren.GetList(); }
        const EntityList& GetAttackableEnemyChildren() const { return m_AttackableEnemyChildren.GetList(); }
        const EntityList& GetAttackableEnemyColonyShips() const { return m_AttackableEnemyColonyShips.GetList(); }
        const EntityList& GetAttackableEnemySiegeShips() const { return m_AttackableEnemySiegeShips.GetList(); }
        const FleetInfo& GetLastDetectedFleetInfoOfOwnedEntities() const { return m_OwnedFleetInfo; }
        const FleetInfo& GetLastDetectedFleetInfoOfAlliedEntities() const { return m_AlliedFleetInfo; }
        const FleetInfo& GetLastDetectedFleetInfoOfEnemyEntities() const { return m_EnemyFleetInfo; }
        // What the local player last saw at the body; empty for every other
        // player, and after a load until the body is seen again. This
        // machine's alone: never saved, summed or logged.
        const EntityGroup& GetLastDetectedEntityGroup() const { return m_LastDetectedEntityGroup; }
        unsigned int GetSensorSystemLastDetectedFrame() const { return m_SensorSystemLastDetectedFrame; }
        // The sensors' pass: the body was seen in that frame.
        void SetSensorSystemLastDetectedFrame(unsigned int frame) { m_SensorSystemLastDetectedFrame = frame; }
        float GetLastDetectedMaxPopulation() const { return m_LastDetectedMaxPopulation; }
        unsigned int GetStarShipCount() const { return m_StarShipCount; }
        void SetStarShipCount(unsigned int count) { m_StarShipCount = count; }
        void AddStarShipCount(unsigned int count) { m_StarShipCount += count; }
        OrbitBodyFindPathCache& GetFindPathCache() { return m_FindPathCache; }

        // What the combat, order and hyperspace code reads.
        bool IsExplored() const { return m_IsExplored; }
        // How many times any record's explored mark changed in the process
        // (a load aside): the route finder's remembered counts rest on it.
        static uint64_t GetExploredChanges() { return s_ExploredChanges; }
        // -1 for none.
        int GetLastDetectedPlayerOwnerIndex() const { return m_LastDetectedPlayerOwnerIndex; }
        int GetOwnedChildCount() const { return m_OwnedChildren.Size(); }
        int GetAttackableFriendlyChildCount() const { return m_AttackableFriendlyChildren.Size(); }
        int GetAttackableEnemyChildCount() const { return m_AttackableEnemyChildren.Size(); }
        int GetSpaceMineCount() const { return int(m_SpaceMineCount); }
        bool HasDetectedEnemyFleet() const { return m_EnemyFleetInfo.HasAny(); }
        float GetLastDetectedEnemyFleetTotal() const { return m_EnemyFleetInfo.GetTotal(); }
        float GetLastDetectedAlliedFleetTotal() const { return m_AlliedFleetInfo.GetTotal(); }
        // Auto-attack's candidates: the attackable enemies at the body.
        const EntityList* GetKnownEntities() const { return &m_AttackableEnemyChildren.GetList(); }
        // Changes with every change of the known entities and never repeats
        // (across every body's info), so a copy taken under one stamp is
        // current while the stamp holds.
        uint64_t GetKnownEntitiesStamp() const { return m_KnownEntitiesStamp; }
        // The player's culture at the body (-1 to 1), read from the body's
        // lanes; 0 without a body or a normal player.
        float GetCultureValue() const;
        // Planned routes through the body are made again.
        void ClearRouteCaches();

        // Direct state, for the debug tools' reveal and the tests: what a
        // detection would have left.
        void SetExplored(bool explored)
        {
            s_ExploredChanges += explored != m_IsExplored ? 1u : 0u;
            m_IsExplored = explored;
        }
        void SetLastDetectedPlayerOwnerIndex(int index) { m_LastDetectedPlayerOwnerIndex = index; }
        void SetLastDetectedFleetInfoOfOwnedEntities(const FleetInfo& info) { m_OwnedFleetInfo = info; }
        void SetLastDetectedFleetInfoOfAlliedEntities(const FleetInfo& info) { m_AlliedFleetInfo = info; }
        void SetLastDetectedFleetInfoOfEnemyEntities(const FleetInfo& info) { m_EnemyFleetInfo = info; }
        void SetSpaceMineCount(unsigned int count) { m_SpaceMineCount = count; }

    private:
        static uint64_t NextKnownEntitiesStamp();
        template <class IO>
        void Transfer(IO& io);
        void OnFirstExplored();
        void PostDiscoveryEvent(const Galaxy& galaxy);
        bool IsLocalPlayer(const Galaxy& galaxy) const;
        // The lists of a read are indexed before their first change.
        void IndexReadLists();
        // Where the view files the entity; the side asks the view's player
        // whether it is friendly to the entity.
        Filing FilingOf(const Entity& entity, const ChildFacts& facts) const;
        Side SideOf(const Entity& entity, const ChildFacts& facts) const;
        void AddToSide(Entity& entity, const ChildFacts& facts, Side side);

        static inline uint64_t s_ExploredChanges = 0;

        Entity* m_pOrbitBody = nullptr;
        Entity* m_pPlayer = nullptr;
        IndexedEntityList m_OwnedChildren;
        IndexedEntityList m_OwnedCapitalShips;
        IndexedEntityList m_OwnedCapitalShipsAndFrigates;
        IndexedEntityList m_OwnedStarBases;
        IndexedEntityList m_EnemyCapitalShips;
        IndexedEntityList m_AttackableFriendlyChildren;
        IndexedEntityList m_AttackableEnemyChildren;
        IndexedEntityList m_AttackableEnemyColonyShips;
        IndexedEntityList m_AttackableEnemySiegeShips;
        uint64_t m_KnownEntitiesStamp = NextKnownEntitiesStamp();
        unsigned int m_SensorSystemLastDetectedFrame = NEVER_DETECTED;
        bool m_IsExplored = false;
        int m_LastDetectedPlayerOwnerIndex = -1;
        float m_LastDetectedMaxPopulation = 0.0f;
        FleetInfo m_OwnedFleetInfo;
        FleetInfo m_AlliedFleetInfo;
        FleetInfo m_EnemyFleetInfo;
        EntityGroup m_LastDetectedEntityGroup;
        unsigned int m_StarShipCount = 0;
        unsigned int m_SpaceMineCount = 0;
        OrbitBodyFindPathCache m_FindPathCache;
        bool m_AreListsIndexed = true;
    };
}
