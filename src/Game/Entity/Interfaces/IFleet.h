#pragma once
// A fleet: capital ships and frigates of one player under a leader. The
// fleet and its members change together (only AddShip and RemoveShip attach
// and detach a member), and the leader is always one of the ships while it
// is set. Followers keep the leader as the place they return to after acting
// on their own, and fly in the leader's formation when there is one (or when
// the galaxy forms fleets up by itself). A fleet emptied with release is
// queued for release.
//
// The fleet's pip clouds (the fleet entity's container) are made with its
// first ship and stand for its ships: a ship joins its cloud when it joins
// the fleet and leaves it when it leaves; a fleet released empty lets its
// clouds go. The clouds' lists are not saved: the galaxy's post-load pass
// refills them (RebuildPipClouds).
//
// Saved (by the fleet entity): "ships" (an entity list), "leader" (the entity
// ID, -1 for none), "pipCloudContainer" (the container's object),
// "iconIndex".
//
// IFleet and IFormation (src/Game/Entity/Interfaces/) are the interfaces of
// the "Fleet" and "Formation" entities the galaxy makes by name; their
// members' sides are IFleetMember (capital ships, frigates) and
// IFormationMember (every unit with orders). Only the group's AddShip and
// RemoveShip attach and detach a member, so the two sides never disagree; a
// group emptied with release is queued for release. A fleet's followers return
// to their leader after acting alone (the order queue's pre-auto-action) and
// keep within the fleet's cohesion distance when attacking by themselves; a
// leader that leaves hands on the lead and its automatic-attack range. The
// formation layout puts frigates and the other kinds side by side per rank in
// the leader's frame; the move queue adds the member's offset to its moves,
// exit points and arrivals, caps steering at the slowest member's speed, and
// holds a turned ship until 90 % of the formation's slots there are ready. A
// ship that arrives by jump or is built joins the best fleet of its player at
// its well (IFleetMember::AutoJoinFleet). The leader choice puts the most
// experienced capital ship first. The motion, order and ownership
// instant actions are Support/MotionAndOwnershipActions.h. Tests register the
// fleet and formation classes with UseFleetsAndFormations
// (tests/Support/TestFleets.h). A released ship leaves both in its own
// release; a group released with ships in it lets them go in the galaxy's
// removal step (ShipGroups::LetShipsGoOfReleasedGroup).

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/CohesionRange.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IFleetDefinition;
    class PipCloudContainer;

    // 2500 for None, 5000 for Near, 7500 for Far; 0 (reported) for any other.
    float GetCohesionRangeDistance(int range);

    class IFleet
    {
    public:
        IFleet(Entity* owner, const IFleetDefinition* definition);
        virtual ~IFleet() = default;
        IFleet(const IFleet&) = delete;
        IFleet& operator=(const IFleet&) = delete;

        const EntityList& GetShips() const { return ships; }
        Entity* GetLeader() const { return m_leader; }
        CohesionRange::Enum GetCohesionRange() const { return m_cohesionRange; }
        void SetCohesionRange(CohesionRange::Enum range) { m_cohesionRange = range; }
        // The range the sender's cohesion presses will have set, on the
        // sending machine until their commands execute (never saved or summed).
        CohesionRange::Enum GetCohesionRange(UISimulationContext::Enum context) const
        {
            return CohesionRange::Enum(m_PendingCohesionRanges.InContext(int(m_cohesionRange), context));
        }
        void AddPendingCohesionRange(CohesionRange::Enum range) { m_PendingCohesionRanges.Add(int(range)); }
        void RemoveOldestPendingCohesionRange() { m_PendingCohesionRanges.RemoveOldest(); }
        int GetIconIndex() const { return m_iconIndex; }
        const IFleetDefinition* GetDefinition() const { return m_def; }

        void AddShip(Entity* ship);
        // The ship remembers its gravity well as its place. A removed leader
        // hands the lead, and its automatic-attack range, to the next choice.
        void RemoveShip(Entity* ship, bool releaseWhenEmpty);
        void RemoveAllShips(bool releaseWhenEmpty);
        // Rebuilds the fleet from the list (an empty one empties it with
        // release). A leader that led another fleet brings that fleet's icon
        // number; otherwise the leader's player numbers a new fleet.
        void SetShips(Entity* leader, const EntityList& newShips);
        void SetLeader(Entity* leader);
        void UpdateFollowers();
        // Every ship with a pip type joins its cloud again; the clouds must
        // be empty.
        void RebuildPipClouds();

        // From the gravity well (or jump destination) that holds most of the
        // ships, the leader a formation would choose. NULL for no ships.
        static Entity* ChooseLeader(const EntityList& candidates);
        // A new "Fleet" of the listed entities in the orbit body; NULL when none is there.
        static Entity* CreateFleetAt(const EntityList& entities, Entity* orbitBody);
        static void CreateFleetsPerOrbitBody(const EntityList& orbitBodies, const EntityList& entities,
                                             EntityList& fleets);
        static bool AreAllInOneFleet(const EntityList& list);
        static bool AreFleetLeadersAllListed(const EntityList& list);

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;

    private:
        // The fleet entity's container; NULL for an owner without one.
        PipCloudContainer* GetPipClouds() const;

        Entity* m_owner;
        const IFleetDefinition* m_def;
        EntityList ships;
        Entity* m_leader = nullptr;
        CohesionRange::Enum m_cohesionRange;
        ReplacingUISimulationValue<int> m_PendingCohesionRanges;
        int m_iconIndex = 0;
    };
}
