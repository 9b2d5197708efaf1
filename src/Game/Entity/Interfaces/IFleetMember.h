#pragma once
// A ship's side of a fleet (capital ships and frigates): the fleet it belongs
// to, if any, and whether it joins the best fleet of its gravity well by
// itself (after its construction and after a jump).
//
// Saved (by the carrier): "fleet" (the entity ID, -1 for none),
// "isAutoJoinFleetEnabled".

#include "Game/Entity/EntityList.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IFleetMemberDefinition;

    class IFleetMember
    {
    public:
        IFleetMember(Entity* owner, const IFleetMemberDefinition* definition);
        virtual ~IFleetMember() = default;
        IFleetMember(const IFleetMember&) = delete;
        IFleetMember& operator=(const IFleetMember&) = delete;

        Entity* GetFleet() const { return m_fleet; }
        Entity* GetFleetLeader() const;
        bool IsFleetLeader() const;
        // In a fleet led by another ship.
        bool IsFollower() const;
        static bool IsEntityFleetLeader(const Entity* entity);
        static bool IsEntityFollower(const Entity* entity);

        bool IsAutoJoinFleetEnabled() const { return m_isAutoJoinFleetEnabled; }
        void SetAutoJoinFleetEnabled(bool enabled) { m_isAutoJoinFleetEnabled = enabled; }
        // The switch the sender's presses will have set, on the sending
        // machine until their commands execute (never saved or summed).
        bool IsAutoJoinFleetEnabled(UISimulationContext::Enum context) const
        {
            return m_PendingAutoJoinFleetEnabled.InContext(m_isAutoJoinFleetEnabled, context);
        }
        void AddPendingAutoJoinFleetEnabled(bool enabled) { m_PendingAutoJoinFleetEnabled.Add(enabled); }
        void RemoveOldestPendingAutoJoinFleetEnabled() { m_PendingAutoJoinFleetEnabled.RemoveOldest(); }
        // Off for a ship already in a fleet, a star base constructor and a
        // computer player's ship.
        bool CanAutoJoinFleet() const;
        // Joins the best fleet its player knows of at its gravity well: true when it joined.
        bool AutoJoinFleet();
        // Ships ordered without their leader leave their fleets, unless the
        // order leads to the leader's gravity well.
        static void LeaveFleetsForOrder(const EntityList& orderedShips, const Entity* target);

        // The developer's line from the ship to its fleet leader (named
        // colour 50), while both are on screen.
        void RenderDebugLine() const;

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;

    private:
        friend class IFleet;

        Entity* m_owner;
        Entity* m_fleet = nullptr;
        bool m_isAutoJoinFleetEnabled;
        ReplacingUISimulationValue<bool> m_PendingAutoJoinFleetEnabled;
    };
}
