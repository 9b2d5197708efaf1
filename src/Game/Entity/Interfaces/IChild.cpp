#include "Game/Entity/Interfaces/IChild.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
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
        // The move-segment answer for a ship between systems comes with the move queue.
        return FindAncestorOfType(ChildAncestorType::Star, true);
    }

    Entity* IChild::GetPlanet() const { return FindAncestorOfType(ChildAncestorType::Planet, true); }

    Entity* IChild::GetOrbitBody() const
    {
        // Hyperspace, the FORCEHYPERSPACE order and a detached squad's owner
        // answer first once they exist; every one of them falls back to this.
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
