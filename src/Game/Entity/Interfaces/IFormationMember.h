#pragma once
// A unit's side of a formation: which formation it flies in, its place in
// the formation's frame (set by the formation's layout) and whether it moves
// with the formation. The member and its formation change together: only the
// formation's AddShip and RemoveShip attach and detach a member, so a member
// points at a formation exactly while the formation lists it.
//
// The frame of an order: forward along the order's formation direction, up
// along the leader's up row (its gravity well's, when it is in one). The
// member's offset turned into that frame is where it flies relative to the
// leader.
//
// Saved (by the carrier): "formation" (the entity ID, -1 for none),
// "moveWithFormation", "offset".

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Space/GalaxyPosition.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IFormationMemberDefinition;

    class IFormationMember
    {
    public:
        IFormationMember(Entity* owner, const IFormationMemberDefinition* definition);
        virtual ~IFormationMember() = default;
        IFormationMember(const IFormationMember&) = delete;
        IFormationMember& operator=(const IFormationMember&) = delete;

        Entity* GetFormation() const { return m_formation; }
        // The leader of the unit's formation; NULL outside one.
        Entity* GetFormationLeader() const;
        // The developer's line from the member to its formation leader
        // (named colour 9), while both are on screen.
        void RenderDebugLine() const;
        // Leaves the old formation (an emptied one is released) and joins the new.
        void SetFormation(Entity* formation);
        // The unit leaves its formation; an emptied formation is released.
        void LeaveFormation() { SetFormation(nullptr); }

        bool GetMoveWithFormation() const { return m_moveWithFormation; }
        void SetMoveWithFormation(bool moveWithFormation) { m_moveWithFormation = moveWithFormation; }
        // The member's place in the formation's frame.
        const Vector3& GetOffset() const { return m_offset; }
        void SetOffset(const Vector3& offset) { m_offset = offset; }
        // 0 (front) to 3.
        unsigned int GetFormationRank() const;

        // The order's formation direction; without an order, the owner's forward row.
        Vector3 GetFormationDirection(const IOrder::OrderSegment* order) const;
        // The frame whose forward axis is the direction.
        Matrix33 GetFormationOrientation(const Vector3& direction) const;
        Vector3 GetFormationOffsetForOrder(const IOrder::OrderSegment* order) const;
        // For the owner's first order that has a target.
        Vector3 GetFormationOffset() const;
        // The leader's position plus the member's offset; the owner's own
        // position without a leader.
        GalaxyPosition GetTargetPosition() const;

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;

    private:
        friend class IFormation;

        Vector3 m_offset;
        Entity* m_owner;
        const IFormationMemberDefinition* m_def;
        Entity* m_formation = nullptr;
        // On until the player switches it off.
        bool m_moveWithFormation = true;
    };
}
