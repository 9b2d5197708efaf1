/*
 * Holds one unit's link to its formation and turns its stored offset into a place in space.
 * Joining and leaving go through SetFormation, which hands the work to the formation's RemoveShip
 * and AddShip; those write m_formation and m_offset here as a friend. For a target position, the
 * order gives a direction, the direction and the leader's up give a frame, and the offset turned
 * into that frame is added to the leader's position.
 */
#include "Game/Entity/Interfaces/IFormationMember.h"

#include "Engine/Archive/Archive.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"
#include "Game/Render/GalaxyDebugDraw.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Entity/Support/SyncCheckSum.h"

namespace Kvar
{
    IFormationMember::IFormationMember(Entity* owner, const IFormationMemberDefinition* definition)
        : m_owner(owner)
        , m_def(definition)
    {
    }

    Entity* IFormationMember::GetFormationLeader() const
    {
        const IFormation* formation = m_formation != nullptr ? m_formation->GetIFormationPtr() : nullptr;
        return formation != nullptr ? formation->GetLeader() : nullptr;
    }

    // Joining neither picks a leader nor lays the formation out; that is left to the caller.
    void IFormationMember::SetFormation(Entity* formation)
    {
        if (formation == m_formation)
        {
            return;
        }
        if (m_formation != nullptr)
        {
            if (IFormation* old = m_formation->GetIFormationPtr())
            {
                old->RemoveShip(m_owner, true);
            }
            // RemoveShip normally clears this already. Clearing it again covers a formation that
            // has no formation part or refused the removal, since AddShip insists on a null link.
            m_formation = nullptr;
        }
        if (formation != nullptr)
        {
            if (IFormation* joined = formation->GetIFormationPtr())
            {
                joined->AddShip(m_owner);
            }
        }
    }

    // SetFormationRank stores any value, so the cap is applied here as well: UpdateLayout uses the
    // result as an array index. Without a definition the unit flies in front.
    unsigned int IFormationMember::GetFormationRank() const
    {
        if (m_def == nullptr)
        {
            return 0;
        }
        const unsigned int rank = m_def->GetFormationRank();
        return rank <= IFormationMemberDefinition::MAX_FORMATION_RANK ? rank
                                                                        : IFormationMemberDefinition::MAX_FORMATION_RANK;
    }

    Vector3 IFormationMember::GetFormationDirection(const IOrder::OrderSegment* order) const
    {
        return order != nullptr ? order->formationDirection : ISpatial::ForwardOf(m_owner);
    }

    Matrix33 IFormationMember::GetFormationOrientation(const Vector3& direction) const
    {
        Entity* leader = GetFormationLeader();
        // Starting from the leader gives members the same up, so equal directions yield equal
        // frames and the formation keeps its shape. The owner stands in when there is no leader.
        const Entity* upSource = leader != nullptr ? leader : m_owner;
        const IChild* child = upSource->GetIChildPtr();
        // A gravity well, where there is one, replaces the ship as the source of up, so a ship's
        // own roll does not tilt the formation.
        if (Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr)
        {
            upSource = well;
        }
        const ISpatial* spatial = upSource->GetISpatialPtr();
        const Vector3 up = spatial != nullptr ? spatial->GetOrientation().GetUp() : Vector3(0.0f, 1.0f, 0.0f);
        return Matrix33::CreateOrientation(direction, up);
    }

    // The result is relative to the leader and in world axes, while m_offset itself stays in the
    // formation's frame.
    Vector3 IFormationMember::GetFormationOffsetForOrder(const IOrder::OrderSegment* order) const
    {
        Vector3 offset = m_offset;
        offset.Transform(GetFormationOrientation(GetFormationDirection(order)));
        return offset;
    }

    Vector3 IFormationMember::GetFormationOffset() const
    {
        const IOrder* orders = m_owner->GetIOrderPtr();
        return GetFormationOffsetForOrder(orders != nullptr ? orders->GetFirstOrderSegmentWithTarget() : nullptr);
    }

    GalaxyPosition IFormationMember::GetTargetPosition() const
    {
        Entity* leader = GetFormationLeader();
        if (leader == nullptr)
        {
            return ISpatial::PositionOf(m_owner);
        }
        // The direction comes from this unit's own first order with a target, not from the
        // leader's. After a layout the leader's offset is zero, so its target is its own position.
        GalaxyPosition position = ISpatial::PositionOf(leader) + GetFormationOffset();
        position.Normalize();
        return position;
    }

    void IFormationMember::Save(Archive& archive) const
    {
        EntityIDField::Write(archive, u"formation", m_formation);
        bool moveWithFormation = m_moveWithFormation;
        archive.WriteBool(u"moveWithFormation", moveWithFormation);
        Vector3 offset = m_offset;
        archive.WriteVector3(u"offset", offset);
    }

    void IFormationMember::Load(Archive& archive)
    {
        m_formation = nullptr;
        // The formation entity may not be loaded yet, so the link is restored by ID through a
        // fixup and is null until then.
        g_EntityArchive.AddFixup(&m_formation, EntityIDField::Read(archive, u"formation"));
        archive.ReadBool(u"moveWithFormation", m_moveWithFormation);
        archive.ReadVector3(u"offset", m_offset);
    }

    // Covers the offset and the move flag, which the formation's own sum leaves out.
    uint32_t IFormationMember::GetCheckSum() const
    {
        const uint32_t formationID = m_formation != nullptr ? uint32_t(m_formation->GetEntityID()) : 0u;
        return formationID + (m_moveWithFormation ? 1u : 0u) + CalculateVector3CheckSum(m_offset);
    }

    void IFormationMember::RenderDebugLine() const
    {
        const Entity* leader = GetFormationLeader();
        // The leader would only get a line to itself, so it is skipped.
        if (m_owner != nullptr && leader != nullptr && leader != m_owner)
        {
            GalaxyDebugDraw::LineBetweenOnScreen(*m_owner, *leader, Color::GetNamedColor(9));
        }
    }
}
