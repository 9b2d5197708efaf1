#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ISquad.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"

namespace Kvar
{
    bool ChildAncestorType::IsOfType(const Entity& entity, int kind)
    {
        switch (kind)
        {
        case Star:
            return entity.GetIStarPtr() != nullptr;
        case Planet:
            return entity.GetIPlanetPtr() != nullptr;
        case OrbitBody:
            return entity.GetIOrbitBodyPtr() != nullptr;
        default:
            Verify(false);
            return false;
        }
    }

    void IChild::SetParent(Entity* newParent)
    {
        if (newParent == m_pParent)
        {
            return;
        }
        if (m_pParent != nullptr)
        {
            if (IParent* parent = m_pParent->GetIParentPtr(); Verify(parent != nullptr))
            {
                parent->RemoveChild(m_pOwnerEntity);
            }
        }
        if (newParent != nullptr)
        {
            if (IParent* parent = newParent->GetIParentPtr(); Verify(parent != nullptr))
            {
                parent->AddChild(m_pOwnerEntity);
            }
        }
    }

    Entity* IChild::FindAncestorOfType(int kind, bool includeSelf) const
    {
        // An unknown kind is reported once, not once per ancestor; it matches nothing.
        if (!Verify(kind >= ChildAncestorType::Star && kind <= ChildAncestorType::OrbitBody))
        {
            return nullptr;
        }
        // A loop rather than the recursion through each parent's IChild: the
        // same answer without a stack frame per level.
        if (includeSelf && ChildAncestorType::IsOfType(*m_pOwnerEntity, kind))
        {
            return m_pOwnerEntity;
        }
        for (Entity* ancestor = m_pParent; ancestor != nullptr;)
        {
            if (ChildAncestorType::IsOfType(*ancestor, kind))
            {
                return ancestor;
            }
            const IChild* child = ancestor->GetIChildPtr();
            ancestor = child != nullptr ? child->m_pParent : nullptr;
        }
        return nullptr;
    }

    Entity* IChild::GetStar() const
    {
        Entity* star = FindAncestorOfType(ChildAncestorType::Star, true);
        if (star != nullptr)
        {
            return star;
        }
        // A ship without a star is between systems: its first move segment
        // tells where it belongs, and a jump between two systems belongs to
        // neither. The target's and the source's own stars are asked without
        // this fallback: two ships in flight that target each other would
        // otherwise ask each other without end.
        const IMove* move = m_pOwnerEntity->GetIMovePtr();
        const IMove::MoveSegment* segment =
            move != nullptr && m_pOwnerEntity->GetIOrderPtr() != nullptr ? move->GetFirstMoveSegment() : nullptr;
        if (segment == nullptr || segment->m_target == nullptr)
        {
            return nullptr;
        }
        const IChild* target = segment->m_target->GetIChildPtr();
        Entity* targetStar = target != nullptr ? target->FindAncestorOfType(ChildAncestorType::Star, true) : nullptr;
        if (segment->m_hyperspaceSource == nullptr)
        {
            return targetStar;
        }
        const IChild* source = segment->m_hyperspaceSource->GetIChildPtr();
        return source != nullptr && source->FindAncestorOfType(ChildAncestorType::Star, true) == targetStar ? targetStar
                                                                                              : nullptr;
    }

    Entity* IChild::GetPlanet() const { return FindAncestorOfType(ChildAncestorType::Planet, true); }

    Entity* IChild::OrbitBodyOf(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return nullptr;
        }
        if (const IChild* child = entity->GetIChildPtr())
        {
            return child->FindAncestorOfType(ChildAncestorType::OrbitBody, true);
        }
        return ChildAncestorType::IsOfType(*entity, ChildAncestorType::OrbitBody) ? const_cast<Entity*>(entity)
                                                                                  : nullptr;
    }

    Entity* IChild::GetOrbitBody() const
    {
        // A ship on its way through hyperspace counts as at its destination.
        if (IHyperspace::IsInLockedHyperspaceState(m_pOwnerEntity))
        {
            if (Entity* destination =
                    IHyperspace::GetOrbitBodyOrHyperspaceDestination(m_pOwnerEntity, m_pOwnerEntity, true))
            {
                return destination;
            }
        }
        // So does a ship ordered to jump.
        if (const IOrder* order = m_pOwnerEntity->GetIOrderPtr();
            order != nullptr && order->GetCurrentOrderType() == Order::FORCEHYPERSPACE)
        {
            if (Entity* destination = order->GetFirstOrderSegment()->m_target)
            {
                return destination;
            }
        }
        // A squad whose fighters are all docked flies in its carrier (an
        // illusion squad in the entity it was conjured for).
        if (const ISquad* squad = m_pOwnerEntity->GetISquadPtr(); squad != nullptr && m_pParent == nullptr)
        {
            const Entity* carrier = squad->GetOwner() != nullptr ? squad->GetOwner() : squad->GetIllusionOwner();
            const IChild* carrierChild = carrier != nullptr ? carrier->GetIChildPtr() : nullptr;
            if (VerifyText(carrier != nullptr, u"owner != 0") && carrierChild != nullptr)
            {
                if (Entity* well = carrierChild->GetOrbitBody())
                {
                    return well;
                }
            }
        }
        return FindAncestorOfType(ChildAncestorType::OrbitBody, true);
    }

    void IChild::OnEntityDetached(int kind)
    {
        switch (kind)
        {
        case 0:
            if (m_pParent != nullptr)
            {
                if (IParent* parent = m_pParent->GetIParentPtr(); Verify(parent != nullptr))
                {
                    parent->RemoveChild(m_pOwnerEntity);
                    parent->AddChild(m_pOwnerEntity);
                }
            }
            break;
        case 1:
            if (m_pParent != nullptr)
            {
                if (IParent* parent = m_pParent->GetIParentPtr(); Verify(parent != nullptr))
                {
                    parent->RemoveChild(m_pOwnerEntity);
                }
            }
            Verify(m_pParent == NULL);
            break;
        case 2:
            // A refused load's entity lets go of a parent that did not list
            // it, without a word to the parent (SavedFamilyTree::LetGo).
            m_pParent = nullptr;
            break;
        default:
            Verify(false);
            break;
        }
    }

    void IChild::Load(Archive& archive)
    {
        ArchivableEntityPtr parent(u"entityID", &m_pParent);
        archive.ReadObject(u"parent", parent);
    }

    void IChild::Save(Archive& archive) const
    {
        ArchivableEntityPtr parent(u"entityID", &m_pParent);
        archive.WriteObject(u"parent", parent);
    }
}
